/*
 * Keeps a scroll offset between 0 and max - min - page and turns it into the pixel length and
 * position of a bar drawn with decals. Buttons, wheel, paging and set_offset change the offset,
 * then call update_range, which derives the geometry and calls update_layout, and then report
 * through notify. Dragging runs the other way: on_mouse_move sets the bar's pixel position and
 * divides it back into an offset. recalc_screen_rect supplies the track rectangle that all of this
 * arithmetic rests on. show and hide file and remove the decals as a matched pair, using the layer
 * remembered in m_filed_layer.
 */
#include "libs/client/menus/c_ctrl_scrollbar.h"

#include "libs/client/menus/ctrl_color.h"
#include "libs/client/menus/ctrl_decals.h"
#include "libs/client/menus/ctrl_frame_colors.h"
#include "libs/client/engines/textures/c_xni_texture.h"
#include "libs/foundation/markup/QNVMLElement.h"

#include <algorithm>

namespace
{
// The floor for a length computed from the page; a length given to set_bar_size is not raised to
// it.
const int kMinimumBar = 22;
const int kBarWithoutPage = 52;

// Texture rectangles (u, v, width, height): the track in the left half, the bar in the right.
const float kTrackUV[3][4] = {
    {0.0f, 0.0f, 0.5f, 0.25f}, {0.0f, 0.25f, 0.5f, 0.5f}, {0.0f, 0.75f, 0.5f, 0.25f}};
const float kBarUV[3][4] = {{0.5f, 0.0f, 0.5f, 0.25f}, {0.5f, 0.25f, 0.5f, 0.5f}, {0.5f, 0.75f, 0.5f, 0.25f}};

// A pixel length computed in floating point, truncated toward zero and kept in int range.
int truncated(double value)
{
    // The negated test also catches NaN, which fails every ordered comparison; value != value then
    // picks it out and gives 0. Converting NaN or an out-of-range double straight to int would be
    // undefined.
    if (!(value > -1.0e9))
        return value != value ? 0 : -1000000000;
    return value < 1.0e9 ? static_cast<int>(value) : 1000000000;
}
} // namespace

c_ctrl_scrollbar::c_ctrl_scrollbar()
{
    name = "c_ctrl_scrollbar";
    set_flags(FLAG_FOCUS_HOLDER | FLAG_TAB_STOP);
}

c_ctrl_scrollbar::~c_ctrl_scrollbar()
{
    release(false);
}

// ---- life cycle

int c_ctrl_scrollbar::init(c_control* parent, int x, int y, int width, int height, int id)
{
    const int result = c_control::init(parent, x, y, width, height, id);
    m_buttons.init(*this);
    for (int i = 0; i < PARTS; ++i)
    {
        // The decals start with no size; update_layout gives them their rectangles once there is a
        // texture.
        ctrl_init_decal(m_bar[i], m_pixel_x, m_pixel_y, 0, 0);
        ctrl_init_decal(m_track[i], m_pixel_x, m_pixel_y, 0, 0);
    }
    update_colors();
    return result;
}

int c_ctrl_scrollbar::init(c_control* parent)
{
    const int result = c_control::init(parent);
    m_buttons.init_children(*this);
    for (int i = 0; i < PARTS; ++i)
    {
        ctrl_init_decal(m_bar[i], 0, 0, 0, 0);
        ctrl_init_decal(m_track[i], 0, 0, 0, 0);
    }
    update_colors();
    return result;
}

bool c_ctrl_scrollbar::release(bool force)
{
    // An unforced release of an uninitialised control stops here, so the destructor of a scroll
    // bar that was never set up does nothing more. A forced one goes through all the steps.
    if (!force && !is_initialized())
        return false;
    hide(); // the decals leave the window's draw lists before they go
    c_control::release(force);
    m_buttons.forget();
    for (int i = 0; i < PARTS; ++i)
    {
        ctrl_release_decal(m_bar[i]);
        ctrl_release_decal(m_track[i]);
    }
    return true;
}

bool c_ctrl_scrollbar::load(QNVMLElement* element, c_sound_manager* sound, c_settings_manager* settings)
{
    if (!element)
        return false;
    m_buttons.load(element, sound, settings);
    ctrl_load_frame_colors(*this, *element);
    if (const QNVMLElement* bar = element->FindChild("bar"))
        set_bar_colors(parse_rgba_color(bar->AttributeValue("color", "FFFFFFBF")),
                       parse_rgba_color(bar->AttributeValue("focuscolor", "FFFFFFFF")));
    if (const QNVMLElement* textures = element->FindChild("textures"))
    {
        set_bar_texture(ctrl_pooled_texture(get_services(), textures->AttributeValue("bar", QNVString())));
        m_buttons.set_textures(textures->AttributeValue("buttonup", QNVString()),
                               textures->AttributeValue("buttondown", QNVString()));
    }
    if (const QNVMLElement* range = element->FindChild("range"))
    {
        // The range must be set before the position, because set_value checks the position against
        // min and max. With onchange left at 1, loading already reports a change.
        set_range(range->AttributeInt("min", 0), range->AttributeInt("max", 0),
                  range->AttributeInt("page", 0));
        set_value(range->AttributeInt("position", 0), range->AttributeInt("onchange", 1) != 0);
    }
    return c_control::load(element, sound, settings);
}

// ---- value

void c_ctrl_scrollbar::notify()
{
    if (m_listener)
        m_listener->on_change(this);
    else
        on_change(this);
}

void c_ctrl_scrollbar::set_offset(int offset)
{
    // Does nothing while there is nothing to scroll. Otherwise the offset is clamped and notify
    // runs even if the offset stayed the same, as it does for the step and page methods below.
    if (!m_scrollable)
        return;
    m_offset = std::max(0, std::min(offset, m_limit));
    update_range();
    notify();
}

void c_ctrl_scrollbar::scroll_up()
{
    if (!m_scrollable)
        return;
    m_offset = std::max(0, m_offset - 1);
    update_range();
    notify();
}

void c_ctrl_scrollbar::scroll_down()
{
    if (!m_scrollable)
        return;
    m_offset = std::min(m_limit, m_offset + 1);
    update_range();
    notify();
}

void c_ctrl_scrollbar::page_up()
{
    if (!m_scrollable)
        return;
    m_offset = std::max(0, m_offset - m_page);
    update_range();
    notify();
}

void c_ctrl_scrollbar::page_down()
{
    if (!m_scrollable)
        return;
    m_offset = std::min(m_limit, m_offset + m_page);
    update_range();
    notify();
}

void c_ctrl_scrollbar::set_listener(c_control* listener)
{
    m_listener = listener;
}

void c_ctrl_scrollbar::set_range(int min, int max, int page)
{
    m_min = min;
    m_max = max;
    m_page = page;
    // A smaller range can pull the offset down here without a notify. With min 0, offset 90 and a
    // new max of 50 with page 10, the limit is 40 and the offset becomes 40.
    update_range();
    if (!m_scrollable)
    {
        m_dragging = false;
        // A bar with nothing to scroll disables itself and drops a drag in progress. It comes back
        // below only if it has no parent or the parent is enabled.
        if (m_enabled)
            set_enabled(false);
    }
    else if (!m_enabled && (!m_parent || m_parent->is_enabled()))
        set_enabled(true);
}

void c_ctrl_scrollbar::set_value(int value, bool notify_change)
{
    // A value outside min .. max leaves the old offset. One inside but past the limit is cut by
    // update_range: with 0 .. 100 and page 10, 95 becomes 90.
    if (m_min <= value && value <= m_max)
        m_offset = value - m_min;
    update_range();
    if (notify_change)
        notify();
    // update_range returns before its own layout when nothing can scroll, so this call is what
    // moves the bar off screen then.
    update_layout();
}

void c_ctrl_scrollbar::set_bar_size(int pixels)
{
    // -1 brings back the length computed from the page.
    m_fixed_bar_length = pixels;
    update_range();
}

int c_ctrl_scrollbar::get_value()
{
    return m_min + m_offset;
}

void c_ctrl_scrollbar::update_range()
{
    // The last offset still shows a full page: 0 .. 100 with page 10 gives a limit of 90. If the
    // limit or the track length is not positive, the offset falls to 0 and scrolling is off.
    m_limit = m_max - m_min - m_page;
    const int track_length = m_track_rect.bottom - m_track_rect.top;
    if (m_limit <= 0 || track_length <= 0)
    {
        m_offset = 0;
        m_scrollable = false;
        return;
    }
    m_scrollable = true;
    // Only the upper end needs a check, since the code that sets m_offset keeps it at 0 or more.
    m_offset = std::min(m_offset, m_limit);
    if (m_fixed_bar_length != -1)
        m_bar_length = m_fixed_bar_length;
    else if (m_page != 0)
        m_bar_length = std::max(kMinimumBar, truncated(static_cast<double>(m_page) * track_length /
                                                       (static_cast<double>(m_max) + 1.0)));
    else
        m_bar_length = kBarWithoutPage;
    m_bar_width = m_track_rect.right - m_track_rect.left;
    // Spreads the offset over the room the bar leaves free: track 200, bar 22, limit 90 and offset
    // 45 give half of 178, so 89.
    m_bar_offset = truncated(static_cast<double>(m_offset) / m_limit * (track_length - m_bar_length));
    update_layout();
    // Used to turn a dragged position back into an offset. The pixel taken off makes sure the end
    // of the track reaches the limit despite truncation: 177 / 90 is about 1.97, and 178 / 1.97
    // gives 90.
    m_pixels_per_step = static_cast<double>(track_length - m_bar_length - 1) / m_limit;
}

// ---- look

void c_ctrl_scrollbar::update_layout()
{
    // Without a texture nothing is placed, the two buttons included, because the cap height comes
    // from the texture's width.
    if (!m_bar_texture)
        return;
    // A quarter of the width matches the quarter-height caps in the texture rectangles when the
    // texture is square; a 64 pixel texture gives caps of 16.
    const int cap = m_bar_texture->get_width() / 4;
    const int x = m_scrollable ? m_track_rect.left : OFF_SCREEN;
    const int y = m_scrollable ? m_track_rect.top + m_bar_offset : OFF_SCREEN;
    m_bar[CAP_TOP].set_rect(x, y, m_bar_width, cap);
    m_bar[MIDDLE].set_rect(x, y + cap, m_bar_width, m_bar_length - 2 * cap);
    m_bar[CAP_BOTTOM].set_rect(x, y + m_bar_length - cap, m_bar_width, cap);
    const int track_width = m_track_rect.right - m_track_rect.left;
    const int track_length = m_track_rect.bottom - m_track_rect.top;
    m_track[CAP_TOP].set_rect(m_track_rect.left, m_track_rect.top, track_width, cap);
    m_track[MIDDLE].set_rect(m_track_rect.left, m_track_rect.top + cap, track_width, track_length - 2 * cap);
    m_track[CAP_BOTTOM].set_rect(m_track_rect.left, m_track_rect.bottom - cap, track_width, cap);
    m_buttons.place(*this);
    for (int i = 0; i < PARTS; ++i)
    {
        m_bar[i].upload();
        m_track[i].upload();
    }
}

void c_ctrl_scrollbar::set_bar_texture(c_xni_texture* texture)
{
    m_bar_texture = texture;
    if (texture)
        for (int i = 0; i < PARTS; ++i)
        {
            c_xni_decal* const decals[2] = {&m_track[i], &m_bar[i]};
            const float* const uv[2] = {kTrackUV[i], kBarUV[i]};
            for (int k = 0; k < 2; ++k)
            {
                // Decals are skipped until init has set them up, so a texture may be set earlier,
                // but it reaches only the decals ready by then.
                if (!decals[k]->is_initialized())
                    continue;
                decals[k]->set_texture(texture, CTRL_TEXTURE_OPTIONS, ctrl_empty_slots());
                decals[k]->set_texture_rect(uv[k][0], uv[k][1], uv[k][2], uv[k][3]);
                decals[k]->upload();
            }
        }
    update_range();
}

void c_ctrl_scrollbar::set_bar_colors(const NiColorA& color, const NiColorA& focus)
{
    m_bar_color = color;
    m_bar_focus_color = focus;
    update_colors();
}

void c_ctrl_scrollbar::set_background_colors(const NiColorA& color, const NiColorA& focus)
{
    m_background_color = color;
    m_background_focus_color = focus;
    update_colors();
}

void c_ctrl_scrollbar::set_border_colors(const NiColorA& color, const NiColorA& focus)
{
    m_border_color = color;
    m_border_focus_color = focus;
    update_colors();
}

void c_ctrl_scrollbar::update_colors()
{
    // Focus forces the hover state, so the bar keeps its focus colour when the mouse leaves it.
    if (m_has_focus)
        m_hover = 1;
    for (int i = 0; i < PARTS; ++i)
    {
        ctrl_color_decal(m_bar[i], m_hover == 1 ? m_bar_focus_color : m_bar_color);
        ctrl_color_decal(m_track[i], m_has_focus ? m_background_focus_color : m_background_color);
    }
}

// ---- showing and geometry

void c_ctrl_scrollbar::show()
{
    if (m_shown || !m_visible)
        return;
    c_control::show();
    // Remembers the layer in use now, so that hide removes the decals from the lists they were put
    // in even if m_layer changes meanwhile.
    m_filed_layer = m_layer;
    for (int i = 0; i < PARTS; ++i)
    {
        c_xni_decal* const decals[2] = {&m_track[i], &m_bar[i]};
        for (int k = 0; k < 2; ++k)
        {
            decals[k]->set_depth(m_depth);
            decals[k]->upload();
            add_decal(decals[k], k == 0 ? m_filed_layer : m_filed_layer - 1);
        }
    }
    count_decal_show(2 * PARTS);
}

void c_ctrl_scrollbar::hide()
{
    // The -1 set below marks the decals as not filed, so a repeated hide, such as the one in
    // release, neither removes them twice nor lowers the count again.
    if (m_shown && m_filed_layer >= 0)
    {
        for (int i = 0; i < PARTS; ++i)
        {
            remove_decal(&m_track[i], m_filed_layer);
            remove_decal(&m_bar[i], m_filed_layer - 1);
        }
        count_decal_show(-2 * PARTS);
    }
    m_filed_layer = -1;
    c_control::hide();
}

void c_ctrl_scrollbar::recalc_screen_rect()
{
    c_control::recalc_screen_rect();
    m_track_rect.left = m_pixel_x;
    m_track_rect.right = m_pixel_x + m_pixel_width;
    // The buttons take a square of the control's width at each end. A control 20 wide and 240 high
    // at y 100 has its track from 120 to 320.
    m_track_rect.top = m_pixel_y + m_pixel_width;
    m_track_rect.bottom = m_pixel_y + m_pixel_height - m_pixel_width;
}

void c_ctrl_scrollbar::on_enable(bool)
{
    update_layout();
}

void c_ctrl_scrollbar::on_moved()
{
    c_control::on_moved();
    update_layout();
}

void c_ctrl_scrollbar::on_resized()
{
    c_control::on_resized();
    update_range();
    update_layout();
    m_buttons.fit(*this);
}

// ---- input

void c_ctrl_scrollbar::on_mouse_down(int, int y, int)
{
    // y counts from the control's top, so the button height is added to the bar's offset. With
    // button 20, bar offset 89 and length 22, y below 109 pages up, above 131 pages down, and 115
    // grabs the bar 6 pixels in.
    const int bar_top = m_bar_offset + button_top();
    if (y < bar_top)
        page_up();
    else if (y > bar_top + m_bar_length)
        page_down();
    else if (m_pixels_per_step > 0.0) // a bar that fills the track cannot be dragged
    {
        m_dragging = true;
        m_grab_offset = y - bar_top;
    }
}

void c_ctrl_scrollbar::on_mouse_move(int x, int y)
{
    const int bar_top = m_bar_offset + button_top();
    const int width = m_pixel_width;
    // The drag tolerates six widths of sideways drift on either side. Further out the bar stays
    // where it is until the pointer returns.
    if (m_dragging && -6 * width < x && x < 7 * width && m_pixels_per_step > 0.0)
    {
        const int track_length = m_track_rect.bottom - m_track_rect.top;
        const int room = std::max(0, track_length - m_bar_length);
        // Taking off the grab offset keeps the same point of the bar under the pointer: y 135 with
        // grab 6 and button 20 gives 109, which is step 55 at 1.97 pixels a step.
        m_bar_offset = std::max(0, std::min(y - m_grab_offset - button_top(), room));
        const int value = truncated(m_bar_offset / m_pixels_per_step);
        if (value != m_offset)
        {
            // On a short track the division can overshoot: 10 pixels of room and a limit of 90
            // give 0.1 pixels a step, so the end reads 100 and is cut to 90.
            m_offset = std::min(value, m_limit);
            notify();
        }
        update_layout();
    }
    const int hover = bar_top <= y && y <= bar_top + m_bar_length ? 1 : 0;
    if (hover != m_hover)
    {
        m_hover = hover;
        update_colors();
    }
}

void c_ctrl_scrollbar::on_mouse_up(int, int, int)
{
    if (m_dragging)
        update_range();
    m_dragging = false;
}

void c_ctrl_scrollbar::on_mouse_leave(c_control*, int, int)
{
    if (m_hover == 1)
    {
        m_hover = 0;
        update_colors();
    }
}

void c_ctrl_scrollbar::on_mouse_wheel(int delta)
{
    // The low 16 bits hold a signed amount, so 0xFF88 reads as -120 and scrolls down. One event
    // moves one step, whatever its size.
    if (static_cast<short>(delta & 0xFFFF) >= 1)
        scroll_up();
    else
        scroll_down();
}

c_control* c_ctrl_scrollbar::on_focus(bool gained)
{
    c_control* answer = c_control::on_focus(gained);
    // Must come before update_colors, which would otherwise still paint the bar in its focus
    // colour.
    if (!gained)
        m_hover = 0;
    update_colors();
    return m_has_focus ? this : answer;
}

void c_ctrl_scrollbar::on_click(c_control* control)
{
    switch (m_buttons.step_of(control))
    {
        case ctrl_step_buttons::STEP_BACK: scroll_up(); break;
        case ctrl_step_buttons::STEP_FORWARD: scroll_down(); break;
        case ctrl_step_buttons::STEP_NONE: break;
    }
}
