/*
 * Lower-cases paths, in place or as a copy, through one helper that changes only A to Z, so
 * separators, digits and non-ASCII bytes stay as they are.
 */
#include "libs/foundation/paths/PathCase.h"

namespace
{
char LowerPathChar(char aChar)
{
    return (aChar >= 'A' && aChar <= 'Z') ? static_cast<char>(aChar + ('a' - 'A')) : aChar;
}
}

void LowerCasePath(char* aPath)
{
    if (!aPath)
        return;
    for (char* c = aPath; *c; ++c)
        *c = LowerPathChar(*c);
}

QNVString LowerCasePath(const QNVString& aPath)
{
    QNVString result(aPath);
    for (int i = 0; i < result.Length(); ++i)
        result.SetAt(i, LowerPathChar(result[i]));
    return result;
}
