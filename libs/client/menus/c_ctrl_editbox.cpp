/*
 * Runs a one-line text input whose text, cursor and length limit live in m_line, while glyphs and
 * a cursor on the panel only mirror it. A typed character passes the first style filter that takes
 * it, may change case, and then enters the line; text set or appended by code skips both steps.
 * After the line changes, layout_text redraws the glyphs and place_cursor moves the cursor. A new
 * font or length rebuilds the glyphs first, since their number and texture depend on them.
 */
#include "libs/client/menus/c_ctrl_editbox.h"

#include "libs/client/menus/ctrl_char_filter.h"
#include "libs/client/menus/ctrl_context.h"
#include "libs/client/menus/ctrl_color.h"
#include "libs/client/engines/text/c_xni_font.h"
#include "libs/foundation/markup/QNVMLElement.h"
#include "libs/gamedata/settings/c_settings_manager.h"

#include <algorithm>

namespace
{
const unsigned char kStar = '*';
// Gives the cursor its width in a masked box when it stands after the last character.
const unsigned char kBlank = ' ';
const NiColorA kDisabled(0.8f, 0.8f, 0.8f, 0.8f);

void set_color_set(NiColorA (&set)[3], const NiColorA& normal, const NiColorA& focused,
                   const NiColorA& disabled)
{
    set[c_ctrl_editbox::COLOR_NORMAL] = normal;
    set[c_ctrl_editbox::COLOR_FOCUSED] = focused;
    set[c_ctrl_editbox::COLOR_DISABLED] = disabled;
}

// Covers plain ASCII letters only, so accented characters from 192 up pass the case conversion
// unchanged.
bool is_lower(unsigned char ch)
{
    return ch >= 'a' && ch <= 'z';
}

bool is_upper(unsigned char ch)
{
    return ch >= 'A' && ch <= 'Z';
}

// ';' ends a pair of the server texts that typed values go into, and '=' (after a blank)
// would start a key of its own: the text filter takes neither.
bool takes_text(unsigned char ch, const QNVString&)
{
    // Both characters lie inside the 40 to 93 range accepted below (';' is 59, '=' is 61), so they
    // have to be refused first.
    if (ch == ';' || ch == '=')
        return false;
    // The gaps shut out the double quote, '#', '$', '%' and the apostrophe (34 to 37 and 39), then
    // '^', '_' and the backquote (94 to 96), and 123 to 191.
    return ch == 32 || ch == 33 || ch == 38 || (ch >= 40 && ch <= 93) || (ch >= 97 && ch <= 122) || ch >= 192;
}

bool takes_letter(unsigned char ch, const QNVString&)
{
    return is_upper(ch) || is_lower(ch) || ch == ' ' || ch == '&' || ch == '!' || ch == ',' || ch == '.';
}

bool takes_custom(unsigned char ch, const QNVString& custom)
{
    return ch != 0 && custom.Find(static_cast<char>(ch)) >= 0;
}

// In the order a character is offered to them.
const ctrl_char_filter kFilters[] = {{"ALLCHARS", c_ctrl_editbox::STYLE_ALLCHARS, takes_text},
                                     {"ALPHACHARS", c_ctrl_editbox::STYLE_ALPHACHARS, takes_letter},
                                     {"NUMBERS", c_ctrl_editbox::STYLE_NUMBERS, ctrl_takes_digit},
                                     {"CUSTOMCHARS", c_ctrl_editbox::STYLE_CUSTOMCHARS, takes_custom}};
} // namespace

c_ctrl_editbox::c_ctrl_editbox()
    : ctrl_typing_control(NiColorA(0.8f, 0.8f, 0.8f, 0.5f))
{
    name = "c_ctrl_editbox";
}

c_ctrl_editbox::~c_ctrl_editbox()
{
    release(false);
}

// ---- life cycle

bool c_ctrl_editbox::load(QNVMLElement* element, c_sound_manager* sound, c_settings_manager* settings)
{
    if (!element)
        return false;
    c_ctrl_panel::load(element, sound, settings);
    // The style word is matched in upper case, so "numbers" works like "NUMBERS"; a word that
    // matches no filter leaves the flags as they were.
    if (const auto* style = ctrl_find_named(kFilters, element->AttributeValue("style", "ALLCHARS").ToUpper()))
        set_flags(style->style);

    const QNVString font_name = element->AttributeValue("text:font", QNVString());
    set_font(settings ? settings->get_font(font_name) : nullptr);
    const NiColorA focused = parse_rgba_color(element->AttributeValue("text:focuscolor", "FFFFFFFF"));
    const NiColorA normal = parse_rgba_color(element->AttributeValue("text:color", "FFFFFFBF"));
    set_text_colors(normal, focused, kDisabled);
    // Masking and length are set before the text, so the layout made by set_text already uses
    // both.
    set_secure(element->AttributeInt("text:secure", 0) != 0);
    set_length(element->AttributeInt("text:length", 0));
    set_text(element->AttributeValue("text:value", QNVString()));
    set_uppercase(element->AttributeInt("text:uppercase", 0) != 0);
    set_lowercase(element->AttributeInt("text:lowercase", 0) != 0);

    // A box without a cursor element does not blink once a style word was read.
    load_cursor_and_button(*element, true);
    set_custom_chars(element->AttributeValue("chars:value", QNVString()));
    set_border_colors(parse_rgba_color(element->AttributeValue("border:color", "FFFFFFFF")),
                      parse_rgba_color(element->AttributeValue("border:focuscolor", "FFFFFFFF")), kDisabled);
    set_background_colors(parse_rgba_color(element->AttributeValue("background:color", "FFFFFFE5")),
                          parse_rgba_color(element->AttributeValue("background:focuscolor", "FFFFFFFF")),
                          kDisabled);
    return true;
}

// ---- setters

void c_ctrl_editbox::set_font(c_xni_font* font)
{
    m_font = font;
    // The line needs the character widths to turn cursor positions into pixels and back. Without a
    // font it keeps the widths it had, and rebuild_glyphs removes the glyphs.
    if (font)
        ctrl_take_char_widths(m_line, *font);
    rebuild_glyphs();
    on_resized();
}

void c_ctrl_editbox::set_text(const QNVString& text)
{
    // The text goes in without the style filter or case conversion, and on_change is called even
    // when it equals the old text.
    m_line.set_text(text.c_str());
    layout_text();
    place_cursor();
    on_change(this);
}

void c_ctrl_editbox::set_length(int count)
{
    // A negative length counts as 0, which also leaves the box without glyphs.
    m_line.set_max_chars(std::max(0, count));
    rebuild_glyphs();
}

void c_ctrl_editbox::set_custom_chars(const QNVString& chars)
{
    m_custom_chars = chars;
}

void c_ctrl_editbox::set_secure(bool secure)
{
    // Only the flag changes here; the glyphs follow at the next layout_text.
    m_secure = secure ? 1 : 0;
}

void c_ctrl_editbox::set_uppercase(bool on)
{
    m_uppercase = on ? 1 : 0;
}

void c_ctrl_editbox::set_lowercase(bool on)
{
    m_lowercase = on ? 1 : 0;
}

void c_ctrl_editbox::set_text_colors(const NiColorA& normal, const NiColorA& focused,
                                     const NiColorA& disabled)
{
    set_color_set(m_text_colors, normal, focused, disabled);
    apply_colors();
}

// Kept for screens that read them; the panel draws in its own element colours.
void c_ctrl_editbox::set_background_colors(const NiColorA& normal, const NiColorA& focused,
                                           const NiColorA& disabled)
{
    set_color_set(m_background_colors, normal, focused, disabled);
    apply_colors();
}

void c_ctrl_editbox::set_border_colors(const NiColorA& normal, const NiColorA& focused,
                                       const NiColorA& disabled)
{
    set_color_set(m_border_colors, normal, focused, disabled);
    apply_colors();
}

void c_ctrl_editbox::append_text(const QNVString& text)
{
    // Characters go straight to the line, past the style filter and case conversion. Layout and
    // on_change follow once for the whole text, not for each character.
    for (int i = 0; i < text.Length(); ++i)
        m_line.type_char(text[i]);
    layout_text();
    place_cursor();
    on_change(this);
}

QNVString c_ctrl_editbox::get_text()
{
    return m_line.text();
}

// ---- glyphs

void c_ctrl_editbox::rebuild_glyphs()
{
    // A shown box keeps its layer: the glyphs a later font brings are shown at once.
    if (!m_font)
    {
        m_glyphs.clear(*this);
        return;
    }
    // One glyph is made for each character the line may hold, up to the cap: length 12 gives 12,
    // length 5000 gives 1024. New glyphs then need a layout and a colour.
    m_glyphs.create(*this, std::min(m_line.max_chars(), static_cast<int>(MAX_GLYPHS)), m_font->get_texture());
    layout_text();
    apply_colors();
}

unsigned char c_ctrl_editbox::shown_char(int index) const
{
    // A masked box never reads the line here, so only the number of characters shows.
    return m_secure ? kStar : static_cast<unsigned char>(m_line.c_str()[index]);
}

int c_ctrl_editbox::text_left() const
{
    return get_background_rect().left + 3;
}

int c_ctrl_editbox::cursor_top() const
{
    // Centres a font row in the control: top 100, height 20 and font height 12 give 100 + 10 - 6 =
    // 104, and glyph_top then gives 105. Without a font the result is the control's middle.
    const int height = m_font ? m_font->get_default_height() : 0;
    return m_screen_rect.top + m_pixel_height / 2 - height / 2;
}

int c_ctrl_editbox::glyph_top() const
{
    return cursor_top() + 1;
}

int c_ctrl_editbox::font_pixel_height() const
{
    return ctrl_font_row_height(m_font, get_context().scale_y);
}

void c_ctrl_editbox::layout_text()
{
    if (!m_font)
        return;
    const auto shown = [this](int i) { return shown_char(i); };
    // The result of the walk goes to park_glyphs, which deals with the glyphs this text does not
    // use.
    park_glyphs(walk_glyph_row(0, m_line.length(), shown, text_left(), glyph_top(), true));
}

void c_ctrl_editbox::position_glyphs()
{
    if (!m_font)
        return;
    const auto shown = [this](int i) { return shown_char(i); };
    // Walks the same characters as layout_text but parks no glyphs, so it does not replace
    // layout_text after the text has changed.
    walk_glyph_row(0, m_line.length(), shown, text_left(), glyph_top(), false);
}

// ---- cursor and colours

void c_ctrl_editbox::place_cursor()
{
    if (!m_font || !m_has_focus || !m_cursor.is_initialized())
        return;
    int x = 0;
    int width = 0;
    if (m_secure)
    {
        // Stars all have the same advance, so with an advance of 8 and the cursor after 3
        // characters x is 24. The line's own cursor_location would measure the hidden characters
        // instead.
        x = m_font->get_char_advance(kStar) * m_line.cursor();
        width = m_font->get_char_advance(m_line.cursor() < m_line.length() ? kStar : kBlank);
    }
    else
    {
        int row = 0;
        m_line.cursor_location(row, x, width);
    }
    m_cursor.show_at(text_left() + x + 1, cursor_top(), width, font_pixel_height());
}

void c_ctrl_editbox::apply_colors()
{
    c_ctrl_panel::apply_colors();
    // Disabled wins over focused, so a disabled box that still has the focus gets the disabled
    // colour.
    const int index = !m_enabled ? COLOR_DISABLED : m_has_focus ? COLOR_FOCUSED : COLOR_NORMAL;
    paint_glyphs(m_text_colors[index]);
}

// ---- input

unsigned char c_ctrl_editbox::converted(int filter, unsigned char ch) const
{
    if (filter == STYLE_NUMBERS)
        return ch;
    // Conversion comes after the filter and its result is not checked again: with custom
    // characters "abc" and uppercase on, a typed 'a' is accepted and enters the line as 'A'.
    if (m_uppercase && is_lower(ch))
        return static_cast<unsigned char>(ch - 'a' + 'A');
    // Lowercase applies only to characters taken by the custom filter, while uppercase applies to
    // all but the number filter.
    if (filter == STYLE_CUSTOMCHARS && m_lowercase && is_upper(ch))
        return static_cast<unsigned char>(ch - 'A' + 'a');
    return ch;
}

// Typed once, by the first filter of the style that takes it.
bool c_ctrl_editbox::type_char(unsigned char ch)
{
    // Filters are tried in the order of kFilters; false tells the caller that no filter of this
    // style takes the character.
    const ctrl_char_filter* filter = ctrl_pick_filter(kFilters, m_style, ch, m_custom_chars);
    if (!filter)
        return false;
    m_line.type_char(static_cast<char>(converted(filter->style, ch)));
    return true;
}

void c_ctrl_editbox::on_mouse_down(int x, int, int)
{
    // Converts x into a distance from the background's left edge: m_pixel_x 100, x 30 and a
    // background starting at 104 give 26. The row is 0 because the box has a single line.
    m_line.set_cursor_at(0, m_pixel_x + x - get_background_rect().left);
    place_cursor();
    layout_text();
}

void c_ctrl_editbox::on_enable(bool enabled)
{
    c_ctrl_panel::on_enable(enabled);
    apply_colors();
    // The cursor is hidden on enabling as well as on disabling; place_cursor shows it again once
    // the box has the focus.
    hide_cursor();
}

void c_ctrl_editbox::fit_text_width()
{
    const ctrl_rect& background = get_background_rect();
    // A background from 104 to 204 leaves the text 204 - 104 - 2 = 98 pixels.
    m_line.set_max_width(background.right - background.left - 2);
}
