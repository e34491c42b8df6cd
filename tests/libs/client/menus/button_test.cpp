/*
 * Drives the menus' buttons, check boxes, state buttons and tabs with made-up pointer events and
 * checks what they show, play and report. Enter, Press, Release, Leave and Click act on one
 * control; its notices gather in the window and its sample numbers in a SoundRecorder. Take
 * returns what has gathered and empties it, so a Take whose result is dropped only clears the way
 * for the next check. Controls come either from the script menu_buttons.cml, found by id, or are
 * made in code when a test needs the built-in settings or its own.
 */
#include "libs/client/menus/c_ctrl_button.h"
#include "libs/client/menus/c_ctrl_checkbox.h"
#include "libs/client/menus/c_ctrl_statebutton.h"
#include "libs/client/menus/c_ctrl_tabbutton.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/c_ctrl_textbutton.h"
#include "libs/client/menus/ctrl_color.h"
#include "tests/libs/client/menus/button_test_support.h"

#include <doctest/doctest.h>

namespace
{
// Reads the first vertex colour only; a difference between the corners of the face would go
// unnoticed.
NiColorA face_color(c_ctrl_button& button)
{
    return button.get_face().get_colors()[0];
}

template <class Kind>
Kind& find(c_ctrl_window& window, int id)
{
    // The cast gives null both for an id that is not found and for a control of another class, so
    // either ends the test here and not at a later use of the reference.
    Kind* control = dynamic_cast<Kind*>(window.find_control(id, true));
    REQUIRE(control);
    return *control;
}

const NiColorA kWhite(1.0f, 1.0f, 1.0f, 1.0f);
} // namespace

TEST_CASE("button: state colours, the over sample once per entry, clicks with their ids and one click sample")
{
    MenuFixture fixture;
    SoundRecorder sound(fixture.context);
    ButtonWindow window;
    MenuFixture::WriteScript("menu_buttons.cml");
    REQUIRE(fixture.Load(window, "menu_buttons.cml"));
    // Drops whatever loading has reported, so that the next Take holds the clicks alone.
    window.Take();
    c_ctrl_button& button = find<c_ctrl_button>(window, 1);
    CHECK(button.get_face_texture() == fixture.pool.get_texture("face_32x32.tga"));
    CHECK(face_color(button) == parse_rgba_color("102030FF"));

    Enter(button);
    Enter(button); // moving within plays nothing more
    CHECK(face_color(button) == parse_rgba_color("405060FF"));
    CHECK(sound.Take() == std::vector<int>{1});
    Press(button);
    CHECK(face_color(button) == parse_rgba_color("708090FF"));
    Release(button);
    CHECK(window.Take() == "click 1");
    CHECK(sound.Take() == std::vector<int>{0});
    // The release alone brings the normal colour back, although no leave has been sent.
    CHECK(face_color(button) == parse_rgba_color("102030FF"));

    // Dragged out and released outside: no click, back to normal.
    Enter(button);
    Press(button);
    Leave(button, -20, 2);
    CHECK(face_color(button) == parse_rgba_color("102030FF"));
    Release(button, false);
    CHECK(window.Take().empty());
    CHECK(button.get_button_state() == c_ctrl_button::BUTTON_NORMAL);
    // Dragged back in before the release: highlighted again, and the release is a click.
    sound.Take();
    Enter(button);
    Press(button);
    Leave(button, -20, 2);
    Enter(button);
    CHECK(face_color(button) == parse_rgba_color("405060FF"));
    Release(button);
    CHECK(window.Take() == "click 1");
    // One over sample for each of the two entries, then the click sample 0; pressing and leaving
    // play nothing.
    CHECK(sound.Take() == std::vector<int>{1, 1, 0});

    // A leave at a point still inside the hit rectangle keeps the highlight.
    Enter(button);
    Leave(button, 10, 10);
    CHECK(button.get_button_state() == c_ctrl_button::BUTTON_HIGHLIGHT);
    Leave(button);

    // A double click: the first press and release, then down, up and the double click.
    sound.Take();
    Click(button);
    button.on_mouse_down(2, 2, 1);
    button.on_mouse_up(2, 2, 1);
    button.on_double_click(&button);
    CHECK(window.Take() == "click 1 click 1");
    // Two clicks are reported but only one click sample is played: the double click itself is
    // silent.
    CHECK(sound.Take() == std::vector<int>{1, 0});

    button.set_enabled(false);
    CHECK(face_color(button) == parse_rgba_color("808080FF"));
    // Called directly, past press and release, to show that the handler itself refuses a disabled
    // button.
    button.on_click(&button);
    CHECK(window.Take().empty());
    CHECK(sound.Take().empty());
    button.set_enabled(true);
    CHECK(face_color(button) == parse_rgba_color("102030FF"));
}

TEST_CASE("button: colours without a colors element and with an empty one")
{
    MenuFixture fixture;
    ButtonWindow window;
    MenuFixture::WriteScript("menu_buttons.cml");
    REQUIRE(fixture.Load(window, "menu_buttons.cml"));
    struct colour_case
    {
        int id;
        NiColorA normal, disabled;
    };
    // The two sets of defaults are close but not equal, and the comparison is exact: E6 is 230 /
    // 255 = 0.902 against 0.9. Disabled, the first turns to an opaque darker grey, while the
    // second stays white and drops its alpha to 128 / 255, about half.
    const colour_case cases[] = {
        {2, NiColorA(0.9f, 0.9f, 0.9f, 1.0f), NiColorA(0.42f, 0.42f, 0.42f, 1.0f)},
        {3, parse_rgba_color("E6E6E6FF"), parse_rgba_color("FFFFFF80")},
    };
    for (const colour_case& entry : cases)
    {
        CAPTURE(entry.id);
        c_ctrl_button& button = find<c_ctrl_button>(window, entry.id);
        CHECK(face_color(button) == entry.normal);
        button.set_enabled(false);
        CHECK(face_color(button) == entry.disabled);
    }
}

TEST_CASE(
    "button: auto-repeat clicks one first delay after the first update, then every interval, and at release")
{
    MenuFixture fixture;
    ButtonWindow window;
    window.set_services(&fixture.services);
    REQUIRE(window.init_window(TestState(), 0, 0, 0, 1024, 768) == 0);
    c_ctrl_button* button = new c_ctrl_button;
    button->init(&window, 10, 10, 40, 20, 7);
    // The interval comes first and the delay before the first repeat second: 100 ms and 500 ms.
    button->set_auto_repeat(true, 100, 500);
    window.show();

    Enter(*button);
    Press(*button);
    std::vector<int> click_times;
    // The press carries no time, so the delay counts from the first update after it: 1000 + 500 =
    // 1500. The steps of 50 are finer than the interval, so a click at 1550 would show up as an
    // error.
    for (int t = 1000; t <= 2000; t += 50)
    {
        button->update(t);
        // Only click notices of this button are counted; other notices are thrown away with the
        // clear below, so that no click is counted twice.
        for (const std::string& event : window.events)
            if (event == "click 7")
                click_times.push_back(t);
        window.events.clear();
    }
    CHECK(click_times == std::vector<int>{1500, 1600, 1700, 1800, 1900, 2000});
    Release(*button);
    // The release still gives its own click after six repeats, and the update at 2500 shows that
    // the repeating has ended with it.
    CHECK(window.Take() == "click 7");
    button->update(2500);
    CHECK(window.Take().empty());

    // Blinking shows the blink colour in every other period, never while disabled.
    button->set_blink_colors(NiColorA(1.0f, 0.0f, 0.0f, 1.0f), kWhite, kWhite);
    button->set_blink(true);
    button->update(3000);
    CHECK(button->get_blink_phase() == 1);
    CHECK(face_color(*button) == NiColorA(1.0f, 0.0f, 0.0f, 1.0f));
    button->update(3250);
    CHECK(face_color(*button) == NiColorA(0.9f, 0.9f, 0.9f, 1.0f));
    button->update(3500);
    // Blinking is still switched on here, so the disabled colour has to win over it.
    button->set_enabled(false);
    CHECK(face_color(*button) == NiColorA(0.42f, 0.42f, 0.42f, 1.0f));
}

TEST_CASE(
    "text button: label colours follow the state, the icon takes the face colour, set_text touches only the label")
{
    MenuFixture fixture;
    SoundRecorder sound(fixture.context);
    ButtonWindow window;
    MenuFixture::WriteScript("menu_buttons.cml");
    REQUIRE(fixture.Load(window, "menu_buttons.cml"));
    c_ctrl_textbutton& button = find<c_ctrl_textbutton>(window, 4);
    c_ctrl_text* label = button.get_label();
    REQUIRE(label);
    CHECK(label->get_source_text() == "Play");
    CHECK(label->get_text_color() == parse_rgba_color("000000D7"));
    c_xni_decal& icon = button.get_icon().get_decal();
    CHECK(icon.get_x() == 404);
    CHECK(icon.get_y() == 105);
    CHECK(icon.get_width() == 16);

    Enter(button);
    CHECK(label->get_text_color() == NiColorA(1.0f, 0.0f, 0.0f, 1.0f));
    // The label has state colours of its own while the icon copies those of the face, so the two
    // are compared with different sources.
    CHECK(icon.get_colors()[0] == button.get_state_color(c_ctrl_button::BUTTON_HIGHLIGHT));
    Leave(button);
    button.set_enabled(false);
    CHECK(label->get_text_color() == parse_rgba_color("000000FF"));
    button.set_enabled(true);

    window.Take();
    button.set_text("Stop");
    CHECK(label->get_source_text() == "Stop");
    CHECK(window.Take() == "change 4"); // the label's own change notice
    // The notice of the label carries the button's number too, so a listener tells a new text from
    // a click by the kind of notice and not by the id.
    CHECK(button.get_id() == 4);
    Click(button);
    CHECK(window.Take() == "click 4");

    // Made in code, without a script: white labels, fainter when disabled.
    c_ctrl_textbutton* plain = new c_ctrl_textbutton;
    plain->init(&window, 10, 10, 100, 20, 9);
    CHECK(plain->get_label()->get_text_color() == NiColorA(1.0f, 1.0f, 1.0f, 0.85f));
    plain->set_enabled(false);
    CHECK(plain->get_label()->get_text_color() == NiColorA(0.7f, 0.7f, 0.7f, 0.65f));
}

TEST_CASE("check box: radio boxes exclude each other, a checked radio box ignores clicks, toggles stay apart")
{
    MenuFixture fixture;
    SoundRecorder sound(fixture.context);
    ButtonWindow window;
    MenuFixture::WriteScript("menu_buttons.cml");
    REQUIRE(fixture.Load(window, "menu_buttons.cml"));
    c_ctrl_checkbox* boxes[4] = {&find<c_ctrl_checkbox>(window, 21), &find<c_ctrl_checkbox>(window, 22),
                                 &find<c_ctrl_checkbox>(window, 23), &find<c_ctrl_checkbox>(window, 24)};
    // Gives one digit per box in the order 21 to 24, so "0101" means that 22 and 24 are checked.
    auto checked = [&]()
    {
        std::string flags;
        for (c_ctrl_checkbox* box : boxes)
            flags += box->is_checked() ? '1' : '0';
        return flags;
    };
    // With samples set, the silence checked further down comes from the refused click and not from
    // a lack of sounds.
    boxes[1]->set_samples(0, 1);
    window.Take();

    Click(*boxes[0]);
    CHECK(checked() == "1000");
    Click(*boxes[1]);
    CHECK(checked() == "0100");
    // Box 21 loses its check through the click on 22 and reports nothing about it.
    CHECK(window.Take() == "click 21 click 22");
    CHECK(boxes[1]->get_face_texture() == fixture.pool.get_texture("on_32x32.tga"));
    CHECK(boxes[0]->get_face_texture() == fixture.pool.get_texture("off_32x32.tga"));
    Leave(*boxes[1]);
    sound.Take();
    Click(*boxes[1]); // already checked: silent, nothing reported
    CHECK(checked() == "0100");
    CHECK(window.Take().empty());
    CHECK(sound.Take().empty());

    // A box that can unselect toggles and never touches the group.
    Click(*boxes[3]);
    CHECK(checked() == "0101");
    Click(*boxes[3]);
    CHECK(checked() == "0100");

    // The second argument decides whether the rest of the group is cleared. With false, 22 and 23
    // are checked together, which clicks on radio boxes do not produce; with true, 22 is cleared
    // although 23 was already checked. Unchecking a box clears no other, even with true.
    boxes[2]->set_checked(true, false);
    CHECK(checked() == "0110");
    boxes[2]->set_checked(true, true);
    CHECK(checked() == "0010");
    boxes[0]->set_checked(false, true);
    CHECK(checked() == "0010");

    // A group that is not the parent's id makes the boxes independent.
    boxes[0]->set_group(99);
    // Box 23 was checked and stays so, since the click on 21 no longer clears the others.
    Click(*boxes[0]);
    CHECK(checked() == "1010");
}

TEST_CASE("check box: disabled texture and colour, children follow the state's alpha")
{
    MenuFixture fixture;
    ButtonWindow window;
    window.set_services(&fixture.services);
    REQUIRE(window.init_window(TestState(), 0, 0, 0, 1024, 768) == 0);
    c_ctrl_checkbox* box = new c_ctrl_checkbox;
    box->init(&window, 10, 10, 40, 40, 5);
    c_ctrl_text* inside = new c_ctrl_text;
    inside->init(box, 0, 0, 40, 40, 6);
    c_xni_texture* normal = fixture.pool.get_texture("off_32x32.tga");
    c_xni_texture* grey = fixture.pool.get_texture("grey_32x32.tga");
    box->set_textures(normal, nullptr, nullptr);
    // The first colour is the normal one, the second the highlighted and the last the disabled
    // one. The first two differ only in alpha, so the alpha of the text inside tells which of them
    // is in force.
    box->set_colors(NiColorA(1, 1, 1, 0.5f), NiColorA(1, 1, 1, 0.8f), kWhite, NiColorA(0.3f, 0.3f, 0.3f, 1));

    box->set_checked(true, false); // without a selected texture the normal one stays
    CHECK(box->get_face_texture() == normal);
    Enter(*box);
    CHECK(inside->get_text_color().a == doctest::Approx(0.8f));
    Leave(*box);
    CHECK(inside->get_text_color().a == doctest::Approx(0.5f));

    box->set_enabled(false); // no disabled texture: the normal one in the disabled colour
    CHECK(face_color(*box) == NiColorA(0.3f, 0.3f, 0.3f, 1));
    box->set_enabled(true);
    box->set_textures(normal, nullptr, grey);
    // Taken while the box is enabled. If it is unchanged after disabling, the grey of 0.3 was not
    // applied: a disabled texture takes the place of the disabled colour and is not tinted with
    // it.
    const NiColorA before = face_color(*box);
    box->set_enabled(false); // the disabled texture in the colour it had
    CHECK(box->get_face_texture() == grey);
    CHECK(face_color(*box) == before);
}

TEST_CASE("state button: clicks toggle the visual state, not while its colour animation runs")
{
    MenuFixture fixture;
    ButtonWindow window;
    MenuFixture::WriteScript("menu_buttons.cml");
    REQUIRE(fixture.Load(window, "menu_buttons.cml"));
    window.Take();
    c_xni_texture* normal = fixture.pool.get_texture("n_32x32.tga");
    c_xni_texture* selected = fixture.pool.get_texture("s_32x32.tga");
    c_xni_texture* disabled = fixture.pool.get_texture("d_32x32.tga");

    c_ctrl_statebutton& plain = find<c_ctrl_statebutton>(window, 31);
    CHECK(plain.get_face_texture() == normal);
    Click(plain);
    CHECK(plain.get_visual_state() == 1);
    CHECK(plain.get_face_texture() == selected);
    Click(plain);
    CHECK(plain.get_visual_state() == 0);
    CHECK(plain.get_face_texture() == normal);
    CHECK(window.Take() == "click 31 click 31");

    c_ctrl_statebutton& animated = find<c_ctrl_statebutton>(window, 30);
    Click(animated);
    // The state changes at the click itself; only the colour takes time to follow.
    CHECK(animated.get_visual_state() == 1);
    CHECK(animated.is_state_animating());
    window.update(0); // the track's first step: from the normal colour (white)
    CHECK(face_color(animated).r == 1.0f);
    CHECK(face_color(animated).g == 1.0f);
    Click(animated); // reported, but no toggle while it runs
    CHECK(animated.get_visual_state() == 1);
    CHECK(window.Take() == "click 30 click 30");
    // The animation follows the test clock and not the argument of update, which stays 0. Green is
    // half way from 1 to 0 after 150 ms, so the track lasts about 300 ms, and 150 + 200 = 350 is
    // past its end.
    MenuFixture::Advance(150);
    window.update(0);
    CHECK(face_color(animated).g == doctest::Approx(0.5f).epsilon(0.05));
    MenuFixture::Advance(200);
    window.update(0);
    CHECK_FALSE(animated.is_state_animating());
    CHECK(face_color(animated).r == 1.0f);
    CHECK(face_color(animated).g == 0.0f);
    Click(animated);
    CHECK(animated.get_visual_state() == 0);
    CHECK(animated.is_state_animating());

    // State 2 shows the disabled texture, stays clickable and sticky; its speed-0 anim is ignored.
    animated.set_visual_state(2);
    CHECK_FALSE(animated.is_state_animating());
    CHECK(animated.get_face_texture() == disabled);
    window.Take();
    Click(animated);
    CHECK(animated.get_visual_state() == 2);
    CHECK(window.Take() == "click 30");
    // States run from 0 to 2; a number outside that range is ignored and the current state stays.
    animated.set_visual_state(3);
    animated.set_visual_state(-1);
    CHECK(animated.get_visual_state() == 2);
}

TEST_CASE("tab button: trims by state and place, a selected tab is silent and keeps its look on hover")
{
    MenuFixture fixture;
    SoundRecorder sound(fixture.context);
    ButtonWindow window;
    MenuFixture::WriteScript("menu_buttons.cml");
    REQUIRE(fixture.Load(window, "menu_buttons.cml"));
    c_ctrl_tabbutton& top = find<c_ctrl_tabbutton>(window, 40);
    c_ctrl_tabbutton& other = find<c_ctrl_tabbutton>(window, 41);
    // Gives the share of the texture's height that is drawn: 1 is the whole picture, and each row
    // of a texture 64 high that is cut off takes away 1 / 64.
    auto v_cut = [](c_ctrl_tabbutton& tab)
    {
        const NiPoint2* uv = tab.get_face().get_texture_coords();
        return uv[c_xni_decal::BOTTOM_LEFT].y - uv[c_xni_decal::TOP_LEFT].y;
    };

    struct trim_case
    {
        bool selected, enabled;
        int top_height, other_height;
        float top_v;
    };
    // For the first tab the height and the rows cut always add up to 40: 37 + 3, 39 + 1 and 36 +
    // 4. The picture is therefore cut and not squeezed.
    const trim_case cases[] = {
        {false, true, 37, 38, 1.0f - 3.0f / 64.0f},
        {true, true, 39, 38, 1.0f - 1.0f / 64.0f},
        {false, false, 36, 38, 1.0f - 4.0f / 64.0f},
    };
    for (const trim_case& entry : cases)
    {
        CAPTURE(entry.top_height);
        for (c_ctrl_tabbutton* tab : {&top, &other})
        {
            // The same two tabs serve all rows and keep their state, so each row sets both flags.
            tab->set_enabled(entry.enabled);
            tab->set_selected(entry.selected);
        }
        CHECK(top.get_face().get_height() == entry.top_height);
        CHECK(v_cut(top) == doctest::Approx(entry.top_v));
        CHECK(other.get_face().get_height() == entry.other_height);
        // The second tab looks the same in all three cases: 0.015625 is 1 / 64 and 0.984375 is 63
        // / 64, so one row is cut at the top and the bottom edge stays at 1.
        CHECK(v_cut(other) == doctest::Approx(0.984375f));
        CHECK(other.get_face().get_texture_coords()[c_xni_decal::TOP_LEFT].y == doctest::Approx(0.015625f));
    }
    // The last row has left both tabs disabled, and the hover checks below need them enabled.
    for (c_ctrl_tabbutton* tab : {&top, &other})
        tab->set_enabled(true);

    // The samples are set first, so that the silent entry is due to the selection; the same tab
    // plays its over sample again once it is no longer selected.
    top.set_samples(0, 1);
    top.set_selected(true);
    sound.Take();
    Enter(top);
    CHECK(sound.Take().empty());
    CHECK(top.get_face_texture() == fixture.pool.get_texture("tabon_64x64.tga"));
    CHECK(face_color(top) == top.get_state_color(c_ctrl_button::BUTTON_PRESSED));
    CHECK(top.get_label()->get_text_color() == parse_rgba_color("00FF00FF"));
    Leave(top, 5, 5); // a tab never stays highlighted after a leave
    // Being selected is kept apart from the button state, which is normal here although the
    // selected face is drawn in the pressed colour.
    CHECK(top.get_button_state() == c_ctrl_button::BUTTON_NORMAL);

    top.set_selected(false);
    Enter(top);
    CHECK(sound.Take() == std::vector<int>{1});
    CHECK(top.get_face_texture() == fixture.pool.get_texture("tab_64x64.tga"));
    // Even a tab that is not selected keeps the normal colour under the pointer; the sample is the
    // only answer to the entry checked here.
    CHECK(face_color(top) == top.get_state_color(c_ctrl_button::BUTTON_NORMAL));
}
