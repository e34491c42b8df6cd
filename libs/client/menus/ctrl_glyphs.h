// What the text-drawing controls do with the glyph decals of a bitmap font: the pixel height
// of a row, the character widths a text model wraps and places its cursor by, laying out,
// moving and parking one glyph.
#pragma once

#include "libs/client/engines/text/c_xni_font.h"

class c_xni_decal;

enum
{
    // Where a glyph without a character waits, off every screen.
    CTRL_GLYPH_PARKED = 2048
};

// The font's default height times the vertical design scale, in pixels; 0 without a font.
int ctrl_font_row_height(const c_xni_font* font, float scale_y);

// The font's advances of the characters 32..255, given to a text model.
template <class Model>
void ctrl_take_char_widths(Model& model, const c_xni_font& font)
{
    for (int code = 32; code < 256; ++code)
        model.set_char_width(code, font.get_char_advance(static_cast<unsigned char>(code)));
}

// The character's glyph with its left edge at x plus the font's offset for it and its top at
// y, the character's width times width_scale wide and height high; not yet uploaded. Answers
// the next character's x.
int ctrl_lay_glyph(c_xni_decal& glyph, const c_xni_font& font, unsigned char ch, int x, int y,
                   float width_scale, int height);
// The laid-out glyph moved to x plus the font's offset and y, uploaded. Answers the next x.
int ctrl_move_glyph(c_xni_decal& glyph, const c_xni_font& font, unsigned char ch, int x, int y);
// The glyph blank and parked, uploaded.
void ctrl_park_glyph(c_xni_decal& glyph, const c_xni_font& font);
