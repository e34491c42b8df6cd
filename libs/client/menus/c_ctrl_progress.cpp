/*
 * Draws a bar as a row of separate decals and colours each one by comparing its index with the
 * level and the count. A new total rebuilds the row, while new levels, counts and colours only
 * repaint it through refresh. The setters for texture, segment size and spacing just store values
 * for a later rebuild, placing or refresh. m_filed_layer ties building to showing: while it is 0
 * or more the segments stand in that draw layer and have to leave it before they are deleted.
 */
#include "libs/client/menus/c_ctrl_progress.h"

#include "libs/client/menus/ctrl_color.h"
#include "libs/client/menus/ctrl_decals.h"
#include "libs/client/menus/ctrl_context.h"
#include "libs/client/engines/textures/c_xni_decal.h"
#include "libs/foundation/markup/QNVMLElement.h"

#include <algorithm>

c_ctrl_progress::c_ctrl_progress()
{
    name = "c_ctrl_progress";
}

c_ctrl_progress::~c_ctrl_progress()
{
    // release(false) returns early on a control that is not initialized, so segments built before
    // then are freed by the second call. After a full release that call finds an empty list.
    release(false);
    release_segments();
}

int c_ctrl_progress::init(c_control* parent, int x, int y, int width, int height, int id)
{
    return c_control::init(parent, x, y, width, height, id);
}

int c_ctrl_progress::init(c_control* parent)
{
    return c_control::init(parent);
}

bool c_ctrl_progress::release(bool force)
{
    if (!force && !is_initialized())
        return false;
    hide(); // the segments leave the window's draw list before they go
    c_control::release(force);
    release_segments();
    return true;
}

bool c_ctrl_progress::load(QNVMLElement* element, c_sound_manager* sound, c_settings_manager* settings)
{
    if (!element)
        return false;
    if (const QNVMLElement* texture = element->FindChild("texture"))
    {
        // These values come before the total because set_total builds the segments from the stored
        // width and height.
        set_texture(ctrl_pooled_texture(get_services(), texture->AttributeValue("file", QNVString())));
        set_segment_width(texture->AttributeInt("width", 0));
        set_segment_height(texture->AttributeInt("height", 0));
        set_spacing(texture->AttributeInt("spacing", 2));
    }
    if (const QNVMLElement* progress = element->FindChild("progress"))
    {
        // The total goes first because count and level are clamped to it: with total=10, a level
        // of 12 is stored as 10.
        set_total(progress->AttributeInt("total", 0));
        set_count(progress->AttributeInt("count", 0));
        set_level(progress->AttributeInt("level", 0));
    }
    if (const QNVMLElement* colors = element->FindChild("colors"))
        set_colors(parse_rgba_color(colors->AttributeValue("off", "FFFFFFFF")),
                   parse_rgba_color(colors->AttributeValue("on", "FFFFFFFF")));
    return c_control::load(element, sound, settings);
}

// ---- values

int c_ctrl_progress::clamped(int value) const
{
    if (value < 0)
        return 0;
    return value > m_total ? m_total : value;
}

void c_ctrl_progress::set_colors(const NiColorA& off, const NiColorA& on)
{
    if (on == m_on_color && off == m_off_color)
        return;
    m_on_color = on;
    m_off_color = off;
    refresh();
}

void c_ctrl_progress::set_texture(c_xni_texture* texture)
{
    m_texture = texture;
}

void c_ctrl_progress::set_level(int level)
{
    if (level == m_level)
        return;
    m_level = clamped(level);
    refresh();
}

void c_ctrl_progress::set_count(int count)
{
    if (count == m_count)
        return;
    m_count = clamped(count);
    refresh();
}

void c_ctrl_progress::set_total(int total)
{
    // Rebuilds even when the total is unchanged, which is also how a new segment size takes
    // effect. A total of 0 leaves no segments.
    m_total = std::max(0, std::min(total, static_cast<int>(MAX_SEGMENTS)));
    rebuild_segments();
}

void c_ctrl_progress::set_spacing(int spacing)
{
    m_spacing = spacing;
}

void c_ctrl_progress::set_segment_width(int width)
{
    m_segment_width = width;
}

void c_ctrl_progress::set_segment_height(int height)
{
    m_segment_height = height;
}

int c_ctrl_progress::get_count()
{
    return m_count;
}

// ---- segments

void c_ctrl_progress::release_segments()
{
    for (int i = 0; i < m_segments.Count(); ++i)
    {
        c_xni_decal* segment = get_segment(i);
        // A rebuild can happen while the bar is shown, so each decal is taken out of its layer
        // before it is deleted.
        if (m_filed_layer >= 0)
            ctrl_unfile_decal(*this, *segment, m_filed_layer);
        ctrl_release_decal(*segment);
        delete segment;
    }
    m_segments.Clear();
    // Forgetting the texture makes the next refresh set it on the new decals.
    m_segment_texture = nullptr;
}

void c_ctrl_progress::rebuild_segments()
{
    release_segments();
    const ctrl_context& context = get_context();
    // Design units become whole pixels, with the fraction cut off: a width of 8 at scale 1.3 gives
    // 10.
    const int width = static_cast<int>(static_cast<float>(m_segment_width) * context.scale_x);
    const int height = static_cast<int>(static_cast<float>(m_segment_height) * context.scale_y);
    for (int i = 0; i < m_total; ++i)
    {
        c_xni_decal* segment = new c_xni_decal;
        ctrl_init_decal(*segment, 0, 0, width, height);
        m_segments.Add(segment);
        // A shown bar shows its new segments at once.
        if (m_filed_layer >= 0)
        {
            segment->set_depth(get_depth());
            add_decal(segment, m_filed_layer);
            count_decal_show(1);
        }
    }
    place_segments();
    refresh();
}

void c_ctrl_progress::place_segments()
{
    // The gap is scaled on its own and also cut to whole pixels: a spacing of 2 at scale 1.25 adds
    // 2 pixels.
    const float gap = static_cast<float>(m_spacing) * get_context().scale_x;
    int x = m_pixel_x;
    for (int i = 0; i < m_segments.Count(); ++i)
    {
        c_xni_decal* segment = get_segment(i);
        segment->set_position(x, m_pixel_y);
        segment->upload();
        x += segment->get_width() + static_cast<int>(gap);
    }
}

void c_ctrl_progress::refresh()
{
    const bool new_texture = m_texture && m_texture != m_segment_texture;
    for (int i = 0; i < m_segments.Count(); ++i)
    {
        c_xni_decal* segment = get_segment(i);
        if (new_texture)
            segment->set_texture(m_texture, CTRL_TEXTURE_OPTIONS, ctrl_empty_slots());
        // The level is tested first, so it wins over a smaller count. With total 10, count 7 and
        // level 3, segments 0 to 2 are on, 3 to 6 off and 7 to 9 empty.
        const NiColorA& color = i < m_level ? m_on_color : i < m_count ? m_off_color : m_empty_color;
        ctrl_color_decal(*segment, color);
    }
    if (new_texture)
        m_segment_texture = m_texture;
}

// ---- colours, geometry and showing

void c_ctrl_progress::set_color(float alpha)
{
    c_control::set_color(alpha);
    if (m_on_color.a == alpha && m_off_color.a == alpha)
        return;
    // The empty colour keeps its own alpha, so fading the bar does not bring up segments past the
    // count.
    m_on_color.a = alpha;
    m_off_color.a = alpha;
    refresh();
}

void c_ctrl_progress::on_moved()
{
    c_control::on_moved();
    place_segments();
}

void c_ctrl_progress::on_resized()
{
    c_control::on_resized();
    // Only positions are renewed here; the segments keep the size they got in rebuild_segments.
    place_segments();
}

void c_ctrl_progress::show()
{
    if (m_shown || !m_visible)
        return;
    // The layer is remembered so that hide and rebuild_segments work on the layer the segments
    // were filed in.
    m_filed_layer = get_layer();
    for (int i = 0; i < m_segments.Count(); ++i)
        ctrl_file_decal(*this, *get_segment(i));
    c_control::show();
}

void c_ctrl_progress::hide()
{
    if (m_shown && m_filed_layer >= 0)
        for (int i = 0; i < m_segments.Count(); ++i)
            ctrl_unfile_decal(*this, *get_segment(i), m_filed_layer);
    // Back to -1, so a later release_segments does not unfile the segments again and new ones stay
    // undrawn until show.
    m_filed_layer = -1;
    c_control::hide();
}
