#include "libs/client/menus/c_ctrl_scrollbar.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/engines/textures/c_xni_decal.h"
#include "tests/libs/client/menus/menu_test_support.h"

#include <doctest/doctest.h>

#include <algorithm>

namespace
{
// A chat window: names are clickable, other words are not.
class ChatWindow : public RecordingWindow
{
public:
    std::vector<std::string> hovered;
    bool on_word_hover(c_control* control) override
    {
        const QNVString word = static_cast<c_ctrl_textbox*>(control)->get_word();
        hovered.push_back(word.c_str());
        return word[0] == '#';
    }
};

struct ChatForm
{
    MenuFixture fixture;
    ChatWindow window;
    c_ctrl_textbox* box = nullptr;
    c_ctrl_scrollbar* bar = nullptr;

    explicit ChatForm(int width = 1024, int height = 768)
        : fixture(width, height)
    {
        MenuFixture::WriteScript("menu_textbox.cml");
        REQUIRE(fixture.Load(window, "menu_textbox.cml"));
        box = dynamic_cast<c_ctrl_textbox*>(window.find_control(50, true));
        bar = dynamic_cast<c_ctrl_scrollbar*>(window.find_control(51, true));
        REQUIRE(box);
        REQUIRE(bar);
        window.events.clear();
    }

    int changes() const
    {
        return static_cast<int>(std::count(window.events.begin(), window.events.end(), "change"));
    }

    // Lines "0" .. "n-1".
    void fill(int n)
    {
        QNVString text;
        for (int i = 0; i < n; ++i)
            text += QNVString::FromInt(i) + (i + 1 < n ? "\r\n" : "");
        box->set_text(text, 0, 0);
    }
};

bool shows(c_xni_decal& glyph, const c_xni_font& font, unsigned char ch)
{
    const NiPoint2& top_left = glyph.get_texture_coords()[c_xni_decal::TOP_LEFT];
    return top_left.x == font.get_glyph(ch).left && top_left.y == font.get_glyph(ch).top;
}

bool colored(c_xni_decal& glyph, float r, float g, float b)
{
    const NiColorA& color = glyph.get_colors()[0];
    return color.r == r && color.g == g && color.b == b;
}
} // namespace

TEST_CASE("text box: a chat keeps its last lines and autoscroll keeps the bottom in view")
{
    ChatForm form;
    c_ctrl_textbox& box = *form.box;
    CHECK(box.get_visible_lines() == 5);
    CHECK(box.get_glyph_count() == 100); // 200 / 10 characters by 80 / 16 lines
    CHECK(form.bar->get_listener() == &box);
    for (int i = 0; i < 35; ++i)
        box.add_text(QNVString("line ") + QNVString::FromInt(i), 0, 0);
    CHECK(box.get_line_count() == 30);
    CHECK(box.get_store().line_text(0) == "line 5");
    CHECK(box.get_first_line() == 25);
    CHECK(form.bar->get_value() == 25);
    CHECK(form.bar->get_max() == 30);
    CHECK(form.bar->get_page() == 5);
    CHECK(shows(*box.get_glyph(5), form.fixture.font, '3')); // "line 30" first
}

TEST_CASE("text box: adding keeps a scrolled view, follows one at the bottom; set_text keeps the first line")
{
    ChatForm form;
    c_ctrl_textbox& box = *form.box;
    form.fill(12);
    box.scroll_to_line(7);
    box.add_text("new", 0, 0);
    CHECK(box.get_first_line() == 8);

    form.fill(12);
    box.scroll_to_line(3);
    form.window.events.clear();
    CHECK(box.add_text("new", 0, 0) == 1);
    CHECK(box.get_first_line() == 3);
    CHECK(form.bar->get_value() == 3);
    CHECK(form.bar->get_max() == 13);
    CHECK(form.changes() == 1); // the box's own; the scroll bar stays silent

    // Lines 10 and 11 of a new text are shown until the view is scrolled.
    box.scroll_to_line(10);
    CHECK(box.get_first_line() == 8); // the last full page of 13 lines
    form.fill(15);
    box.scroll_to_line(10);
    form.fill(12);
    CHECK(box.get_first_line() == 10);
    CHECK(shows(*box.get_glyph(0), form.fixture.font, '1'));
    CHECK(box.get_glyph(0)->get_y() == 400);
    CHECK(box.get_glyph(2)->get_y() == 416); // "11"
    CHECK(box.get_glyph(4)->get_x() == c_ctrl_textbox::PARKED);
    // Moving the scroll bar scrolls the text.
    form.bar->set_value(2, true);
    CHECK(box.get_first_line() == 2);
}

TEST_CASE("text box: colour codes carry over until code 1; empty lines advance by the empty height")
{
    ChatForm form;
    c_ctrl_textbox& box = *form.box;
    box.set_text("a\x02red\r\nstill\r\nb\x01white", 0, 0);
    box.add_text("green", 2, 0);
    // Glyphs: a r e d | s t i l l | b w h i t e | g r e e n
    CHECK(colored(*box.get_glyph(0), 1, 1, 1));
    CHECK(colored(*box.get_glyph(1), 1, 0, 0));
    CHECK(shows(*box.get_glyph(1), form.fixture.font, 'r'));
    CHECK(colored(*box.get_glyph(4), 1, 0, 0));  // the next line keeps the colour
    CHECK(colored(*box.get_glyph(9), 1, 0, 0));  // "b" before the 1
    CHECK(colored(*box.get_glyph(10), 1, 1, 1)); // "w" after it
    CHECK(colored(*box.get_glyph(15), 0, 1, 0)); // the lines' own styles again
    // The code takes no room: "w" follows "b" directly.
    CHECK(box.get_glyph(10)->get_x() == box.get_glyph(9)->get_x() + 10);

    box.set_line_style(0, 2);
    CHECK(colored(*box.get_glyph(0), 0, 1, 0));
    box.set_style_color(12, NiColorA(0, 0, 0, 1)); // ignored
    box.set_line_style(40, 1);                     // ignored

    box.set_empty_height(5);
    box.set_text("a\r\n\r\nb", 0, 0);
    CHECK(box.get_glyph(1)->get_y() == 400 + 16 + 5);
}

TEST_CASE("text box: words under the mouse are offered to the window and clicks on them reported")
{
    ChatForm form;
    c_ctrl_textbox& box = *form.box;
    box.set_text("hi #ab12c, you", 0, 0);
    form.window.events.clear();
    // Over the hash sign's run: the word from '#' to the last letter; over the comma: the comma.
    box.on_mouse_move(45, 5);
    CHECK(box.get_word() == "#ab12c");
    CHECK(box.is_word_hovered());
    box.on_click(&box);
    CHECK(form.window.events == std::vector<std::string>{"click 50"});
    box.on_mouse_move(95, 5);
    CHECK(box.get_word() == ",");
    CHECK_FALSE(box.is_word_hovered());
    form.window.events.clear();
    box.on_click(&box);
    CHECK(form.window.events.empty());
    // The same word again is not offered again; below the last line there is none.
    box.on_mouse_move(96, 5);
    CHECK(form.window.hovered == std::vector<std::string>{"#ab12c", ","});
    box.on_mouse_move(45, 40);
    CHECK(box.get_word().IsEmpty());

    box.set_word_clicks(false);
    box.on_mouse_move(45, 5);
    CHECK(box.get_word().IsEmpty());
    CHECK(form.window.hovered.size() == 2);
}

TEST_CASE("text box: at twice the design size lines are drawn and hit with one line height")
{
    ChatForm form(2048, 1536);
    c_ctrl_textbox& box = *form.box;
    CHECK(box.line_height() == 32);
    CHECK(box.get_visible_lines() == 5);
    box.set_text("one\r\n#two", 0, 0);
    CHECK(box.get_glyph(3)->get_y() == 800 + 32);
    CHECK(box.get_glyph(3)->get_height() == 32);
    box.on_mouse_move(15, 40);
    CHECK(box.get_word() == "#two");
    box.set_position(110, 400);
    CHECK(box.get_glyph(3)->get_y() == 800 + 32);
    CHECK(box.get_glyph(3)->get_x() == 220);
}
