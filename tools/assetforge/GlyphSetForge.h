// Glyph sets for the game's ascii set files, from a readable source:
//   # comment lines
//   texture <width> <height>        (both at most 4096; glyph cells of 16 x 16 pixels)
//   default <width> <height>        (measures of undefined glyphs)
//   glyph <code> <advance> <offset> (then one row per line, up to 16 rows of up to 16
//   <rows ...>                        characters: ' ' or '.' clear, '1'..'9' partial, '#' full)
//   end                             (closes the glyph)
// Glyph <code> goes to cell (code % 16, code / 16) of the texture; its pixels are white with
// the coverage as alpha.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace GlyphSetForge
{
typedef std::vector<uint8_t> Bytes;

struct Glyph
{
    int code = 0;
    int advance = 0;
    int offset = 0;
    std::vector<std::string> rows;
};

struct GlyphSource
{
    int texture_width = 256;
    int texture_height = 256;
    int default_width = 8;
    int default_height = 16;
    std::vector<Glyph> glyphs;
};

enum
{
    CELL = 16
};

// False with a message naming the line when the source is not understood.
bool Parse(const std::string& text, GlyphSource& source, std::string& error);
std::string Write(const GlyphSource& source);
// The ascii set file: 256 glyph records, the four sizes, the RGBA rows top first (pixels of
// cells beyond a texture smaller than 256 x 256 are left out).
Bytes AsciiSet(const GlyphSource& source);
} // namespace GlyphSetForge
