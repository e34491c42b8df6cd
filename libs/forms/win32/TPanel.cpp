/*
 * Container window; WS_EX_CONTROLPARENT lets Tab reach the controls inside it.
 */
#include "libs/forms/TPanel.h"

#include "libs/forms/win32/FormsPlatform.h"

TPanel::TPanel(TWinControl* aParent)
    : TWinControl(aParent)
{
    CreateHandle(FormsPlatform::kPanelClass, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, true);
}
