/*
 * Reads the text in two steps: the lines are gathered into a colour map, a scale and a list of
 * rows, and only then are the rows painted. Colour and scale lines may therefore stand below the
 * rows, and a repeated one replaces the earlier. The picture stays untouched until the size checks
 * pass, but a bad row or letter found later leaves it partly painted.
 */
#include "tools/assetforge/PictureForge.h"

#include <cstdlib>
#include <map>
#include <sstream>
#include <vector>

namespace PictureForge
{
namespace
{
const unsigned int kMaxSide = 4096;

bool ReadColour(const std::string& line, std::map<char, uint32_t>& colours, std::string& error)
{
    std::istringstream in(line);
    std::string word, letter, value;
    in >> word >> letter >> value;
    // Exactly eight hex digits are let through, so the value below always fits 32 bits.
    if (letter.size() != 1 || value.size() != 8 ||
        value.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
    {
        error = "bad colour line: " + line;
        return false;
    }
    colours[letter[0]] = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 16));
    return true;
}
} // namespace

bool Parse(const std::string& text, ImageForge::Picture& picture, std::string& error)
{
    std::map<char, uint32_t> colours;
    std::vector<std::string> rows;
    unsigned int scale = 1;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
    {
        // Text with CRLF line ends keeps its carriage return after getline, and it would count as
        // one more letter of the row.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        if (line.rfind("colour ", 0) == 0)
        {
            if (!ReadColour(line, colours, error))
                return false;
        }
        else if (line.rfind("scale ", 0) == 0)
        {
            // atoi gives 0 for text that is no number, which the range test then refuses.
            const int value = std::atoi(line.c_str() + 6);
            if (value < 1 || value > 64)
            {
                error = "scale 1..64";
                return false;
            }
            scale = static_cast<unsigned int>(value);
        }
        else
            rows.push_back(line);
    }
    if (rows.empty() || rows[0].empty())
    {
        error = "no rows";
        return false;
    }
    const size_t width = rows[0].size();
    if (width * scale > kMaxSide || rows.size() * scale > kMaxSide)
    {
        error = "picture larger than 4096 pixels";
        return false;
    }
    picture.width = static_cast<unsigned int>(width * scale);
    picture.height = static_cast<unsigned int>(rows.size() * scale);
    picture.rgba.assign(static_cast<size_t>(picture.width) * picture.height * 4, 0);
    for (size_t y = 0; y < rows.size(); ++y)
    {
        if (rows[y].size() != width)
        {
            error = "rows of different lengths";
            return false;
        }
        for (size_t x = 0; x < width; ++x)
        {
            auto found = colours.find(rows[y][x]);
            if (found == colours.end())
            {
                error = std::string("letter without colour: ") + rows[y][x];
                return false;
            }
            for (unsigned int dy = 0; dy < scale; ++dy)
                for (unsigned int dx = 0; dx < scale; ++dx)
                {
                    // At scale 2 with three letters a row, the letter at x 1, y 1 starts at pixel
                    // 2 * 6 + 2 = 14, byte 56.
                    const size_t at = ((y * scale + dy) * picture.width + x * scale + dx) * 4;
                    // The shifts 24, 16, 8 and 0 store red first and alpha last.
                    for (size_t c = 0; c < 4; ++c)
                        picture.rgba[at + c] = static_cast<uint8_t>(found->second >> (24 - 8 * c));
                }
        }
    }
    return true;
}
} // namespace PictureForge
