// TStaticText: a text box for headers; the same text window as a label, used with a
// bold font.
#pragma once

#include "libs/forms/TLabel.h"

class TStaticText : public TLabel
{
public:
    explicit TStaticText(TWinControl* aParent);
};
