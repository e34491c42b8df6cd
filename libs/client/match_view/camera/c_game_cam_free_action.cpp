/*
 * Drives the camera for free kicks, corners, goal kicks and throws: it stands behind the player
 * and swings with the point being aimed at. init loads one set of values per kind and fetches the
 * ground decal. enter calls setup, which picks the kind from the match state and sets the starting
 * view, then runs one update at the same time. Each update turns the aimed pixel into a pitch
 * point, limits it, smooths the change, pulses the decal and places the camera.
 */
#include "libs/client/match_view/camera/c_game_cam_free_action.h"

#include "libs/client/match_view/camera/c_game_camera.h"
#include "libs/client/match_view/camera/game_camera_owner.h"
#include "libs/engine/core/math/NiMath.h"
#include "libs/match_engine/match/c_fb_match.h"
#include "libs/match_engine/player/c_fb_player.h"
#include "libs/foundation/system/QNVResult.h"
#include "libs/foundation/tables/QNVIniFile.h"

#include <string>

namespace
{
const char* const FREE_ACTION_SOURCE = "Application/game_cam_free_action";
// The order must match the KIND_ constants, since load_settings fills kinds by this index and
// setup reads it by those constants.
const char* const KIND_PREFIXES[4] = {"free_kick", "goal_kick", "corner_kick", "throw"};
// The presentation turns degrees into radians with this pi.
const float kAnglePi = 3.141596f;

// Degrees of a ground direction as the players' facing counts them (0 along +y, 90 along +x).
float direction_angle_of(const NiPoint3& d)
{
    return c_fb_player::direction_angle(NiPoint3(0.0f, 0.0f, 0.0f), d);
}
} // namespace

game_cam_free_aim game_cam_free_action_aim(const NiPoint3& player, const NiPoint3& aimed, float heading,
                                           float max_angle, float min_radius, float max_radius, float distance,
                                           float height)
{
    // With the player at the origin, heading 0, a limit of 45 degrees, radii 5 to 20 and distance
    // 8, aiming at (10, 0) gives 90 degrees, cut to 45. The target becomes about (7.07, 7.07) and
    // the camera stands at about (-5.66, -5.66), raised to the height.
    game_cam_free_aim aim;
    NiPoint3 m = aimed;
    const NiPoint3 d = m - player;
    const float l = d.Length();
    // The decal point is pushed out to the minimum radius only; the angle limit and the maximum
    // radius apply to the target, not to it.
    if (l < min_radius)
        m = player + cam_unit(d) * min_radius;
    const float r = l > max_radius ? max_radius : (l > min_radius ? l : min_radius);
    float a = direction_angle_of(d) - heading;
    // Brings the difference to the short way round before it is limited: a direction of -170
    // against a heading of 170 gives -340, which becomes 20.
    if (a < -180.0f)
        a += 360.0f;
    if (a > 180.0f)
        a -= 360.0f;
    if (a < -max_angle)
        a = -max_angle;
    if (a > max_angle)
        a = max_angle;
    const float radians = (a + heading) * (kAnglePi / 180.0f);
    const NiPoint3 u(NiSin(radians), NiCos(radians), 0.0f);
    aim.target = player + u * r;
    aim.position = player - u * distance;
    aim.position.z = height;
    aim.decal = m;
    return aim;
}

int c_game_cam_free_action::load_settings()
{
    QNVIniFile ini;
    if (!load_ini(ini))
        return kFailure;
    for (int k = 0; k < 4; ++k)
    {
        // A key is the prefix plus a suffix, such as free_kick_height. An absent key keeps the
        // value already in the entry.
        game_cam_free_kind& r = kinds[k];
        const std::string p = KIND_PREFIXES[k];
        r.height = read_float(ini, (p + "_height").c_str(), r.height);
        r.distance = read_float(ini, (p + "_distance").c_str(), r.distance);
        r.max_angle = read_float(ini, (p + "_max_angle").c_str(), r.max_angle);
        r.min_radius = read_float(ini, (p + "_min_radius").c_str(), r.min_radius);
        r.max_radius = read_float(ini, (p + "_max_radius").c_str(), r.max_radius);
        r.turn_speed = read_float(ini, (p + "_turn_speed").c_str(), r.turn_speed);
        r.position_damping = read_float(ini, (p + "_position_damping").c_str(), r.position_damping);
        r.target_damping = read_float(ini, (p + "_target_damping").c_str(), r.target_damping);
        r.direction = read_point(ini, (p + "_direction").c_str(), r.direction);
    }
    return 0;
}

int c_game_cam_free_action::init()
{
    if (load_settings() != 0)
    {
        error_msg(" %s(%d) : unable to load thecamera settings\n", FREE_ACTION_SOURCE, __LINE__);
        return 5002;
    }
    decal = owner ? owner->get_ground_decal(kDecalIndex) : nullptr;
    if (!decal)
    {
        error_msg(" %s(%d) : error : no ground decal for m_debug_target \n", FREE_ACTION_SOURCE, __LINE__);
        return kFailure;
    }
    decal->set_texture("data\\game\\graphics\\decal_freetarget.tga", 272);
    decal->set_scale(1.0f);
    position_damping = initial_position_damping;
    target_damping = initial_target_damping;
    // Set last, so a failed init does not mark the behaviour as ready.
    state = 1;
    return 0;
}

int c_game_cam_free_action::release(int force)
{
    if (!force && !is_initialized())
    {
        error_msg("Error: releasing game Camera\n");
        return 0;
    }
    // The decal comes from the owner, so it is let go here and not released.
    decal = nullptr;
    set_uninitialized();
    return 1;
}

void c_game_cam_free_action::enter()
{
    pulse_phase = 0.0f;
    const float t = clock_time();
    setup(t);
    update(t);
}

int c_game_cam_free_action::leave()
{
    if (!is_initialized())
        return kFailure;
    if (decal)
        decal->hide();
    return 0;
}

void c_game_cam_free_action::take_kind(int kind)
{
    // The kind is used as an index unchecked and must be from 0 to 3. setup calls this before it
    // works with distance and max_radius, which are filled here.
    const game_cam_free_kind& r = kinds[kind];
    position_damping = r.position_damping;
    target_damping = r.target_damping;
    height = r.height;
    distance = r.distance;
    max_radius = r.max_radius;
    min_radius = r.min_radius;
}

void c_game_cam_free_action::setup(float t)
{
    c_fb_player* player = owner ? owner->get_selected_player(t) : nullptr;
    c_fb_match* match = owner ? owner->get_match() : nullptr;
    if (!player || !match)
    {
        error_msg("(%d) : no selected player found!\n", __LINE__);
        return;
    }
    const int s = match->get_state_at(t);
    const NiPoint3 x = player->get_position_at(t);
    // Given points replace the player's place and the directions from the settings. Here the
    // direction points from the camera towards the target, so the camera goes back along it;
    // states without a kind of their own count as free kicks.
    if (has_points)
    {
        int kind = KIND_FREE_KICK;
        if (s == 11)
            kind = KIND_CORNER_KICK;
        else if (s == 13 || s == 17)
            kind = KIND_GOAL_KICK;
        else if (s == 15)
            kind = KIND_THROW;
        take_kind(kind);
        position = given_position - given_direction * distance;
        position.z = kinds[kind].height;
        target = given_position + given_direction * max_radius;
        heading = direction_angle_of(given_direction);
        max_angle = kinds[kind].max_angle;
        return;
    }
    int kind = KIND_FREE_KICK;
    NiPoint3 d(0.0f, 0.0f, 0.0f);
    if (s == 11)
    {
        kind = KIND_CORNER_KICK;
        d = kinds[kind].direction;
        // The configured direction fits one corner and is mirrored for the others: (1, 2, 0)
        // becomes (-1, 2, 0) for 132, (-1, -2, 0) for 134 and (1, -2, 0) for 135.
        switch (match->field().get_corner_area(x))
        {
        case 132:
            d.x = -d.x;
            break;
        case 134:
            d = -d;
            break;
        case 135:
            d.y = -d.y;
            break;
        default:
            break;
        }
    }
    else if (s == 12 || s == 19)
    {
        c_fb_team* team = player->get_team();
        const bool second = team && team->get_play_direction_at(t) != 0;
        d = NiPoint3(0.0f, match->field().goal(second ? 1 : 0).line_y, 0.0f) - x;
    }
    else if (s == 13 || s == 17)
    {
        kind = KIND_GOAL_KICK;
        d = kinds[kind].direction;
        // The configured direction is meant for positive y and is turned round for the other half;
        // throws do the same with x.
        if (x.y <= 0.0f)
            d = -d;
    }
    else if (s == 15)
    {
        kind = KIND_THROW;
        d = kinds[kind].direction;
        if (x.x <= 0.0f)
            d = -d;
    }
    else
        error_msg("(%d) - This camera does not support match state %d\n", __LINE__, s);
    // Made a unit vector so that distance and max_radius are true lengths. From here d points from
    // the player to the camera: with the player at (0, 20), d = (0, -1), distance 8 and max_radius
    // 20, the camera stands at (0, 12) and looks at (0, 40).
    d = cam_unit(d);
    take_kind(kind);
    position = x + d * distance;
    position.z = kinds[kind].height;
    target = x - d * max_radius;
}

void c_game_cam_free_action::update(float t)
{
    // These must be copies, because position and target are overwritten below and smooth needs
    // both old and new. Without an aimed point the two are equal and the camera stands still.
    const NiPoint3 previous_position = position;
    const NiPoint3 previous_target = target;
    float ax = 0.0f;
    float ay = 0.0f;
    c_fb_player* player = owner ? owner->get_selected_player(t) : nullptr;
    if (player && camera && owner->get_action_position(kAimAction, ax, ay))
    {
        const NiPoint3 x = player->get_position_at(t);
        const NiPoint3 m = camera->screen_to_pitch(static_cast<int>(ax), static_cast<int>(ay), true);
        const game_cam_free_aim aim =
            game_cam_free_action_aim(x, m, heading, max_angle, min_radius, max_radius, distance, height);
        target = aim.target;
        position = aim.position;
        if (decal)
            decal->set_position(aim.decal);
    }
    smooth(previous_position, previous_target, position, target);
    // The phase advances per update, not with the clock.
    pulse_phase += 0.4f;
    if (NiCos(pulse_phase) >= 1.0f)
        pulse_phase = 0.0f;
    // The inner cosine runs from -1 to 1, so the outer one stays between about 0.54 and 1, and the
    // scale swings between about 1.32 and 1.6 without shrinking below the decal's normal size.
    if (decal)
        decal->set_scale(1.0f + 0.6f * NiCos(NiCos(pulse_phase)));
    place(position, target);
}
