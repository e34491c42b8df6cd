/*
 * Shows one line of text in a frame sized to fit it and placed by the mouse. The text is held in
 * m_line and drawn by a pool with one glyph for each allowed character; layout_glyphs measures it
 * in screen pixels, on_resized turns that into the frame's size in design units, and place_glyphs
 * centres the glyphs. A new text is only laid out, so open has to follow for the frame to fit it.
 * update drives the opening and closing states from a clock that open and close_tip restart.
 */
#include "libs/client/menus/c_ctrl_tooltip.h"

#include "libs/client/menus/ctrl_decals.h"
#include "libs/client/menus/ctrl_glyphs.h"
#include "libs/client/menus/ctrl_context.h"
#include "libs/client/menus/ctrl_shared.h"
#include "libs/client/engines/textures/c_xni_decal.h"
#include "libs/client/engines/text/c_xni_font.h"

#include <algorithm>

c_ctrl_tooltip::c_ctrl_tooltip()
{
    name = "c_ctrl_tooltip";
}

c_ctrl_tooltip::~c_ctrl_tooltip()
{
    release(false);
}

// ---- life cycle

int c_ctrl_tooltip::init(c_control* parent, int x, int y, int width, int height, int id)
{
    const int result = c_ctrl_panel::init(parent, x, y, width, height, id);
    set_depth(0.0015f);
    set_border_on(true);
    set_border_color(NiColorA(0.8f, 0.8f, 0.8f, 0.9f));
    set_border_size(2);
    set_background_on(true);
    set_background_color(NiColorA(0.8f, 0.8f, 0.1f, 0.9f));
    set_inset(1, -1, -1, -1);
    // Sets only the limit; the pool gets this size when create_glyphs runs with a font.
    m_line.set_max_chars(100);
    return result;
}

bool c_ctrl_tooltip::release(bool force)
{
    if (!force && !is_initialized())
        return false;
    hide(); // the glyphs leave the draw lists before they go
    c_ctrl_panel::release(force);
    destroy_glyphs();
    set_uninitialized();
    return true;
}

void c_ctrl_tooltip::open()
{
    // Zero marks the clock as not started; the next update stamps it.
    m_start_time = 0.0f;
    // Fits the frame to the text set since the last opening, before the panel opens.
    on_resized();
    c_ctrl_panel::open();
}

void c_ctrl_tooltip::close_tip()
{
    m_start_time = 0.0f;
    close(true);
}

// ---- settings

void c_ctrl_tooltip::set_font(c_xni_font* font)
{
    m_font = font;
    if (font)
        for (int code = 32; code < 256; ++code)
            m_line.set_char_width(code, font->get_char_width(static_cast<unsigned char>(code)));
    // The glyphs come first, because on_resized needs the text width measured while they are laid
    // out.
    create_glyphs();
    on_resized();
}

void c_ctrl_tooltip::set_tip_text(const QNVString& text)
{
    m_line.set_text(text.c_str());
    layout_glyphs();
}

void c_ctrl_tooltip::set_max_chars(int count)
{
    // Kept within 0..1024, as the pool makes one decal per allowed character, used or not.
    m_line.set_max_chars(std::max(0, std::min(count, static_cast<int>(MAX_CHARS))));
    create_glyphs();
}

void c_ctrl_tooltip::set_text_color(float red, float green, float blue, float alpha)
{
    m_text_color = NiColorA(red, green, blue, alpha);
    color_glyphs(m_text_color);
}

void c_ctrl_tooltip::set_screen_size(int width, int height)
{
    m_screen_width = width;
    m_screen_height = height;
}

void c_ctrl_tooltip::set_pointer_offset(int x, int y)
{
    m_pointer_x = x;
    m_pointer_y = y;
}

// ---- glyphs

int c_ctrl_tooltip::shown_count() const
{
    // Keeps loops inside the pool when there are fewer glyphs than characters, for example before
    // a font is set.
    return std::min(m_line.length(), m_glyphs.count());
}

void c_ctrl_tooltip::create_glyphs()
{
    clear_glyphs(); // a shown tip keeps its layer: the new glyphs are drawn at once
    if (!m_font || m_line.max_chars() == 0)
        return;
    m_glyphs.create(*this, m_line.max_chars(), m_font->get_texture());
    // Placing depends on the widths and the line height set by the layout, so it comes second.
    layout_glyphs();
    place_glyphs();
    color_glyphs(m_text_color);
}

void c_ctrl_tooltip::release_glyphs()
{
    // Unlike clear_glyphs, this also takes the pool out of its layer.
    m_glyphs.unfile(*this);
    clear_glyphs();
}

void c_ctrl_tooltip::clear_glyphs()
{
    m_glyphs.clear(*this);
    m_text_width = 0;
    m_line_height = 0;
}

void c_ctrl_tooltip::destroy_glyphs()
{
    release_glyphs();
}

void c_ctrl_tooltip::layout_glyphs()
{
    if (!m_font)
        return;
    const ctrl_context& context = get_context();
    m_line_height = static_cast<int>(static_cast<float>(m_font->get_default_height()) * context.scale_y);
    m_text_width = 0;
    const int count = shown_count();
    for (int i = 0; i < count; ++i)
    {
        const unsigned char ch = static_cast<unsigned char>(m_line.c_str()[i]);
        // Each width is cut to whole pixels before it is summed, so the total matches the steps of
        // place_glyphs. Three characters of width 7 at scale 1.5 take 10 each, 30 in all, not 31.
        const int width = static_cast<int>(static_cast<float>(m_font->get_char_width(ch)) * context.scale_x);
        c_xni_decal* glyph = m_glyphs.get(i);
        glyph->set_texture_bounds(m_font->get_glyph(ch));
        glyph->set_rect(0, 0, width, m_line_height);
        glyph->upload();
        m_text_width += width;
    }
    for (int i = count; i < m_glyphs.count(); ++i)
        ctrl_park_glyph(*m_glyphs.get(i), *m_font);
}

// The text's glyphs side by side, centred; the others stay parked.
void c_ctrl_tooltip::place_glyphs()
{
    if (!m_font)
        return;
    // Left edge 100, frame 80 and text 50 pixels wide start the text at 100 + 40 - 25 = 115.
    int x = m_screen_rect.left + m_pixel_width / 2 - m_text_width / 2;
    const int y = m_screen_rect.top + m_pixel_height / 2 - m_line_height / 2;
    const int count = shown_count();
    for (int i = 0; i < count; ++i)
    {
        c_xni_decal* glyph = m_glyphs.get(i);
        glyph->set_position(x, y);
        glyph->upload();
        x += glyph->get_width();
    }
}

void c_ctrl_tooltip::color_glyphs(const NiColorA& color)
{
    // Parked glyphs are coloured too, because layout_glyphs sets no colour and a longer text would
    // bring them into view.
    for (int i = 0; i < m_glyphs.count(); ++i)
        ctrl_color_decal(*m_glyphs.get(i), color);
}

void c_ctrl_tooltip::set_alpha(float alpha)
{
    c_ctrl_panel::set_alpha(alpha);
    NiColorA color = m_text_color;
    // The text fades with the panel only below the border's alpha. With the default 0.9, an alpha
    // of 0.5 is used as it is, while 1.0 leaves the text its own alpha.
    if (alpha < get_border_color().a)
        color.a = alpha;
    color_glyphs(color);
}

// ---- place and size

// The pointer's position and the tip's rectangle are in design units, and so is the screen
// here (its pixels over the design scale): the tip flips above the pointer when it would
// leave the bottom and moves left when it would leave the right edge.
void c_ctrl_tooltip::keep_on_screen()
{
    if (m_screen_width <= 0 || m_screen_height <= 0)
        return; // no screen given yet
    const ctrl_context& context = get_context();
    const int screen_width = static_cast<int>(static_cast<float>(m_screen_width) / context.scale_x);
    const int screen_height = static_cast<int>(static_cast<float>(m_screen_height) / context.scale_y);
    // On a screen 600 high, a tip of height 20 at y 592 with the mouse at 590 would end at 612, so
    // it goes to 590 - 20 - 2 = 568. A second call finds that it fits and leaves it there.
    if (screen_height < m_height + m_y)
        m_y = m_mouse_y - m_height - 2;
    // With m_x still at the mouse the two cancel out: screen 800, width 100 and mouse 750 give
    // 696, which leaves 4 units free at the right.
    if (screen_width < m_width + m_x)
        m_x = m_mouse_x + screen_width - m_x - m_width - 4;
}

void c_ctrl_tooltip::set_position(int x, int y)
{
    if (x == KEEP_POSITION && y == KEEP_POSITION)
        return;
    const ctrl_context& context = get_context();
    int left = m_x;
    int top = m_y;
    if (x != KEEP_POSITION)
    {
        m_mouse_x = static_cast<int>(static_cast<float>(x) / context.scale_x);
        left = m_mouse_x;
    }
    if (y != KEEP_POSITION)
    {
        m_mouse_y = static_cast<int>(static_cast<float>(y) / context.scale_y);
        // For y = 300 at scale 1.5 the mouse is at 200 in design units; a pointer offset of 20
        // puts the tip at 222.
        top = m_pointer_y + m_mouse_y + 2;
    }
    c_ctrl_panel::set_position(left, top);
}

void c_ctrl_tooltip::on_moved()
{
    // Corrects m_x and m_y before the panel works with them; the glyphs follow last, since they
    // are placed from the panel's screen rectangle.
    keep_on_screen();
    c_ctrl_panel::on_moved();
    place_glyphs();
}

void c_ctrl_tooltip::on_resized()
{
    if (m_font)
    {
        // The text's pixels in design units, so that the frame fits it at any screen size.
        const ctrl_context& context = get_context();
        const ctrl_rect& inset = get_inset();
        const int border = get_border_size();
        // 90 pixels of text at scale 1.5 are 60 units; a border of 2 on both sides and the 6 spare
        // units make 70 before the insets.
        m_width = static_cast<int>(static_cast<float>(m_text_width) / context.scale_x) + 2 * border +
                  inset.left + inset.right + 6;
        m_height = m_font->get_default_height() + 2 * border + inset.top + inset.bottom + 2;
        m_hit_rect.right = m_hit_rect.left + m_width;
        m_hit_rect.bottom = m_hit_rect.top + m_height;
    }
    keep_on_screen();
    c_ctrl_panel::on_resized();
    place_glyphs();
}

// ---- time and transitions

void c_ctrl_tooltip::update(int)
{
    const float now = ctrl_clock_ms(get_services());
    if (m_start_time == 0.0f)
        m_start_time = now;
    // The panel gets the whole time since the clock was started, not the step since the last
    // frame; the argument of update is not used.
    c_ctrl_panel::update(static_cast<int>(now - m_start_time));
    update_transition();
    finish_transition();
}

void c_ctrl_tooltip::update_transition()
{
    if (m_state & STATE_SHOW_PENDING)
    {
        // Cleared before the call, so that on_show runs once per request.
        m_state &= ~STATE_SHOW_PENDING;
        on_show();
    }
    // Has to run before finish_transition, which replaces the closing state this test depends on.
    if ((m_state & STATE_CLOSING) && !(m_state & STATE_ANIMATING))
        on_hide();
}

void c_ctrl_tooltip::finish_transition()
{
    if ((m_state & STATE_OPENING) && !(m_state & STATE_ANIMATING))
    {
        // Replaces all state bits, not just the opening one, before on_opened is told.
        m_state = STATE_OPEN;
        on_opened();
    }
    if ((m_state & STATE_CLOSING) && !(m_state & STATE_ANIMATING))
        m_state = STATE_CLOSED;
}

// ---- showing

void c_ctrl_tooltip::show()
{
    if (m_shown || !m_visible)
        return;
    c_ctrl_panel::show();
    // Filed one layer below m_layer, after the panel's own show.
    m_glyphs.file(*this, m_layer - 1);
}

void c_ctrl_tooltip::hide()
{
    if (m_shown)
        m_glyphs.unfile(*this);
    c_ctrl_panel::hide();
}
