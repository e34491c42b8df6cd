/*
 * Renders a font's characters through FreeType into the text rows of a glyph source, one character
 * per pixel. Rasterise opens the font, settles the cell size and the baseline, and then adds the
 * glyphs one by one. With the fit option all glyphs are rendered twice, first to measure the
 * tallest line and then to be stored, because the cell must be known before any glyph is placed in
 * it.
 */
#include "tools/assetforge/FontRasteriser.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <vector>

namespace FontRasteriser
{
namespace
{
// The baseline's row in the cell when the fit option is off; with fit, LineExtent replaces it.
const int kBaseline = 12;

char CoverageChar(unsigned char value)
{
    // Coverage from 230 up is solid, which also keeps the tenths at a single digit: 229 gives 9.
    // Lower values are rounded, so 128 gives '5' and anything up to 12 gives '.'.
    if (value >= 230)
        return '#';
    const int tenths = (value * 10 + 127) / 255;
    return tenths == 0 ? '.' : static_cast<char>('0' + tenths);
}

// 26.6 fixed point to whole pixels, rounded.
int Pixels(long value)
{
    // Adding 32, half of 64, rounds to the nearest pixel: 96 is 1.5 and gives 2.
    return static_cast<int>((value + 32) >> 6);
}

// A power of two holding 16 cells and their gaps a side.
int TextureSide(const GlyphSetForge::GlyphSource& source)
{
    // A stride of 20 needs 320 and gives 512; a stride of 16 just fits in 256.
    int side = 256;
    while (side < GlyphSetForge::Stride(source) * 16)
        side *= 2;
    return side;
}

// The codes the options ask for.
std::vector<int> Codes(const Options& options)
{
    std::vector<int> codes;
    for (int code = 32; code < 127; ++code)
        codes.push_back(code);
    if (options.latin1)
        for (int code = 160; code < 256; ++code)
            codes.push_back(code);
    return codes;
}

// Rows above and below the baseline that the font's line and every glyph of the codes need
// (accents over capitals reach above the font's own ascent).
void LineExtent(FT_Face face, const std::vector<int>& codes, int& above, int& below)
{
    above = Pixels(face->size->metrics.ascender);
    // FreeType gives the descender as negative below the baseline, hence the sign.
    below = Pixels(-face->size->metrics.descender);
    for (const int code : codes)
    {
        if (FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_RENDER))
            continue;
        const FT_GlyphSlot slot = face->glyph;
        // A blank such as the space has no bitmap and needs no rows.
        if (slot->bitmap.rows == 0)
            continue;
        above = std::max(above, slot->bitmap_top);
        // bitmap_top counts up from the baseline, so 10 rows with a top of 7 reach 3 below it.
        below = std::max(below, static_cast<int>(slot->bitmap.rows) - slot->bitmap_top);
    }
}

void AddGlyph(FT_Face face, int code, int baseline, int extra, GlyphSetForge::GlyphSource& source)
{
    // A character that fails to load is left out, and the rest of the font is still used.
    if (FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_RENDER))
        return;
    const FT_GlyphSlot slot = face->glyph;
    const int cell = source.cell;
    GlyphSetForge::Glyph glyph;
    glyph.code = code;
    glyph.advance = Pixels(slot->advance.x);
    glyph.offset = 0;
    int columns = glyph.advance;
    // Some glyphs reach past their advance; the wider of the two keeps their right edge.
    if (slot->bitmap_left + static_cast<int>(slot->bitmap.width) > columns)
        columns = slot->bitmap_left + static_cast<int>(slot->bitmap.width);
    columns += extra; // room for the shadow
    if (columns > cell)
        columns = cell;
    if (columns < 1)
        columns = 1;
    glyph.rows.assign(static_cast<size_t>(cell), std::string(static_cast<size_t>(columns), '.'));
    for (unsigned int row = 0; row < slot->bitmap.rows; ++row)
        for (unsigned int column = 0; column < slot->bitmap.width; ++column)
        {
            const int x = slot->bitmap_left + static_cast<int>(column);
            // With the baseline at 12 and a top of 9, the bitmap's first row lands in row 3.
            const int y = baseline - slot->bitmap_top + static_cast<int>(row);
            // Pixels left of the origin or outside the cell are dropped, so the indexes below stay
            // in range.
            if (x < 0 || x >= columns || y < 0 || y >= cell)
                continue;
            // Rows are pitch bytes apart, which may be more than the width.
            const unsigned char value = slot->bitmap.buffer[row * slot->bitmap.pitch + column];
            glyph.rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = CoverageChar(value);
        }
    source.glyphs.push_back(glyph);
}
} // namespace

bool Rasterise(const std::string& font_file, int pixel_height, const Options& options,
               GlyphSetForge::GlyphSource& source, std::string& error)
{
    if (pixel_height < 4 || pixel_height > 128)
    {
        error = "pixel height outside 4..128";
        return false;
    }
    FT_Library library;
    if (FT_Init_FreeType(&library))
    {
        error = "FreeType would not start";
        return false;
    }
    FT_Face face;
    if (FT_New_Face(library, font_file.c_str(), 0, &face) || FT_Set_Pixel_Sizes(face, 0, pixel_height))
    {
        // Also releases the face if it was opened and only setting the size failed.
        FT_Done_FreeType(library);
        error = "cannot read font " + font_file;
        return false;
    }
    const int extra = options.shadow ? 1 : 0;
    int baseline = kBaseline;
    // Clears what the caller's source held; the failures above return before this and leave it as
    // it was.
    source = GlyphSetForge::GlyphSource();
    const std::vector<int> codes = Codes(options);
    if (options.fit)
    {
        int below = 0;
        // Passing baseline as the rows above makes the tallest glyph start at the top of the cell.
        LineExtent(face, codes, baseline, below);
        const int line = baseline + below + extra;
        source.cell = line < GlyphSetForge::MIN_CELL ? static_cast<int>(GlyphSetForge::MIN_CELL) : line;
        // Glyphs fill such cells to their edges: a clear pixel between cells keeps the
        // texture filtering at one glyph's edge from picking up its neighbour's.
        source.gap = 1;
        // Must follow the cell and the gap, as the side is worked out from the source.
        source.texture_width = source.texture_height = TextureSide(source);
        source.default_width = Pixels(face->size->metrics.max_advance) / 2;
        source.default_height = source.cell;
    }
    if (options.shadow)
        source.shadow_dx = source.shadow_dy = 1;
    for (const int code : codes)
        AddGlyph(face, code, baseline, extra, source);
    // The face goes before the library that owns it.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return true;
}
} // namespace FontRasteriser
