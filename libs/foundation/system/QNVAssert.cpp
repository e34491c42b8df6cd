#include "libs/foundation/system/QNVAssert.h"

#include <cstdio>
#include <cstdlib>

// Writes the failed condition to the error output and ends the process with a
// failure code; no dialog, so unattended runs never wait.
void QNVAssertFailed(const char* aCondition, const char* aFile, int aLine)
{
    std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", aCondition, aFile, aLine);
    std::fflush(stderr);
    std::_Exit(3);
}
