// Entry of every test program. Tests run unattended: fatal message boxes must go to the
// log, never wait for a click, so the switch is set before any test starts.
#define DOCTEST_CONFIG_IMPLEMENT
#include <doctest/doctest.h>
#include <cstdlib>

int main(int argc, char** argv)
{
    _putenv("KV_UNATTENDED=1");
    doctest::Context context;
    context.applyCommandLine(argc, argv);
    return context.run();
}
