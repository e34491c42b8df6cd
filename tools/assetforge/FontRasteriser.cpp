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

// 26.6 fixed point to whole pixels, rounded.
int Pixels(long value)
{
    return static_cast<int>((value + 32) >> 6);
}

int TextureSide(int cell)
{
    int side = 256;
    while (side < cell * 16)
        side *= 2;
    return side;
}

void AddGlyph(FT_Face face, int code, int baseline, int extra, GlyphSetForge::GlyphSource& source)
{
    if (FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_RENDER))
        return;
    const FT_GlyphSlot slot = face->glyph;
    const int cell = source.cell;
    GlyphSetForge::Glyph glyph;
    glyph.code = code;
    glyph.advance = Pixels(slot->advance.x);
    glyph.offset = 0;
    int columns = glyph.advance;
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
            const int y = baseline - slot->bitmap_top + static_cast<int>(row);
            if (x < 0 || x >= columns || y < 0 || y >= cell)
                continue;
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
        FT_Done_FreeType(library);
        error = "cannot read font " + font_file;
        return false;
    }
    const int extra = options.shadow ? 1 : 0;
    int baseline = kBaseline;
    source = GlyphSetForge::GlyphSource();
    if (options.fit)
    {
        baseline = Pixels(face->size->metrics.ascender);
        const int line = baseline + Pixels(-face->size->metrics.descender) + extra;
        source.cell = line < GlyphSetForge::MIN_CELL ? static_cast<int>(GlyphSetForge::MIN_CELL) : line;
        source.texture_width = source.texture_height = TextureSide(source.cell);
        source.default_width = Pixels(face->size->metrics.max_advance) / 2;
        source.default_height = source.cell;
    }
    if (options.shadow)
        source.shadow_dx = source.shadow_dy = 1;
    for (int code = 32; code < 127; ++code)
        AddGlyph(face, code, baseline, extra, source);
    if (options.latin1)
        for (int code = 160; code < 256; ++code)
            AddGlyph(face, code, baseline, extra, source);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return true;
}
} // namespace FontRasteriser
