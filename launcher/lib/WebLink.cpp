/*
 * Checks that a text is a web address and only then passes it to the replacement opener, if one is
 * set, or to UpdateOpenWebLink.
 */
#include "launcher/lib/WebLink.h"

#include "update/UpdateProgram.h"

namespace
{
    std::function<bool(const QNVString&)>& Opener()
    {
        static std::function<bool(const QNVString&)> opener;
        return opener;
    }
}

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
        // Without the unsigned cast, bytes above 0x7F could be negative and fail the blank test.
        unsigned char c = static_cast<unsigned char>(aText[i]);
        if (c <= ' ' || c == 0x7F)
            return false;
    }
    return true;
}

bool OpenWebLink(const QNVString& aText)
{
    if (!IsWebAddress(aText))
        return false;
    if (Opener())
        return Opener()(aText);
    return UpdateOpenWebLink(aText);
}

void SetWebLinkOpener(std::function<bool(const QNVString&)> aOpener)
{
    Opener() = aOpener;
}
