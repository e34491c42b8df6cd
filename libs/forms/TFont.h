// TFont: the font of one control, based on the system's default dialog font.
// Bold, underline and size change the font handle; the colour is applied when the
// control's text is drawn. Every change is passed on to the control at once.
#pragma once

#include "libs/forms/FormsTypes.h"

#include <functional>

struct HFONT__;
typedef struct HFONT__* HFONT;

class TFont
{
public:
    TFont();
    ~TFont();
    TFont(const TFont&) = delete;
    TFont& operator=(const TFont&) = delete;

    bool Bold() const { return mBold; }
    void SetBold(bool aBold);
    bool Underline() const { return mUnderline; }
    void SetUnderline(bool aUnderline);
    TColor Color() const { return mColor; }
    void SetColor(TColor aColor);
    // Height in points; 0 keeps the default font's size.
    int Size() const { return mSize; }
    void SetSize(int aPoints);

    // The handle to select (the shared default font while nothing is changed).
    HFONT Handle();
    // Called after every change (the owning control re-applies the font).
    std::function<void()> OnChange;

private:
    void Changed();

    bool mBold;
    bool mUnderline;
    TColor mColor;
    int mSize;
    HFONT mHandle; // own font, null while the default serves
};
