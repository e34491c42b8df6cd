// TImage: shows a picture (a bitmap file or a bitmap resource of the program) at its
// top-left corner, or stretched over the control.
#pragma once

#include "libs/forms/TControl.h"

struct HBITMAP__;
typedef struct HBITMAP__* HBITMAP;

class TImage : public TControl
{
public:
    explicit TImage(TWinControl* aParent);
    ~TImage() override;

    bool LoadFromFile(const std::string& aPath);
    bool LoadFromResource(const std::string& aName);
    bool HasPicture() const { return mBitmap != nullptr; }
    bool Stretch() const { return mStretch; }
    void SetStretch(bool aStretch);

protected:
    bool WndProc(TMessage& aMessage) override;

private:
    void SetBitmap(HBITMAP aBitmap);

    HBITMAP mBitmap;
    bool mStretch;
};
