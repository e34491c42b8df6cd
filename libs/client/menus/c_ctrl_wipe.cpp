/*
 * Sweeps a strip across an area and grows or shrinks a cover along with it. wipe_on and wipe_off
 * meet in start_sweep, which settles random choices, sizes the strips and starts an animation that
 * moves the control itself. The control's position is the sweep's edge: on_moved places the edge
 * strip and the cover from it, while update places the extra lines at nearby times on the same
 * track. on_notify ends the sweep. m_mode links these steps, deciding which side is covered,
 * whether lines move and whether presses are caught.
 */
#include "libs/client/menus/c_ctrl_wipe.h"

#include "libs/client/menus/ctrl_color.h"
#include "libs/client/menus/ctrl_decals.h"
#include "libs/client/menus/ctrl_shared.h"
#include "libs/foundation/markup/QNVMLElement.h"

#include <algorithm>
#include <cstdio>

namespace
{
struct named_value
{
    const char* name;
    int value;
};
const named_value kDirections[] = {{"RIGHTTOLEFT", c_ctrl_wipe::RIGHTTOLEFT},
                                   {"LEFTTORIGHT", c_ctrl_wipe::LEFTTORIGHT},
                                   {"TOPTOBOTTOM", c_ctrl_wipe::TOPTOBOTTOM},
                                   {"BOTTOMTOTOP", c_ctrl_wipe::BOTTOMTOTOP},
                                   {"RANDOM", c_ctrl_wipe::RANDOM_DIRECTION}};
const named_value kTypes[] = {
    {"NOISE", c_ctrl_wipe::NOISE}, {"TRAIL", c_ctrl_wipe::TRAIL}, {"RANDOM", c_ctrl_wipe::RANDOM_TYPE}};

bool horizontal(int direction)
{
    return direction == c_ctrl_wipe::RIGHTTOLEFT || direction == c_ctrl_wipe::LEFTTORIGHT;
}

void set_piece(c_xni_decal& piece, int x, int y, int width, int height)
{
    // Lets the callers run before init or after release: a piece that is not initialized is left
    // alone.
    if (!piece.is_initialized())
        return;
    piece.set_rect(x, y, width, height);
    piece.upload();
}
} // namespace

c_ctrl_wipe::c_ctrl_wipe()
{
    name = "c_ctrl_wipe";
}

c_ctrl_wipe::~c_ctrl_wipe()
{
    release(false);
}

// ---- life cycle

int c_ctrl_wipe::init(c_control* parent, int x, int y, int width, int height, int id)
{
    const int result = c_control::init(parent, x, y, width, height, id);
    create_decals();
    return result;
}

int c_ctrl_wipe::init(c_control* parent)
{
    const int result = c_control::init(parent);
    create_decals();
    return result;
}

bool c_ctrl_wipe::release(bool force)
{
    if (!force && !is_initialized())
        return false;
    hide(); // the pieces leave the window's draw lists before they go
    c_control::release(force);
    release_decals();
    set_uninitialized();
    return true;
}

void c_ctrl_wipe::create_decals()
{
    // The pieces start without a size, so they cover nothing until a sweep places them.
    ctrl_init_decal(m_edge, 0, 0, 0, 0);
    ctrl_init_decal(m_cover, 0, 0, 0, 0);
    for (c_xni_decal& line : m_lines)
        ctrl_init_decal(line, 0, 0, 0, 0);
}

void c_ctrl_wipe::release_decals()
{
    ctrl_release_decal(m_edge);
    ctrl_release_decal(m_cover);
    for (c_xni_decal& line : m_lines)
        ctrl_release_decal(line);
}

bool c_ctrl_wipe::load(QNVMLElement* element, c_sound_manager* sound, c_settings_manager* settings_manager)
{
    if (!element)
        return false;
    set_line_texture(ctrl_pooled_texture(get_services(), element->AttributeValue("textures:line", QNVString())));
    set_back_texture(ctrl_pooled_texture(get_services(), element->AttributeValue("textures:back", QNVString())));
    const NiColorA color = parse_rgba_color(element->AttributeValue("textures:color", "FFFFFFFF"));
    set_line_color(color);
    set_back_color(color);
    const char* const names[2] = {"wipeon", "wipeoff"};
    settings* const records[2] = {&m_on, &m_off};
    // A missing wipeon or wipeoff child leaves its record as it is, while a child that lacks
    // attributes gets the defaults given here.
    for (int i = 0; i < 2; ++i)
        if (const QNVMLElement* params = element->FindChild(names[i]))
            parse_wipe_params(*records[i], params->AttributeValue("direction", "LEFTTORIGHT"),
                              params->AttributeValue("type", "RANDOM"), params->AttributeInt("speed", 600),
                              params->AttributeInt("linesize", 4), params->AttributeInt("linecount", 4));
    if (!c_control::load(element, sound, settings_manager))
        return false;
    // Follows the base load, so that it sees the loaded geometry. The area is kept apart from the
    // control's position because a sweep moves the control while the area has to stay put.
    set_wipe_rect(m_x, m_y, m_width, m_height);
    return true;
}

// ---- settings

void c_ctrl_wipe::set_back_texture(c_xni_texture* texture)
{
    m_back_texture = texture;
    // Null leaves the texture on the decal as it is, and before init the pointer is only stored.
    if (!texture || !m_cover.is_initialized())
        return;
    m_cover.set_texture(texture, CTRL_TEXTURE_OPTIONS, ctrl_empty_slots());
    m_cover.upload();
}

void c_ctrl_wipe::set_line_texture(c_xni_texture* texture)
{
    m_line_texture = texture;
    if (!texture || !m_edge.is_initialized())
        return;
    m_edge.set_texture(texture, CTRL_TEXTURE_OPTIONS, ctrl_empty_slots());
    m_edge.upload();
    for (c_xni_decal& line : m_lines)
    {
        line.set_texture(texture, CTRL_TEXTURE_OPTIONS, ctrl_empty_slots());
        line.upload();
    }
}

void c_ctrl_wipe::set_back_color(const NiColorA& color)
{
    m_back_color = color;
    ctrl_color_decal(m_cover, color);
}

void c_ctrl_wipe::set_line_color(const NiColorA& color)
{
    m_line_color = color;
    ctrl_color_decal(m_edge, color);
    for (c_xni_decal& line : m_lines)
        ctrl_color_decal(line, color);
}

void c_ctrl_wipe::set_wipe_rect(int x, int y, int width, int height)
{
    m_wipe_rect.left = x;
    // The right and bottom edges lie one past the last pixel: x = 100 with a width of 400 gives
    // 100 to 500.
    m_wipe_rect.right = x + width;
    m_wipe_rect.top = y;
    m_wipe_rect.bottom = y + height;
}

void c_ctrl_wipe::parse_wipe_params(settings& record, const QNVString& direction, const QNVString& type,
                                    int speed, int line_size, int line_count)
{
    // A name that is not in the tables leaves the record's earlier direction or type in place.
    for (const named_value& entry : kDirections)
        if (direction == entry.name)
            record.direction = entry.value;
    for (const named_value& entry : kTypes)
        if (type == entry.name)
            record.type = entry.value;
    record.speed = speed;
    record.line_size = line_size;
    // Kept within 0 to LINES, so that the loops over m_lines stay inside the array.
    record.line_count = std::max(0, std::min(line_count, static_cast<int>(LINES)));
}

int c_ctrl_wipe::next_random()
{
    // A linear congruential generator. Its lowest bit merely alternates, so the shift drops it;
    // the result is never negative, which keeps the callers' remainders from being negative too.
    m_random = m_random * 1103515245u + 12345u;
    return static_cast<int>((m_random >> 1) & 0x7FFFFFFF);
}

void c_ctrl_wipe::apply_wipe_params(const settings& record)
{
    // The choice is made on a copy: the stored record keeps its random setting, so each sweep
    // draws anew. The draws give 0 to 3 and 0 or 1, so the fixed directions and types have to hold
    // those values.
    m_active = record;
    if (record.direction == RANDOM_DIRECTION)
        m_active.direction = next_random() % 4;
    if (record.type == RANDOM_TYPE)
        m_active.type = next_random() % 2;
}

int c_ctrl_wipe::get_mode()
{
    return m_mode;
}

// ---- the sweep

void c_ctrl_wipe::wipe_on()
{
    start_sweep(MODE_ON);
}

void c_ctrl_wipe::wipe_off()
{
    start_sweep(MODE_OFF);
}

void c_ctrl_wipe::start_sweep(int mode)
{
    // The mode comes first, because start_wipe_animation may set it back to idle. The parameters
    // have to be settled before place_lines and the animation, which read m_active.
    m_mode = mode;
    apply_wipe_params(get_settings(mode));
    place_lines();
    start_wipe_animation();
    // The zero point for update, which counts the sweep's time from here.
    m_start_time = ctrl_clock_ms(get_services());
}

void c_ctrl_wipe::start_wipe_animation()
{
    const ctrl_rect& r = m_wipe_rect;
    int from = 0;
    int to = 0;
    switch (m_active.direction)
    {
        case RIGHTTOLEFT:
            from = r.right;
            to = r.left;
            break;
        case LEFTTORIGHT:
            from = r.left;
            to = r.right;
            break;
        case TOPTOBOTTOM:
            from = r.top;
            to = r.bottom;
            break;
        case BOTTOMTOTOP:
            from = r.bottom;
            to = r.top;
            break;
        default: break;
    }
    char track[128];
    // For an area from 100 to 500 swept left to right at speed 600 this gives "a: 100, 500, 600,
    // 0; m: 500, 500, 100, 0". The second part starts and ends at the same place, so the edge
    // rests at its goal. Six numbers of at most 11 characters and the fixed text stay below the
    // buffer's 128.
    std::snprintf(track, sizeof(track), "a: %d, %d, %d, 0; m: %d, %d, %d, 0", from, to, m_active.speed, to,
                  to, 100);
    const bool known = m_active.direction >= RIGHTTOLEFT && m_active.direction <= BOTTOMTOTOP;
    // A sideways sweep fills only the first track and an upright one only the second. A direction
    // outside the four leaves both empty.
    start_animation(known && horizontal(m_active.direction) ? track : "",
                    known && !horizontal(m_active.direction) ? track : "", "", "");
    // A window that allows no animations starts none: the wipe then does not stay armed and
    // swallow every press.
    if (!(m_state & STATE_ANIMATING))
        m_mode = MODE_IDLE;
}

void c_ctrl_wipe::place_lines()
{
    const ctrl_rect& r = m_wipe_rect;
    // The strips are thin along the sweep and span the area across it: with a size of 4 and an
    // area of 400 by 300 they are 4 by 300 sideways and 400 by 4 up or down.
    const int size = m_active.line_size;
    const int width = horizontal(m_active.direction) ? size : r.right - r.left;
    const int height = horizontal(m_active.direction) ? r.bottom - r.top : size;
    set_piece(m_edge, STRIP_START_X, 0, width, height);
    const int count = std::max(0, std::min(m_active.line_count, static_cast<int>(LINES)));
    // Lines beyond the count are emptied, since an earlier sweep may have used more of them.
    for (int i = 0; i < LINES; ++i)
        if (i < count)
            set_piece(m_lines[i], STRIP_START_X, 0, width, height);
        else
            set_piece(m_lines[i], 0, 0, 0, 0);
}

void c_ctrl_wipe::place_lines_at(int t)
{
    if (m_mode == MODE_IDLE || m_active.line_count <= 0)
        return;
    const bool across = horizontal(m_active.direction);
    const int count = std::min(m_active.line_count, static_cast<int>(LINES));
    for (int i = 0; i < count; ++i)
    {
        const int lag = m_active.type == NOISE ? t - next_random() % 80 + 40 : t - i;
        c_xni_decal& line = m_lines[i];
        if (!line.is_initialized())
            continue;
        // The lines read the control's own track at a shifted time, so they need no animation of
        // their own.
        if (across)
            line.set_position(m_animation.position_at(c_control_animation::TRACK_X, lag), m_wipe_rect.top);
        else
            line.set_position(m_wipe_rect.left, m_animation.position_at(c_control_animation::TRACK_Y, lag));
        line.upload();
    }
}

void c_ctrl_wipe::update(int)
{
    // The argument is ignored: time runs from the start of the sweep, not from the opening of the
    // window, so the track begins at its first position.
    const int t = static_cast<int>(ctrl_clock_ms(get_services()) - m_start_time);
    c_control::update(t);
    // Comes after the base update, so that a sweep that ended in it no longer moves its lines.
    place_lines_at(t);
}

void c_ctrl_wipe::empty_pieces(bool lines)
{
    set_piece(m_edge, 0, 0, 0, 0);
    set_piece(m_cover, 0, 0, 0, 0);
    // The lines are emptied only on request: a move or resize while idle leaves them as they are.
    if (lines)
        for (c_xni_decal& line : m_lines)
            set_piece(line, 0, 0, 0, 0);
}

// The cover spans from the area's edge to the moving edge: it grows behind a wipe on and
// shrinks before a wipe off, wherever the area lies.
void c_ctrl_wipe::on_moved()
{
    c_control::on_moved();
    // While idle the control's position is no edge, so edge and cover are emptied instead of being
    // drawn from it.
    if (m_mode == MODE_IDLE)
    {
        empty_pieces(false);
        return;
    }
    // The animated position is the edge. In an area from 100 to 500 with the edge at 300, a wipe
    // on from left to right covers 100 to 300, and a wipe off in the same direction covers 300 to
    // 500.
    const int px = m_pixel_x;
    const int py = m_pixel_y;
    const int l = m_wipe_rect.left;
    const int r = m_wipe_rect.right;
    const int t = m_wipe_rect.top;
    const int b = m_wipe_rect.bottom;
    const int direction = m_active.direction;
    if (horizontal(direction))
        m_edge.set_position(px, t);
    else
        m_edge.set_position(l, py);
    m_edge.upload();
    // Whether the covered part lies before the edge (from the area's start to it).
    const bool covers_start = (m_mode == MODE_ON) == (direction == LEFTTORIGHT || direction == TOPTOBOTTOM);
    if (horizontal(direction))
    {
        // Sideways the cover keeps the area's full height and only its width follows the edge; the
        // upright cases below do the reverse.
        if (covers_start)
            set_piece(m_cover, l, t, px - l, b - t);
        else
            set_piece(m_cover, px, t, r - px, b - t);
    }
    else if (covers_start)
        set_piece(m_cover, l, t, r - l, py - t);
    else
        set_piece(m_cover, l, py, r - l, b - py);
}

void c_ctrl_wipe::on_resized()
{
    c_control::on_resized();
    if (m_mode == MODE_IDLE)
        empty_pieces(false);
}

void c_ctrl_wipe::on_notify(c_control* control)
{
    c_control::on_notify(control);
    // A finished wipe off leaves nothing behind. After a wipe on the cover stays, until a move or
    // resize in the idle state empties it.
    if (m_mode == MODE_OFF)
        empty_pieces(true);
    // Set last, since the test above still needs to know which sweep has ended. The sender is not
    // checked, so a notice from any control ends the sweep.
    m_mode = MODE_IDLE;
}

bool c_ctrl_wipe::hit_test(int, int)
{
    // The position does not matter: during a sweep the control claims the whole screen, and when
    // idle it lets presses through.
    return m_mode != MODE_IDLE;
}

// ---- showing

void c_ctrl_wipe::show()
{
    if (m_shown || !m_visible)
        return;
    // The layer is remembered, so that hide takes the pieces from the list they were put in even
    // if the control's layer changes meanwhile.
    m_filed_layer = ctrl_file_decal(*this, m_cover);
    ctrl_file_decal(*this, m_edge);
    for (c_xni_decal& line : m_lines)
        ctrl_file_decal(*this, line);
    c_control::show();
}

void c_ctrl_wipe::hide()
{
    if (m_shown && m_filed_layer >= 0)
    {
        ctrl_unfile_decal(*this, m_cover, m_filed_layer);
        ctrl_unfile_decal(*this, m_edge, m_filed_layer);
        for (c_xni_decal& line : m_lines)
            ctrl_unfile_decal(*this, line, m_filed_layer);
    }
    // Marks that nothing is filed, so that a second hide, or a release after it, takes nothing out
    // again.
    m_filed_layer = -1;
    c_control::hide();
}
