// The club's message and confirm dialogs: their results by button, the buttons held off while
// the panel slides in, the first line's style and texts set before the script is loaded.
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/screens/online/c_menu_online_comfirm.h"
#include "libs/client/screens/online/c_menu_online_message.h"
#include "libs/client/screens/online/c_menu_online_newcombo.h"
#include "libs/client/screens/online/c_menu_online_removecard.h"
#include "libs/gamedata/cards/CardComboDef.h"
#include "tests/libs/client/screens/screen_reading.h"
#include "tests/libs/client/screens/screens_fixture.h"

#include <doctest/doctest.h>

#include <string>

namespace
{
// The caller a dialog gives its result to.
struct result_caller : c_ctrl_window
{
    // The buttons tested here answer 0 or 1, so a value still at -2 shows that no result has
    // arrived. The check of the early press and the wait after the second press both rely on that.
    int result = -2;
    void on_modal_result(int code) override { result = code; }
};

// Tries the concrete classes one after the other, because each has its own get_parts(). The window
// must be one of these four: the last cast is used without a null test, so another dialog in the
// table needs its own branch before it.
const online_dialog_parts& parts_of(c_ctrl_window* window)
{
    if (auto* message = dynamic_cast<c_menu_online_message*>(window))
        return message->get_parts();
    if (auto* removal = dynamic_cast<c_menu_online_removecard*>(window))
        return removal->get_parts();
    if (auto* combo = dynamic_cast<c_menu_online_newcombo*>(window))
        return combo->get_parts();
    return dynamic_cast<c_menu_online_comfirm*>(window)->get_parts();
}
} // namespace

TEST_CASE("club dialogs: each button gives its result once the panel has slid in")
{
    struct row
    {
        menu_screen_id dialog;
        int button;
        int result;
    };
    // In this table button 150 gives 0 and button 151 gives 1. The message and the combo notice
    // are listed with 150 alone.
    const row rows[] = {{MENU_ONLINE_MESSAGE, 150, 0},    {MENU_ONLINE_COMFIRM, 150, 0},
                        {MENU_ONLINE_COMFIRM, 151, 1},    {MENU_ONLINE_REMOVECARD, 150, 0},
                        {MENU_ONLINE_REMOVECARD, 151, 1}, {MENU_ONLINE_NEWCOMBO, 150, 0}};
    ScreensFixture f;
    // The pointer shows once the menus are entered (the closed world's message answered).
    f.enter_world_area();
    REQUIRE(f.run_until([&] { return f.shell.get_mouse().is_shown(); }, 10000));
    // One fixture serves all rows, so the question and the removal dialog are shown twice. The
    // checks that end a row (closed, no modal window, buttons off) therefore also describe the
    // state the next row starts from.
    for (const row& r : rows)
    {
        CAPTURE(r.dialog);
        CAPTURE(r.button);
        c_ctrl_window* dialog = f.screen(r.dialog);
        REQUIRE(dialog);
        REQUIRE(dialog->is_loaded());
        // The texts go in before show_modal, through the method of the concrete class. The message
        // also takes a style, and 0 asks for none.
        if (auto* message = dynamic_cast<c_menu_online_message*>(dialog))
            message->show_message("Header", "A message.", 0);
        else if (auto* removal = dynamic_cast<c_menu_online_removecard*>(dialog))
            removal->set_texts("Header", "Take it out?");
        else if (auto* combo = dynamic_cast<c_menu_online_newcombo*>(dialog))
            combo->set_texts("Header", "A new combo.");
        else
            static_cast<c_menu_online_comfirm*>(dialog)->set_texts("Header", "A question?");
        CHECK(parts_of(dialog).header->get_text() == "Header");

        // A fresh caller for each row starts again at -2. The wait for its result ends before it
        // goes out of scope.
        result_caller caller;
        dialog->show_modal(&caller);
        const online_dialog_parts& parts = parts_of(dialog);
        CHECK_FALSE(parts.yes->is_enabled());
        // The no button can be null, and then there is nothing to check. The extra parentheses
        // hand doctest one finished bool, as its CHECK does not take apart an expression with ||.
        CHECK((!parts.no || !parts.no->is_enabled()));
        // A press while the panel moves does nothing.
        f.click_control(r.dialog, r.button);
        // With a frame run before the check, a result delivered one frame after the click would be
        // noticed too.
        f.frame();
        CHECK(caller.result == -2);

        // The yes button becoming enabled is the sign that the slide-in is over; the same click
        // that had no effect above now counts.
        REQUIRE(f.run_until([&] { return parts.yes->is_enabled(); }, 5000));
        CHECK(f.is_open(r.dialog));
        f.click_control(r.dialog, r.button);
        REQUIRE(f.run_until([&] { return caller.result != -2; }, 5000));
        CHECK(caller.result == r.result);
        CHECK_FALSE(f.is_open(r.dialog));
        CHECK(c_ctrl_window::get_modal_window() == nullptr);
        // The buttons are off again after closing, so the next showing starts with them held off.
        CHECK_FALSE(parts.yes->is_enabled());
    }
}

TEST_CASE("club dialogs: the message's first line takes the style; a later message without style has none")
{
    ScreensFixture f;
    auto* message = f.state.screen<c_menu_online_message>(MENU_ONLINE_MESSAGE);
    REQUIRE(message);
    c_ctrl_textbox* box = message->get_parts().message;
    const QNVString long_text = "A long message that the box wraps over more than one line of its width, so that "
                                "the first line alone takes the style the caller asks for.";
    for (int style : {1, 2})
    {
        CAPTURE(style);
        message->show_message("Header", long_text, style);
        REQUIRE(box->get_store().line_count() > 1);
        CHECK(box->get_store().line_style(0) == style);
        CHECK(box->get_store().line_style(1) == 0);
    }
    // Style 2 was the last one set, so a style left behind on the first line would show up here.
    message->show_message("Header", long_text, 0);
    for (int line = 0; line < box->get_store().line_count(); ++line)
        CHECK(box->get_store().line_style(line) == 0);
    // A style other than 1 and 2 leaves the first line plain: 7 reads back as 0.
    message->show_message("Header", long_text, 7);
    CHECK(box->get_store().line_style(0) == 0);

    // Before its script is loaded a dialog takes no texts.
    c_menu_online_message unloaded;
    // Built directly instead of taken from the fixture, so no script has given it its controls.
    // The call has to cope with null parts, and they are still null afterwards.
    unloaded.show_message("Header", "Text", 1);
    c_menu_online_comfirm unloaded_question;
    unloaded_question.set_texts("Header", "Text");
    CHECK(unloaded.get_parts().header == nullptr);
    CHECK(unloaded_question.get_parts().header == nullptr);
}

TEST_CASE("club dialogs: the removal question's first line is an error, the combo notice's a success with its bonuses")
{
    ScreensFixture f;
    auto* removal = f.state.screen<c_menu_online_removecard>(MENU_ONLINE_REMOVECARD);
    auto* combo = f.state.screen<c_menu_online_newcombo>(MENU_ONLINE_NEWCOMBO);
    REQUIRE(removal->is_loaded());
    REQUIRE(combo->is_loaded());
    removal->set_texts("Remove", "The card goes back.\r\nSure?");
    CHECK(removal->get_parts().message->get_store().line_style(0) == 1);
    CHECK(removal->get_parts().message->get_store().line_style(1) == 0);

    // The figures cover the ways a bonus can be shown: positive, negative, zero, and one too large
    // to be written out.
    CardComboDef trio;
    trio.Name = "Night Trio";
    trio.Stamina = 3;
    trio.Speed = -2;
    trio.Attack = 0;
    trio.Defense = 10000;
    trio.Shot = 12;
    trio.Stealth = -1;
    combo->set_texts("New combo", "Active now.");
    combo->show_combo(&trio);
    // Neither call takes a style, so the success style 2 is the dialog's own choice.
    CHECK(combo->get_parts().message->get_store().line_style(0) == 2);
    CHECK(shown_text(f.control(MENU_ONLINE_NEWCOMBO, 121)) == "Night Trio");
    c_control* bonuses = f.control(MENU_ONLINE_NEWCOMBO, 200);
    // In the order Stamina, Speed, Attack, Defense, Shot, Stealth: 3 becomes "+3", 0 gets a plus
    // sign as well, and the 10000 of Defense becomes "---".
    const char* const shown[] = {"+3", "-2", "+0", "---", "+12", "-1"};
    for (int i = 0; i < 6; ++i)
    {
        CAPTURE(i);
        // Each bonus has a holder, 10 to 15 inside control 200, and its text is the holder's child
        // 0. For i = 3 that is holder 13, the Defense value.
        c_control* value = bonuses->find_control(10 + i, false);
        REQUIRE(value);
        CHECK(shown_text(value->find_control(0, false)) == shown[i]);
    }
    // No combo: the notice keeps what it showed.
    combo->show_combo(nullptr);
    CHECK(shown_text(f.control(MENU_ONLINE_NEWCOMBO, 121)) == "Night Trio");
}
