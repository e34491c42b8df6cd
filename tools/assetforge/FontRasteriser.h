// Rasterises the glyphs of a font file (FreeType) into a glyph source of square cells. Only
// built where FreeType is at hand.
#pragma once

#include "tools/assetforge/GlyphSetForge.h"

#include <string>

namespace FontRasteriser
{
struct Options
{
    // Also the Latin-1 letters and signs (160 to 255), not only printable ASCII (32 to 126).
    bool latin1 = false;
    // The font's own line: the baseline below the font's ascent and the highest glyph, cells
    // as tall as the line down to the lowest glyph (and the shadow), instead of cells of 16
    // with the baseline on row 12; a clear pixel between neighbouring cells.
    bool fit = false;
    // A one-pixel black drop shadow down and right of each glyph.
    bool shadow = false;
};

// pixel_height: the font's pixel size.
bool Rasterise(const std::string& font_file, int pixel_height, const Options& options,
               GlyphSetForge::GlyphSource& source, std::string& error);
} // namespace FontRasteriser
