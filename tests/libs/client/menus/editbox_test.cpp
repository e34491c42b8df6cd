#include "libs/client/sound_manager/c_sound_manager.h"
#include "libs/client/menus/ctrl_sound.h"
#include "libs/client/menus/c_ctrl_editbox.h"
#include "libs/client/menus/ctrl_shared.h"
#include "libs/client/engines/textures/c_xni_decal.h"
#include "tests/libs/client/menus/menu_test_support.h"
#include "tests/libs/client/sound/sound_test_support.h"
#include "libs/engine/core/stream/NiFile.h"
#include "libs/foundation/pack/QNVPackWriter.h"

#include <doctest/doctest.h>

#include <algorithm>

namespace
{
struct EditForm
{
    MenuFixture fixture;
    RecordingWindow window;
    c_ctrl_editbox* digits = nullptr;
    c_ctrl_editbox* password = nullptr;
    c_ctrl_editbox* letters = nullptr;
    c_ctrl_editbox* plain = nullptr;

    EditForm()
    {
        MenuFixture::WriteScript("menu_editbox.cml");
        REQUIRE(fixture.Load(window, "menu_editbox.cml"));
        digits = dynamic_cast<c_ctrl_editbox*>(window.find_control(21, true));
        password = dynamic_cast<c_ctrl_editbox*>(window.find_control(22, true));
        letters = dynamic_cast<c_ctrl_editbox*>(window.find_control(23, true));
        plain = dynamic_cast<c_ctrl_editbox*>(window.find_control(24, true));
        REQUIRE(digits);
        REQUIRE(password);
        REQUIRE(letters);
        REQUIRE(plain);
        window.events.clear();
    }

    int changes() const
    {
        return static_cast<int>(std::count(window.events.begin(), window.events.end(), "change"));
    }
};

void type(c_ctrl_editbox& box, const char* text)
{
    for (const char* p = text; *p; ++p)
        CHECK(box.on_char(static_cast<unsigned char>(*p)));
}

// The glyph decal shows the font's picture of that character.
bool shows(c_xni_decal& glyph, const c_xni_font& font, unsigned char ch)
{
    const xni_glyph& picture = font.get_glyph(ch);
    const NiPoint2& top_left = glyph.get_texture_coords()[c_xni_decal::TOP_LEFT];
    return top_left.x == picture.left && top_left.y == picture.top;
}

bool parked(c_xni_decal& decal)
{
    return decal.get_x() == c_ctrl_editbox::PARKED && decal.get_y() == c_ctrl_editbox::PARKED;
}
} // namespace

TEST_CASE("edit box script: styles, limits, linked control and colours")
{
    EditForm form;
    // "numbers" is upper-cased and known; its cursor element adds the blink.
    CHECK(form.digits->get_style() == (c_ctrl_editbox::STYLE_NUMBERS | c_ctrl_editbox::STYLE_BLINK));
    CHECK(form.letters->get_style() == c_ctrl_editbox::STYLE_CUSTOMCHARS);
    CHECK(form.plain->get_style() == (c_ctrl_editbox::STYLE_ALLCHARS | c_ctrl_editbox::STYLE_BLINK));
    CHECK(form.digits->get_glyph_count() == 5);
    CHECK(form.digits->get_button() == form.window.find_control(20, true));
    CHECK(form.letters->get_button() == nullptr);
    CHECK(form.password->get_text() == "abc");
    CHECK(form.digits->get_text_color(c_ctrl_editbox::COLOR_NORMAL).a == doctest::Approx(191.0f / 255.0f));
    CHECK(form.digits->get_text_color(c_ctrl_editbox::COLOR_DISABLED).r == doctest::Approx(0.8f));
    CHECK(form.digits->get_cursor_color().r == doctest::Approx(0.6f));
    CHECK((form.digits->get_flags() & (c_control::FLAG_FOCUS_HOLDER | c_control::FLAG_TAB_STOP)) != 0);
    // Unfocused text in the normal colour; the cursor is not placed.
    CHECK(form.digits->get_glyph(0)->get_colors()[0].a == doctest::Approx(191.0f / 255.0f));
    CHECK(form.digits->get_cursor().get_width() == 0);
}

TEST_CASE("edit box filters typed characters by its style")
{
    EditForm form;
    // Digits only, five at most; every digit notifies, also the refused 6 and 7.
    type(*form.digits, "12a34567");
    CHECK(form.digits->get_text() == "12345");
    CHECK(form.changes() == 7);

    // Any text: no '#', '$', '%', '_', '{', '~', '"', nor the server texts' ';' and '='.
    form.window.events.clear();
    type(*form.plain, "#$%_{~\";=");
    CHECK(form.plain->get_text() == "");
    CHECK(form.changes() == 0);
    form.plain->on_char(233);
    type(*form.plain, "a(Z]:");
    CHECK(form.plain->get_text() == "\xE9"
                                    "a(Z]:");
    form.plain->set_uppercase(true);
    form.plain->set_lowercase(true); // the text filter ignores it
    type(*form.plain, "aB");
    CHECK(form.plain->get_text() == "\xE9"
                                    "a(Z]:AB");
    CHECK(form.plain->on_char(300)); // outside a byte: handled, nothing typed
    CHECK(form.plain->get_text().Length() == 8);

    // Custom characters are tested before the case conversion.
    type(*form.letters, "aAdc");
    CHECK(form.letters->get_text() == "AC");

    // Letters: the punctuation of names, no digits.
    form.plain->set_text("");
    form.plain->set_flags(c_ctrl_editbox::STYLE_ALPHACHARS);
    form.plain->set_uppercase(false);
    type(*form.plain, "Ab, c.&!1;");
    CHECK(form.plain->get_text() == "Ab, c.&!");

    // A character that several filters of the style take is typed once and notifies once.
    form.plain->set_text("");
    form.plain->set_flags(c_ctrl_editbox::STYLE_ALLCHARS | c_ctrl_editbox::STYLE_ALPHACHARS |
                          c_ctrl_editbox::STYLE_NUMBERS);
    form.window.events.clear();
    type(*form.plain, "a5");
    CHECK(form.plain->get_text() == "a5");
    CHECK(form.changes() == 2);
}

TEST_CASE("edit box glyphs, password stars and the pixel limit")
{
    EditForm form;
    type(*form.digits, "123");
    // Text from the background's left edge + 3, centred: 100 + 1 + 3; 100 + 15 - 8 + 1.
    for (int i = 0; i < 3; ++i)
    {
        CAPTURE(i);
        c_xni_decal& glyph = *form.digits->get_glyph(i);
        CHECK(glyph.get_x() == 104 + 10 * i);
        CHECK(glyph.get_y() == 108);
        CHECK(glyph.get_width() == 8);
        CHECK(glyph.get_height() == 16);
        CHECK(shows(glyph, form.fixture.font, static_cast<unsigned char>('1' + i)));
    }
    CHECK(parked(*form.digits->get_glyph(3)));
    CHECK(parked(*form.digits->get_glyph(4)));

    // Stars for a password; the cursor after them.
    for (int i = 0; i < 3; ++i)
        CHECK(shows(*form.password->get_glyph(i), form.fixture.font, '*'));
    CHECK(parked(*form.password->get_glyph(3)));
    form.password->set_focus(true);
    CHECK(form.password->get_cursor().get_x() == 103 + 30 + 1);
    CHECK(form.password->get_cursor().get_width() == 10);

    // The background is 200 wide: 198 - 2 allows 18 glyphs of 10 and the space after them.
    form.plain->set_text("");
    for (int i = 0; i < 25; ++i)
        form.plain->on_char('x');
    CHECK(form.plain->get_text().Length() == 18);
    // A huge length limits the line but makes no more glyphs than a line can show.
    form.letters->set_length(1 << 30);
    CHECK(form.letters->get_line().max_chars() == 1 << 30);
    CHECK(form.letters->get_glyph_count() == c_ctrl_editbox::MAX_GLYPHS);
    // A set text longer than the glyphs shows only the first ones.
    form.digits->set_text("1234567");
    CHECK(form.digits->get_text() == "1234567");
    CHECK(shows(*form.digits->get_glyph(4), form.fixture.font, '5'));
}

TEST_CASE("edit box cursor keys, deleting and clicking")
{
    EditForm form;
    form.digits->set_focus(true);
    type(*form.digits, "1234");
    c_xni_decal& cursor = form.digits->get_cursor();
    // At the end: the width of a space, one pixel right of the text's next place.
    CHECK(cursor.get_x() == 104 + 40 + 1);
    CHECK(cursor.get_y() == 107);
    CHECK(cursor.get_width() == 10);
    CHECK(cursor.get_height() == 16);

    struct key_case
    {
        int key;
        const char* text;
        int cursor;
    };
    const key_case keys[] = {
        {36, "1234", 0}, {39, "1234", 1}, {39, "1234", 2}, {8, "134", 1}, {46, "14", 1}, {35, "14", 2},
        {37, "14", 1},   {37, "14", 0},   {37, "14", 0},   {8, "14", 0},  {46, "4", 0},  {65, "4", 0},
    };
    for (const key_case& entry : keys)
    {
        CAPTURE(entry.key);
        CHECK(form.digits->on_key_down(entry.key));
        CHECK(form.digits->get_text() == entry.text);
        CHECK(form.digits->get_line().cursor() == entry.cursor);
        CHECK(cursor.get_x() == 105 + 10 * entry.cursor);
    }
    // Typing goes in at the cursor.
    type(*form.digits, "9");
    CHECK(form.digits->get_text() == "94");

    // A click counts from the background's left edge (101), 3 pixels before the text.
    form.digits->set_text("12345");
    struct click_case
    {
        int x; // relative to the control
        int cursor;
    };
    const click_case clicks[] = {{1, 0}, {10, 0}, {11, 1}, {28, 2}, {50, 4}, {51, 5}, {150, 5}};
    for (const click_case& entry : clicks)
    {
        CAPTURE(entry.x);
        form.digits->on_mouse_down(entry.x, 10, 0);
        CHECK(form.digits->get_line().cursor() == entry.cursor);
    }
}

TEST_CASE("edit box Enter clicks the linked control while it is enabled")
{
    EditForm form;
    c_control* button = form.window.find_control(20, true);
    form.password->set_focus(true);
    CHECK(form.password->on_key_down(13));
    CHECK(form.window.events == std::vector<std::string>{"click 20"});
    form.window.events.clear();
    button->set_enabled(false);
    CHECK(form.password->on_key_down(13));
    CHECK(form.window.events.empty());
    // Without a link Enter does nothing.
    form.letters->on_key_down(13);
    CHECK(form.window.events.empty());
}

TEST_CASE("edit box focus: Tab moves it, colours and cursor follow, the cursor blinks")
{
    EditForm form;
    form.window.open();
    QNVList& stops = c_control::get_tab_stops();
    REQUIRE(stops.Count() == 4);
    CHECK(stops.Get(0) == form.digits);
    // The menus' Tab: the next tab stop after the focused one takes the focus.
    auto tab = [&stops]()
    {
        const int index = stops.IndexOf(c_control::get_focused());
        static_cast<c_control*>(stops.Get((index + 1) % stops.Count()))->set_focus(true);
    };

    form.digits->set_focus(true);
    type(*form.digits, "12");
    CHECK(form.digits->has_focus());
    CHECK(form.digits->get_glyph(0)->get_colors()[0].a == 1.0f);
    CHECK(form.digits->get_cursor().get_x() == 104 + 20 + 1);

    tab();
    CHECK(c_control::get_focused() == form.password);
    CHECK_FALSE(form.digits->has_focus());
    CHECK(parked(form.digits->get_cursor()));
    CHECK(form.digits->get_cursor().get_width() == 0);
    CHECK(form.digits->get_glyph(0)->get_colors()[0].a == doctest::Approx(191.0f / 255.0f));
    CHECK(form.password->has_focus());
    CHECK(form.password->get_cursor().get_x() == 103 + 30 + 1);
    CHECK(form.password->get_glyph(0)->get_colors()[0].a == 1.0f);
    tab();
    tab();
    tab();
    CHECK(c_control::get_focused() == form.digits);

    // The cursor starts dark and toggles every 300 ms while focused.
    const float lit = form.digits->get_cursor_color().a;
    struct blink_case
    {
        int t;
        float alpha;
    };
    const blink_case blinks[] = {{1000, lit}, {1299, lit}, {1300, 0.0f}, {1600, lit}, {500, 0.0f}};
    for (const blink_case& entry : blinks)
    {
        CAPTURE(entry.t);
        form.digits->update(entry.t);
        CHECK(form.digits->get_cursor_alpha() == entry.alpha);
        CHECK(form.digits->get_cursor().get_colors()[0].a == entry.alpha);
    }
    // A disabled box shows the disabled colour and no cursor.
    form.digits->set_enabled(false);
    CHECK(form.digits->get_glyph(0)->get_colors()[0].r == doctest::Approx(0.8f));
    CHECK(parked(form.digits->get_cursor()));
}

TEST_CASE("edit box decals are filed one layer above the panel and counted back")
{
    const int decals = c_control::get_decal_init_count();
    const int shown = c_control::get_decal_show_count();
    {
        EditForm form;
        const int layer = form.digits->get_layer() - 1;
        const QNVList& list = form.window.get_draw_list(layer);
        CHECK(list.IndexOf(form.digits->get_glyph(0)) >= 0);
        CHECK(list.IndexOf(&form.digits->get_cursor()) >= 0);
        // A new length while shown: the old glyphs leave the list, the new ones join it. A new
        // glyph may reuse a freed one's address, so the list is counted, not searched for those.
        const int others = list.Count() - form.digits->get_glyph_count();
        form.digits->set_length(3);
        REQUIRE(form.digits->get_glyph_count() == 3);
        CHECK(list.Count() == others + 3);
        for (int i = 0; i < 3; ++i)
            CHECK(list.IndexOf(form.digits->get_glyph(i)) >= 0);
        CHECK(list.IndexOf(&form.digits->get_cursor()) >= 0);
        form.window.release(false);
    }
    CHECK(c_control::get_decal_init_count() == decals);
    CHECK(c_control::get_decal_show_count() == shown);
}

TEST_CASE("edit box key sample: every offered character and editing key, only while enabled")
{
    SilentSound sound;
    EditForm form;
    // The sound manager reads its samples through the engine's pack.
    QNVPackWriter writer;
    const std::vector<unsigned char> click = ShortClick();
    writer.AddData("key.wav", click.data(), static_cast<int>(click.size()));
    REQUIRE(writer.Write("sounds.dat", true));
    REQUIRE(NiFile::OpenPack("sounds.dat", ".", nullptr));
    c_sound_manager manager;
    REQUIRE(manager.init() == 0);
    const int key = manager.add_sample("key.wav");
    REQUIRE(manager.get_sample(key)->is_initialized());
    // The toolkit plays through the face the application installs over its sound manager.
    ctrl_sound_face face;
    face.play = [](c_sound_manager* player, int index) { return player->play(index); };
    form.fixture.context.set_sound_face(face);
    form.digits->set_sound_player(&manager);
    form.digits->set_key_sample(key);

    // Playing again answers -1 while the sample still sounds.
    auto played = [&]()
    {
        const bool busy = manager.play(key) == -1;
        sound.clock.advance(0.5);
        return busy;
    };
    struct sample_case
    {
        const char* what;
        int character; // 0: the key instead
        int key;
        bool played;
    };
    const sample_case cases[] = {
        {"digit", '1', 0, true},
        {"letter", 'a', 0, false},
        {"digits", '2', 0, true},
        {"", '3', 0, true},
        {"", '4', 0, true},
        {"fifth", '5', 0, true},
        {"refused by the limit", '6', 0, true},
        {"backspace", 0, 8, true},
        {"delete", 0, 46, true},
        {"home", 0, 36, false},
        {"enter", 0, 13, false},
    };
    for (const sample_case& entry : cases)
    {
        CAPTURE(entry.what);
        if (entry.character)
            form.digits->on_char(entry.character);
        else
            form.digits->on_key_down(entry.key);
        CHECK(played() == entry.played);
    }
    form.digits->set_enabled(false);
    form.digits->on_char('7');
    CHECK_FALSE(played());
    form.digits->set_sound_player(nullptr);
    form.fixture.context.set_sound_face(ctrl_sound_face());
    NiFile::ClosePack();
}
