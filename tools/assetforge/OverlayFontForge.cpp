/*
 * Copies each glyph's coverage into its own cell of a fixed-size RGBA picture, stopping at the
 * first character that is absent or too large. The picture is sized and cleared before any glyph
 * is drawn, so a false return leaves it partly filled.
 */
#include "tools/assetforge/OverlayFontForge.h"

namespace OverlayFontForge
{
namespace
{
const GlyphSetForge::Glyph* Find(const GlyphSetForge::GlyphSource& source, int code)
{
    for (const GlyphSetForge::Glyph& glyph : source.glyphs)
        if (glyph.code == code)
            return &glyph;
    return nullptr;
}
} // namespace

bool Draw(const GlyphSetForge::GlyphSource& source, ImageForge::Picture& picture, std::string& error)
{
    picture.width = picture.height = SIZE;
    picture.rgba.assign(static_cast<size_t>(SIZE) * SIZE * 4, 0);
    for (int code = FIRST_CHAR; code <= LAST_CHAR; ++code)
    {
        const GlyphSetForge::Glyph* glyph = Find(source, code);
        if (!glyph)
        {
            error = "no glyph " + std::to_string(code);
            return false;
        }
        // Code 65 is cell 32: column 8 of row 2, so its corner lies at left 72, top 26.
        const int cell = code - FIRST_CHAR;
        const int left = (cell % CELLS_PER_ROW) * CELL_WIDTH, top = (cell / CELLS_PER_ROW) * CELL_HEIGHT;
        for (int row = 0; row < static_cast<int>(glyph->rows.size()); ++row)
            for (int column = 0; column < static_cast<int>(glyph->rows[static_cast<size_t>(row)].size()); ++column)
            {
                const int coverage = GlyphSetForge::CoverageAt(*glyph, row, column);
                if (coverage == 0)
                    continue;
                const int x = glyph->offset + column;
                // Only inked pixels get this far, so blank margins may pass the box. Ink beyond it
                // would run into the gap or the next cell.
                if (x < 0 || x >= GLYPH_WIDTH || row >= GLYPH_HEIGHT)
                {
                    error = "glyph " + std::to_string(code) + " passes its 8 x 12 box";
                    return false;
                }
                uint8_t* pixel = &picture.rgba[(static_cast<size_t>(top + row) * SIZE + static_cast<size_t>(left + x)) * 4];
                for (int channel = 0; channel < 4; ++channel)
                    pixel[channel] = static_cast<uint8_t>(coverage);
            }
    }
    return true;
}
} // namespace OverlayFontForge
