/*
 * Checks the font loader against ascii sets that GlyphSetForge builds in memory, so the loads that
 * succeed need no font file. AsciiSet turns a GlyphSource into bytes, a memory stream carries them
 * into load_from_stream, and the loaded font is then asked for its metrics, texture coordinates
 * and raw pixels. The same bytes, cut short or given other sizes, show which input the loader
 * turns down. One test stays with the forge alone and feeds its text parser sources that break its
 * limits.
 */
#include "libs/client/engines/text/c_xni_font.h"
#include "libs/foundation/streams/QNVMemoryStream.h"
#include "tests/libs/client/engines/screen/recording_screen.h"
#include "tools/assetforge/GlyphSetForge.h"

#include <doctest/doctest.h>

#include <cstring>
#include <string>
#include <utility>

namespace
{
// Both glyphs measure differently from the defaults of 7 x 14, so a check can tell a glyph's own
// metrics from the fallback. 'B' is left out on purpose of that comparison.
GlyphSetForge::GlyphSource SmallSource()
{
    GlyphSetForge::GlyphSource source;
    source.default_width = 7;
    source.default_height = 14;
    GlyphSetForge::Glyph space;
    space.code = 32;
    space.advance = 4;
    space.rows.assign(14, "...");
    GlyphSetForge::Glyph a;
    a.code = 'A';
    a.advance = 9;
    a.offset = 1;
    a.rows = {"..##..", ".#..#.", "######", "#....#"};
    source.glyphs = {space, a};
    return source;
}

// Hands back the loader's own code: 0 for success, 1001 for a set it refuses. Writing leaves the
// stream at its end, so it has to be wound back before the font reads from it.
int Load(c_xni_font& font, const GlyphSetForge::Bytes& bytes)
{
    QNVMemoryStream stream;
    stream.Write(bytes.data(), static_cast<int>(bytes.size()));
    stream.Seek(0);
    return font.load_from_stream(stream, "test.img");
}

// Overwrites four bytes in place, low byte first; at + 3 must lie inside the bytes. The cast to
// unsigned keeps the shift of a negative value well defined: -1 becomes four bytes of 0xFF.
void PutInt(GlyphSetForge::Bytes& bytes, size_t at, int value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}
} // namespace

TEST_CASE("font: glyph metrics and pixels of a forge-made ascii set")
{
    RecordingScreen screen;
    const GlyphSetForge::Bytes bytes = GlyphSetForge::AsciiSet(SmallSource());
    CHECK(bytes.size() == static_cast<size_t>(c_xni_font::HEADER_SIZE) + 256 * 256 * 4);
    c_xni_font font;
    REQUIRE(Load(font, bytes) == 0);
    CHECK(font.is_initialized());
    CHECK(font.get_texture_width() == 256);
    CHECK(font.get_default_height() == 14);

    CHECK(font.is_defined('A'));
    CHECK(font.get_char_width('A') == 6);
    CHECK(font.get_char_advance('A') == 9);
    CHECK(font.get_char_offset('A') == 1);
    // Code 65 is 4 * 16 + 1, so 'A' lies in column 1 of row 4, at pixel (16, 64). Its bottom
    // follows its 4 rows, 64 + 4 = 68, and not the end of the cell at 80.
    const xni_glyph& a = font.get_glyph('A');
    CHECK(a.left == 16.0f / 256); // cell (1, 4)
    CHECK(a.top == 64.0f / 256);
    CHECK(a.bottom == 68.0f / 256);

    // Undefined glyphs measure the defaults; 160 draws as a space.
    CHECK_FALSE(font.is_defined('B'));
    CHECK(font.get_char_width('B') == 7);
    CHECK(font.get_char_advance('B') == 7);
    CHECK(font.get_char_offset('B') == 0);
    CHECK(font.is_defined(160));
    CHECK(font.get_char_advance(160) == 4);
    CHECK(std::memcmp(&font.get_glyph(160), &font.get_glyph(32), sizeof(xni_glyph)) == 0);

    // The top-left pixel of 'A' row 0 column 2 is covered, column 0 is not.
    const unsigned char* pixels = font.get_pixel_data()->GetPixels();
    // A pixel starts at (y * 256 + x) * 4, and its alpha is the last of its four bytes.
    CHECK(pixels[(64 * 256 + 16 + 2) * 4 + 3] == 255);
    CHECK(pixels[(64 * 256 + 16 + 0) * 4 + 3] == 0);
    REQUIRE(font.get_texture());
    CHECK(font.get_texture()->GetFormatPrefs().m_ePixelLayout == 2);
    CHECK(font.get_texture()->GetFormatPrefs().m_eAlphaFormat == 3);

    // The first release reports 1 and drops the texture; the second finds nothing left and reports
    // 0.
    CHECK(font.release(0) == 1);
    CHECK(font.get_texture() == nullptr);
    CHECK(font.release(0) == 0);
}

TEST_CASE("font: an ascii set of larger cells with a baked drop shadow")
{
    RecordingScreen screen;
    GlyphSetForge::GlyphSource source;
    std::string error;
    // Sixteen cells of 20 pixels need 320 a side, more than the 256 of the smaller set, hence the
    // texture line. The glyph line gives code, advance and offset; the digit 5 in a row stands for
    // half cover.
    REQUIRE_MESSAGE(GlyphSetForge::Parse("cell 20\nshadow 1 1\ntexture 512 512\ndefault 8 20\n"
                                         "glyph 65 9 0\n#..\n.5.\n...\nend\n",
                                         source, error),
                    error);
    // The source writes back as it was read.
    GlyphSetForge::GlyphSource again;
    REQUIRE(GlyphSetForge::Parse(GlyphSetForge::Write(source), again, error));
    CHECK(again.cell == 20);
    CHECK(again.shadow_dx == 1);
    CHECK(again.shadow_dy == 1);

    c_xni_font font;
    REQUIRE(Load(font, GlyphSetForge::AsciiSet(source)) == 0);
    const xni_glyph& a = font.get_glyph('A'); // cell (1, 4) of 20 x 20
    CHECK(a.left == 20.0f / 512);
    CHECK(a.top == 80.0f / 512);
    CHECK(a.bottom == 83.0f / 512);
    CHECK(font.get_char_width('A') == 3);

    // (red, alpha) of a pixel of the glyph's cell.
    const unsigned char* pixels = font.get_pixel_data()->GetPixels();
    // x and y count from the corner of the cell of 'A', pixel (20, 80). With a shadow offset of
    // (1, 1), the full pixel at (0, 0) darkens (1, 1), and the half-covered one at (1, 1) darkens
    // (2, 2).
    auto at = [&](int x, int y) {
        const unsigned char* p = pixels + ((80 + y) * 512 + 20 + x) * 4;
        return std::make_pair(int(p[0]), int(p[3]));
    };
    CHECK(at(0, 0) == std::make_pair(255, 255)); // the letter, white
    CHECK(at(1, 0) == std::make_pair(0, 0));     // clear
    CHECK(at(2, 2) == std::make_pair(0, 127));   // the half-covered pixel's shadow: half-clear black
    CHECK(at(1, 1) == std::make_pair(127, 255)); // half-covered letter over the full shadow: grey, opaque
    CHECK(at(0, 1) == std::make_pair(0, 0));
}

TEST_CASE("font: glyph sources with cells, shadows or textures out of bounds are refused")
{
    // 17 columns are one more than the 16 of the cell used when a source names none.
    const std::string oversized = "glyph 65 1 0\n" + std::string(17, '#') + "\nend\n";
    const struct
    {
        std::string text;
        const char* error;
    } cases[] = {
        {"glyph 65 1 0\n#\nend\ncell 20\n", "the cell comes before the glyphs"},
        {"cell 4\n", "cell outside 8..256"},
        {"cell 300\n", "cell outside 8..256"},
        {"shadow 5 0\n", "shadow offsets outside 0..4"},
        {"shadow -1 1\n", "shadow offsets outside 0..4"},
        {"shadow 1\n", "numbers missing"},
        {"cell 20\ntexture 256 256\n", "texture must be 320 to 4096 pixels a side"},
        {oversized, "glyph larger than its cell of 16 x 16"},
        {"cell 20\ntexture 512 512\nglyph 65 1 0\n" + std::string(20, '#') + "\nend\n", ""},
    };
    for (const auto& c : cases)
    {
        CAPTURE(c.text);
        GlyphSetForge::GlyphSource source;
        std::string error;
        // The expected result follows from the table: a case with a message must fail, one without
        // must parse. The message is searched for within the error, so other text around it does
        // no harm.
        CHECK(GlyphSetForge::Parse(c.text, source, error) == (c.error[0] == 0));
        CHECK(error.find(c.error) != std::string::npos);
    }
}

TEST_CASE("font: missing, short and oversized ascii sets are refused before anything is allocated")
{
    RecordingScreen screen;
    c_xni_font font;
    // A file that cannot be found gives 1000, apart from the 1001 for one whose content is
    // refused.
    CHECK(font.load("no such font.img") == 1000);

    const GlyphSetForge::Bytes good = GlyphSetForge::AsciiSet(SmallSource());
    // The 256 records of 28 bytes come first, then width and height as ints at 7168 and 7172, then
    // the pixels.
    const size_t sizes = 256 * 28;
    struct Case
    {
        const char* what;
        size_t keep;
        int width;
        int height;
    };
    // Two sides of 0x40000000 multiply to 2^60, which is 0 in 32 bits, so the sides have to be
    // bounded before a product is trusted. 512 x 512 is a plausible size, but needs 1048576 pixel
    // bytes where the set holds 262144.
    const Case cases[] = {
        {"records cut short", 100 * 28 + 5, 256, 256},
        {"sizes cut short", sizes + 6, 256, 256},
        {"pixel rows cut short", good.size() - 1, 256, 256},
        {"width beyond the bound", good.size(), 0x10000, 256},
        {"width times height overflowing", good.size(), 0x40000000, 0x40000000},
        {"negative height", good.size(), 256, -1},
        {"zero width", good.size(), 0, 256},
        {"more pixels than the file holds", good.size(), 512, 512},
    };
    for (const Case& c : cases)
    {
        CAPTURE(c.what);
        GlyphSetForge::Bytes bytes(good.begin(), good.begin() + static_cast<long>(c.keep));
        // The first two cases end before both sizes are complete, at 2805 and 7174 bytes of the
        // 7176 needed, so there is nothing to patch.
        if (bytes.size() >= sizes + 8)
        {
            PutInt(bytes, sizes, c.width);
            PutInt(bytes, sizes + 4, c.height);
        }
        c_xni_font bad;
        CHECK(Load(bad, bytes) == 1001);
        CHECK_FALSE(bad.is_initialized());
        CHECK(bad.get_pixel_data() == nullptr);
    }
}
