/*
 * Passes link texts through IsWebAddress and hands the accepted ones to a replaceable opener or,
 * while none is set, to UpdateOpenWebLink.
 */
#include "libs/launcher/WebLink.h"

#include "libs/update/UpdateProgram.h"

namespace
{
std::function<bool(const QNVString&)>& Opener()
{
    static std::function<bool(const QNVString&)> opener;
    return opener;
}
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
