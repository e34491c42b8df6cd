#include "libs/client/menus/c_ctrl_memobox.h"

#include "libs/client/menus/c_ctrl_scrollbar.h"
#include "libs/client/menus/ctrl_char_filter.h"
#include "libs/client/menus/ctrl_color.h"
#include "libs/client/menus/ctrl_keys.h"
#include "libs/client/menus/ctrl_links.h"
#include "libs/client/menus/ctrl_context.h"
#include "libs/client/engines/text/c_xni_font.h"
#include "libs/foundation/markup/QNVMLElement.h"
#include "libs/gamedata/settings/c_settings_manager.h"

#include <algorithm>

namespace
{
bool takes_text(unsigned char ch, const QNVString&)
{
    return (ch >= 32 && ch <= 93 && ch != ';') || ch == '_' || (ch >= 97 && ch <= 125) || ch >= 192;
}

bool takes_letter(unsigned char ch, const QNVString&)
{
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || ch == ' ' || ch == '&' || ch == ',' ||
           ch == '.';
}

// In the order a character is offered to them.
const ctrl_char_filter kFilters[] = {{"ALLCHARS", c_ctrl_memobox::STYLE_ALLCHARS, takes_text},
                                     {"ALPHACHARS", c_ctrl_memobox::STYLE_ALPHACHARS, takes_letter},
                                     {"NUMBERS", c_ctrl_memobox::STYLE_NUMBERS, ctrl_takes_digit}};

QNVString trimmed_right(const QNVString& text)
{
    int end = text.Length();
    while (end > 0 && text[end - 1] == ' ')
        --end;
    return text.SubString(0, end);
}
} // namespace

c_ctrl_memobox::c_ctrl_memobox()
    : ctrl_typing_control(NiColorA(0.6f, 0.6f, 0.6f, 0.5f))
{
    name = "c_ctrl_memobox";
}

c_ctrl_memobox::~c_ctrl_memobox()
{
    release(false);
}

// ---- life cycle

bool c_ctrl_memobox::load(QNVMLElement* element, c_sound_manager* sound, c_settings_manager* settings)
{
    if (!element)
        return false;
    set_user_flag(1);
    c_control::load(element, sound, settings);
    if (const auto* style = ctrl_find_named(kFilters, element->AttributeValue("style", "ALLCHARS").ToUpper()))
        set_flags(style->style);
    set_font(settings ? settings->get_font(element->AttributeValue("text:font", QNVString())) : nullptr);
    set_text_colors(parse_rgba_color(element->AttributeValue("text:color", "FFFFFFE5")),
                    parse_rgba_color(element->AttributeValue("text:focuscolor", "FFFFFFFF")));
    set_lines(element->AttributeInt("text:lines", 30));
    set_cutoff(element->AttributeInt("text:cutoff", 0));
    set_text_by_key(element->AttributeValue("text:section", QNVString()),
                    element->AttributeValue("text:key", QNVString()),
                    element->AttributeValue("text:value", QNVString()), settings);
    set_readonly(element->AttributeInt("text:readonly", 0) != 0);
    load_cursor_and_button(*element, false);
    set_key_sample(ctrl_sample_index(get_context(), sound, element->AttributeValue("samples:key", QNVString())));
    if (c_ctrl_scrollbar* bar = ctrl_linked_scrollbar(*this, *element))
        set_scrollbar(bar);
    set_user_flag(0);
    rebuild_glyphs();
    return true;
}

// ---- text

void c_ctrl_memobox::append_text(const QNVString& text)
{
    for (int i = 0; i < text.Length(); ++i)
        m_text.type_char(text[i]);
    // The view stays within the text.
    m_first_row = std::min(m_first_row, last_first_row());
    sync_scrollbar();
    layout_text();
    place_cursor();
    on_change(this);
}

void c_ctrl_memobox::clear()
{
    set_text(QNVString());
}

void c_ctrl_memobox::set_text_by_key(const QNVString& section, const QNVString& key, const QNVString& value,
                                     c_settings_manager* settings)
{
    if (!section.IsEmpty() && !key.IsEmpty())
        set_text(settings ? settings->m_main_texts.GetText(section, key) : QNVString());
    else
        set_text(value);
}

void c_ctrl_memobox::set_line_text(int line, const QNVString& text)
{
    edit_line* target = m_text.line(line);
    if (!target)
        return;
    target->set_text(text.c_str());
    m_text.set_cursor(m_text.cursor_line(), m_text.cursor_column());
    layout_text();
    on_change(this);
}

void c_ctrl_memobox::set_text(const QNVString& text)
{
    m_text.set_text(text);
    // A shorter text pulls the view back onto it.
    m_first_row = std::min(m_first_row, last_first_row());
    sync_scrollbar();
    layout_text();
    place_cursor();
    on_change(this);
}

void c_ctrl_memobox::set_lines(int count)
{
    m_line_limit = count;
    m_text.set_max_lines(count);
    compute_rows();
    rebuild_glyphs();
}

void c_ctrl_memobox::set_first_row(int row)
{
    if (row < 0 || row > last_first_row())
        return;
    m_first_row = row;
    sync_scrollbar();
    layout_text();
}

int c_ctrl_memobox::get_line_count(int& count)
{
    count = m_text.line_count();
    return count;
}

int c_ctrl_memobox::get_first_row()
{
    return m_first_row;
}

bool c_ctrl_memobox::fits_width(const QNVString& text)
{
    if (!m_font)
        return true;
    int sum = 0;
    for (int i = 0; i < text.Length(); ++i)
        sum += m_font->get_char_advance(static_cast<unsigned char>(text[i]));
    return sum < m_pixel_width - 2;
}

QNVString c_ctrl_memobox::get_line_text(int line)
{
    const edit_line* target = m_text.line(line);
    return target ? target->text() : QNVString();
}

QNVString c_ctrl_memobox::get_text()
{
    return m_text.text();
}

// ---- settings

void c_ctrl_memobox::set_scrollbar(c_ctrl_scrollbar* scrollbar)
{
    m_scrollbar = scrollbar;
    if (scrollbar)
        ctrl_listen_to_scrollbar(*scrollbar, *this);
    on_resized();
}

void c_ctrl_memobox::set_readonly(bool readonly)
{
    m_readonly = readonly ? 1 : 0;
    if (readonly)
        m_flags &= ~(FLAG_FOCUS_HOLDER | FLAG_TAB_STOP);
    else
        m_flags |= FLAG_FOCUS_HOLDER | FLAG_TAB_STOP;
}

void c_ctrl_memobox::set_cutoff(int cutoff)
{
    m_cutoff = cutoff;
}

void c_ctrl_memobox::set_font(c_xni_font* font)
{
    m_font = font;
    if (font)
    {
        ctrl_take_char_widths(m_text, *font);
        compute_rows();
        rebuild_glyphs();
    }
    on_resized();
}

void c_ctrl_memobox::set_text_colors(const NiColorA& normal, const NiColorA& focused)
{
    m_normal_color = normal;
    m_focus_color = focused;
    apply_colors();
}

void c_ctrl_memobox::set_fade(float alpha)
{
    set_alpha(alpha);
}

// ---- rows and glyphs

int c_ctrl_memobox::row_height() const
{
    return ctrl_font_row_height(m_font, get_context().scale_y);
}

int c_ctrl_memobox::last_first_row() const
{
    return std::max(0, m_text.row_count() - m_visible_rows);
}

void c_ctrl_memobox::compute_rows()
{
    const int chars = m_text.chars_in_width(m_pixel_width);
    const int height = row_height();
    if (!m_font || m_line_limit == 0 || chars < 1 || height <= 0)
    {
        m_visible_rows = 0;
        m_glyph_count = 0;
        return;
    }
    m_visible_rows = std::max(0, (m_pixel_height - 2) / height);
    m_glyph_count = std::min(m_visible_rows * chars, static_cast<int>(MAX_GLYPHS));
}

void c_ctrl_memobox::sync_scrollbar()
{
    ctrl_show_rows(m_scrollbar, m_text.row_count(), m_visible_rows, m_first_row);
}

void c_ctrl_memobox::scroll_to(int row)
{
    if (row == -1)
    {
        if (m_visible_rows > 0)
        {
            int cursor_row, x, width;
            m_text.cursor_location(cursor_row, x, width);
            if (cursor_row > m_first_row + m_visible_rows - 1)
            {
                m_first_row = cursor_row - m_visible_rows + 1;
                on_change(this);
            }
            if (cursor_row < m_first_row)
            {
                m_first_row = cursor_row;
                on_change(this);
            }
        }
    }
    else
        m_first_row = row;
    sync_scrollbar();
}

void c_ctrl_memobox::rebuild_glyphs()
{
    if (m_font && m_glyph_count > 0 && !m_user_flag)
        m_glyphs.create(*this, m_glyph_count, m_font->get_texture());
    else // an empty pool stays filed while shown, so a later page of glyphs is drawn at once
        m_glyphs.clear(*this);
    layout_text();
    apply_colors();
}

// The row that ends the first page of a read-only text with more to come is cut at its
// last word, wherever it is shown.
QNVString c_ctrl_memobox::shown_row_text(int row) const
{
    QNVString text = m_text.row_text(row);
    if (row == m_visible_rows - 1 && m_cutoff != 0 && m_readonly && m_text.row_count() > m_visible_rows)
    {
        const QNVString words = trimmed_right(text);
        int space = -1;
        for (int i = 0; i < words.Length(); ++i)
            if (words[i] == ' ')
                space = i;
        text = space >= 0 ? words.SubString(0, space) + " ..." : text + "...";
    }
    return text;
}

void c_ctrl_memobox::walk_rows(bool full)
{
    if (m_user_flag || !m_font)
        return;
    const int height = row_height();
    int used = 0;
    for (int r = m_first_row; r < m_first_row + m_visible_rows; ++r)
    {
        const QNVString text = shown_row_text(r);
        const auto shown = [&text](int i) { return static_cast<unsigned char>(text[i]); };
        used = walk_glyph_row(used, text.Length(), shown, m_screen_rect.left,
                              (r - m_first_row) * height + m_screen_rect.top, full);
    }
    if (full)
        park_glyphs(used);
}

void c_ctrl_memobox::layout_text()
{
    walk_rows(true);
}

void c_ctrl_memobox::position_glyphs()
{
    walk_rows(false);
}

// ---- cursor and colours

void c_ctrl_memobox::place_cursor()
{
    if (!m_font || !m_has_focus || m_user_flag || !m_cursor.is_initialized())
        return;
    int row, x, width;
    m_text.cursor_location(row, x, width);
    const int height = row_height();
    const int y = (row - m_first_row) * height + m_screen_rect.top;
    if (y + height > m_screen_rect.bottom || y < m_screen_rect.top || m_readonly)
        m_cursor.move_to(CURSOR_AWAY, CURSOR_AWAY);
    else
        m_cursor.show_at(m_screen_rect.left + x, y, width, height);
}

NiColorA c_ctrl_memobox::glyph_color() const
{
    return m_has_focus && !m_readonly ? m_focus_color : m_normal_color;
}

void c_ctrl_memobox::apply_colors()
{
    if (m_user_flag)
        return;
    paint_glyphs(glyph_color());
}

void c_ctrl_memobox::set_alpha(float alpha)
{
    c_control::set_alpha(alpha);
    NiColorA color = glyph_color();
    color.a = alpha;
    color_glyphs(color);
}

// ---- input

// Typed once, by the first filter of the style that takes it, while the page has a glyph
// for it.
bool c_ctrl_memobox::type_char(unsigned char ch)
{
    if (!ctrl_pick_filter(kFilters, m_style, ch, QNVString()) || m_text.length() >= m_glyph_count)
        return false;
    m_text.type_char(static_cast<char>(ch));
    return true;
}

// Enter breaks the line when no button takes it, Shift is held for Shift+Enter, Escape
// empties the box, Up and Down move between rows.
ctrl_edit_key_result c_ctrl_memobox::edit_key(int key)
{
    switch (key)
    {
        case CTRL_KEY_ENTER: m_text.new_line(); return CTRL_EDIT_CHANGED;
        case CTRL_KEY_SHIFT: m_shift = 1; return CTRL_EDIT_NONE;
        case CTRL_KEY_ESCAPE: clear(); return CTRL_EDIT_NONE; // the new text was announced
        case CTRL_KEY_UP: m_text.cursor_up(); return CTRL_EDIT_MOVED;
        case CTRL_KEY_DOWN: m_text.cursor_down(); return CTRL_EDIT_MOVED;
        default: return ctrl_edit_key(m_text, key);
    }
}

bool c_ctrl_memobox::on_key_up(int key)
{
    if (m_readonly)
        return false;
    if (key == CTRL_KEY_SHIFT)
        m_shift = 0;
    return true;
}

void c_ctrl_memobox::on_mouse_down(int x, int y, int button)
{
    const int height = row_height();
    if (m_font && height > 0)
    {
        m_text.set_cursor_at(y / height + m_first_row, x);
        place_cursor();
        layout_text();
    }
    c_control::on_mouse_down(x, y, button);
}

void c_ctrl_memobox::on_change(c_control* control)
{
    if (m_user_flag)
        return;
    c_control::on_change(this);
    if (control && control == m_scrollbar)
    {
        scroll_to(m_scrollbar->get_value());
        place_cursor();
        layout_text();
    }
}

// ---- showing and geometry

void c_ctrl_memobox::fit_text_width()
{
    m_text.set_wrap_width(m_pixel_width);
}
