// Colour texts of the menu scripts: hexadecimal RRGGBBAA (or RRGGBB), missing digits
// counting as F, any non-hex character as 0.
#pragma once

#include "libs/engine/core/math/NiColor.h"
#include "libs/foundation/text/QNVString.h"

NiColorA parse_rgba_color(const QNVString& text);
NiColor parse_rgb_color(const QNVString& text);
