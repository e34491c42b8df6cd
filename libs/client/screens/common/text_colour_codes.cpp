/*
 * Rewrites a text in one pass, turning colour codes into single control bytes.
 */
#include "libs/client/screens/common/text_colour_codes.h"

QNVString textbox_colour_codes(const QNVString& text)
{
    QNVString out;
    const int length = text.Length();
    for (int i = 0; i < length; ++i)
    {
        const char digit = text[i + 2];
        if (text[i] == '$' && text[i + 1] == 'c' && digit >= '0' && digit <= '8' && text[i + 3] == '$')
        {
            // "$c3$" becomes byte 4; the loop's own step completes the skip of four characters.
            out += static_cast<char>(digit - '0' + 1);
            i += 3;
        }
        else
            out += text[i];
    }
    return out;
}
