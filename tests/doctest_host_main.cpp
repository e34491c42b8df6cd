// Entry of the host test programs (Linux, under the sanitizers): as the Windows entry,
// unattended and in a fresh folder under the temporary folder, removed at the end.
#define DOCTEST_CONFIG_IMPLEMENT
#include <doctest/doctest.h>

#include "tests/TestWorkFolder.h"

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("KV_UNATTENDED", "1", 1);
    TestWorkFolder work;
    if (!work.Enter())
        return 2;
    doctest::Context context;
    context.applyCommandLine(argc, argv);
    return context.run();
}
