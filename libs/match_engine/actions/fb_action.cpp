/*
 * Copies a command's words into plain values once and gives the case functions their tools:
 * geometry relative to the start point and facing, and writers that pass turns, moves, animations
 * and launches on to the footballer and the ball. Where footballer or ball is absent, writers do
 * nothing and readers answer a neutral value, so the cases need few checks of their own. A case
 * first settles the facing a, since headings and left/right choices depend on it, then writes from
 * s onwards and marks the command done.
 */
#include "libs/match_engine/actions/fb_action.h"

#include "libs/match_engine/ball/c_fb_ball.h"
#include "libs/match_engine/ball/fb_ball_math.h"
#include "libs/match_engine/objects/fb_ball_settings.h"
#include "libs/match_engine/timeline/fb_match_context.h"
#include "libs/match_engine/player/c_fb_player.h"
#include "libs/match_engine/player/c_game_player_core.h"
#include "libs/match_engine/player/fb_player_commands.h"
#include "libs/match_engine/player/kf_player_cmd.h"
#include "libs/match_engine/player/c_fb_team.h"
#include "libs/match_engine/player/fb_team_match.h"

#include "libs/foundation/system/QNVResult.h"

#include <algorithm>
#include <cmath>

float fb_plane_distance(const NiPoint3& p, const NiPoint3& q)
{
    const float dx = q.x - p.x;
    const float dy = q.y - p.y;
    return std::sqrt(dx * dx + dy * dy);
}

NiPoint3 fb_plane_unit(const NiPoint3& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    // Written as a negated test so that a NaN length also gives the zero vector. A difference of
    // (3, 4, 2) gives (0.6, 0.8, 0).
    if (!(length > 1e-6f))
        return NiPoint3(0.0f, 0.0f, 0.0f);
    return NiPoint3(v.x / length, v.y / length, 0.0f);
}

// Counts height, unlike fb_plane_distance: a ball 2 m above a receiver's feet is 2 m away and out
// of his 1.6 m reach.
float fb_distance(const NiPoint3& p, const NiPoint3& q)
{
    const NiPoint3 d = q - p;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// Members are initialised in the order the class declares them, so match must stay declared before
// ball, which is fetched through it.
fb_action::fb_action(c_fb_player& player, kf_cmd_t& k)
    : player(player)
    , k(k)
    , node(player.get_gfx_node())
    , match(player.get_match())
    , ball(match ? match->get_ball() : nullptr)
    , s(k.start)
    , duration(pcmd_float(k, PCMD_WORD_DURATION))
    , a(pcmd_float(k, PCMD_WORD_FACING))
    , from(pcmd_point(k, PCMD_WORD_FROM))
    , to(pcmd_point(k, PCMD_WORD_TO))
{
}

void fb_action::launch_ball(float kick_time, const NiPoint3& start, const NiPoint3& velocity, float hold,
                            const NiPoint3& curl, int sound) const
{
    if (!ball)
        return;
    // With a start of 10 and a kick at 10.4, a prepared state beginning at 10.2 stops the launch;
    // only the hold is passed on.
    if (match && match->cut_by_prepared_state(s, kick_time))
    {
        ball->hold_kicked(kick_time, hold);
        return;
    }
    ball->add_command_launch_from(kick_time, player.get_id(), start, velocity, hold, curl, sound, true, s);
}

void fb_action::turn(float start, float d, float from_angle, float to_angle) const
{
    // Angles are passed on without wrapping: the spin case counts on up to a full 360 degrees away
    // from a.
    if (node)
        node->add_rotation(start, d, from_angle, to_angle);
}

void fb_action::move(float start, float d, const NiPoint3& p, const NiPoint3& q) const
{
    if (node)
        node->add_move(start, d, p, q);
}

void fb_action::glide(float start, float d, float acceleration, const NiPoint3& p, const NiPoint3& q) const
{
    // The acceleration is signed: a run passes -1.0 to slow down into its target.
    if (node)
        node->add_accelerated_move(start, d, acceleration, p, q);
}

int fb_action::play(float start, float d, const char* name) const
{
    const int id = node ? node->get_animation_id(name) : -1;
    if (id < 0)
        return kFailure;
    return node->add_animation(start, d, 1.0f, id);
}

float fb_action::play_then(const char* name, const char* after) const
{
    const float length = len(name);
    play(s, length, name);
    // With s = 10 and a length of 1.2, `after` covers 11.2 to 311.2. An unknown name has length 0,
    // so `after` then starts at s.
    play(s + length, 300.0f, after);
    return length;
}

float fb_action::len(const char* name) const
{
    const c_fb_animation_table* animations = node ? node->get_animations() : nullptr;
    return animations ? animations->length_of(name) : 0.0f;
}

float fb_action::ct(const char* name)
{
    // Needs no footballer, so a kick time stays the same even where len() answers 0.
    return fb_animation_contact_time(name);
}

float fb_action::heading_to(const NiPoint3& point) const
{
    // Measured from the command's start point and relative to the current a, so face_as_standing()
    // has to come first when the facing word holds an id.
    return c_fb_player::relative_direction_angle(a, from, point);
}

bool fb_action::right_side(const NiPoint3& point) const
{
    const float d = heading_to(point) - a;
    // The second test catches differences across the wrap: from a = 170 to a heading of -170, d is
    // -340, really 20 degrees to the right side. Exactly 0 and 180 count as left.
    return (d > 0.0f && d < 180.0f) || d < -180.0f;
}

int fb_action::facing_id() const
{
    // Reads the word and not a, so the id is still there after face_as_standing(), but no longer
    // once a case has overwritten the word, as the shout does.
    return static_cast<int>(pcmd_float(k, PCMD_WORD_FACING));
}

float fb_action::facing_at_start() const
{
    return player.get_rotation_at(s);
}

NiPoint3 fb_action::ball_position_at(float t) const
{
    if (!ball)
        return NiPoint3(0.0f, 0.0f, 0.0f);
    // Only commands already due: later ones may not have reached this client yet.
    if (match)
        ball->run_holder_commands_due_by(std::min(t, match->current_time()));
    // Asked for t = 12 at a current time of 11.5, it runs the commands up to 11.5 and then answers
    // the position for 12.
    return ball->get_position_at(t);
}

float fb_action::ball_radius() const
{
    return player.context().ball_config.radius;
}

NiPoint3 fb_action::ball_start(const NiPoint3& at, float r, float angle) const
{
    NiPoint3 start = at + c_fb_player::direction_from_angle(angle) * r;
    // Replaces the height of `at`, so headers and throws also start from ground height.
    start.z = ball_radius();
    return start;
}

NiPoint3 fb_action::launch_velocity(const NiPoint3& start, const NiPoint3& target, float height,
                                    bool aim) const
{
    // The command's value word goes to the solver too, so equal points alone do not mean equal
    // launches.
    return compute_launch_velocity(player.context().ball_config, start, target, height,
                                   pcmd_float(k, PCMD_WORD_VALUE), aim);
}

float fb_action::travel_time(const NiPoint3& start, const NiPoint3& velocity, const NiPoint3& point,
                             const NiPoint3& curl) const
{
    // Only the plane distance counts, not the point's height. The time runs from the launch:
    // callers check for -1 first, then add the contact time, as in 0.4 + 1.5 = 1.9 s after s.
    return time_to_reach_distance(player.context().ball_config, start, velocity,
                                  fb_plane_distance(start, point), curl);
}

c_fb_team* fb_action::team() const
{
    return player.get_team();
}

c_fb_player* fb_action::team_mate(int player_id) const
{
    c_fb_team* side = team();
    c_fb_player* mate = side ? side->get_player_by_id(player_id) : nullptr;
    // A pass that names the passer himself gets no receiver: the ball is still kicked, but no
    // reception is planned.
    return mate == &player ? nullptr : mate;
}

void fb_action::done() const
{
    // A run sets this before it checks its duration, so that a run of no length is marked too.
    k.executed = 1;
}
