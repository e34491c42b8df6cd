/*
 * Shows multi-line text in an edit box that starts read-only. Text passes through
 * WithCarriageReturns on its way to the caption, and the parent hands the colour request back to
 * ReflectedMessage.
 */
#include "libs/forms/TMemo.h"

#include "libs/forms/win32/FormsPlatform.h"

namespace
{
const DWORD kMemoStyle = ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY | WS_VSCROLL;

// Lone "\n" line breaks become the "\r\n" the edit boxes show as breaks.
std::string WithCarriageReturns(const std::string& aText)
{
    std::string out;
    out.reserve(aText.size() + aText.size() / 8);
    for (size_t i = 0; i < aText.size(); ++i)
    {
        // Looks at the source, not at the output, so "a\nb" gains a '\r' while "a\r\nb" stays as
        // it is.
        if (aText[i] == '\n' && (i == 0 || aText[i - 1] != '\r'))
            out += '\r';
        out += aText[i];
    }
    return out;
}
} // namespace

TMemo::TMemo(TWinControl* aParent)
    : TMemo(aParent, "EDIT")
{
}

TMemo::TMemo(TWinControl* aParent, const char* aClassName)
    : TControl(aParent)
    , mReadOnly(true)
{
    // If the asked-for class can't be created, a plain edit box with the same styles takes its
    // place.
    if (!CreateHandle(aClassName, kMemoStyle, WS_EX_CLIENTEDGE, false))
        CreateHandle("EDIT", kMemoStyle, WS_EX_CLIENTEDGE, false);
}

void TMemo::SetText(const std::string& aText)
{
    SetCaption(WithCarriageReturns(aText));
}

void TMemo::SetReadOnly(bool aReadOnly)
{
    mReadOnly = aReadOnly;
    if (Handle())
        SendMessageA(Handle(), EM_SETREADONLY, aReadOnly ? TRUE : FALSE, 0);
}

bool TMemo::ReflectedMessage(TMessage& aMessage)
{
    // A read-only edit box asks for static colours: keep the window background.
    if (aMessage.Msg == WM_CTLCOLORSTATIC && Enabled())
    {
        // The text colour, the background behind the letters and the returned brush must agree, or
        // the text would stand on patches of another colour.
        HDC dc = reinterpret_cast<HDC>(aMessage.WParam);
        SetTextColor(dc, FormsPlatform::ToRGB(Font()->Color()));
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        aMessage.Result = reinterpret_cast<std::intptr_t>(GetSysColorBrush(COLOR_WINDOW));
        return true;
    }
    return false;
}
