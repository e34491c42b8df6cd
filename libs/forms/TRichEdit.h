// TRichEdit: a multi-line plain-text rich edit box (read-only by default); used
// disabled to show messages with line breaks. Falls back to a plain edit box when
// the rich edit library is missing.
#pragma once

#include "libs/forms/TMemo.h"

class TRichEdit : public TMemo
{
public:
    explicit TRichEdit(TWinControl* aParent);
};
