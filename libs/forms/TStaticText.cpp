/*
 * Builds the control through TLabel's constructor with 0 as second argument.
 */
#include "libs/forms/TStaticText.h"

TStaticText::TStaticText(TWinControl* aParent)
    : TLabel(aParent, 0)
{
}
