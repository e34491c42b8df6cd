/*
 * Places the decals of single characters along a row. Laying and moving return the x for the next
 * character, so a caller feeds each result into the next call.
 */
#include "libs/client/menus/ctrl_glyphs.h"

#include "libs/client/engines/textures/c_xni_decal.h"

int ctrl_font_row_height(const c_xni_font* font, float scale_y)
{
    // Truncates: height 15 at scale 1.5 gives 22.
    return font ? static_cast<int>(static_cast<float>(font->get_default_height()) * scale_y) : 0;
}

int ctrl_lay_glyph(c_xni_decal& glyph, const c_xni_font& font, unsigned char ch, int x, int y,
                   float width_scale, int height)
{
    glyph.set_texture_bounds(font.get_glyph(ch));
    glyph.set_rect(x + font.get_char_offset(ch), y,
                   static_cast<int>(static_cast<float>(font.get_char_width(ch)) * width_scale), height);
    // The advance is not multiplied by width_scale, which stretches only the rectangle.
    return x + font.get_char_advance(ch);
}

int ctrl_move_glyph(c_xni_decal& glyph, const c_xni_font& font, unsigned char ch, int x, int y)
{
    glyph.set_position(x + font.get_char_offset(ch), y);
    glyph.upload();
    return x + font.get_char_advance(ch);
}

void ctrl_park_glyph(c_xni_decal& glyph, const c_xni_font& font)
{
    // An unused glyph becomes a blank but keeps its decal.
    glyph.set_texture_bounds(font.get_glyph(' '));
    glyph.set_position(CTRL_GLYPH_PARKED, CTRL_GLYPH_PARKED);
    glyph.upload();
}
