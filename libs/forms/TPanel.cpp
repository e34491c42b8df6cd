/*
 * Creates the panel's window so that its painting skips child windows.
 */
#include "libs/forms/TPanel.h"

#include "libs/forms/FormsPlatform.h"

TPanel::TPanel(TWinControl* aParent)
    : TWinControl(aParent)
{
    CreateHandle(FormsPlatform::kPanelClass, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, true);
}
