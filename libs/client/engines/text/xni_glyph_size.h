// The size in pixels at which a glyph is drawn: its texture rectangle on the font's texture,
// cut toward zero, plus one. Rectangles come from the ascii set file, so a size beyond the
// texture's bound counts as 0 before the one is added.
#pragma once

#include "libs/client/engines/text/c_xni_font.h"

inline int xni_glyph_span(int texture_side, float low, float high)
{
    const float span = static_cast<float>(texture_side) * (high - low);
    const float bound = static_cast<float>(c_xni_font::MAX_TEXTURE_SIDE);
    return (span >= -bound && span <= bound ? static_cast<int>(span) : 0) + 1;
}

inline int xni_glyph_draw_width(const c_xni_font& font, unsigned char ch)
{
    const xni_glyph& glyph = font.get_glyph(ch);
    return xni_glyph_span(font.get_texture_width(), glyph.left, glyph.right);
}

inline int xni_glyph_draw_height(const c_xni_font& font, unsigned char ch)
{
    const xni_glyph& glyph = font.get_glyph(ch);
    return xni_glyph_span(font.get_texture_height(), glyph.top, glyph.bottom);
}
