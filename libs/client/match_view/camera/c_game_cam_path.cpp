/*
 * Drives the camera along points read from the settings, or after the ball or a goal line where a
 * kind overrides follow_path. An update keeps the last position and target, lets the virtual
 * follow_path write the raw aim over them, then pulls the result back toward the kept values by a
 * speed limit or by smoothing before it is placed. The two members are thus one frame's result and
 * the next one's start, so an enter must set them before its last update.
 */
#include "libs/client/match_view/camera/c_game_cam_path.h"

#include "libs/client/match_view/camera/game_camera_owner.h"
#include "libs/match_engine/clock/c_game_clock.h"
#include "libs/foundation/system/QNVResult.h"
#include "libs/foundation/tables/QNVIniFile.h"
#include "libs/foundation/text/QNVStringParser.h"

#include <cmath>
#include <map>
#include <string>

namespace
{
const char* const PATH_SOURCE = "Application/game_cam_static";

// The section's entries by lower-case key, the first of a key used twice (as the ini file
// reads them), in one pass over its lines.
std::map<std::string, QNVString> section_entries(const QNVIniFile& ini, const QNVString& section)
{
    std::map<std::string, QNVString> entries;
    int first = 0;
    int end = 0;
    if (!ini.SectionRange(section, first, end))
        return entries;
    QNVString key;
    QNVString value;
    for (int i = first; i < end; ++i)
        if (QNVIniFile::SplitLine(ini.Lines().Key(i), key, value))
            entries.insert(std::make_pair(std::string(key.ToLower().c_str()), value));
    return entries;
}

// Points of the keys prefix0, prefix1, ... while they exist; numbers that are none read 0,
// a point that is not finite reads the origin.
void read_path(const std::map<std::string, QNVString>& entries, const char* prefix, std::vector<NiPoint3>& path)
{
    path.clear();
    for (int i = 0; i < c_game_cam_path::kMaxPathPoints; ++i)
    {
        const auto found = entries.find(prefix + std::to_string(i));
        // The first gap in the numbering ends the path: with keys 0, 1 and 3 it gets two points.
        if (found == entries.end())
            return;
        QNVStringParser parser(found->second, ',');
        NiPoint3 p(parser.FieldAsFloat(0), parser.FieldAsFloat(1), parser.FieldAsFloat(2));
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            p = NiPoint3(0.0f, 0.0f, 0.0f);
        path.push_back(p);
    }
}
} // namespace

// Returns 0 even after a failed load, so that c_game_camera::add_behaviour still stores the
// behaviour and the camera's own init can go on.
int c_game_cam_path::init()
{
    load_settings();
    state = 1;
    return 0;
}

int c_game_cam_path::release(int force)
{
    if (!force && !is_initialized())
    {
        error_msg("Error: releasing game Camera\n");
        return 0;
    }
    position_path.clear();
    set_uninitialized();
    return 1;
}

int c_game_cam_path::load_settings()
{
    // Emptied before the file is opened, so a failed reload leaves no old points behind.
    position_path.clear();
    target_path.clear();
    QNVIniFile ini;
    if (!load_ini(ini))
        return kFailure;
    min_camera_distance = read_float(ini, "min_camera_distance", min_camera_distance);
    max_time_distance = read_float(ini, "max_time_distance", max_time_distance);
    position_speed_limit = read_float(ini, "position_change_max_speed", position_speed_limit);
    position_acceleration = read_float(ini, "position_change_acceleration", position_acceleration);
    target_speed_limit = read_float(ini, "target_change_max_speed", target_speed_limit);
    target_acceleration = read_float(ini, "target_change_acceleration", target_acceleration);
    const std::map<std::string, QNVString> entries = section_entries(ini, name);
    read_path(entries, "path_position", position_path);
    read_path(entries, "path_target", target_path);
    if (needs_paths() && (position_path.empty() || target_path.empty()))
    {
        error_msg(" %s(%d) : no initial position given inifile <%s>\n", PATH_SOURCE, __LINE__, settings_file());
        return kFailure;
    }
    return 0;
}

void c_game_cam_path::reset_indices()
{
    position_index = 0;
    target_index = 0;
    position_step = 0.0f;
    target_step = 0.0f;
}

// On entry point still holds the last step's result, and that is what the distance is taken from.
// With path points at x 0, 10 and 20 and index 1, a point at x 9.6 is 0.4 away, so the index
// becomes 2 and the aim jumps to 20. An empty path leaves point as it was.
void c_game_cam_path::follow(const std::vector<NiPoint3>& path, int& index, NiPoint3& point)
{
    const int length = static_cast<int>(path.size());
    if (index >= length)
        return;
    if ((point - path[index]).Length() <= 0.5f)
    {
        ++index;
        if (index >= length)
            index = 0;
    }
    point = path[index];
}

void c_game_cam_path::follow_path(float)
{
    follow(target_path, target_index, target);
    follow(position_path, position_index, position);
}

void c_game_cam_connecting::follow_path(float t)
{
    c_game_cam_path::follow_path(t);
    target.z = 0.0f;
}

void c_game_cam_connecting::move_toward(const NiPoint3& previous_position, const NiPoint3& previous_target)
{
    c_game_clock* clock = owner ? owner->get_clock() : nullptr;
    float dt = clock ? clock->get_delta() : 0.0f;
    // A long frame is cut to the clock's max step, so a stall does not become a leap of the
    // camera.
    if (clock && dt > clock->get_max_step())
        dt = clock->get_max_step();
    if (dt <= 0.0f)
    {
        error_msg(" %s(%d) : HUH? no system time update \n", PATH_SOURCE, __LINE__);
        return;
    }
    NiPoint3 d = position - previous_position;
    if (d.SqrLength() > 1e-6f)
    {
        position_step = position_speed_limit * dt;
        position = previous_position + cam_unit(d) * position_step;
    }
    else
        position_step = 0.0f;
    d = target - previous_target;
    if (d.SqrLength() > 1e-6f)
    {
        target_step = target_speed_limit * dt;
        target = previous_target + cam_unit(d) * target_step;
    }
    else
        target_step = 0.0f;
}

void c_game_cam_connecting::enter()
{
    reset_indices();
    position = wrapper_position();
    const float t = clock_time();
    target = ball_position(t);
    target.z = 0.0f;
    update(t);
}

void c_game_cam_connecting::update(float t)
{
    const NiPoint3 previous_position = position;
    const NiPoint3 previous_target = target;
    follow_path(t);
    move_toward(previous_position, previous_target);
    place(position, target);
}

void c_game_cam_static::update(float t)
{
    const NiPoint3 previous_position = position;
    const NiPoint3 previous_target = target;
    follow_path(t);
    smooth(previous_position, previous_target, position, target);
    place(position, target);
}

void c_game_cam_static::enter_static()
{
    reset_indices();
    position = wrapper_position();
    target = ball_position(clock_time());
}

void c_game_cam_static::enter()
{
    enter_static();
    update(clock_time());
}

// This first follow_path is not smoothed and puts both members right on path points. The one
// inside update then finds distance 0 and already aims at the next point.
void c_game_cam_static::restart()
{
    reset_indices();
    const float t = clock_time();
    follow_path(t);
    update(t);
}

// With both paths loaded, the first update's result is replaced by a fixed start: the first path
// point, looking at the ball. Ball followers take their height from that point, since their
// follow_path computes only x and y and caps z.
void c_game_cam_static::enter_looking_at_ball()
{
    enter_static();
    const float t = clock_time();
    update(t);
    if (!target_path.empty())
        target = ball_position(t);
    if (!position_path.empty())
        position = position_path[0];
    update(t);
}

void c_game_cam_kick_off::enter()
{
    restart();
    if (!target_path.empty())
        target = target_path[0];
    if (!position_path.empty())
        position = position_path[0];
    update(clock_time());
}

void c_game_cam_end_period::follow_path(float t)
{
    target = ball_position(t);
}

// Stands m_distance from the ball toward the pitch origin: a ball at (30, 40) and a distance of 25
// give the unit (0.6, 0.8) and the stand (15, 20).
void c_game_cam_ball_follow::follow_path(float t)
{
    const NiPoint3 ball = ball_position(t);
    target = ball;
    const NiPoint3 u = cam_unit(NiPoint3(ball.x, ball.y, 0.0f));
    position.x = ball.x - m_distance * u.x;
    position.y = ball.y - m_distance * u.y;
    if (position.z > m_height_cap)
        position.z = m_height_cap;
}

// The last follow_path leaves the raw aim in the members without placing it, so the next update
// starts from the aim and does not ease in from the old view.
void c_game_cam_penalty::enter()
{
    enter_static();
    update(clock_time());
    follow_path(clock_time());
}

// The first path point is an offset from the middle of the goal line, mirrored in y for the far
// goal. With lines at y -50 and 50, an offset of (0, 20, 5) gives (0, -30, 5) and (0, 30, 5).
void c_game_cam_penalty::follow_path(float t)
{
    if (!owner)
        return;
    const NiPoint3 ball = ball_position(t);
    const bool far_goal = ball.y > 0.0f;
    target = NiPoint3(0.0f, owner->get_goal_line_y(far_goal ? 0 : 1), 0.0f);
    if (position_path.empty())
    {
        position = wrapper_position();
        return;
    }
    NiPoint3 offset = position_path[0];
    if (far_goal)
        offset.y = -offset.y;
    position = target + offset;
}
