#include "tools/assetforge/FontRasteriser.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace FontRasteriser
{
namespace
{
const int kBaseline = 12;

char CoverageChar(unsigned char value)
{
    if (value >= 230)
        return '#';
    const int tenths = (value * 10 + 127) / 255;
    return tenths == 0 ? '.' : static_cast<char>('0' + tenths);
}
} // namespace

bool Rasterise(const std::string& font_file, int pixel_height, GlyphSetForge::GlyphSource& source,
               std::string& error)
{
    FT_Library library;
    if (FT_Init_FreeType(&library))
    {
        error = "FreeType would not start";
        return false;
    }
    FT_Face face;
    if (FT_New_Face(library, font_file.c_str(), 0, &face) || FT_Set_Pixel_Sizes(face, 0, pixel_height))
    {
        FT_Done_FreeType(library);
        error = "cannot read font " + font_file;
        return false;
    }
    source.glyphs.clear();
    for (int code = 32; code < 127; ++code)
    {
        if (FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_RENDER))
            continue;
        const FT_GlyphSlot slot = face->glyph;
        GlyphSetForge::Glyph glyph;
        glyph.code = code;
        glyph.advance = static_cast<int>(slot->advance.x >> 6);
        glyph.offset = 0;
        int columns = glyph.advance;
        if (slot->bitmap_left + static_cast<int>(slot->bitmap.width) > columns)
            columns = slot->bitmap_left + static_cast<int>(slot->bitmap.width);
        if (columns > GlyphSetForge::CELL)
            columns = GlyphSetForge::CELL;
        if (columns < 1)
            columns = 1;
        glyph.rows.assign(GlyphSetForge::CELL, std::string(static_cast<size_t>(columns), '.'));
        for (unsigned int row = 0; row < slot->bitmap.rows; ++row)
            for (unsigned int column = 0; column < slot->bitmap.width; ++column)
            {
                const int x = slot->bitmap_left + static_cast<int>(column);
                const int y = kBaseline - slot->bitmap_top + static_cast<int>(row);
                if (x < 0 || x >= columns || y < 0 || y >= GlyphSetForge::CELL)
                    continue;
                const unsigned char value = slot->bitmap.buffer[row * slot->bitmap.pitch + column];
                glyph.rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = CoverageChar(value);
            }
        source.glyphs.push_back(glyph);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return true;
}
} // namespace FontRasteriser
