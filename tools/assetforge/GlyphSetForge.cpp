/*
 * Reads and writes the readable glyph description and builds an ascii set file's bytes from it.
 * Parse fills a GlyphSource line by line and checks its limits, Write prints a source in the order
 * Parse accepts, and AsciiSet turns it into records, sizes and pixels. AsciiSet leans on Parse's
 * checks: it indexes a 256-entry table by glyph code and divides by the texture's sides without
 * testing either. Records and pixels both place a glyph through Stride, so texture coordinates and
 * drawn cells agree.
 */
#include "tools/assetforge/GlyphSetForge.h"

#include <cstring>
#include <sstream>

namespace GlyphSetForge
{
namespace
{
// Lowest byte first whatever the machine's own byte order: 258 becomes 02 01 00 00. The shifts
// work on the unsigned copy, so negative values come out as two's complement.
void PutInt(Bytes& out, int32_t value)
{
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

// Copies the float's bit pattern, not its rounded value, so 1.0f (0x3F800000) is written as 00 00
// 80 3F.
void PutFloat(Bytes& out, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    PutInt(out, static_cast<int32_t>(bits));
}

// Digits are tenths of 255, rounded down: '1' gives 25, '5' gives 127, '9' gives 229. Any other
// character but '#' counts as clear, '0' included.
uint8_t Coverage(char c)
{
    if (c == '#')
        return 255;
    if (c >= '1' && c <= '9')
        return static_cast<uint8_t>((c - '0') * 255 / 10);
    return 0;
}

} // namespace

// Rows may differ in length, so the column is tested against its own row. Negative positions are
// expected: AsciiSet asks for them when it looks up a shadow at the glyph's top or left edge.
int CoverageAt(const Glyph& glyph, int row, int column)
{
    if (row < 0 || column < 0 || row >= static_cast<int>(glyph.rows.size()) ||
        column >= static_cast<int>(glyph.rows[static_cast<size_t>(row)].size()))
        return 0;
    return Coverage(glyph.rows[static_cast<size_t>(row)][static_cast<size_t>(column)]);
}

int Stride(const GlyphSource& source)
{
    return source.cell + source.gap;
}

// Works in two states: with open null a line is a key and its numbers, otherwise it is a row of
// the open glyph. The source is not reset first, so keys without a line keep the caller's values,
// and after a failure it holds what was read until then.
bool Parse(const std::string& text, GlyphSource& source, std::string& error)
{
    std::istringstream in(text);
    std::string line;
    int number = 0;
    Glyph* open = nullptr;
    while (std::getline(in, line))
    {
        ++number;
        // Without this, text with CR LF line ends would never match "end", and each row would be
        // one character too long.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Comes before the test for blanks and comments, because inside a glyph a leading '#' is a
        // full pixel and an empty line is a clear row.
        if (open)
        {
            if (line == "end")
            {
                open = nullptr;
                continue;
            }
            const size_t cell = static_cast<size_t>(source.cell);
            if (line.size() > cell || open->rows.size() >= cell)
            {
                error = "line " + std::to_string(number) + ": glyph larger than its cell of " +
                        std::to_string(cell) + " x " + std::to_string(cell);
                return false;
            }
            open->rows.push_back(line);
            continue;
        }
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "cell")
        {
            // Rows are measured against the cell as they are read, so a later change of size would
            // leave earlier glyphs unchecked.
            if (!source.glyphs.empty())
            {
                error = "line " + std::to_string(number) + ": the cell comes before the glyphs";
                return false;
            }
            words >> source.cell;
            // A number that could not be read skips the range test and is reported as missing by
            // the shared check below the key chain.
            if (!words.fail() && (source.cell < MIN_CELL || source.cell > MAX_CELL))
            {
                error = "line " + std::to_string(number) + ": cell outside 8..256";
                return false;
            }
        }
        else if (key == "gap")
        {
            if (!source.glyphs.empty())
            {
                error = "line " + std::to_string(number) + ": the gap comes before the glyphs";
                return false;
            }
            words >> source.gap;
            if (!words.fail() && (source.gap < 0 || source.gap > MAX_GAP))
            {
                error = "line " + std::to_string(number) + ": gap outside 0..4";
                return false;
            }
        }
        else if (key == "shadow")
        {
            words >> source.shadow_dx >> source.shadow_dy;
            if (!words.fail() && (source.shadow_dx < 0 || source.shadow_dy < 0 ||
                                  source.shadow_dx > 4 || source.shadow_dy > 4))
            {
                error = "line " + std::to_string(number) + ": shadow offsets outside 0..4";
                return false;
            }
        }
        else if (key == "texture")
            words >> source.texture_width >> source.texture_height;
        else if (key == "default")
            words >> source.default_width >> source.default_height;
        else if (key == "glyph")
        {
            Glyph glyph;
            words >> glyph.code >> glyph.advance >> glyph.offset;
            if (glyph.code < 0 || glyph.code > 255)
            {
                error = "line " + std::to_string(number) + ": glyph code outside 0..255";
                return false;
            }
            source.glyphs.push_back(glyph);
            // The pointer into the vector holds only until the next push_back; none can happen
            // while a glyph is open, as every line then goes to its rows or closes it.
            open = &source.glyphs.back();
        }
        else
        {
            error = "line " + std::to_string(number) + ": unknown key '" + key + "'";
            return false;
        }
        // One check for all keys that read numbers. Further words on the line are ignored.
        if (words.fail())
        {
            error = "line " + std::to_string(number) + ": numbers missing";
            return false;
        }
    }
    if (open)
    {
        error = "glyph " + std::to_string(open->code) + " has no end";
        return false;
    }
    // Tested after the last line because cell, gap and texture together decide it. A gap of 1 with
    // cells of 16 needs 17 * 16 = 272 pixels, so the default texture of 256 is then refused.
    const int least = Stride(source) * 16;
    if (source.texture_width < least || source.texture_height < least ||
        source.texture_width > 4096 || source.texture_height > 4096)
    {
        error = "texture must be " + std::to_string(least) + " to 4096 pixels a side";
        return false;
    }
    return true;
}

// Cell and gap are left out at their defaults and otherwise come before the glyphs, where Parse
// insists on them.
std::string Write(const GlyphSource& source)
{
    std::ostringstream out;
    if (source.cell != CELL)
        out << "cell " << source.cell << '\n';
    if (source.gap != 0)
        out << "gap " << source.gap << '\n';
    if (source.shadow_dx != 0 || source.shadow_dy != 0)
        out << "shadow " << source.shadow_dx << ' ' << source.shadow_dy << '\n';
    out << "texture " << source.texture_width << ' ' << source.texture_height << '\n';
    out << "default " << source.default_width << ' ' << source.default_height << '\n';
    for (const Glyph& glyph : source.glyphs)
    {
        out << "glyph " << glyph.code << ' ' << glyph.advance << ' ' << glyph.offset << '\n';
        for (const std::string& row : glyph.rows)
            out << row << '\n';
        out << "end\n";
    }
    return out.str();
}

// Each record takes 28 bytes (flag and padding 4, four floats 16, two integers 8), so the sizes
// start at byte 7168 and the pixels at 7184.
Bytes AsciiSet(const GlyphSource& source)
{
    const int width = source.texture_width;
    const int height = source.texture_height;
    const Glyph* by_code[256] = {};
    for (const Glyph& glyph : source.glyphs)
        by_code[glyph.code] = &glyph;

    Bytes out;
    for (int code = 0; code < 256; ++code)
    {
        const Glyph* glyph = by_code[code];
        int columns = 0;
        // The widest row sets the rectangle's width; shorter rows leave their remainder clear.
        if (glyph)
            for (const std::string& row : glyph->rows)
                columns = row.size() > static_cast<size_t>(columns) ? static_cast<int>(row.size()) : columns;
        // Code 65 with a stride of 17 lies in column 1, row 4, so at pixel 17, 68.
        const int x = (code % 16) * Stride(source);
        const int y = (code / 16) * Stride(source);
        out.push_back(glyph ? 1 : 0);
        out.insert(out.end(), 3, 0);
        // Left, top, right and bottom as fractions of the texture: x = 17 in a width of 272 gives
        // 0.0625. Undefined codes still get a full record, all zeros, so a record's place follows
        // from its code.
        PutFloat(out, glyph ? static_cast<float>(x) / width : 0.0f);
        PutFloat(out, glyph ? static_cast<float>(y) / height : 0.0f);
        PutFloat(out, glyph ? static_cast<float>(x + columns) / width : 0.0f);
        PutFloat(out, glyph ? static_cast<float>(y + static_cast<int>(glyph->rows.size())) / height : 0.0f);
        PutInt(out, glyph ? glyph->advance : 0);
        PutInt(out, glyph ? glyph->offset : 0);
    }
    PutInt(out, width);
    PutInt(out, height);
    PutInt(out, source.default_width);
    PutInt(out, source.default_height);

    Bytes pixels(static_cast<size_t>(width) * height * 4, 0);
    for (const Glyph& glyph : source.glyphs)
    {
        const int x0 = (glyph.code % 16) * Stride(source);
        const int y0 = (glyph.code / 16) * Stride(source);
        for (size_t row = 0; row < glyph.rows.size(); ++row)
            for (size_t column = 0; column < glyph.rows[row].size(); ++column)
            {
                if (y0 + static_cast<int>(row) >= height || x0 + static_cast<int>(column) >= width)
                    continue; // cells beyond a small texture are left out
                const int front = CoverageAt(glyph, static_cast<int>(row), static_cast<int>(column));
                // The shadow at a pixel is the glyph's coverage dy rows up and dx columns left.
                // Just the characters present in the rows are visited, so a shadow shows beyond
                // the glyph's shape only where its rows hold clear characters for it.
                const int shade = CoverageAt(glyph, static_cast<int>(row) - source.shadow_dy,
                                             static_cast<int>(column) - source.shadow_dx);
                // With both offsets 0 the shade equals the front and would thicken soft edges: a
                // front of 127 would end with an alpha of 190.
                const int shadow = source.shadow_dx || source.shadow_dy ? shade : 0;
                // White over black: the alpha of both, the white's share as the colour.
                const int alpha = front + shadow * (255 - front) / 255;
                uint8_t* pixel = &pixels[((static_cast<size_t>(y0) + row) * width + x0 + column) * 4];
                // Front 127 over a full shadow gives alpha 255 and grey 127; without shadow alpha
                // equals front and the colour stays 255. Alpha is never below front, so the result
                // fits a byte, and an alpha of 0 must skip the division.
                pixel[0] = pixel[1] = pixel[2] =
                    static_cast<uint8_t>(alpha ? (front * 255 + alpha / 2) / alpha : 0);
                pixel[3] = static_cast<uint8_t>(alpha);
            }
    }
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}
} // namespace GlyphSetForge
