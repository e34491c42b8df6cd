/*
 * Shows a scrolling page of wrapped text with a fixed pool of glyph decals. Text goes into
 * m_lines, update_metrics works out how many lines and glyphs fit the control, rebuild_glyphs
 * makes the pool, and walk runs over the lines in view to lay out, move, colour or fade those
 * glyphs. Whatever changes the lines or m_first_line has to be followed by layout_glyphs, because
 * the decals keep their old characters until then. Between begin_update and end_update, layout and
 * change notices from added text are held back and done once at the end.
 */
#include "libs/client/menus/c_ctrl_textbox.h"

#include "libs/client/menus/c_ctrl_scrollbar.h"
#include "libs/client/menus/ctrl_color.h"
#include "libs/client/menus/ctrl_links.h"
#include "libs/client/menus/ctrl_context.h"
#include "libs/client/engines/textures/c_xni_decal.h"
#include "libs/client/engines/text/c_xni_font.h"
#include "libs/foundation/markup/QNVMLElement.h"
#include "libs/foundation/text/QNVStringList.h"
#include "libs/gamedata/settings/c_settings_manager.h"

#include <algorithm>

c_ctrl_textbox::c_ctrl_textbox()
{
    name = "c_ctrl_textbox";
    for (NiColorA& color : m_colors)
        color = NiColorA(1.0f, 1.0f, 1.0f, 1.0f);
}

c_ctrl_textbox::~c_ctrl_textbox()
{
    // Does nothing if release has already run, since that leaves the control uninitialized.
    release(false);
}

bool c_ctrl_textbox::release(bool force)
{
    if (!force && !is_initialized())
        return false;
    hide(); // the glyphs leave the window's draw lists before they go
    c_control::release(force);
    destroy_glyphs();
    set_uninitialized();
    return true;
}

bool c_ctrl_textbox::load(QNVMLElement* element, c_sound_manager* sound, c_settings_manager* settings)
{
    if (!element)
        return false;
    // While the user flag is set, rebuild_glyphs and walk return at once, so the setters below
    // only store their values. It is cleared before the single rebuild at the end.
    set_user_flag(1);
    c_control::load(element, sound, settings);
    set_samples(ctrl_sample_index(get_context(), sound, element->AttributeValue("samples:pressed", QNVString())),
                ctrl_sample_index(get_context(), sound, element->AttributeValue("samples:highlight", QNVString())));
    // The order matters: the font brings the character widths and, through on_resized, the wrap
    // width; the limits bound the store; only then is the text added and wrapped.
    set_font(settings ? settings->get_font(element->AttributeValue("text:font", QNVString())) : nullptr);
    set_line_limits(element->AttributeInt("text:lines", 30), element->AttributeInt("text:chars", 0));
    set_text(element->AttributeValue("text:value", QNVString()), 0, 0);
    set_style_color(0, parse_rgba_color(element->AttributeValue("text:color", "FFFFFFFF")));
    set_empty_height(element->AttributeInt("text:emptyheight", 0));
    set_word_clicks(element->AttributeInt("text:wordclicks", 0) != 0);
    if (c_ctrl_scrollbar* bar = ctrl_linked_scrollbar(*this, *element))
        set_scrollbar(bar, element->AttributeInt("scrollbar:autoscroll", 1) != 0);
    // Read after text:color, so an entry with id 0, or with no id, replaces that base colour. Ids
    // outside 0..9 are ignored by set_style_color.
    const QNVString color_name("color");
    const int colors = element->CountChildren(color_name);
    for (int i = 0; i < colors; ++i)
        if (const QNVMLElement* color = element->FindChild(color_name, i))
            set_style_color(color->AttributeInt("id", 0),
                            parse_rgba_color(color->AttributeValue("value", "FFFFFFFF")));
    set_user_flag(0);
    rebuild_glyphs();
    return true;
}

// ---- text

void c_ctrl_textbox::begin_update()
{
    // True means that changes are shown at once; false makes add_text and clear skip scrolling,
    // layout and the change notice until end_update.
    m_updating = false;
    const int count = m_lines.line_count();
    m_was_at_bottom = m_first_line == count - m_visible_lines || count < m_visible_lines;
}

void c_ctrl_textbox::end_update(bool force)
{
    m_updating = true;
    const int count = m_lines.line_count();
    if (m_scrollbar)
    {
        // A forced end goes to the last page in any case. Otherwise the view follows only with
        // autoscroll on and if it was at the bottom in begin_update; a reader who has scrolled up
        // keeps his place and just the bar is refreshed.
        if ((m_autoscroll || force) && (m_was_at_bottom || force))
            scroll_to_line(count - m_visible_lines);
        else
            ctrl_show_rows(m_scrollbar, count, m_visible_lines, m_first_line);
    }
    layout_glyphs();
    on_change(this);
}

void c_ctrl_textbox::set_text(const QNVString& text, int style, int offset)
{
    m_lines.clear();
    add_text(text, style, offset);
}

int c_ctrl_textbox::add_text(const QNVString& text, int style, int offset)
{
    QNVStringList paragraphs;
    paragraphs.SetText(text);
    int added = 0;
    // Each paragraph is wrapped on its own, and the wrapped lines are summed for the test below.
    for (int i = 0; i < paragraphs.Count(); ++i)
        added += m_lines.add_text(paragraphs.Key(i), style, offset);
    const int count = m_lines.line_count();
    if (m_scrollbar && m_updating)
    {
        if (m_autoscroll && m_first_line == count - m_visible_lines - added)
            scroll_to_line(count);
        else
            ctrl_show_rows(m_scrollbar, count, m_visible_lines, m_first_line);
    }
    if (m_updating)
    {
        layout_glyphs();
        on_change(this);
    }
    return added;
}

void c_ctrl_textbox::set_line_style(int line, int style)
{
    if (line < 0 || line >= m_lines.line_count())
        return;
    m_lines.set_line_style(line, style);
    // A style changes nothing but colour, so the glyphs are neither laid out nor wrapped again.
    color_glyphs();
}

void c_ctrl_textbox::clear()
{
    m_lines.clear();
    // The remembered word goes with the lines; otherwise a click could still report a word that is
    // no longer there.
    m_word = QNVString();
    m_previous_word = QNVString();
    m_word_hovered = false;
    if (m_updating)
    {
        scroll_to_line(0);
        layout_glyphs();
        on_change(this);
    }
}

void c_ctrl_textbox::scroll_to_line(int line)
{
    // The highest first line that still fills the view: 30 lines with 10 visible give 20, so a
    // request for 25 ends at 20. With 5 lines it is -5 and the view stays at 0. The glyphs are not
    // touched here; callers lay them out afterwards.
    const int last = m_lines.line_count() - m_visible_lines;
    if (line < 0)
        m_first_line = 0;
    else if (line > last)
        m_first_line = std::max(0, last);
    else
        m_first_line = line;
    ctrl_show_rows(m_scrollbar, m_lines.line_count(), m_visible_lines, m_first_line);
}

int c_ctrl_textbox::get_line_count()
{
    return m_lines.line_count();
}

bool c_ctrl_textbox::is_word_hovered()
{
    return m_word_hovered;
}

QNVString c_ctrl_textbox::get_word()
{
    return m_word;
}

// ---- settings

void c_ctrl_textbox::set_scrollbar(c_ctrl_scrollbar* scrollbar, bool autoscroll)
{
    m_scrollbar = scrollbar;
    m_autoscroll = autoscroll;
    if (scrollbar)
        ctrl_listen_to_scrollbar(*scrollbar, *this);
    on_resized();
}

void c_ctrl_textbox::set_font(c_xni_font* font)
{
    m_font = font;
    if (!font)
        return;
    // The widths must be in the store before update_metrics, which may ask it how many characters
    // fit, and the glyph count must be known before the pool is rebuilt.
    ctrl_take_char_widths(m_lines, *font);
    update_metrics();
    rebuild_glyphs();
    on_resized();
}

void c_ctrl_textbox::set_line_limits(int max_lines, int chars_per_line)
{
    // Negative limits count as 0. No lines at all means no glyphs, while 0 characters per line
    // means that the count is derived from the control's width.
    m_lines.set_max_lines(std::max(0, max_lines));
    m_chars_per_line = std::max(0, chars_per_line);
    update_metrics();
    rebuild_glyphs();
}

void c_ctrl_textbox::set_style_color(int index, const NiColorA& color)
{
    if (index < 0 || index >= STYLE_COUNT)
        return;
    m_colors[index] = color;
    color_glyphs();
}

void c_ctrl_textbox::set_empty_height(int pixels)
{
    // Only stored; the next walk uses it.
    m_empty_height = pixels;
}

void c_ctrl_textbox::set_word_clicks(bool on)
{
    m_word_clicks = on;
}

void c_ctrl_textbox::set_samples(int pressed, int highlight)
{
    m_pressed_sample = pressed;
    m_highlight_sample = highlight;
}

// ---- metrics and glyphs

int c_ctrl_textbox::line_height() const
{
    return ctrl_font_row_height(m_font, get_context().scale_y);
}

void c_ctrl_textbox::update_metrics()
{
    const int chars = m_chars_per_line != 0 ? m_chars_per_line : m_lines.chars_in_width(m_pixel_width);
    const int height = line_height();
    // Also keeps a height of 0 away from the division below. With both counts at 0 the next
    // rebuild_glyphs empties the pool.
    if (!m_font || m_lines.max_lines() == 0 || chars <= 0 || height <= 0)
    {
        m_visible_lines = 0;
        m_glyph_count = 0;
        return;
    }
    m_visible_lines = std::max(0, m_pixel_height / height);
    // The product is taken in 64 bits so that a large script value cannot overflow before the cap.
    // 60 characters on 20 lines need 1200 glyphs; 200 on 50 would need 10000 and get 8192.
    m_glyph_count =
        std::min(static_cast<long long>(chars) * m_visible_lines, static_cast<long long>(MAX_GLYPHS));
}

void c_ctrl_textbox::rebuild_glyphs()
{
    if (m_user_flag)
        return;
    if (m_font && m_glyph_count > 0)
        m_glyphs.create(*this, m_glyph_count, m_font->get_texture());
    else // an empty pool stays filed while shown, so a later page of glyphs is drawn at once
        m_glyphs.clear(*this);
    layout_glyphs();
    color_glyphs();
}

void c_ctrl_textbox::release_glyphs()
{
    m_glyphs.release(*this);
}

void c_ctrl_textbox::destroy_glyphs()
{
    release_glyphs();
}

const NiColorA& c_ctrl_textbox::style_color(int style) const
{
    // Line styles are stored unchecked, so an unknown one falls back to colour 0 here instead of
    // reading past the array.
    return m_colors[style >= 0 && style < STYLE_COUNT ? style : 0];
}

// Walks the visible lines glyph by glyph. A line starts in its style's colour while the
// lines' styles rule; bytes 1..9 take no glyph and switch to colour byte - 1, where 2..9
// carry over into the next lines until a 1 gives the lines their own styles back.
void c_ctrl_textbox::walk(walk_mode mode, float alpha)
{
    if (!m_font || m_user_flag)
        return;
    const int height = line_height();
    const int end = std::min(m_first_line + m_visible_lines, m_lines.line_count());
    bool line_styles = true;
    NiColorA color = style_color(0);
    int used = 0;
    int y = m_screen_rect.top;
    // Every mode takes the glyphs in the same order, so glyph n stands for the same character in
    // each of them as long as the lines and the first line stay the same.
    for (int line = m_first_line; line < end; ++line)
    {
        const QNVString text = m_lines.line_text(line);
        if (line_styles)
            color = style_color(m_lines.line_style(line));
        int x = m_lines.line_offset(line) + m_screen_rect.left;
        for (int i = 0; i < text.Length(); ++i)
        {
            const unsigned char ch = static_cast<unsigned char>(text[i]);
            // In "ab", byte 2, "cd", the letters a and b have the line's colour, c and d have
            // colour 1, and so do the following lines. A byte 1 puts the rest of its own line in
            // colour 0; line styles apply again from the next line.
            if (ch >= 1 && ch <= 9)
            {
                color = style_color(ch - 1);
                line_styles = ch == 1;
                continue;
            }
            // Once the pool is used up, further characters are left out.
            if (used >= m_glyphs.count())
                continue;
            c_xni_decal* glyph = m_glyphs.get(used++);
            switch (mode)
            {
                case WALK_LAYOUT:
                    glyph->set_color(color);
                    ctrl_lay_glyph(*glyph, *m_font, ch, x, y, 1.0f, height);
                    break;
                case WALK_PLACE: glyph->set_position(x + m_font->get_char_offset(ch), y); break;
                case WALK_COLOR: glyph->set_color(color); break;
                case WALK_ALPHA:
                {
                    // The given alpha replaces the one in the style's colour, on a copy, so
                    // m_colors keeps its values for the next colour walk.
                    NiColorA faded = color;
                    faded.a = alpha;
                    glyph->set_color(faded);
                    break;
                }
            }
            glyph->upload();
            x += m_font->get_char_advance(ch);
        }
        // Only a line with no bytes at all takes the special height; one that holds just colour
        // bytes is a full row.
        y += text.IsEmpty() && m_empty_height != 0 ? m_empty_height : height;
    }
    if (mode != WALK_LAYOUT)
        return;
    // Glyphs left over from a longer page would still show their old characters, so they are
    // parked. The other modes leave them where the last layout put them.
    for (; used < m_glyphs.count(); ++used)
        ctrl_park_glyph(*m_glyphs.get(used), *m_font);
}

void c_ctrl_textbox::layout_glyphs()
{
    walk(WALK_LAYOUT, 0.0f);
}

void c_ctrl_textbox::place_glyphs()
{
    walk(WALK_PLACE, 0.0f);
}

void c_ctrl_textbox::color_glyphs()
{
    walk(WALK_COLOR, 0.0f);
}

void c_ctrl_textbox::set_alpha(float alpha)
{
    c_control::set_alpha(alpha);
    walk(WALK_ALPHA, alpha);
}

// ---- mouse and notifications

void c_ctrl_textbox::on_mouse_move(int x, int y)
{
    if (!m_word_clicks)
        return;
    m_previous_word = m_word;
    const int height = line_height();
    if (m_font && height > 0)
    {
        const int line = y / height + m_first_line;
        if (line < 0 || line >= m_lines.line_count())
        {
            m_word = QNVString();
            m_word_hovered = false;
        }
        else
            m_word = m_lines.word_at(line, x);
    }
    // The window is asked only when the word changes, not on each mouse move. Its answer stays in
    // m_word_hovered and decides whether on_click does anything.
    if (m_word != m_previous_word && !m_word.IsEmpty())
    {
        m_word_hovered = on_word_hover(this);
        if (m_word_hovered)
            ctrl_play_sample(get_context(), m_highlight_sample);
    }
    else if (m_word.IsEmpty())
        m_word_hovered = false;
}

void c_ctrl_textbox::on_click(c_control* control)
{
    if (!m_word_hovered)
        return;
    if (m_enabled)
        ctrl_play_sample(get_context(), m_pressed_sample);
    if (m_word_clicks)
        c_control::on_click(control);
}

void c_ctrl_textbox::on_change(c_control* control)
{
    // Passes this instead of the sender, so a move of the scroll bar is reported as a change of
    // the text box.
    c_control::on_change(this);
    // Calls made with this after a text change end here; only the linked bar moves the view.
    if (control && control == m_scrollbar)
    {
        scroll_to_line(m_scrollbar->get_value());
        layout_glyphs();
    }
}

// ---- showing and geometry

void c_ctrl_textbox::on_moved()
{
    c_control::on_moved();
    place_glyphs();
}

void c_ctrl_textbox::on_resized()
{
    c_control::on_resized();
    m_lines.set_width(m_pixel_width);
    place_glyphs();
}

void c_ctrl_textbox::show()
{
    // Keeps the glyphs from being filed a second time while the control is already shown.
    if (m_shown || !m_visible)
        return;
    c_control::show();
    m_glyphs.file(*this, m_layer - 1);
}

void c_ctrl_textbox::hide()
{
    // Tested and unfiled before the base hide, while m_shown still tells whether the glyphs were
    // filed.
    if (m_shown)
        m_glyphs.unfile(*this);
    c_control::hide();
}
