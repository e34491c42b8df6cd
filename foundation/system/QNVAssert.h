// Index checks of the update runner's build: a failed condition stops the
// program with a message naming it. Other builds compile the checks away.
#pragma once

[[noreturn]] void QNVAssertFailed(const char* aCondition, const char* aFile, int aLine);

// QNV_ASSERT_NAMED reports a given text instead of the checked expression: for
// a check narrower than the condition its message names.
#if defined(KV_VARIANT_RUNNER)
#define QNV_ASSERT(cond) \
    do { if (!(cond)) QNVAssertFailed("(" #cond ")", __FILE__, __LINE__); } while (0)
#define QNV_ASSERT_NAMED(cond, text) \
    do { if (!(cond)) QNVAssertFailed(text, __FILE__, __LINE__); } while (0)
#else
#define QNV_ASSERT(cond) do { } while (0)
#define QNV_ASSERT_NAMED(cond, text) do { } while (0)
#endif
