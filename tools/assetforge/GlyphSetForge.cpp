#include "tools/assetforge/GlyphSetForge.h"

#include <cstring>
#include <sstream>

namespace GlyphSetForge
{
namespace
{
void PutInt(Bytes& out, int32_t value)
{
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

void PutFloat(Bytes& out, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    PutInt(out, static_cast<int32_t>(bits));
}

uint8_t Coverage(char c)
{
    if (c == '#')
        return 255;
    if (c >= '1' && c <= '9')
        return static_cast<uint8_t>((c - '0') * 255 / 10);
    return 0;
}
} // namespace

bool Parse(const std::string& text, GlyphSource& source, std::string& error)
{
    std::istringstream in(text);
    std::string line;
    int number = 0;
    Glyph* open = nullptr;
    while (std::getline(in, line))
    {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (open)
        {
            if (line == "end")
            {
                open = nullptr;
                continue;
            }
            if (line.size() > CELL || open->rows.size() >= CELL)
            {
                error = "line " + std::to_string(number) + ": glyph larger than 16 x 16";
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
        if (key == "texture")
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
            open = &source.glyphs.back();
        }
        else
        {
            error = "line " + std::to_string(number) + ": unknown key '" + key + "'";
            return false;
        }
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
    if (source.texture_width < CELL * 16 || source.texture_height < CELL * 16 ||
        source.texture_width > 4096 || source.texture_height > 4096)
    {
        error = "texture must be 256 to 4096 pixels a side";
        return false;
    }
    return true;
}

std::string Write(const GlyphSource& source)
{
    std::ostringstream out;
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
        if (glyph)
            for (const std::string& row : glyph->rows)
                columns = row.size() > static_cast<size_t>(columns) ? static_cast<int>(row.size()) : columns;
        const int x = (code % 16) * CELL;
        const int y = (code / 16) * CELL;
        out.push_back(glyph ? 1 : 0);
        out.insert(out.end(), 3, 0);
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
        const int x0 = (glyph.code % 16) * CELL;
        const int y0 = (glyph.code / 16) * CELL;
        for (size_t row = 0; row < glyph.rows.size(); ++row)
            for (size_t column = 0; column < glyph.rows[row].size(); ++column)
            {
                if (y0 + static_cast<int>(row) >= height || x0 + static_cast<int>(column) >= width)
                    continue; // cells beyond a small texture are left out
                const uint8_t alpha = Coverage(glyph.rows[row][column]);
                uint8_t* pixel = &pixels[((static_cast<size_t>(y0) + row) * width + x0 + column) * 4];
                pixel[0] = pixel[1] = pixel[2] = alpha ? 255 : 0;
                pixel[3] = alpha;
            }
    }
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}
} // namespace GlyphSetForge
