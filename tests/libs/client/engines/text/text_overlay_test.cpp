/*
 * Checks the text overlay through the screen rectangles it produces, without drawing anything.
 * Text goes in by set_text followed by layout, or by append one character at a time; each visible
 * character then has one rectangle, in text order, holding its place on the screen and its glyph's
 * place in the font texture. Rectangle indices therefore skip blanks and line breaks. The last
 * test follows the font texture, which all overlays share, from the first overlay to the end of
 * the last.
 */
#include "libs/client/engines/text/c_xni_ascii_overlay.h"
#include "libs/engine/core/startup/NiEngineStartup.h"

#include <doctest/doctest.h>

#include <string>

namespace
{
struct Placed
{
    int top, left, tex_top, tex_left;
};

// Also checks what holds for each rectangle it is asked for: white, and 8 x 12 pixels, one less
// each way than the 9 x 13 grid. The index must be below GetNumScreenRects().
Placed placed(c_xni_ascii_overlay& overlay, unsigned int index)
{
    const NiScreenTexture::ScreenRect& rect = overlay.get_screen_texture()->GetScreenRect(index);
    CHECK(rect.m_usPixWidth == 8);
    CHECK(rect.m_usPixHeight == 12);
    CHECK(rect.m_kColor == NiColorA(1.0f, 1.0f, 1.0f, 1.0f));
    return {rect.m_sPixTop, rect.m_sPixLeft, rect.m_usTexTop, rect.m_usTexLeft};
}
} // namespace

TEST_CASE("text overlay: starts with TEST and places glyphs from the 9 x 13 cell grid of the shared font")
{
    NiEngineStartup();
    c_xni_ascii_overlay overlay(100);
    NiScreenTexture* screen = overlay.get_screen_texture();
    REQUIRE(screen);
    CHECK(std::string(overlay.get_text()) == "TEST");
    REQUIRE(screen->GetNumScreenRects() == 4);
    CHECK(screen->GetChangeFlags() != 0);
    CHECK(screen->GetTexture() == c_xni_ascii_overlay::get_font_texture());
    CHECK(screen->GetTexturingProperty()->GetApplyMode() == 0);
    // 'T' is cell 51: column 3, row 4 of the font; line 0 lies one line below y.
    const Placed t = placed(overlay, 0);
    CHECK(t.top == 13);
    CHECK(t.left == 0);
    CHECK(t.tex_left == 3 * 9);
    CHECK(t.tex_top == 4 * 13);
    CHECK(placed(overlay, 1).left == 9);

    // Blanks and bytes outside '!'..'z' take a column and draw nothing; a line break takes none.
    overlay.set_position(100, 200);
    overlay.set_text("! b\x80~\nz");
    overlay.layout();
    REQUIRE(screen->GetNumScreenRects() == 3);
    const Placed bang = placed(overlay, 0);
    CHECK(bang.left == 100);
    CHECK(bang.top == 200 + 13);
    CHECK(bang.tex_left == 0);
    CHECK(bang.tex_top == 0);
    CHECK(placed(overlay, 1).left == 100 + 2 * 9);
    const Placed z = placed(overlay, 2); // cell 89: column 5, row 7
    CHECK(z.left == 100);
    CHECK(z.top == 200 + 2 * 13);
    CHECK(z.tex_left == 5 * 9);
    CHECK(z.tex_top == 7 * 13);
    CHECK(overlay.get_line() == 1);
    CHECK(overlay.get_column() == 1);

    // The 41st character of a line starts the next line at column 0.
    overlay.set_text(std::string(41, 'x').c_str());
    overlay.layout();
    REQUIRE(screen->GetNumScreenRects() == 41);
    CHECK(placed(overlay, 39).left == 100 + 39 * 9);
    CHECK(placed(overlay, 40).left == 100);
    CHECK(placed(overlay, 40).top == 200 + 2 * 13);
}

TEST_CASE("text overlay: a full buffer drops characters, growing upward moves earlier lines up")
{
    NiEngineStartup();
    {
        c_xni_ascii_overlay overlay(5);
        CHECK(overlay.get_length() == 4);
        // With a capacity of 5, append already drops a character at length 4, while set_text below
        // fills all 5 places.
        overlay.append('X');
        CHECK(overlay.get_length() == 4);
        CHECK(overlay.get_screen_texture()->GetNumScreenRects() == 4);
        overlay.set_text("abcdefgh");
        CHECK(overlay.get_length() == 5);
        overlay.layout();
        CHECK(overlay.get_screen_texture()->GetNumScreenRects() == 5);
    }

    c_xni_ascii_overlay overlay(64);
    overlay.set_position(0, 300);
    overlay.set_grow_downward(false);
    overlay.set_text("ab\ncd");
    overlay.layout();
    NiScreenTexture* screen = overlay.get_screen_texture();
    REQUIRE(screen->GetNumScreenRects() == 4);
    CHECK(placed(overlay, 0).top == 300 - 13);
    CHECK(placed(overlay, 1).top == 300 - 13);
    CHECK(placed(overlay, 2).top == 300);
    // append updates the rectangles itself, with no call to layout. The newest line stays at y =
    // 300, so "ab" goes from 287 to 274 and "cd" from 300 to 287; 'e' has index 4, as the line
    // breaks have no rectangle.
    overlay.append('\n');
    overlay.append('e');
    CHECK(placed(overlay, 0).top == 300 - 26);
    CHECK(placed(overlay, 2).top == 300 - 13);
    CHECK(placed(overlay, 4).top == 300);
}

TEST_CASE("text overlay: all overlays share one font texture, dropped with the last of them")
{
    NiEngineStartup();
    {
        c_xni_ascii_overlay first(16);
        NiTexture* font = c_xni_ascii_overlay::get_font_texture();
        REQUIRE(font);
        {
            c_xni_ascii_overlay second(16);
            CHECK(c_xni_ascii_overlay::get_font_texture() == font);
            CHECK(second.get_screen_texture()->GetTexture() == font);
        }
        CHECK(c_xni_ascii_overlay::get_font_texture() == font);
    }
    // Holds only while no other overlay is alive in the process, so tests must not keep one in a
    // static.
    CHECK(c_xni_ascii_overlay::get_font_texture() == nullptr);
}
