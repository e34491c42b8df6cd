#include "forms/TPanel.h"

#include "forms/FormsPlatform.h"

TPanel::TPanel(TWinControl* aParent)
    : TWinControl(aParent)
{
    CreateHandle(FormsPlatform::kPanelClass, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, true);
}
