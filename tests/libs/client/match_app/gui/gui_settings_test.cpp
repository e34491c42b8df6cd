// The in-match GUI's print switches from "gui.ini" and the message window's print rows.
#include "libs/client/match_app/gui/c_game_gui.h"
#include "tests/libs/match_engine/match_test_support.h"

#include <doctest/doctest.h>

#include <string>

TEST_CASE("game GUI: the print switches of gui.ini; a missing key or file turns a switch off")
{
    match_data_folder folder("gui_switches");
    const fb_data_source& here = folder.source();
    game_gui_switches missing;
    clear_error_log();
    CHECK_FALSE(missing.load(here));
    CHECK(error_log_has_line_ending("error : no <gui.ini> ini file found\n"));
    CHECK_FALSE((missing.message || missing.screen || missing.title || missing.status));

    // A loose data file, scrambled as the game keeps them.
    write_scrambled(std::string(here.base_folder.c_str()) + "/gui.ini", "[debug]\r\nmsg_print_enabled=1\r\nscr_print_enabled=0\r\ntitle_print_enabled=3\r\n");
    game_gui_switches read;
    CHECK(read.load(here));
    CHECK(read.message);
    CHECK_FALSE(read.screen);
    CHECK(read.title);
    CHECK_FALSE(read.status);

    // An uninitialised GUI prints nothing.
    c_game_gui gui;
    gui.print_message("%d", 5);
    CHECK(gui.printed().empty());
}

TEST_CASE("game GUI: each message goes 20 rows lower and starts again at 0 past the window's height")
{
    game_print_rows rows(250);
    for (int i = 0; i <= 12; ++i)
        CHECK(rows.next() == i * 20);
    // The row reached 260 > 250: the next message is at the top again.
    CHECK(rows.next() == 0);
    CHECK(rows.next() == 20);
}
