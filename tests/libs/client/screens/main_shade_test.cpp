// The main screen's shade and the options and quit dialogs it opens for a caller, on the
// menu state with every screen the menus have.
#include "libs/client/menus/c_ctrl_button.h"
#include "libs/client/menus/c_ctrl_checkbox.h"
#include "libs/client/menus/c_ctrl_panel.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/menus/c_ctrl_trackbar.h"
#include "libs/client/screens/main/c_menu_main.h"
#include "libs/client/sound_manager/c_sound_manager.h"
#include "libs/client/states/m3d_state_ids.h"
#include "tests/libs/client/screens/screens_fixture.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// A screen that calls a dialog: it records its enable and disable calls.
class CallerScreen : public c_ctrl_window
{
public:
    // Calls are kept in order with their argument, so a test compares order, count and the instant
    // flag in one go: a dialog opened and closed once leaves "disable", "enable 0". Neither
    // override calls the base class, so the window's own input state stays as it was.
    std::vector<std::string> calls;
    void enable_input(int instant) override { calls.push_back("enable " + std::to_string(instant)); }
    void disable_input() override { calls.push_back("disable"); }
};

// Reads the opacity from the first colour of the shade's background piece, between 0 for clear and
// 0.6 for fully shaded in these tests. A missing control or one of another type ends the test here
// instead of being dereferenced.
float shade_alpha(ScreensFixture& f)
{
    c_ctrl_panel* shade = dynamic_cast<c_ctrl_panel*>(f.control(MENU_MAIN, 100));
    REQUIRE(shade);
    return shade->get_background_piece().get_colors()[0].a;
}

// Brings the menus to the point the dialog tests start from: main screen open, pointer shown. The
// screen is looked up in the fixture's state, so use the reference only while f lives.
c_menu_main& entered_main(ScreensFixture& f)
{
    f.enter_world_area();
    REQUIRE(f.run_until([&] { return f.is_open(MENU_MAIN); }, 10000));
    // The pointer as an area screen shows it (whichever area screens the menus have).
    f.state.get_menu_manager().request(nullptr, MENU_REQUEST_SHOW_POINTER, 0, 0);
    REQUIRE(f.run_until([&] { return f.shell.get_mouse().is_shown(); }, 10000));
    c_menu_main* main = f.state.screen<c_menu_main>(MENU_MAIN);
    REQUIRE(main);
    return *main;
}

// Opens a dialog through the main screen and runs until its opening has ended.
void open_dialog(ScreensFixture& f, menu_screen_id dialog, CallerScreen* caller)
{
    c_menu_main* main = f.state.screen<c_menu_main>(MENU_MAIN);
    if (dialog == MENU_OPTIONS)
        main->open_options(caller);
    else
        main->open_quit(caller);
    // The dialog is modal as soon as the open call returns, before a frame has run; it counts as
    // open only later, so the two are checked apart.
    REQUIRE(c_ctrl_window::get_modal_window() == f.screen(dialog));
    REQUIRE(f.run_until([&] { return f.is_open(dialog); }, 5000));
    // One frame beyond the opening, because the dialogs' buttons are expected to be enabled only
    // after it.
    f.frame();
}

// Typed access to a control by screen and id. A wrong id or type stops the test with the id in the
// message, so the returned reference is never made from null.
template <class Control>
Control& get(ScreensFixture& f, menu_screen_id screen, int id)
{
    Control* control = dynamic_cast<Control*>(f.control(screen, id));
    REQUIRE_MESSAGE(control, "control " << id);
    return *control;
}
} // namespace

TEST_CASE("main shade: it fades in once however often it is disabled, out when enabled, at once when instant")
{
    ScreensFixture f;
    c_menu_main& main = entered_main(f);
    CHECK(main.is_enabled_shade());
    CHECK(shade_alpha(f) == doctest::Approx(0.0f));

    main.disable();
    f.frames(25); // half the fade in
    const float half = shade_alpha(f);
    CHECK(half > 0.15f);
    CHECK(half < 0.45f);
    // The whole fade in takes about 50 frames. Carried on, it has had 55 by the check below and
    // stands at 0.6; begun again from 0 here, it would have had only 30 and still be short of
    // that.
    main.disable(); // no second fade from 0
    f.frames(30);
    CHECK(shade_alpha(f) == doctest::Approx(0.6f));
    CHECK_FALSE(main.is_enabled_shade());

    main.enable(false);
    // The fade out is the shorter one: still visible after 10 frames, gone after 35. Other tests
    // rely on these 35 frames.
    f.frames(10);
    CHECK(shade_alpha(f) > 0.0f);
    f.frames(25);
    CHECK(shade_alpha(f) == doctest::Approx(0.0f));
    main.enable(false); // enabled already: nothing starts
    f.frame();
    CHECK(shade_alpha(f) == doctest::Approx(0.0f));

    main.disable();
    // 60 frames outlast the fade in, so the instant enable starts from the full 0.6. It is checked
    // before the next frame, as the call itself must clear the shade; the ten frames after it show
    // that no fade left running brings the shade back.
    f.frames(60);
    main.enable(true);
    CHECK(shade_alpha(f) == doctest::Approx(0.0f));
    f.frames(10);
    CHECK(shade_alpha(f) == doctest::Approx(0.0f));
    CHECK(main.is_enabled_shade());
}

TEST_CASE("options dialog: shows the sound switches, changes them and the volumes, and hands back to the caller")
{
    ScreensFixture f;
    c_menu_main& main = entered_main(f);
    c_sound_manager& sound = *f.state.get_sound_manager();
    // The two switches and the two volumes get different values, so a control bound to the wrong
    // setting shows up. They are set before the dialog opens, because it is expected to show them
    // from the start.
    sound.set_music_on(true);
    sound.set_effects_on(false);
    sound.set_music_volume(35);
    sound.set_effects_volume(70);

    CallerScreen caller;
    f.state.screen<c_menu_main>(MENU_MAIN)->open_options(&caller);
    // The caller is disabled within the open call; no frame has run yet.
    CHECK(caller.calls == std::vector<std::string>{"disable"});
    CHECK_FALSE(main.is_enabled_shade());
    auto& close = get<c_ctrl_button>(f, MENU_OPTIONS, 160);
    CHECK_FALSE(close.is_enabled()); // until the panel is in
    REQUIRE(f.run_until([&] { return f.is_open(MENU_OPTIONS); }, 5000));
    f.frame();
    CHECK(close.is_enabled());
    CHECK(f.control(MENU_OPTIONS, 100)->get_x() == 548);

    // While one dialog is up, asking for the other leaves everything as it is.
    CallerScreen second;
    main.open_quit(&second);
    CHECK(second.calls.empty());
    CHECK(c_ctrl_window::get_modal_window() == f.screen(MENU_OPTIONS));
    // The refused call must not replace the caller either, since closing the options enables
    // whichever caller is recorded.
    CHECK(main.get_dialog_caller() == &caller);
    MenuFixture::TakeErrors();

    auto& music_off = get<c_ctrl_checkbox>(f, MENU_OPTIONS, 3);
    auto& effects_off = get<c_ctrl_checkbox>(f, MENU_OPTIONS, 4);
    auto& music_volume = get<c_ctrl_trackbar>(f, MENU_OPTIONS, 0);
    auto& effects_volume = get<c_ctrl_trackbar>(f, MENU_OPTIONS, 1);
    CHECK_FALSE(music_off.is_checked());
    CHECK(effects_off.is_checked());
    CHECK(music_volume.get_value() == 35);
    CHECK(effects_volume.get_value() == 70);

    // The boxes mean "off": each click turns its switch the other way at once.
    f.click_control(MENU_OPTIONS, 3);
    CHECK(music_off.is_checked());
    CHECK_FALSE(sound.music_on());
    f.click_control(MENU_OPTIONS, 3);
    CHECK(sound.music_on());
    // Switching music on again has to start it playing as well, not just set the switch.
    CHECK(sound.music_playing());
    f.click_control(MENU_OPTIONS, 4);
    CHECK(sound.effects_on());

    // A press on a track bar sets the volume where it lands: its first pixel 0, its last 100.
    const ctrl_rect& bar = music_volume.get_background_rect();
    f.click(bar.left + 1, (bar.top + bar.bottom) / 2);
    CHECK(music_volume.get_value() == 0);
    // The manager is compared straight after the click: a volume applies while the dialog is still
    // up, without waiting for it to close.
    CHECK(sound.music_volume() == music_volume.get_value());
    const ctrl_rect& effects_bar = effects_volume.get_background_rect();
    f.click(effects_bar.right - 1, (effects_bar.top + effects_bar.bottom) / 2);
    CHECK(effects_volume.get_value() == 100);
    CHECK(sound.effects_volume() == effects_volume.get_value());

    // Close: the panel slides out, the main screen takes the result, enables itself and the caller.
    f.click_control(MENU_OPTIONS, 160);
    CHECK_FALSE(close.is_enabled());
    // Both conditions are awaited, the screen closed and the modal window given up, before the
    // result and the caller's calls are read.
    REQUIRE(f.run_until([&] { return !f.is_open(MENU_OPTIONS) && c_ctrl_window::get_modal_window() == nullptr; },
                        5000));
    // The options' close button gives result 0; the quit dialog's "no" gives 1.
    CHECK(c_ctrl_window::get_modal_result() == 0);
    CHECK(caller.calls == std::vector<std::string>{"disable", "enable 0"});
    CHECK(main.is_enabled_shade());
    f.frames(35);
    CHECK(shade_alpha(f) == doctest::Approx(0.0f));
    // The caller stays recorded after the close, so this pointer doesn't tell whether a dialog is
    // up.
    CHECK(main.get_dialog_caller() == &caller);
}

TEST_CASE("quit dialog: no closes it; yes ends the program through 13001; no caller is needed")
{
    ScreensFixture f;
    c_menu_main& main = entered_main(f);

    SUBCASE("no")
    {
        CallerScreen caller;
        main.open_quit(&caller);
        // Both answers are disabled while the dialog is still coming in, so neither can be clicked
        // early.
        CHECK_FALSE(get<c_ctrl_button>(f, MENU_QUIT, 160).is_enabled());
        CHECK_FALSE(get<c_ctrl_button>(f, MENU_QUIT, 161).is_enabled());
        REQUIRE(f.run_until([&] { return f.is_open(MENU_QUIT); }, 5000));
        f.frame();
        auto& text = get<c_ctrl_textbox>(f, MENU_QUIT, 107);
        REQUIRE(text.get_line_count() >= 1);
        CHECK(std::string(text.get_store().line_text(0).c_str()).find("quit") != std::string::npos);
        f.click_control(MENU_QUIT, 161);
        REQUIRE(f.run_until([&] { return !f.is_open(MENU_QUIT) && c_ctrl_window::get_modal_window() == nullptr; },
                            5000));
        CHECK(c_ctrl_window::get_modal_result() == 1);
        CHECK(caller.calls == std::vector<std::string>{"disable", "enable 0"});
        CHECK(main.is_enabled_shade());
        // Time for a wrongly started exit to show: -1 means that no state has been asked for.
        f.frames(50);
        CHECK(f.requested_state() == -1);
    }
    SUBCASE("yes, without a caller and without the options ever opened")
    {
        open_dialog(f, MENU_QUIT, nullptr);
        // The main screen is shaded even when there is no caller to disable.
        CHECK_FALSE(main.is_enabled_shade());
        f.click_control(MENU_QUIT, 160);
        CHECK_FALSE(get<c_ctrl_button>(f, MENU_QUIT, 160).is_enabled()); // asked once
        // The closing wipe runs first: the state is asked for only after it.
        f.frames(50);
        CHECK(f.requested_state() == -1);
        REQUIRE(f.run_until([&] { return f.requested_state() == M3D_STATE_QUIT; }, 10000));
        CHECK_FALSE(f.is_open(MENU_QUIT));
        CHECK_FALSE(f.is_open(MENU_MAIN));
    }
}

TEST_CASE("options dialog closed without animation by leaving the menus enables the main screen at once")
{
    ScreensFixture f;
    c_menu_main& main = entered_main(f);
    CallerScreen caller;
    open_dialog(f, MENU_OPTIONS, &caller);
    // The shade must be full first. A fade out needs more than 10 frames, so finding 0 one frame
    // after the exit proves that the screen was enabled at once.
    f.frames(60);
    REQUIRE(shade_alpha(f) == doctest::Approx(0.6f));

    f.state.exit_to_state(M3D_STATE_MENU); // close-all without a wipe
    f.frame();
    CHECK_FALSE(f.is_open(MENU_OPTIONS));
    CHECK(main.is_enabled_shade());
    CHECK(shade_alpha(f) == doctest::Approx(0.0f));
    // The caller still gets the plain "enable 0", although the main screen itself skips its fade.
    CHECK(caller.calls.back() == "enable 0");
    CHECK(f.run_until([&] { return f.requested_state() == M3D_STATE_MENU; }, 5000));
}

namespace
{
// The nearest and the furthest layer of a control's tree.
void layer_range(c_control& control, int& nearest, int& furthest)
{
    // Walks all descendants; the control passed in is not counted itself. A smaller layer is
    // nearer: children at 3 and 7 give nearest 3 and furthest 7. The results are only widened, so
    // the caller must set the start values.
    for (int i = 0; i < control.get_control_count(); ++i)
    {
        c_control& child = *control.get_control(i);
        nearest = std::min(nearest, child.get_layer());
        furthest = std::max(furthest, child.get_layer());
        layer_range(child, nearest, furthest);
    }
}
} // namespace

TEST_CASE("main shade: dialogs lie in front of the shade, the area screens and their panels behind it")
{
    ScreensFixture f;
    const int shade = f.control(MENU_MAIN, 100)->get_layer();
    // The screens shown modally over an area, and the area screens with the panels they hold.
    const menu_screen_id dialogs[] = {MENU_OPTIONS,          MENU_QUIT,           MENU_WORLD_REQUEST,
                                      MENU_ACCOUNT_REQUEST,  MENU_ONLINE_MESSAGE, MENU_ONLINE_COMFIRM,
                                      MENU_ONLINE_REQUEST,   MENU_ONLINE_SAVE,    MENU_ONLINE_EXPAND,
                                      MENU_ONLINE_ADDCARD,   MENU_ONLINE_REMOVECARD, MENU_ONLINE_NEWCOMBO};
    const menu_screen_id areas[] = {MENU_WORLD_MAIN,       MENU_WORLD_SELECT,     MENU_ACCOUNT_MAIN,
                                    MENU_ACCOUNT_LOGIN,    MENU_ACCOUNT_REGISTER, MENU_ACCOUNT_PASSWORD,
                                    MENU_ONLINE_MAIN,      MENU_FRIENDS,          MENU_ONLINE_COMPLEX,
                                    MENU_ONLINE_DOCTORS,   MENU_ONLINE_TRAINERS,  MENU_ONLINE_COACHES,
                                    MENU_ONLINE_SPONSORS,  MENU_ONLINE_STADION,   MENU_ONLINE_COMMERCE};
    for (menu_screen_id id : dialogs)
    {
        CAPTURE(std::string(f.screen(id)->get_name().c_str()));
        // Start values outside the expected layers, so that the first child replaces both.
        int nearest = 99, furthest = -1;
        layer_range(*f.screen(id), nearest, furthest);
        // Even the dialog's furthest control must be in front of the shade, or the shade would
        // darken part of it. For the areas below it is the other way round: their nearest control
        // must still be behind.
        CHECK(furthest < shade);
    }
    for (menu_screen_id id : areas)
    {
        CAPTURE(std::string(f.screen(id)->get_name().c_str()));
        int nearest = 99, furthest = -1;
        layer_range(*f.screen(id), nearest, furthest);
        CHECK(nearest > shade);
    }
}
