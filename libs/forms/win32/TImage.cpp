/*
 * Shows one bitmap on the parent's background, from the top left corner, at its own size or
 * stretched to the client area. A failed load leaves the present picture alone; a successful one
 * hands the new bitmap to SetBitmap, and the object deletes it when it is replaced or at the end.
 */
#include "libs/forms/TImage.h"

#include "libs/forms/win32/FormsPlatform.h"
#include "libs/forms/TWinControl.h"

TImage::TImage(TWinControl* aParent)
    : TControl(aParent)
    , mBitmap(nullptr)
    , mStretch(false)
{
    CreateHandle(FormsPlatform::kPaintClass, 0, 0, true);
}

TImage::~TImage()
{
    if (mBitmap)
        DeleteObject(mBitmap);
}

bool TImage::LoadFromFile(const std::string& aPath)
{
    HANDLE image =
        LoadImageA(nullptr, aPath.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
    if (!image)
        return false;
    SetBitmap(static_cast<HBITMAP>(image));
    return true;
}

bool TImage::LoadFromResource(const std::string& aName)
{
    HANDLE image =
        LoadImageA(GetModuleHandleA(nullptr), aName.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
    if (!image)
        return false;
    SetBitmap(static_cast<HBITMAP>(image));
    return true;
}

void TImage::SetStretch(bool aStretch)
{
    mStretch = aStretch;
    Repaint();
}

void TImage::SetBitmap(HBITMAP aBitmap)
{
    // The old bitmap can be deleted here because painting does not leave it selected in a device
    // context.
    if (mBitmap)
        DeleteObject(mBitmap);
    mBitmap = aBitmap;
    Repaint();
}

bool TImage::WndProc(TMessage& aMessage)
{
    auto draw = [this](HDC aDC, const RECT& aClient)
    {
        // Without a bitmap only the parent's background shows.
        if (!mBitmap)
            return;
        BITMAP info = {};
        GetObjectA(mBitmap, sizeof(info), &info);
        HDC memory = CreateCompatibleDC(aDC);
        HGDIOBJ old = SelectObject(memory, mBitmap);
        if (mStretch)
        {
            // HALFTONE averages source pixels, which looks smoother than dropping them when the
            // picture shrinks.
            SetStretchBltMode(aDC, HALFTONE);
            StretchBlt(aDC, 0, 0, aClient.right, aClient.bottom, memory, 0, 0, info.bmWidth, info.bmHeight,
                       SRCCOPY);
        }
        else
        {
            BitBlt(aDC, 0, 0, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
        }
        // The bitmap must be deselected before the context goes, since a selected bitmap cannot be
        // deleted.
        SelectObject(memory, old);
        DeleteDC(memory);
    };
    if (FormsPlatform::PaintOnParentBackground(*this, aMessage, draw))
        return true;
    return TControl::WndProc(aMessage);
}
