// The asset forge's text overlay font: every character '!' to 'z' in its 9 x 13 cell, the
// glyph's rows from the cell's top moved right by its offset, coverage as grey and alpha; a
// glyph that inks past its 8 x 12 box, or a missing one, is refused by name.
#include "tools/assetforge/OverlayFontForge.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace
{
// Every character a blank 2 x 2 glyph; the one given its own rows and offset.
GlyphSetForge::GlyphSource Source(int code, int offset, const std::vector<std::string>& rows)
{
    GlyphSetForge::GlyphSource source;
    for (int c = 32; c <= 126; ++c)
    {
        GlyphSetForge::Glyph glyph;
        glyph.code = c;
        glyph.advance = 6;
        glyph.offset = c == code ? offset : 0;
        glyph.rows = c == code ? rows : std::vector<std::string>{"..", ".."};
        source.glyphs.push_back(glyph);
    }
    return source;
}

int Alpha(const ImageForge::Picture& picture, int x, int y)
{
    return picture.At(static_cast<unsigned>(x), static_cast<unsigned>(y))[3];
}
} // namespace

TEST_CASE("overlay font: each character in its cell, offset applied, coverage as grey and alpha")
{
    // 'z' (cell 89: column 5, row 7 of the grid) with a full pixel and a half one.
    ImageForge::Picture picture;
    std::string error;
    REQUIRE(OverlayFontForge::Draw(Source('z', 1, {"#.", ".5"}), picture, error));
    CHECK(picture.width == 128);
    CHECK(picture.height == 128);
    const int left = 5 * 9, top = 7 * 13;
    CHECK(Alpha(picture, left + 1, top) == 255);
    const uint8_t* half = picture.At(left + 2, top + 1);
    CHECK(half[3] == 127);
    CHECK((half[0] == 127 && half[1] == 127 && half[2] == 127));
    CHECK(Alpha(picture, left, top) == 0);
    int inked = 0;
    for (size_t i = 3; i < picture.rgba.size(); i += 4)
        inked += picture.rgba[i] ? 1 : 0;
    CHECK(inked == 2);
}

TEST_CASE("overlay font: a glyph past its 8 x 12 box or a missing character is refused by name")
{
    ImageForge::Picture picture;
    std::string error;
    struct row
    {
        int code, offset;
        std::vector<std::string> rows;
        bool fits;
    };
    const row rows[] = {
        {'A', 0, {"........", "#......."}, true},
        {'A', 0, {".........#"}, false},       // ninth column
        {'A', 7, {"#"}, true},                 // moved to the last column
        {'A', 8, {"#"}, false},                // moved past it
        {'A', -1, {"#"}, false},               // left of the cell
        {'A', 0, std::vector<std::string>(12, "#"), true},
        {'A', 0, std::vector<std::string>(13, "#"), false}, // a thirteenth row
        {'A', 0, {"..", "..", "..", "..", "..", "..", "..", "..", "..", "..", "..", "..", "....."}, true},
    };
    for (const row& r : rows)
    {
        CAPTURE(r.offset);
        CAPTURE(r.rows.size());
        error.clear();
        CHECK(OverlayFontForge::Draw(Source(r.code, r.offset, r.rows), picture, error) == r.fits);
        if (!r.fits)
            CHECK(error == "glyph 65 passes its 8 x 12 box");
    }
    GlyphSetForge::GlyphSource missing = Source('A', 0, {"#"});
    missing.glyphs.erase(missing.glyphs.begin() + ('q' - 32));
    CHECK_FALSE(OverlayFontForge::Draw(missing, picture, error));
    CHECK(error == "no glyph 113");
}
