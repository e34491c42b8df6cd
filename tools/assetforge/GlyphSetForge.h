// Glyph sets for the game's ascii set files, from a readable source:
//   # comment lines
//   cell <size>                     (optional, before the glyphs: square glyph cells of 8 to
//                                     256 pixels; 16 without the line)
//   gap <pixels>                    (optional, before the glyphs: clear pixels between
//                                     neighbouring cells, 0 to 4; 0 without the line)
//   shadow <dx> <dy>                (optional: each glyph gets a black copy of itself, moved
//                                     by dx, dy pixels, beneath it, inside its rows)
//   texture <width> <height>        (at least 16 cells and gaps, at most 4096 a side)
//   default <width> <height>        (measures of undefined glyphs)
//   glyph <code> <advance> <offset> (then one row per line, up to a cell's size of rows of up
//   <rows ...>                        to a cell's size of characters: ' ' or '.' clear,
//                                     '1'..'9' partial, '#' full)
//   end                             (closes the glyph)
// Glyph <code> goes to cell (code % 16, code / 16) of the texture, cells cell + gap pixels
// apart, so a glyph filling its cell still has clear pixels around it (texture filtering at a
// glyph's edge reads its neighbour pixels); its pixels are white with the coverage as alpha,
// over its shadow's black.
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
    int cell = 16;
    int gap = 0;
    int shadow_dx = 0;
    int shadow_dy = 0;
    int texture_width = 256;
    int texture_height = 256;
    int default_width = 8;
    int default_height = 16;
    std::vector<Glyph> glyphs;
};

enum
{
    CELL = 16, // the cell's size without a "cell" line
    MIN_CELL = 8,
    MAX_CELL = 256,
    MAX_GAP = 4
};

// The pixels from one cell's left (top) edge to the next one's.
int Stride(const GlyphSource& source);
// The coverage (0 to 255) of a glyph's pixel; 0 outside its rows.
int CoverageAt(const Glyph& glyph, int row, int column);

// False with a message naming the line when the source is not understood.
bool Parse(const std::string& text, GlyphSource& source, std::string& error);
std::string Write(const GlyphSource& source);
// The ascii set file: 256 glyph records, the four sizes, the RGBA rows top first (pixels of
// cells beyond a texture smaller than 256 x 256 are left out).
Bytes AsciiSet(const GlyphSource& source);
} // namespace GlyphSetForge
