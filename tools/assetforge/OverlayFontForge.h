// The text overlay's font picture from a glyph source (GlyphSetForge's format): a 128 x 128
// grid of cells 9 x 13 texels, 12 a row, holding the characters '!' to 'z' from the top-left
// cell on, each glyph within the 8 x 12 texels at its cell's corner (the glyph's rows from the
// top, moved right by its offset). A pixel's red, green, blue and alpha are all its coverage:
// white glyphs on black, readable whether the overlay blends or not.
#pragma once

#include "tools/assetforge/GlyphSetForge.h"
#include "tools/imageforge/ImageForge.h"

#include <string>

namespace OverlayFontForge
{
enum
{
    CELL_WIDTH = 9,
    CELL_HEIGHT = 13,
    CELLS_PER_ROW = 12,
    GLYPH_WIDTH = 8,
    GLYPH_HEIGHT = 12,
    FIRST_CHAR = 33,
    LAST_CHAR = 122,
    SIZE = 128
};

// False with a message naming the glyph when one of the characters is missing or inks a pixel
// outside its 8 x 12 box (a font too large for the overlay).
bool Draw(const GlyphSetForge::GlyphSource& source, ImageForge::Picture& picture, std::string& error);
} // namespace OverlayFontForge
