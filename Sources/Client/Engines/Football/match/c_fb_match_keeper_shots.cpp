// A shot on the keeper: whether he saves it, and where the ball meets him or ends his dive.
#include "Sources/Client/Engines/Football/match/c_fb_match.h"

#include "Sources/Client/Engines/Football/ball/fb_ball_math.h"
#include "Sources/Client/Engines/Football/player/fb_player_commands.h"

#include <cmath>

namespace
{
// Cap on the difference term in keeper_save_chance, reached at a difference of about 33 points
// either way.
const float kSaveCap = 0.5f;

float ground_length(const NiPoint3& d)
{
    return std::sqrt(d.x * d.x + d.y * d.y);
}

// The horizontal unit vector from a toward b, and the horizontal distance; (0, 0) when the
// points are as good as the same.
NiPoint3 ground_direction(const NiPoint3& a, const NiPoint3& b, float& distance)
{
    const NiPoint3 d(b.x - a.x, b.y - a.y, 0.0f);
    distance = ground_length(d);
    // Without the threshold, two equal points would divide by zero; the zero vector leaves callers
    // at their starting point.
    return distance > 1e-6f ? d * (1.0f / distance) : NiPoint3(0.0f, 0.0f, 0.0f);
}

float distance_3d_between(const NiPoint3& a, const NiPoint3& b)
{
    const NiPoint3 d = b - a;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

bool beyond_goal_line(const NiPoint3& p, float goal_y)
{
    // The goals lie on either side of y = 0, so "beyond" means farther from the middle on the
    // goal's own side; a goal_y of 0 is never passed.
    return (p.y > goal_y && goal_y > 0.0f) || (p.y < goal_y && goal_y < 0.0f);
}

// A point past the goal line moves back along the line from `from` through it, to 0.5 m
// before that line's crossing of the goal line.
NiPoint3 before_goal_line(const NiPoint3& from, const NiPoint3& p, float goal_y)
{
    // The second test also keeps the division below from a zero divisor.
    if (!beyond_goal_line(p, goal_y) || p.y == from.y)
        return p;
    // The fraction of the way at which the path meets the goal line: from y 40 to y 60 with the
    // line at 50 gives 0.5, and a path straight along y then ends at 49.5. The height of p is
    // kept.
    const float f = (goal_y - from.y) / (p.y - from.y);
    const NiPoint3 crossing = from + (p - from) * f;
    float length;
    const NiPoint3 u = ground_direction(from, p, length);
    return NiPoint3(crossing.x - 0.5f * u.x, crossing.y - 0.5f * u.y, p.z);
}
} // namespace

// Gives the number a draw must exceed in keeper_save_draw, so a better keeper gets a lower one: 37
// at diff 0, falling to 22 for a large positive diff and rising to 52 for a large negative one.
int c_fb_match::keeper_save_chance(float diff)
{
    const float p0 = (7.0f * std::fabs(diff) + 0.15f * diff * diff + 0.5f) * 0.00125f;
    const float p = p0 < kSaveCap ? p0 : kSaveCap;
    const float ch = diff <= 0.0f ? (0.4f * p + 0.5f) * 75.0f : 75.0f - (0.4f * p + 0.5f) * 75.0f;
    return static_cast<int>(ch);
}

bool c_fb_match::keeper_save_draw(float t, c_fb_player& keeper, c_fb_player& shooter, int command)
{
    float dist;
    ground_direction(keeper.get_position_at(t), shooter.get_position_at(t), dist);
    dist -= m_field.penalty_spot;
    // Distance counts only past the penalty spot's own distance, and at most 40 beyond it.
    dist = dist < 0.0f ? 0.0f : dist > 40.0f ? 40.0f : dist;
    // The mean of three properties, scaled by distance: nearly whole at 0, about two thirds at 20
    // and one third at 40.
    float strength = (shooter.get_accuracy_at(t) + shooter.get_shoot_at(t) + shooter.get_attack_at(t)) /
                     3.0f * ((1.0f - 0.025f * dist) * 0.66666f + 0.33333f);
    if (command == pcmdThrowIn)
        strength *= 0.6666f;
    const float diff = keeper.get_defense_at(t) - strength;
    return m_random.next_below(100) > keeper_save_chance(diff);
}

// Everything is taken at the kick time, so the plan depends on where the keeper stood when the
// ball left, not on where he stands now.
void c_fb_match::plan_keeper_intercept(c_fb_player& shooter, c_fb_player& keeper, int goal, NiPoint3& point,
                                       float& time)
{
    const float k = shooter.get_kick_time();
    const NiPoint3 p0 = shooter.get_kick_from();
    const NiPoint3 v = shooter.get_kick_velocity();
    const NiPoint3 e = shooter.get_kick_spin();
    const float g = m_field.goal(goal).line_y;
    const NiPoint3 keeper_at = keeper.get_position_at(k);
    float h;
    const NiPoint3 u = ground_direction(p0, predict_rest_position(p0, v, e), h);
    if (h < 0.25f)
        h *= 0.5f;
    const float l = distance_3d_between(p0, keeper_at);
    // The ball goes no farther than its rest point and no farther than the keeper's distance,
    // whichever is nearer.
    const float reach = h < l ? h : l;
    NiPoint3 q(p0.x + reach * u.x, p0.y + reach * u.y, 0.0f);
    // The point may not lie behind the keeper: with him at y 48, a point at 49 moves to 47.8. The
    // goal line check comes after this, as it needs the final point.
    if (q.y > 0.0f && q.y > keeper_at.y)
        q.y = keeper_at.y - 0.2f;
    else if (q.y < 0.0f && q.y < keeper_at.y)
        q.y = keeper_at.y + 0.2f;
    q = before_goal_line(p0, q, g);
    float d;
    ground_direction(p0, q, d);
    // The ball is met 0.1 m before that point; a negative time is taken as a meeting at the kick
    // itself.
    float flight = time_to_reach_distance(p0, v, d - 0.1f, e);
    if (flight < 0.0f)
        flight = 0.0f;
    // Predicted afresh from the flight time, because q lies on the ground and the ball may be in
    // the air.
    point = predict_position_after(p0, v, flight, e);
    time = k + flight;
    // Nobody takes the ball on its way to the keeper.
    m_ball.attach_to_player(k, FB_BALL_KICKED, flight);
}

void c_fb_match::plan_keeper_miss(c_fb_player& shooter, c_fb_player& keeper, int goal, NiPoint3& point,
                                  float& time)
{
    const float k = shooter.get_kick_time();
    const NiPoint3 p0 = shooter.get_kick_from();
    const NiPoint3 v = shooter.get_kick_velocity();
    const NiPoint3 e = shooter.get_kick_spin();
    const c_fb_goal& target = m_field.goal(goal);
    const NiPoint3 rest = before_goal_line(p0, predict_rest_position(p0, v, e), target.line_y);
    float f;
    ground_direction(p0, rest, f);
    // The dive ends 0.9 m short of the ball's end, unless the whole path is no longer than that.
    float flight = time_to_reach_distance(p0, v, f > 0.9f ? f - 0.9f : f, e);
    if (flight < 0.0f)
        flight = 0.0f;
    NiPoint3 m = predict_position_after(p0, v, flight, e);
    time = k + flight;
    // The state at the kick is asked for, since the match may have moved on; the second case below
    // covers a kick whose time still falls in the penalty intro while play is already current.
    const int state = get_state_at(k);
    if ((state >= MATCH_STATE_PENALTY_TAKE_SHOT && state <= MATCH_STATE_PENALTY_SHOW_ACTION) ||
        (state == MATCH_STATE_PENALTY_INTRO && m_current_state == MATCH_STATE_PLAY))
    {
        // In a penalty the keeper dives to the side the shot does not take.
        const float keeper_x = keeper.get_position_at(k).x;
        // The comparison turns round with the goal's end, so the side is judged the same way at
        // both goals.
        const bool beyond = target.line_y > 0.0f ? m.x > keeper_x : m.x < keeper_x;
        if ((m_turn_team == 1 && !beyond) || (m_turn_team == 0 && beyond))
            m.x = -m.x;
    }
    // Done after the mirroring, which can move the point. Only a point outside the posts is moved,
    // to 1 m inside the nearer one; one between them stays.
    if (m.x < target.left_x)
        m.x = target.left_x + 1.0f;
    else if (m.x > target.right_x)
        m.x = target.right_x - 1.0f;
    point = m;
}
