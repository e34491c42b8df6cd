/*
 * Checks the scheme first, then scans every character of the text.
 */
#include "libs/update/WebAddress.h"

bool IsWebAddress(const QNVString& aText)
{
    QNVString lower = aText.ToLower();
    int start = 0;
    if (lower.Find("http://") == 0)
        start = 7;
    else if (lower.Find("https://") == 0)
        start = 8;
    else
        return false;
    if (aText.Length() <= start)
        return false;
    for (int i = 0; i < aText.Length(); ++i)
    {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and count as
        // control characters.
        unsigned char c = static_cast<unsigned char>(aText[i]);
        if (c <= ' ' || c == 0x7F)
            return false;
    }
    return true;
}
