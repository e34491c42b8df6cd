// Measuring texts in a bitmap font and colour ramps, for the text-showing controls and the
// match's head-up display.
#pragma once

#include "libs/engine/core/math/NiColor.h"
#include "libs/foundation/text/QNVString.h"

class c_xni_font;

// The sum of the characters' advances in pixels.
int text_pixel_width(const QNVString& text, const c_xni_font& font);
// The same, but a marker character either stops the walk or, when stop_at_marker is false,
// skips the text up to and including the next marker (a marker without partner is skipped
// alone).
int text_pixel_width_marked(const QNVString& text, const c_xni_font& font, char marker, bool stop_at_marker);
// The text when it fits the width; otherwise its first characters followed by "..."
// (the dots themselves are not measured), or "..." alone for fewer than four characters.
QNVString cut_text_to_width(const QNVString& text, const c_xni_font& font, int width);
// count colours from from to to (the last exactly to); none when count < 1. new[]: the
// caller deletes it with delete[].
NiColor* make_color_ramp(const NiColor& from, const NiColor& to, int count);
// count / 2 colours from from to middle, then the rest from middle to to; none when count < 2.
NiColor* make_color_ramp3(const NiColor& from, const NiColor& middle, const NiColor& to, int count);
