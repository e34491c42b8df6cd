// text_colour_codes: the colour codes of the language table's texts ("$cN$", N from 0 to 8)
// as a text box draws them: "$cN$" becomes the byte N + 1, which switches the box to its
// style colour N ("$c0$" back to the line's own colour). Anything else stays as it is.
#pragma once

#include "libs/foundation/text/QNVString.h"

QNVString textbox_colour_codes(const QNVString& text);
