// Index checks: in the update runner (QNVIndexChecksStop) a failed condition stops the
// program with a message naming it; the other programs skip the check.
#pragma once

#include "libs/foundation/system/QNVProgramPolicy.h"

[[noreturn]] void QNVAssertFailed(const char* aCondition, const char* aFile, int aLine);

// QNV_ASSERT_NAMED reports a given text instead of the checked expression: for
// a check narrower than the condition its message names.
#define QNV_ASSERT(cond)                                                                                     \
    do                                                                                                       \
    {                                                                                                        \
        if (QNVIndexChecksStop() && !(cond))                                                                 \
            QNVAssertFailed("(" #cond ")", __FILE__, __LINE__);                                              \
    } while (0)
#define QNV_ASSERT_NAMED(cond, text)                                                                         \
    do                                                                                                       \
    {                                                                                                        \
        if (QNVIndexChecksStop() && !(cond))                                                                 \
            QNVAssertFailed(text, __FILE__, __LINE__);                                                       \
    } while (0)
