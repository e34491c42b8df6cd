/*
 * Tests the string and text windows by the cells and frame pieces they hold, with a recording
 * screen in place of a device. A window is given its services, then init measures the grid and
 * cuts the frame, print_at fills cell slots and puts their polygons into a screen layer, and
 * update or clear takes them out again. WindowFixture supplies the services, the font, the texture
 * pool and a clock that stands still until a test moves it. Expected places are worked out from
 * the test font's advances, so a change to that font changes the numbers here.
 */
#include "libs/client/engines/text/c_xni_cons.h"
#include "libs/client/engines/text/c_xni_string_wnd.h"
#include "libs/client/engines/textures/c_xni_texture_pool.h"
#include "libs/client/engines/xni_services.h"
#include "tests/libs/client/engines/screen/recording_screen.h"
#include "tests/libs/client/engines/text/text_test_support.h"

#include <doctest/doctest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace
{
// The null function marks the end of an effect program, so each array of steps has to finish with
// this one.
const xni_effect_step kEnd = {nullptr, 0, -1, {}};
const xni_effect_step kHold[] = {{&xni_effect_hold, 0, 100, {}}, kEnd};
// The last four arguments come back as the colour of the cell's decal, in the order red, green,
// blue, alpha.
const xni_effect_step kTinted[] = {{&xni_effect_show_tinted, 0, 50, {1, 1, 1.0f, 0.5f, 0.25f, 1.0f}}, kEnd};

// Member order matters: services refers into screen and clock writes to services, so screen has to
// be built first. Members are destroyed in reverse, so pool and font go before the renderer and
// the screen.
struct WindowFixture
{
    RecordingScreen screen{800, 600};
    LooseFilesHere files;
    NiPointer<FrameSizingRenderer> renderer = new FrameSizingRenderer;
    xni_services& services = screen.services;
    TextClock clock{services};
    c_xni_font font;
    c_xni_texture_pool pool;

    WindowFixture()
    {
        LoadTextTestFont(font);
        pool.init();
        services.text_pool = &pool;
        // Throws away what earlier tests left in the error log.
        TakeTextErrors();
    }
};

// The written cells in slot order: character and place.
struct Written
{
    char ch;
    int x, y;
};

// Reads the slots and not the text printed, so it shows what survived the grid, the buffer and the
// effects. Slots without a cell are skipped, so an index in the result equals the slot index only
// while there are no gaps.
std::vector<Written> written(c_xni_txt_wnd& window)
{
    std::vector<Written> cells;
    T_ARRAY<c_xni_ascii_decal*>& slots = window.get_cell_slots();
    for (int i = 0; i <= slots.get_used_count(); ++i)
        if (c_xni_ascii_decal* cell = slots[i])
            cells.push_back({static_cast<char>(cell->get_character()), cell->get_decal().get_x(),
                             cell->get_decal().get_y()});
    return cells;
}
} // namespace

TEST_CASE(
    "text windows: the grid is measured from the font and the border, frames cut from the pool's texture")
{
    WindowFixture f;
    // Cells: string window 'l' = 4 wide, text window trunc(12 x 0.8) = 9 wide; 16 high.
    c_xni_string_wnd strings;
    strings.set_services(&f.services);
    REQUIRE(strings.init(&f.font, nullptr, 0, 0, 200, 100) == 0);
    // The border takes 6 pixels on each side: 188 / 4 gives 47 columns, and 88 / 16 = 5.5 is cut
    // to 5 rows.
    CHECK(strings.get_columns() == (200 - 12) / 4);
    CHECK(strings.get_rows() == 5);
    CHECK(strings.get_cells().get_count() == 47 * 5);
    c_xni_txt_wnd text;
    text.set_services(&f.services);
    REQUIRE(text.init(&f.font, "frame_64x32.tga", 10, 20, 200, 100) == 0);
    // Cut to 20 columns, as 188 is not a multiple of 9.
    CHECK(text.get_columns() == 188 / 9);
    CHECK(text.get_rows() == 5);

    // Nine pieces, border 6, the texture's border texels on the frame, the middle on the centre.
    struct Piece
    {
        c_xni_ascii_decal* decal;
        int x, y, width, height;
        float u0, v0, u1, v1;
    };
    // The border is 6 texels in the texture as well, so the inner edges lie at 64 - 6 = 58 and 32
    // - 6 = 26. On the screen the right pieces start at 10 + 200 - 6 = 204 and the bottom ones at
    // 20 + 100 - 6 = 114.
    const float u = 6.0f / 64, v = 6.0f / 32, u2 = 58.0f / 64, v2 = 26.0f / 32;
    const Piece pieces[] = {
        {&text.get_piece(c_xni_wnd::TOP_LEFT), 10, 20, 6, 6, 0, 0, u, v},
        {&text.get_piece(c_xni_wnd::TOP), 16, 20, 188, 6, u, 0, u2, v},
        {&text.get_piece(c_xni_wnd::TOP_RIGHT), 204, 20, 6, 6, u2, 0, 1, v},
        {&text.get_piece(c_xni_wnd::RIGHT), 204, 26, 6, 88, u2, v, 1, v2},
        {&text.get_piece(c_xni_wnd::BOTTOM_RIGHT), 204, 114, 6, 6, u2, v2, 1, 1},
        {&text.get_piece(c_xni_wnd::BOTTOM), 16, 114, 188, 6, u, v2, u2, 1},
        {&text.get_piece(c_xni_wnd::BOTTOM_LEFT), 10, 114, 6, 6, 0, v2, u, 1},
        {&text.get_piece(c_xni_wnd::LEFT), 10, 26, 6, 88, 0, v, u, v2},
        {&text.get_centre(), 16, 26, 188, 88, u, v, u2, v2},
    };
    for (const Piece& piece : pieces)
    {
        CAPTURE(piece.x);
        CAPTURE(piece.y);
        c_xni_decal& decal = piece.decal->get_decal();
        CHECK(decal.get_x() == piece.x);
        CHECK(decal.get_y() == piece.y);
        CHECK(decal.get_width() == piece.width);
        CHECK(decal.get_height() == piece.height);
        CHECK(decal.get_texture_coords()[c_xni_decal::TOP_LEFT].x == doctest::Approx(piece.u0));
        CHECK(decal.get_texture_coords()[c_xni_decal::TOP_LEFT].y == doctest::Approx(piece.v0));
        CHECK(decal.get_texture_coords()[c_xni_decal::BOTTOM_RIGHT].x == doctest::Approx(piece.u1));
        CHECK(decal.get_texture_coords()[c_xni_decal::BOTTOM_RIGHT].y == doctest::Approx(piece.v1));
    }
    CHECK(f.screen.polygon_count() == 0); // the frame is never put into a layer

    // The frame's depth: the text windows' own unless the owner gives one.
    const auto depth = [](c_xni_ascii_decal& piece) { return piece.get_decal().get_polygon()->GetVertices()[0].z; };
    for (c_xni_ascii_decal* piece : {&text.get_centre(), &text.get_piece(c_xni_wnd::TOP), &text.get_piece(c_xni_wnd::LEFT)})
        CHECK(depth(*piece) == doctest::Approx(c_xni_txt_wnd::kFrameDepth));
    // The last argument of init replaces the default depth, for the centre as well as for the
    // border pieces.
    c_xni_string_wnd nearer;
    nearer.set_services(&f.services);
    REQUIRE(nearer.init(&f.font, "frame_64x32.tga", 10, 20, 200, 100, 0.002f) == 0);
    for (c_xni_ascii_decal* piece : {&nearer.get_centre(), &nearer.get_piece(c_xni_wnd::BOTTOM_RIGHT)})
        CHECK(depth(*piece) == doctest::Approx(0.002f));
}

TEST_CASE("text windows: a missing frame texture, no font and no console fail with their lines")
{
    WindowFixture f;
    c_xni_string_wnd window;
    window.set_services(&f.services);
    // The name carries no size, so the test renderer refuses it. The window stays unusable
    // afterwards: print_at fails with the same 10000.
    CHECK(window.init(&f.font, "frame.tga", 0, 0, 200, 100) == 10000);
    CHECK(TakeTextErrors().find("could not find wnd texture <frame.tga>") != std::string::npos);
    CHECK(window.print_at(kHold, -1, -1, "%s", "late") == 10000);

    c_xni_txt_wnd text;
    text.set_services(&f.services);
    CHECK(text.init(nullptr, nullptr, 0, 0, 200, 100) == 10000);
    CHECK(TakeTextErrors().find("illegal NULL font ptr") != std::string::npos);

    // Given no font, a window takes the application console's.
    WriteTextTestFont("ascii2.img");
    // The console opens its font by name, so the file must exist in the work folder first; the
    // fixture's LooseFilesHere makes it findable there.
    c_xni_cons console;
    REQUIRE(console.init("ascii2.img", -1, -1, -1, -1, -1, -1) == 0);
    xni_services with_console;
    with_console.console = &console;
    text.set_services(&with_console);
    // The same window that failed above can be initialised again once its services offer a
    // console.
    CHECK(text.init(nullptr, nullptr, 0, 0, 200, 100) == 0);
    CHECK(text.get_font() == &console.get_font());

    // A font object that was never loaded has no texture, and that is refused with a message of
    // its own.
    c_xni_font empty;
    CHECK(window.init(&empty, nullptr, 0, 0, 200, 100) == 10000);
    CHECK(TakeTextErrors().find("illegal NULL font texture ptr") != std::string::npos);
}

TEST_CASE("string window: rows centred one by one, written with their effect into layer 3")
{
    WindowFixture f;
    c_xni_string_wnd window;
    window.set_services(&f.services);
    REQUIRE(window.init(&f.font, nullptr, 100, 50, 200, 100) == 0);

    // x offset -1 centres each row on its own; y offset -1 starts at the top border.
    CHECK(window.print_at(kTinted, -1, -1, "%s\n%s", "AB", "ABCD") == 0);
    const std::vector<Written> cells = written(window);
    // Two and four characters: the line break takes no slot.
    REQUIRE(cells.size() == 6);
    // "AB" advances 20 pixels, so its row starts at 100 + 90 + 6 + 1 = 197; "ABCD" advances 40 and
    // starts at 187. The row is centred in the full width of 200, then shifted by the border and
    // one pixel.
    const int left_ab = 100 + (200 - 20) / 2 + 6 + 1;
    const int left_abcd = 100 + (200 - 40) / 2 + 6 + 1;
    CHECK(cells[0].x == left_ab);
    CHECK(cells[1].x == left_ab + 10);
    CHECK(cells[0].y == 50 + 6);
    CHECK(cells[2].x == left_abcd);
    CHECK(cells[5].x == left_abcd + 30);
    CHECK(cells[2].y == 50 + 6 + 16);
    c_xni_ascii_decal& first = *window.get_cell_slots()[0];
    CHECK(first.get_layer() == c_xni_txt_wnd::CHAR_LAYER);
    CHECK(f.screen.layer_of(first.get_decal().get_polygon()) == 3);
    CHECK(first.get_decal().get_colors()[0] == NiColorA(1.0f, 0.5f, 0.25f, 1.0f));
    CHECK(first.get_decal().get_width() == 9); // glyph texels + 1
    CHECK(first.get_decal().get_height() == 17);

    // Wrapped rows are centred separately too: every row's margins differ by at most one.
    window.update(0);
    // A word advances 40 and a space 5, so four words with their spaces need 175 of the 188 pixels
    // inside the border and a fifth does not fit.
    CHECK(window.print_at(kHold, -1, -1, "%s", "AAAA AAAA AAAA AAAA AAAA AAAA AAAA") == 0);
    std::map<int, std::pair<int, int>> rows; // y -> left, right of the row's advances
    for (const Written& cell : written(window))
    {
        const int advance = cell.ch == ' ' ? 5 : 10;
        // Cells arrive from left to right, so the first one of a row fixes its left edge and each
        // later one moves the right edge on.
        auto found = rows.find(cell.y);
        if (found == rows.end())
            rows[cell.y] = {cell.x, cell.x + advance};
        else
            found->second.second = cell.x + advance;
    }
    CHECK(rows.size() >= 2);
    for (const auto& row : rows)
    {
        // Both margins are taken from the window's sides shifted by 7, the same border and pixel
        // as above. An odd remainder cannot be halved: a row of 175 in 200 leaves 25, which splits
        // into 12 and 13.
        const int left_margin = row.second.first - (100 + 7);
        const int right_margin = (100 + 200 + 7) - row.second.second;
        CHECK(std::abs(left_margin - right_margin) <= 1);
    }

    // Given offsets place the text from the window's corner.
    window.update(0);
    CHECK(window.print_at(kHold, 20, 16, "%d", 42) == 0);
    const std::vector<Written> number = written(window);
    REQUIRE(number.size() == 2);
    CHECK(number[0].x == 100 + 6 + 20 + 1);
    // A given y offset adds one pixel, which the start at the top border with -1 does not: 50 + 6
    // + 16 + 1 = 73.
    CHECK(number[0].y == 50 + 6 + 16 + 1);
}

TEST_CASE("string window: outside text stays text, and what passes the grid or the buffer is dropped")
{
    WindowFixture f;
    c_xni_string_wnd small;
    small.set_services(&f.services);
    // 72 / 4 gives 18 columns, and 28 / 16 is cut to one row.
    REQUIRE(small.init(&f.font, nullptr, 0, 0, 84, 40) == 0); // 18 x 1 cells
    REQUIRE(small.get_columns() * small.get_rows() == 18);

    // A name from a server is an argument, never the format: "%s%n" in it is shown as is.
    CHECK(small.print_at(kHold, 0, 0, "%s", "Bo%s%n") == 0);
    std::string shown;
    for (const Written& cell : written(small))
        shown += cell.ch;
    CHECK(shown == "Bo%s%n");

    // '.' is narrower than the grid's cells: a row of them passes the grid, the rest is dropped.
    small.update(0);
    // 18 dots advance only 54 of the 72 pixels, so it is the number of cells that stops the text
    // and not the width. print_at still returns 0, so a caller cannot tell from the result that
    // characters were dropped.
    CHECK(small.print_at(kHold, 0, 0, "%s", std::string(30, '.').c_str()) == 0);
    CHECK(small.active_cells() == 18);
    CHECK(small.get_next_cell() == 18);
    small.update(0);

    // A text longer than the buffer is cut to it: 999 characters and the end.
    c_xni_string_wnd large;
    large.set_services(&f.services);
    REQUIRE(large.init(&f.font, nullptr, 0, 0, 1024, 768) == 0);
    // Makes sure that the grid has room for the whole text, so that the cut below can only come
    // from the buffer.
    REQUIRE(large.get_columns() * large.get_rows() > 1500);
    CHECK(large.print_at(kHold, 0, -1, "%s", std::string(1500, 'A').c_str()) == 0);
    CHECK(large.active_cells() == c_xni_string_wnd::PRINT_BUFFER - 1);

    // No program, or an empty text, writes nothing.
    large.update(0);
    // The two differ in their result: a missing program is an error, an empty text is not.
    CHECK(large.print_at(nullptr, -1, -1, "%s", "text") == 10000);
    CHECK(large.print_at(kHold, -1, -1, "%s", "") == 0);
    CHECK(large.active_cells() == 0);
    // Counts the whole screen, so the earlier texts of both windows must have left their layer
    // too.
    CHECK(f.screen.polygon_count() == 0);
}

TEST_CASE("string window: update keeps running effects or stops them, ended effects leave, clear stops all")
{
    WindowFixture f;
    c_xni_string_wnd window;
    window.set_services(&f.services);
    REQUIRE(window.init(&f.font, nullptr, 0, 0, 200, 100) == 0);
    const xni_effect_step brief[] = {{&xni_effect_show, 0, 10, {}}, kEnd};

    REQUIRE(window.print_at(kHold, -1, -1, "%s", "Kick") == 0);
    CHECK(window.update(1) == 0);
    CHECK(window.active_cells() == 4);
    CHECK(f.screen.polygon_count() == 4);
    // update starts the slots over at 0 even when it keeps the cells, so the next print begins at
    // the first slot again.
    CHECK(window.get_next_cell() == 0);
    CHECK(window.update(0) == 0);
    CHECK(window.active_cells() == 0);
    CHECK(f.screen.polygon_count() == 0);

    // With keep 1 an effect that ends leaves its slot and the layer by itself.
    REQUIRE(window.print_at(brief, -1, -1, "%s", "Kick") == 0);
    CHECK(window.update(1) == 0);
    CHECK(window.active_cells() == 4);
    TextClock::Advance(1.0f);
    // The clock alone ends nothing; the cells go when update runs their effects at the new time.
    CHECK(window.update(1) == 0);
    CHECK(window.active_cells() == 0);
    CHECK(f.screen.polygon_count() == 0);

    REQUIRE(window.print_at(kHold, -1, -1, "%s", "Kick") == 0);
    // Needs no update to take effect: the slots and the layer are empty as soon as clear returns,
    // though the effect is still running.
    window.clear();
    CHECK(window.active_cells() == 0);
    CHECK(f.screen.polygon_count() == 0);
}
