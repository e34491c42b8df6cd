#include "libs/client/menus/c_ctrl_memobox.h"

#include "libs/client/menus/c_ctrl_scrollbar.h"
#include "libs/client/menus/ctrl_char_filter.h"
#include "libs/client/menus/ctrl_color.h"
#include "libs/client/menus/ctrl_decals.h"
#include "libs/client/menus/ctrl_keys.h"
#include "libs/client/menus/ctrl_links.h"
#include "libs/client/menus/ctrl_shared.h"
#include "libs/client/menus/ctrl_sound.h"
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
{
    name = "c_ctrl_memobox";
    m_flags |= FLAG_FOCUS_HOLDER | FLAG_TAB_STOP;
}

c_ctrl_memobox::~c_ctrl_memobox()
{
    release(false);
    m_cursor.release();
}

// ---- life cycle

int c_ctrl_memobox::init(c_control* parent, int x, int y, int width, int height, int id)
{
    const int result = c_control::init(parent, x, y, width, height, id);
    m_cursor.init(NiColorA(0.8f, 0.8f, 0.8f, 0.5f));
    return result;
}

int c_ctrl_memobox::init(c_control* parent)
{
    const int result = c_control::init(parent);
    m_cursor.init(NiColorA(0.6f, 0.6f, 0.6f, 0.5f));
    return result;
}

bool c_ctrl_memobox::release(bool force)
{
    if (!force && !is_initialized())
        return false;
    hide(); // the decals leave the window's draw lists before they go
    c_control::release(force);
    free_glyphs();
    m_cursor.release();
    set_uninitialized();
    return true;
}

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
    set_cursor_color(parse_rgba_color(element->AttributeValue("cursor:color", "9999997F")));
    if (element->AttributeInt("cursor:blink", 1) != 0)
        m_style |= STYLE_BLINK;
    set_key_sample(ctrl_sample_index(sound, element->AttributeValue("samples:key", QNVString())));
    if (c_ctrl_scrollbar* bar = ctrl_linked_scrollbar(*this, *element))
        set_scrollbar(bar);
    if (c_control* button = ctrl_linked_control(*this, *element, "button:id"))
        set_button(button);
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

void c_ctrl_memobox::set_button(c_control* button)
{
    m_button = button;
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

void c_ctrl_memobox::set_cursor_color(const NiColorA& color)
{
    m_cursor.set_color(color);
    apply_colors();
}

void c_ctrl_memobox::set_fade(float alpha)
{
    set_alpha(alpha);
}

void c_ctrl_memobox::set_key_sample(int index)
{
    m_key_sample = index;
}

void c_ctrl_memobox::set_flags(int flags)
{
    m_style = flags;
}

// ---- rows and glyphs

int c_ctrl_memobox::row_height() const
{
    return ctrl_font_row_height(m_font);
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

void c_ctrl_memobox::release_glyphs()
{
    m_glyphs.release(*this);
}

void c_ctrl_memobox::free_glyphs()
{
    release_glyphs();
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
    const float scale_x = ctrl_get_shared().scale_x;
    const int height = row_height();
    int used = 0;
    for (int r = m_first_row; r < m_first_row + m_visible_rows; ++r)
    {
        const QNVString text = shown_row_text(r);
        const int y = (r - m_first_row) * height + m_screen_rect.top;
        int x = m_screen_rect.left;
        for (int i = 0; i < text.Length() && used < m_glyphs.count(); ++i, ++used)
        {
            const unsigned char ch = static_cast<unsigned char>(text[i]);
            c_xni_decal* glyph = m_glyphs.get(used);
            if (full)
            {
                x = ctrl_lay_glyph(*glyph, *m_font, ch, x, y, scale_x, height);
                glyph->upload();
            }
            else
                x = ctrl_move_glyph(*glyph, *m_font, ch, x, y);
        }
    }
    if (!full)
        return;
    for (; used < m_glyphs.count(); ++used)
        ctrl_park_glyph(*m_glyphs.get(used), *m_font);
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

void c_ctrl_memobox::hide_cursor()
{
    m_cursor.park();
}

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
    const NiColorA color = glyph_color();
    for (int i = 0; i < m_glyphs.count(); ++i)
        ctrl_color_decal(*m_glyphs.get(i), color);
    m_cursor.apply_colors();
}

void c_ctrl_memobox::set_alpha(float alpha)
{
    c_control::set_alpha(alpha);
    NiColorA color = glyph_color();
    color.a = alpha;
    for (int i = 0; i < m_glyphs.count(); ++i)
        ctrl_color_decal(*m_glyphs.get(i), color);
}

void c_ctrl_memobox::update(int elapsed_ms)
{
    c_control::update(elapsed_ms);
    if (m_has_focus && (m_style & STYLE_BLINK))
        m_cursor.blink(elapsed_ms);
}

// ---- input

void c_ctrl_memobox::play_key_sample()
{
    if (m_enabled)
        ctrl_play_sample(m_key_sample);
}

// A character is typed once, by the first filter of the style that takes it.
bool c_ctrl_memobox::on_char(int character)
{
    if (m_readonly)
        return false;
    if (character < 0 || character > 255)
        return true;
    const unsigned char ch = static_cast<unsigned char>(character);
    if (ctrl_pick_filter(kFilters, m_style, ch, QNVString()) && m_text.length() < m_glyph_count)
    {
        m_text.type_char(static_cast<char>(ch));
        scroll_to(-1);
        place_cursor();
        layout_text();
        play_key_sample();
        on_change(this);
    }
    return true;
}

bool c_ctrl_memobox::on_key_down(int key)
{
    if (m_readonly)
        return false;
    switch (key)
    {
        case CTRL_KEY_ENTER:
            if (m_button && !m_shift)
                on_click(m_button); // through the base: only an enabled button reaches the window
            else
            {
                m_text.new_line();
                on_change(this);
                play_key_sample();
            }
            break;
        case CTRL_KEY_SHIFT: m_shift = 1; break;
        case CTRL_KEY_ESCAPE: clear(); break;
        case CTRL_KEY_UP: m_text.cursor_up(); break;
        case CTRL_KEY_DOWN: m_text.cursor_down(); break;
        default:
            if (ctrl_edit_key(m_text, key) == CTRL_EDIT_CHANGED)
            {
                on_change(this);
                play_key_sample();
            }
            break;
    }
    scroll_to(-1);
    place_cursor();
    layout_text();
    return true;
}

bool c_ctrl_memobox::on_key_up(int key)
{
    if (m_readonly)
        return false;
    if (key == CTRL_KEY_SHIFT)
        m_shift = 0;
    return true;
}

c_control* c_ctrl_memobox::on_focus(bool gained)
{
    c_control* answer = c_control::on_focus(gained);
    if (m_readonly)
        return answer;
    if (gained)
    {
        m_cursor.darken();
        place_cursor();
    }
    else
        hide_cursor();
    on_focus_change(this);
    apply_colors();
    return this;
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

void c_ctrl_memobox::on_show()
{
    c_control::on_show();
    m_cursor.restart_blink();
}

void c_ctrl_memobox::on_moved()
{
    c_control::on_moved();
    position_glyphs();
    place_cursor();
}

void c_ctrl_memobox::on_resized()
{
    c_control::on_resized();
    m_text.set_wrap_width(m_pixel_width);
    position_glyphs();
    place_cursor();
}

void c_ctrl_memobox::show()
{
    if (m_shown || !m_visible)
        return;
    c_control::show();
    // One layer above the control's own.
    m_glyphs.file(*this, m_layer - 1);
    m_cursor.file(*this, m_layer - 1);
}

void c_ctrl_memobox::hide()
{
    if (m_shown)
    {
        m_glyphs.unfile(*this);
        m_cursor.unfile(*this);
    }
    c_control::hide();
}
