/*
 * Describes a font and creates its GDI handle only when Handle is first asked for. A change of
 * weight, underline or size drops the handle, and OnChange lets the user of the font fetch the new
 * one. The object deletes the handles it created.
 */
#include "libs/forms/TFont.h"

#include <windows.h>

TFont::TFont()
    : mBold(false)
    , mUnderline(false)
    , mColor(clWindowText)
    , mSize(0)
    , mHandle(nullptr)
{
}

TFont::~TFont()
{
    if (mHandle)
        DeleteObject(mHandle);
}

void TFont::SetBold(bool aBold)
{
    if (mBold == aBold)
        return;
    mBold = aBold;
    Changed();
}

void TFont::SetUnderline(bool aUnderline)
{
    if (mUnderline == aUnderline)
        return;
    mUnderline = aUnderline;
    Changed();
}

void TFont::SetColor(TColor aColor)
{
    if (mColor == aColor)
        return;
    mColor = aColor;
    // Colour is not part of a GDI font, so the handle stays valid and only the notice is sent.
    if (OnChange)
        OnChange();
}

void TFont::SetSize(int aPoints)
{
    if (mSize == aPoints)
        return;
    mSize = aPoints;
    Changed();
}

HFONT TFont::Handle()
{
    HFONT base = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    // A plain font is the shared stock object, which is not kept in mHandle and so not deleted.
    if (!mBold && !mUnderline && mSize <= 0)
        return base;
    if (!mHandle)
    {
        LOGFONTA font = {};
        GetObjectA(base, sizeof(font), &font);
        if (mBold)
            font.lfWeight = FW_BOLD;
        font.lfUnderline = mUnderline ? TRUE : FALSE;
        if (mSize > 0)
        {
            HDC screen = GetDC(nullptr);
            // A negative height means character height without internal leading: 9 points at 96
            // dots per inch give -12.
            font.lfHeight = -MulDiv(mSize, GetDeviceCaps(screen, LOGPIXELSY), 72);
            ReleaseDC(nullptr, screen);
        }
        mHandle = CreateFontIndirectA(&font);
        if (!mHandle)
            return base;
    }
    return mHandle;
}

void TFont::Changed()
{
    // The control still uses the old handle until OnChange gives it the new one.
    HFONT old = mHandle;
    mHandle = nullptr;
    if (OnChange)
        OnChange();
    if (old)
        DeleteObject(old);
}
