#include "libs/client/menus/c_ctrl_memobox.h"
#include "libs/client/menus/c_ctrl_scrollbar.h"
#include "libs/client/menus/ctrl_shared.h"
#include "libs/client/engines/textures/c_xni_decal.h"
#include "tests/libs/client/menus/menu_test_support.h"

#include <doctest/doctest.h>

#include <algorithm>

namespace
{
enum
{
    KEY_ENTER = 13,
    KEY_SHIFT = 16,
    KEY_ESCAPE = 27
};

struct MemoForm
{
    MenuFixture fixture;
    RecordingWindow window;
    c_ctrl_memobox* memo = nullptr;
    c_ctrl_memobox* notice = nullptr;
    c_ctrl_scrollbar* bar = nullptr;

    MemoForm()
    {
        MenuFixture::WriteScript("menu_memo.cml");
        REQUIRE(fixture.Load(window, "menu_memo.cml"));
        memo = dynamic_cast<c_ctrl_memobox*>(window.find_control(32, true));
        notice = dynamic_cast<c_ctrl_memobox*>(window.find_control(33, true));
        bar = dynamic_cast<c_ctrl_scrollbar*>(window.find_control(30, true));
        REQUIRE(memo);
        REQUIRE(notice);
        REQUIRE(bar);
        memo->set_focus(true);
        window.events.clear();
    }

    int changes() const
    {
        return static_cast<int>(std::count(window.events.begin(), window.events.end(), "change"));
    }

    void type(const char* text)
    {
        for (const char* p = text; *p; ++p)
            memo->on_char(static_cast<unsigned char>(*p));
    }
};

// The glyph decal shows the font's picture of that character.
bool shows(c_xni_decal& glyph, const c_xni_font& font, unsigned char ch)
{
    const NiPoint2& top_left = glyph.get_texture_coords()[c_xni_decal::TOP_LEFT];
    return top_left.x == font.get_glyph(ch).left && top_left.y == font.get_glyph(ch).top;
}
} // namespace

TEST_CASE("memo box script: page of glyphs, links and the read-only text")
{
    MemoForm form;
    // 10 average characters by (50 - 2) / 16 rows.
    CHECK(form.memo->get_visible_rows() == 3);
    CHECK(form.memo->get_glyph_count() == 30);
    CHECK(form.memo->get_line_limit() == 30);
    CHECK(form.memo->get_style() == (c_ctrl_memobox::STYLE_ALLCHARS | c_ctrl_memobox::STYLE_BLINK));
    CHECK(form.memo->get_button() == form.window.find_control(31, true));
    CHECK(form.memo->get_scrollbar() == form.bar);
    CHECK(form.bar->get_listener() == form.memo);
    CHECK(form.bar->get_flags() == 0);
    CHECK(form.memo->get_flags() == (c_control::FLAG_FOCUS_HOLDER | c_control::FLAG_TAB_STOP));
    // A read-only box takes no focus and lets keys and characters through.
    CHECK(form.notice->get_flags() == 0);
    CHECK(form.notice->on_focus(true) != form.notice);
    CHECK_FALSE(form.notice->on_key_down(KEY_ENTER));
    CHECK_FALSE(form.notice->on_char('a'));
}

TEST_CASE("memo box: a read-only first page ends in dots at its last word, also when scrolled")
{
    MemoForm form;
    c_ctrl_memobox& notice = *form.notice;
    // Rows of at most 100 pixels, broken after the last space.
    REQUIRE(notice.get_model().row_count() == 6);
    CHECK(notice.get_model().row_text(0) == "one two ");
    CHECK(notice.get_model().row_text(2) == "four five ");
    CHECK(notice.shown_row_text(2) == "four ...");
    CHECK(notice.shown_row_text(3) == "six seven ");
    // "one two " and "three " take the first 14 glyphs; the third row starts at y = 200 + 32.
    c_xni_decal& dot = *notice.get_glyph(14 + 5);
    CHECK(shows(dot, form.fixture.font, '.'));
    CHECK(dot.get_y() == 232);
    CHECK(dot.get_x() == 150);

    notice.set_first_row(1);
    CHECK(notice.get_first_row() == 1);
    // The cut row is now shown second, the bottom row whole.
    const int second_row_start = 6; // "three "
    CHECK(shows(*notice.get_glyph(second_row_start + 5), form.fixture.font, '.'));
    CHECK(notice.get_glyph(second_row_start + 5)->get_y() == 216);
    const int bottom_row_start = second_row_start + 8; // "four ..."
    CHECK(shows(*notice.get_glyph(bottom_row_start + 8), form.fixture.font, 'n'));
    CHECK(notice.get_glyph(bottom_row_start + 8)->get_y() == 232);
}

TEST_CASE("memo box: typing filters, stops at the page and follows the cursor with the scroll bar")
{
    MemoForm form;
    c_ctrl_memobox& memo = *form.memo;
    // ALLCHARS: not ';', '^', '`' or '~'; '#', '_' and '{' are fine.
    form.type(";^`~#_{");
    CHECK(memo.get_text() == "#_{");
    memo.clear();
    // A character that several filters of the style take is typed once.
    memo.set_flags(c_ctrl_memobox::STYLE_ALLCHARS | c_ctrl_memobox::STYLE_NUMBERS);
    form.type("5");
    CHECK(memo.get_text() == "5");
    memo.set_flags(c_ctrl_memobox::STYLE_ALLCHARS | c_ctrl_memobox::STYLE_BLINK);
    memo.clear();
    form.window.events.clear();

    form.type("ab");
    CHECK(form.changes() == 2);
    // The glyphs show the text from the control's top-left corner.
    CHECK(shows(*memo.get_glyph(1), form.fixture.font, 'b'));
    CHECK(memo.get_glyph(1)->get_x() == 110);
    CHECK(memo.get_glyph(1)->get_y() == 100);
    CHECK(memo.get_glyph(2)->get_x() == c_ctrl_memobox::PARKED);

    // Two line breaks, then a word that wraps from the third row into a fourth.
    memo.on_key_up(KEY_SHIFT);
    memo.on_key_down(KEY_SHIFT);
    memo.on_key_down(KEY_ENTER);
    memo.on_key_down(KEY_ENTER);
    memo.on_key_up(KEY_SHIFT);
    CHECK(memo.get_first_row() == 0);
    form.type("aaaa bbbbbb");
    CHECK(memo.get_model().row_count() == 4);
    CHECK(memo.get_first_row() == 1);
    CHECK(form.bar->get_value() == 1);
    CHECK(form.bar->get_max() == 4);
    CHECK(form.bar->get_page() == 3);

    // The scroll bar moves the view back.
    form.bar->set_value(0, true);
    CHECK(memo.get_first_row() == 0);

    // Typing stops when the text (one per line break) fills the 30 glyphs.
    memo.clear();
    form.type("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa");
    CHECK(memo.get_text().Length() == 30);
}

TEST_CASE("memo box: Enter presses the linked button, Shift+Enter and unlinked Enter break lines")
{
    MemoForm form;
    c_ctrl_memobox& memo = *form.memo;
    form.type("hi");
    form.window.events.clear();
    CHECK(memo.on_key_down(KEY_ENTER));
    CHECK(form.window.events == std::vector<std::string>{"click 31"});
    CHECK(memo.get_model().line_count() == 1);

    memo.on_key_down(KEY_SHIFT);
    memo.on_key_down(KEY_ENTER);
    memo.on_key_up(KEY_SHIFT);
    CHECK(memo.get_model().line_count() == 2);

    // Without a button Enter breaks lines up to the line limit.
    memo.set_button(nullptr);
    memo.set_lines(3);
    for (int i = 0; i < 5; ++i)
        memo.on_key_down(KEY_ENTER);
    CHECK(memo.get_model().line_count() == 3);
}

TEST_CASE("memo box: Escape empties the box and the view stays on the text")
{
    MemoForm form;
    c_ctrl_memobox& memo = *form.memo;
    memo.set_text("one\r\ntwo\r\nthree\r\nfour\r\nfive");
    CHECK(memo.get_model().line_count() == 5);
    // The view cannot start past the last page.
    memo.set_first_row(3);
    CHECK(memo.get_first_row() == 0);
    memo.set_first_row(2);
    CHECK(memo.get_first_row() == 2);
    CHECK(form.bar->get_value() == 2);

    form.window.events.clear();
    CHECK(memo.on_key_down(KEY_ESCAPE));
    CHECK(memo.get_text().IsEmpty());
    CHECK(memo.get_first_row() == 0);
    CHECK(form.changes() >= 1);
    // A text shorter than the view pulls it back as well.
    memo.set_text("1\r\n2\r\n3\r\n4\r\n5\r\n6");
    memo.set_first_row(3);
    memo.set_text("1\r\n2\r\n3\r\n4");
    CHECK(memo.get_first_row() == 1);
    CHECK(form.bar->get_value() == 1);
}

TEST_CASE("memo box: a click places the cursor, which blinks while focused; focus changes the colours")
{
    MemoForm form;
    c_ctrl_memobox& memo = *form.memo;
    memo.set_text("ab\r\ncdef");
    memo.on_mouse_down(25, 20, 1); // second row, after "cd"
    CHECK(memo.get_model().cursor_line() == 1);
    CHECK(memo.get_model().cursor_column() == 2);
    CHECK(memo.get_cursor().get_x() == 120);
    CHECK(memo.get_cursor().get_y() == 116);
    CHECK(memo.get_cursor().get_height() == 16);
    CHECK(memo.get_glyph(0)->get_colors()[0].a == 1.0f); // focused colour

    // The cursor blinks every 300 ms, lit at the cursor colour's alpha.
    memo.on_show();
    memo.update(100);
    CHECK(memo.get_cursor_alpha() == 0.0f);
    memo.update(300);
    CHECK(memo.get_cursor_alpha() == doctest::Approx(127.0f / 255.0f));
    memo.update(599);
    CHECK(memo.get_cursor_alpha() == doctest::Approx(127.0f / 255.0f));
    memo.update(600);
    CHECK(memo.get_cursor_alpha() == 0.0f);

    memo.set_focus(false);
    CHECK(memo.get_cursor().get_x() == c_ctrl_memobox::PARKED);
    CHECK(memo.get_glyph(0)->get_colors()[0].a == doctest::Approx(229.0f / 255.0f));
    // Scrolled out of view, the cursor waits off the page.
    memo.set_focus(true);
    memo.set_text("1\r\n2\r\n3\r\n4\r\n5");
    memo.set_first_row(2);
    memo.place_cursor();
    CHECK(memo.get_cursor().get_x() == c_ctrl_memobox::CURSOR_AWAY);
}

TEST_CASE("memo box: glyphs rebuilt while shown after a page of none are drawn at once")
{
    MemoForm form;
    c_ctrl_memobox& memo = *form.memo;
    memo.show();
    REQUIRE(memo.is_shown());
    const int shown = ctrl_get_shared().decal_show_count;
    memo.set_lines(0);
    CHECK(memo.get_glyph_count() == 0);
    CHECK(ctrl_get_shared().decal_show_count == shown - 30);
    memo.set_lines(30);
    CHECK(memo.get_glyph_count() == 30);
    CHECK(ctrl_get_shared().decal_show_count == shown);
}
