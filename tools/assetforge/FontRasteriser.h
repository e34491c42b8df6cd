// Rasterises the printable ASCII glyphs of a font file (FreeType) into a glyph source of
// 16 x 16 cells. Only built where FreeType is at hand (the host build).
#pragma once

#include "tools/assetforge/GlyphSetForge.h"

#include <string>

namespace FontRasteriser
{
// pixel_height: the font's pixel size; the baseline sits on row 12 of each cell.
bool Rasterise(const std::string& font_file, int pixel_height, GlyphSetForge::GlyphSource& source,
               std::string& error);
}
