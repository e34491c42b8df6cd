// TPanel: a flat container filled with its colour (default the button face).
// Pages are panels that are moved into a host panel with SetParent.
#pragma once

#include "libs/forms/TWinControl.h"

class TPanel : public TWinControl
{
public:
    explicit TPanel(TWinControl* aParent);
};
