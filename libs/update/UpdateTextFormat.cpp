/*
 * Formats a text only after its conversions have been matched one by one against the kinds the
 * caller names; a misfit skips printf altogether.
 */
#include "libs/update/UpdateTextFormat.h"

#include <cstdarg>
#include <cstring>

namespace
{
// Checks every conversion of aText against aKinds; true when printf may format it.
bool ConversionsFit(const char* aText, const char* aKinds)
{
    int used = 0;
    int available = static_cast<int>(std::strlen(aKinds));
    for (const char* p = aText; *p; ++p)
    {
        if (*p != '%')
            continue;
        char c = p[1];
        if (c == '%')
        {
            ++p;
            continue;
        }
        // Only the letter right after '%' counts, so "%5d", "%ld" or a '%' at the end gives kind 0
        // and refuses the text.
        char kind = (c == 'd' || c == 'i' || c == 'u') ? 'd' : (c == 's' ? 's' : 0);
        if (kind == 0 || used >= available || aKinds[used] != kind)
            return false;
        ++used;
        ++p;
    }
    return true;
}
}

QNVString FormatUpdateText(const QNVString& aText, const char* aKinds, ...)
{
    if (!ConversionsFit(aText.c_str(), aKinds))
        return aText;
    va_list args;
    va_start(args, aKinds);
    QNVString result = QNVString::FormatV(aText.c_str(), args);
    va_end(args);
    return result;
}
