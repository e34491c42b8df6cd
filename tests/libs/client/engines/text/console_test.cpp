/*
 * Checks how a console works out its grid, refuses bad sizes and prints text into cells. init
 * loads the font by file name, so each test writes the font file first, then derives columns, rows
 * and cell size from the arguments, the screen and the font. One translucent background decal is
 * always there after a successful init, and cells gain decals only when characters are shown. The
 * polygon count is therefore one plus the visible characters, and it must fall to zero when the
 * console is released or destroyed.
 */
#include "libs/client/engines/text/c_xni_cons.h"
#include "tests/libs/client/engines/screen/recording_screen.h"
#include "tests/libs/client/engines/text/text_test_support.h"

#include <doctest/doctest.h>

#include <string>

TEST_CASE("console: sizes from the screen and the font, translucent black background in layer 18")
{
    // The arguments of init, where -1 leaves a value to the console, followed by the values it
    // must arrive at.
    struct Case
    {
        int screen_width, screen_height;
        int x, y, width, height, columns, rows;
        int want_x, want_y, want_width, want_height, want_columns, want_rows;
    };
    // The test font's 'M' is 8 pixels on a 256-pixel texture, so the sizing measure is 16;
    // its default glyph is 10 x 16.
    const Case cases[] = {
        {800, 600, -1, -1, -1, -1, -1, -1, 0, 0, 800, 600, 50, 37},
        {1024, 768, -1, -1, -1, -1, 80, -1, 112, 0, 800, 768, 80, 48},
        {800, 600, 10, 20, 300, -1, 30, 10, 10, 20, 300, 160, 30, 10},
    };
    for (const Case& c : cases)
    {
        CAPTURE(c.columns);
        RecordingScreen screen(c.screen_width, c.screen_height);
        LooseFilesHere files;
        NiPointer<FrameSizingRenderer> renderer = new FrameSizingRenderer;
        WriteTextTestFont("ascii2.img");
        c_xni_cons console;
        console.set_services(&screen.services);
        REQUIRE(console.init("ascii2.img", c.x, c.y, c.width, c.height, c.columns, c.rows) == 0);
        CHECK(console.get_columns() == c.want_columns);
        CHECK(console.get_rows() == c.want_rows);
        CHECK(console.get_x() == c.want_x);
        CHECK(console.get_y() == c.want_y);
        // Cells divide the final size by the counts in whole numbers. The first case gets 800 / 50
        // = 16 wide and 600 / 37 = 16 high, with 8 pixels left over at the bottom.
        CHECK(console.get_cell_width() == c.want_width / c.want_columns);
        CHECK(console.get_cell_height() == c.want_height / c.want_rows);
        // Both arrays hold one element more than the grid has cells.
        const int elements = c.want_columns * c.want_rows + 1;
        CHECK(console.get_cells().get_count() == elements);
        CHECK(console.get_cell_slots().get_count() == elements);

        c_xni_decal& background = console.get_background();
        CHECK(screen.layer_of(background.get_polygon()) == c_xni_cons::LAYER);
        CHECK(screen.polygon_count() == 1); // no cell shows anything yet
        CHECK(background.get_x() == c.want_x);
        CHECK(background.get_y() == c.want_y);
        CHECK(background.get_width() == c.want_width);
        CHECK(background.get_height() == c.want_height);
        for (int i = 0; i < 4; ++i)
            CHECK(background.get_colors()[i] == NiColorA(0.0f, 0.0f, 0.0f, 0.5f));

        CHECK(console.release() == 1);
        CHECK(screen.polygon_count() == 0);
        // The first release answers 1 and a repeated one 0, so releasing twice does no harm.
        CHECK(console.release() == 0);
    }
}

TEST_CASE("console: a missing ascii set or an illegal grid fails with its line and leaves no dangling decal")
{
    RecordingScreen screen(800, 600);
    LooseFilesHere files;
    NiPointer<FrameSizingRenderer> renderer = new FrameSizingRenderer;
    // Taking the errors also empties them, so lines from earlier work cannot satisfy the checks
    // below.
    TakeTextErrors();
    {
        c_xni_cons console;
        console.set_services(&screen.services);
        CHECK(console.init("missing.img", -1, -1, -1, -1, -1, -1) == 10000);
        // The font is loaded before the background enters its layer, so this failure leaves the
        // screen empty.
        CHECK(screen.polygon_count() == 0);
        CHECK(TakeTextErrors().find("error : initializing font <missing.img>") != std::string::npos);
    }

    WriteTextTestFont("ascii2.img");
    struct Case
    {
        int width, height, columns, rows;
        const char* line;
    };
    // The counts are checked before the cell size is worked out, so 0 columns never becomes a
    // divisor. A grid of 100000 x 100000 has 10^10 cells, beyond an int, although its cells would
    // be a legal 10 x 10. With 20 pixels for 40 columns the whole-number cell width is 0.
    const Case cases[] = {
        {-1, -1, 0, -1, "error illegal console size <0,37>"},
        // Sizes from the settings whose grid would not fit an int: refused, not allocated.
        {1000000, 1000000, 100000, 100000, "error illegal console size <100000,100000>"},
        {20, -1, 40, -1, "error illegal console char size <0,16>"},
        // Two negative counts, whose product is positive.
        {100, 100, -2, -5, "error illegal console size <-2,-5>"},
        {-100, -100, 10, 10, "error illegal console char size <-10,-10>"},
    };
    for (const Case& c : cases)
    {
        CAPTURE(c.line);
        {
            c_xni_cons console;
            console.set_services(&screen.services);
            CHECK(console.init("ascii2.img", 0, 0, c.width, c.height, c.columns, c.rows) == 10000);
            CHECK(!console.is_initialized());
            // The background stays in its layer after the failure, as long as the console lives.
            CHECK(screen.layer_of(console.get_background().get_polygon()) == c_xni_cons::LAYER);
            CHECK(TakeTextErrors().find(c.line) != std::string::npos);
        }
        // The inner block has destroyed the console by now, and its destructor must take the
        // background out even though init failed.
        CHECK(screen.polygon_count() == 0);
    }
}

TEST_CASE("console: printed lines fill the grid from the top and scroll up once it is full")
{
    RecordingScreen screen(800, 600);
    LooseFilesHere files;
    NiPointer<FrameSizingRenderer> renderer = new FrameSizingRenderer;
    TextClock clock(screen.services);
    WriteTextTestFont("ascii2.img");
    c_xni_cons console;
    console.set_services(&screen.services);
    // 100 x 48 pixels in 10 x 3 cells gives cells of 10 x 16, the font's default glyph size.
    REQUIRE(console.init("ascii2.img", 40, 30, 100, 48, 10, 3) == 0);
    // Reads a row back as text. A cell never written gives 0 and shows as an underscore, which
    // keeps it apart from a printed blank.
    const auto row_text = [&](int row)
    {
        std::string text;
        for (int column = 0; column < console.get_columns(); ++column)
            text += console.get_char(column, row) ? static_cast<char>(console.get_char(column, row)) : '_';
        return text;
    };

    CHECK(console.print_line("one") == 0);
    // The carriage return and line feed together make one line break, and neither ends up in a
    // cell.
    CHECK(console.print_line("two 2\r\nthree") == 0);
    CHECK(row_text(0) == "one_______");
    CHECK(row_text(1) == "two 2_____");
    CHECK(row_text(2) == "three_____");
    CHECK(console.update() == 12); // letters and digits; blanks take no cell

    // A line wider than the grid continues on the next row; both scroll the grid up.
    CHECK(console.print_line("abcdefghijKL") == 0);
    // The 12 characters need two rows, so "one" and "two 2" scroll out and "three" moves from the
    // last row to the first.
    CHECK(row_text(0) == "three_____");
    CHECK(row_text(1) == "abcdefghij");
    CHECK(row_text(2) == "KL________");
    // 5 + 10 + 2 characters remain. Cells of the rows that scrolled out no longer count.
    CHECK(console.update() == 17);
    CHECK(screen.polygon_count() == 18); // the background and one cell per character

    // Each cell sits at its grid place (cells of 10 x 16 from (40, 30)) in the console's layer
    // and holds until it is written again.
    clock.Advance(30.0f);
    CHECK(console.update() == 17);
    // Slots are stored row by row, so column 0 of row 2 is slot 2 * 10 + 0 = 20. A slot without a
    // character holds null, as the check of column 2 shows.
    c_xni_ascii_decal* k = console.get_cell_slots()[2 * 10 + 0];
    REQUIRE(k);
    CHECK(k->get_character() == 'K');
    CHECK(k->get_decal().get_x() == 40);
    CHECK(k->get_decal().get_y() == 30 + 2 * 16);
    CHECK(screen.layer_of(k->get_decal().get_polygon()) == c_xni_cons::LAYER);
    CHECK(console.get_cell_slots()[2 * 10 + 2] == nullptr);

    console.release();
    CHECK(screen.polygon_count() == 0);
    // After release there is no grid to write to, so printing fails with 10000.
    CHECK(console.print_line("late") == 10000);
}
