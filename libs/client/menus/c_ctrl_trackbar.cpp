/*
 * Turns a number in a range into a row of coloured decals, and a mouse position back into a
 * number. The value is held as m_offset, its distance from m_min: filled_count turns that into a
 * number of lit segments, and value_from_pixels produces it during a drag. relayout takes the
 * bar's size from the panel's background, then rebuilds segments, ramp, positions and colours in
 * that order. A new value needs only update_colors; a new range or size needs the whole relayout.
 */
#include "libs/client/menus/c_ctrl_trackbar.h"

#include "libs/client/menus/ctrl_char_filter.h"
#include "libs/client/menus/ctrl_color.h"
#include "libs/client/menus/ctrl_decals.h"
#include "libs/client/menus/ctrl_context.h"
#include "libs/client/menus/text_measure.h"
#include "libs/client/engines/textures/c_xni_decal.h"
#include "libs/foundation/markup/QNVMLElement.h"

#include <algorithm>

namespace
{
const ctrl_style_name kStyleNames[] = {{"SOLID", c_ctrl_trackbar::STYLE_SOLID},
                                       {"PARTS", c_ctrl_trackbar::STYLE_PARTS},
                                       {"GROW", c_ctrl_trackbar::STYLE_GROW}};

// Drops the alpha: ramp colours carry none, and update_colors draws them with alpha 1.
NiColor rgb(const NiColorA& color)
{
    return NiColor(color.r, color.g, color.b);
}
} // namespace

c_ctrl_trackbar::c_ctrl_trackbar()
{
    name = "c_ctrl_trackbar";
}

c_ctrl_trackbar::~c_ctrl_trackbar()
{
    release(false);
    // release(false) returns early for a bar that is not initialized, so a ramp built by a
    // gradient setter alone is freed here. After a full release m_ramp is null and this does
    // nothing.
    free_ramp();
}

// ---- life cycle

int c_ctrl_trackbar::init(c_control* parent, int x, int y, int width, int height, int id)
{
    const int result = c_ctrl_panel::init(parent, x, y, width, height, id);
    relayout();
    return result;
}

int c_ctrl_trackbar::init(c_control* parent)
{
    // No size is given here, so nothing is laid out; set_range in load or on_resized does it
    // later.
    return c_ctrl_panel::init(parent);
}

bool c_ctrl_trackbar::release(bool force)
{
    if (!force && !is_initialized())
        return false;
    hide(); // the segments leave the window's draw lists before they go
    c_ctrl_panel::release(force);
    destroy_segments();
    free_ramp();
    set_uninitialized();
    return true;
}

bool c_ctrl_trackbar::load(QNVMLElement* element, c_sound_manager* sound, c_settings_manager* settings)
{
    if (!element)
        return false;
    c_ctrl_panel::load(element, sound, settings);
    // The style goes before the range, because set_range creates the segments and their width
    // depends on it. An unknown style name keeps the current style.
    if (const auto* style = ctrl_find_named(kStyleNames, element->AttributeValue("style", "SOLID").ToUpper()))
        set_flags(style->style);
    set_readonly(element->AttributeInt("readonly", 0) != 0);
    set_range(element->AttributeInt("range:start", 0), element->AttributeInt("range:end", 0));
    // Has to follow set_range: set_value checks against the limits and drops a position outside
    // them.
    set_value(element->AttributeInt("range:position", 0));
    if (const QNVMLElement* gradient = element->FindChild("gradient"))
    {
        const NiColorA from = parse_rgba_color(gradient->AttributeValue("from", "FFFFFFFF"));
        const NiColorA to = parse_rgba_color(gradient->AttributeValue("to", "FFFFFFFF"));
        const QNVString middle = gradient->AttributeValue("middle", QNVString());
        if (!middle.IsEmpty())
            set_gradient3(from, parse_rgba_color(middle), to);
        else
            set_gradient2(from, to);
        // Both colours are replaced even when the gradient element names neither. With a ramp in
        // place the on colour is only a fallback.
        set_on_off_colors(parse_rgba_color(gradient->AttributeValue("on", "FFFFFFFF")),
                          parse_rgba_color(gradient->AttributeValue("off", "FFFFFF00")));
    }
    return true;
}

// ---- settings

void c_ctrl_trackbar::set_flags(int flags)
{
    // Only stored: segments that exist keep their width until the next relayout.
    m_style = flags;
}

void c_ctrl_trackbar::set_segment_texture(c_xni_texture* texture)
{
    m_segment_texture = texture;
    // With null, segments made later get no texture, while those already there are not touched.
    if (!texture)
        return;
    for (int i = 0; i < m_segments.count(); ++i)
    {
        c_xni_decal* segment = m_segments.get(i);
        segment->set_texture(texture, CTRL_TEXTURE_OPTIONS, ctrl_empty_slots());
        segment->upload();
    }
}

void c_ctrl_trackbar::set_on_off_colors(const NiColorA& on, const NiColorA& off)
{
    m_on_color = on;
    m_off_color = off;
    update_colors();
}

void c_ctrl_trackbar::set_range(int min, int max)
{
    // The offset is kept, not the value: at 25 in 0..100, a change to 50..150 makes get_value
    // return 75.
    m_min = min;
    m_max = max;
    relayout();
}

void c_ctrl_trackbar::set_value(int value)
{
    // A value outside the range is ignored, not clamped. on_change is not called from here; only
    // dragging reports a change.
    if (value < m_min || value > m_max)
        return;
    m_offset = value - m_min;
    update_colors();
}

int c_ctrl_trackbar::get_value()
{
    return m_min + m_offset;
}

// A new gradient shows at once.
void c_ctrl_trackbar::set_gradient3(const NiColorA& from, const NiColorA& middle, const NiColorA& to)
{
    m_from = rgb(from);
    m_middle = rgb(middle);
    m_to = rgb(to);
    m_gradient_mode = GRADIENT_THREE;
    build_ramp();
    update_colors();
}

void c_ctrl_trackbar::set_gradient3(float r0, float g0, float b0, float r1, float g1, float b1, float r2,
                                    float g2, float b2)
{
    set_gradient3(NiColorA(r0, g0, b0, 1.0f), NiColorA(r1, g1, b1, 1.0f), NiColorA(r2, g2, b2, 1.0f));
}

void c_ctrl_trackbar::set_gradient2(const NiColorA& from, const NiColorA& to)
{
    m_from = rgb(from);
    m_to = rgb(to);
    m_gradient_mode = GRADIENT_TWO;
    build_ramp();
    update_colors();
}

void c_ctrl_trackbar::set_gradient2(float r0, float g0, float b0, float r1, float g1, float b1)
{
    set_gradient2(NiColorA(r0, g0, b0, 1.0f), NiColorA(r1, g1, b1, 1.0f));
}

void c_ctrl_trackbar::set_readonly(bool readonly)
{
    m_readonly = readonly;
}

// ---- segments

int c_ctrl_trackbar::segment_count()
{
    if (m_segment_width <= 0 || m_bar_length <= 0)
        return 0;
    // Rounds up, so that a narrower segment can close the bar: 198 pixels at a pitch of 8 give 205
    // / 8 = 25 segments.
    return std::min((m_bar_length + m_segment_width - 1) / m_segment_width, static_cast<int>(MAX_SEGMENTS));
}

int c_ctrl_trackbar::segment_width(int index)
{
    const int count = segment_count();
    // The last segment takes what is left: 198 - 24 * 8 = 6 pixels. When MAX_SEGMENTS limits the
    // count, it stretches over the whole rest.
    if (index == count - 1)
        return m_bar_length - (count - 1) * m_segment_width;
    return m_segment_width;
}

int c_ctrl_trackbar::segment_height(int)
{
    return m_bar_height;
}

void c_ctrl_trackbar::relayout()
{
    const ctrl_rect& background = get_background_rect();
    // One pixel stays free on each side; place_segments starts at the same inset.
    m_bar_length = background.right - background.left - 2;
    m_bar_height = background.bottom - background.top - 2;
    // Truncated: a scale of 1.25 gives 10, and a scale below 0.125 gives 0 and so no segments.
    m_segment_width = static_cast<int>(static_cast<float>(SEGMENT_PITCH) * get_context().scale_x);
    m_range = m_max - m_min;
    create_segments();
    build_ramp();
    place_segments();
    update_colors();
}

void c_ctrl_trackbar::create_segments()
{
    // A shown bar keeps its layer: the new segments are drawn at once.
    const int count = segment_count();
    m_segments.create(*this, count, nullptr);
    for (int i = 0; i < count; ++i)
    {
        c_xni_decal* segment = m_segments.get(i);
        // In the parts style a segment is 2 pixels narrower than its share; place_segments adds
        // them back as a gap, so the pitch holds.
        segment->set_size(segment_width(i) - (m_style == STYLE_PARTS ? 2 : 0), segment_height(i));
        if (m_segment_texture)
            segment->set_texture(m_segment_texture, CTRL_TEXTURE_OPTIONS, ctrl_empty_slots());
        segment->upload();
    }
}

void c_ctrl_trackbar::release_segments()
{
    m_segments.release(*this);
}

void c_ctrl_trackbar::destroy_segments()
{
    release_segments();
}

void c_ctrl_trackbar::free_ramp()
{
    delete[] m_ramp;
    m_ramp = nullptr;
}

void c_ctrl_trackbar::build_ramp()
{
    // The old ramp goes first, as its length belongs to an earlier segment count. Without a
    // gradient m_ramp stays null and lit segments take the on colour.
    free_ramp();
    const int count = segment_count();
    if (m_gradient_mode == GRADIENT_TWO)
        m_ramp = make_color_ramp(m_from, m_to, count);
    else if (m_gradient_mode == GRADIENT_THREE)
        m_ramp = make_color_ramp3(m_from, m_middle, m_to, count);
}

void c_ctrl_trackbar::place_segments()
{
    const ctrl_rect& background = get_background_rect();
    int x = background.left + 1;
    const int y = background.top + 1;
    for (int i = 0; i < m_segments.count(); ++i)
    {
        c_xni_decal* segment = m_segments.get(i);
        segment->set_position(x, y);
        segment->upload();
        x += segment->get_width() + (m_style == STYLE_PARTS ? 2 : 0);
    }
}

int c_ctrl_trackbar::filled_count(int offset)
{
    if (offset == 0)
        return 0;
    if (offset < 0)
        return 1;
    const int count = segment_count();
    // Also keeps an empty range away from the division below.
    if (offset >= m_range || m_segment_width <= 0)
        return count;
    // Exact: the fraction of the bar in whole pixels.
    const int pixels = static_cast<int>(static_cast<long long>(offset) * m_bar_length / m_range);
    // Offset 25 of 100 on 198 pixels gives 49 pixels, and 49 / 8 + 1 = 7 lit segments. The + 1
    // lights the segment the value falls in, so even the smallest step shows.
    return std::min(count, pixels / m_segment_width + 1);
}

void c_ctrl_trackbar::update_colors()
{
    const int count = m_segments.count();
    if (count == 0)
        return;
    const int lit = filled_count(m_offset);
    for (int i = 0; i < count; ++i)
    {
        NiColorA color = m_off_color;
        // The loop runs over the pool but the ramp is sized by segment_count, so the index is
        // checked against that too.
        if (i < lit)
            color = m_gradient_mode != GRADIENT_NONE && m_ramp && i < segment_count()
                        ? NiColorA(m_ramp[i].r, m_ramp[i].g, m_ramp[i].b, 1.0f)
                        : m_on_color;
        ctrl_color_decal(*m_segments.get(i), color);
    }
}

// Returns an offset from m_min, not a value. With 198 pixels and a range of 100, x = 100 gives
// 10000 / 198 + 1 = 51 and x = 197 gives 99 + 1 = 100.
int c_ctrl_trackbar::value_from_pixels(int x)
{
    if (x == 0)
        return 0;
    if (x < m_bar_length)
        return static_cast<int>(static_cast<long long>(x) * m_range / m_bar_length) + 1;
    return m_range;
}

// ---- mouse

void c_ctrl_trackbar::on_mouse_down(int x, int y, int)
{
    if (m_readonly)
        return;
    // Set before the call, since on_mouse_move ignores a bar that is not being dragged; the press
    // itself thus sets the value.
    m_dragging = true;
    on_mouse_move(x, y);
}

// The band that counts runs from the bar's first pixel to its last, both measured from the
// control's left edge, so that a framed bar reaches its end as well.
void c_ctrl_trackbar::on_mouse_move(int x, int y)
{
    if (m_readonly || !m_dragging)
        return;
    const ctrl_rect& background = get_background_rect();
    const int start = background.left - m_screen_rect.left + 1;
    const int end = background.right - m_screen_rect.left - 1;
    const int height = m_pixel_height;
    // The pointer may stray by less than one control height above or below: at a height of 20, y
    // runs from -19 to 39. x - start runs from 0 to m_bar_length, which gives the full range.
    if (x < start || x > end || y <= -height || y >= 2 * height)
        return;
    m_offset = value_from_pixels(x - start);
    update_colors();
    // Called for each accepted move, also when the offset comes out the same.
    on_change(this);
}

void c_ctrl_trackbar::on_mouse_up(int, int, int)
{
    // Does not look at m_readonly, so a bar made read-only in mid-drag still ends the drag.
    m_dragging = false;
}

// ---- showing and geometry

void c_ctrl_trackbar::on_resized()
{
    // The panel goes first, because relayout reads its background rect.
    c_ctrl_panel::on_resized();
    relayout();
    place_segments();
}

void c_ctrl_trackbar::on_moved()
{
    c_ctrl_panel::on_moved();
    place_segments();
}

void c_ctrl_trackbar::show()
{
    if (m_shown || !m_visible)
        return;
    // One layer above the panel.
    m_segments.file(*this, m_layer - 1);
    c_ctrl_panel::show();
}

void c_ctrl_trackbar::hide()
{
    // Only a shown bar has its segments filed, so a hide on a hidden bar, as release may cause,
    // takes nothing out.
    if (m_shown)
        m_segments.unfile(*this);
    c_ctrl_panel::hide();
}
