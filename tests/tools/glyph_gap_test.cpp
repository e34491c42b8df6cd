// The asset forge's glyph sets with a gap between cells: glyphs that fill their cells to the
// edges (as the rasteriser's fitted fonts do) keep a clear surround in the texture, so the
// texture filtering at one glyph's edge never reads another glyph's pixels.
#include "tools/assetforge/GlyphSetForge.h"

#include <doctest/doctest.h>

#include <cstring>
#include <string>

namespace
{
const size_t kRecord = 28; // used flag, four texture coordinates, advance, offset

int ReadInt(const GlyphSetForge::Bytes& bytes, size_t at)
{
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= static_cast<uint32_t>(bytes[at + static_cast<size_t>(i)]) << (8 * i);
    return static_cast<int>(bits);
}

float ReadFloat(const GlyphSetForge::Bytes& bytes, size_t at)
{
    const uint32_t bits = static_cast<uint32_t>(ReadInt(bytes, at));
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

int Side(int stride)
{
    int side = 256;
    while (side < stride * 16)
        side *= 2;
    return side;
}

// Every code a glyph covering its whole cell, read back through the source text.
GlyphSetForge::GlyphSource FilledSet(int cell, int gap, int shadow)
{
    GlyphSetForge::GlyphSource source;
    source.cell = cell;
    source.gap = gap;
    source.shadow_dx = source.shadow_dy = shadow;
    source.texture_width = source.texture_height = Side(cell + gap);
    source.default_height = cell;
    for (int code = 0; code < 256; ++code)
    {
        GlyphSetForge::Glyph glyph;
        glyph.code = code;
        glyph.advance = cell;
        glyph.rows.assign(static_cast<size_t>(cell), std::string(static_cast<size_t>(cell), '#'));
        source.glyphs.push_back(glyph);
    }
    GlyphSetForge::GlyphSource again;
    std::string error;
    REQUIRE_MESSAGE(GlyphSetForge::Parse(GlyphSetForge::Write(source), again, error), error);
    REQUIRE(again.gap == gap);
    return again;
}

struct Rect
{
    int left, top, right, bottom; // right and bottom exclusive
};
} // namespace

TEST_CASE("glyph sets: with a gap no glyph's one-pixel surround holds another glyph's pixels")
{
    struct Case
    {
        int cell, gap, shadow;
        bool clear; // the surrounds stay clear
    };
    const Case cases[] = {
        {15, 1, 0, true},  // a fitted 12-pixel font: 16 cells and gaps fill 256 exactly
        {16, 1, 1, true},  // with a shadow, on a 512 texture
        {29, 2, 0, true},  // a large font, two clear pixels
        {8, 1, 0, true},   // the smallest cell
        {15, 0, 0, false}, // no gap: filled cells touch their neighbours
    };
    for (const Case& c : cases)
    {
        CAPTURE(c.cell);
        CAPTURE(c.gap);
        const GlyphSetForge::Bytes bytes = GlyphSetForge::AsciiSet(FilledSet(c.cell, c.gap, c.shadow));
        const size_t sizes = 256 * kRecord;
        const int width = ReadInt(bytes, sizes);
        const int height = ReadInt(bytes, sizes + 4);
        REQUIRE(width == Side(c.cell + c.gap));
        REQUIRE(bytes.size() == sizes + 16 + static_cast<size_t>(width) * height * 4);
        auto alpha = [&](int x, int y) {
            x = (x + width) % width; // the texture wraps
            y = (y + height) % height;
            return bytes[sizes + 16 + (static_cast<size_t>(y) * width + x) * 4 + 3];
        };

        int touching = 0;
        for (int code = 0; code < 256; ++code)
        {
            CAPTURE(code);
            const size_t at = static_cast<size_t>(code) * kRecord;
            REQUIRE(bytes[at] == 1);
            const Rect rect{static_cast<int>(ReadFloat(bytes, at + 4) * width + 0.5f),
                            static_cast<int>(ReadFloat(bytes, at + 8) * height + 0.5f),
                            static_cast<int>(ReadFloat(bytes, at + 12) * width + 0.5f),
                            static_cast<int>(ReadFloat(bytes, at + 16) * height + 0.5f)};
            REQUIRE(rect.right - rect.left == c.cell);
            REQUIRE(rect.bottom - rect.top == c.cell);
            // The glyph's own pixels are where its rectangle says.
            CHECK(alpha(rect.left, rect.top) == 255);
            CHECK(alpha(rect.right - 1, rect.bottom - 1) == 255);
            for (int y = rect.top - 1; y <= rect.bottom; ++y)
                for (int x = rect.left - 1; x <= rect.right; ++x)
                {
                    const bool ring = y < rect.top || y >= rect.bottom || x < rect.left || x >= rect.right;
                    if (ring && alpha(x, y) != 0)
                        ++touching;
                }
        }
        CHECK((touching == 0) == c.clear);
    }
}

TEST_CASE("glyph sets: the gap line's errors, and the texture must hold the gaps")
{
    struct Case
    {
        const char* text;
        const char* error; // empty: accepted
    };
    const Case cases[] = {
        {"cell 15\ngap 1\ntexture 256 256\n", ""},
        {"gap 4\ntexture 320 320\n", ""},
        {"cell 16\ngap 1\ntexture 256 256\n", "texture must be 272 to 4096 pixels a side"},
        {"gap 5\n", "line 1: gap outside 0..4"},
        {"gap -1\n", "line 1: gap outside 0..4"},
        {"gap\n", "line 1: numbers missing"},
        {"glyph 65 8 0\n#\nend\ngap 1\n", "line 4: the gap comes before the glyphs"},
    };
    for (const Case& c : cases)
    {
        CAPTURE(c.text);
        GlyphSetForge::GlyphSource source;
        std::string error;
        CHECK(GlyphSetForge::Parse(c.text, source, error) == (c.error[0] == 0));
        CHECK(error == c.error);
    }
    // Without a gap line a source writes none and lays out as before: cells side by side.
    GlyphSetForge::GlyphSource plain;
    std::string error;
    REQUIRE(GlyphSetForge::Parse("texture 256 256\nglyph 17 8 0\n#\nend\n", plain, error));
    CHECK(plain.gap == 0);
    CHECK(GlyphSetForge::Write(plain).find("gap") == std::string::npos);
    const GlyphSetForge::Bytes bytes = GlyphSetForge::AsciiSet(plain);
    CHECK(ReadFloat(bytes, 17 * kRecord + 4) == 16.0f / 256);
    CHECK(ReadFloat(bytes, 17 * kRecord + 8) == 16.0f / 256);
}
