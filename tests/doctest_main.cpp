// Entry of every test program, Windows and host alike. Tests run unattended: fatal
// message boxes must go to the log, never wait for a click, so the switch is set before
// any test starts. Every run works in a fresh folder under the temporary folder, removed
// at the end, so a test program started from anywhere leaves nothing behind.
#define DOCTEST_CONFIG_IMPLEMENT
#include <doctest/doctest.h>

#include "tests/TestWorkFolder.h"

#include <cstdlib>

int main(int argc, char** argv)
{
#ifdef _WIN32
    _putenv("KV_UNATTENDED=1");
#else
    setenv("KV_UNATTENDED", "1", 1);
#endif
    TestWorkFolder work;
    if (!work.Enter())
        return 2;
    doctest::Context context;
    context.applyCommandLine(argc, argv);
    return context.run();
}
