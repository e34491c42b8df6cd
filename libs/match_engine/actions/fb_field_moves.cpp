// The field player's commands without the ball: standing, runs, jumps, tricks past an
// opponent, shouts and attacks on an opponent, leaving the field and the set-piece stand.
#include "libs/match_engine/actions/fb_action.h"
#include "libs/match_engine/actions/fb_action_cases.h"

#include "libs/match_engine/player/c_fb_player.h"
#include "libs/match_engine/player/fb_player_commands.h"
#include "libs/match_engine/player/kf_player_cmd.h"
#include "libs/match_engine/player/c_fb_team.h"
#include "libs/match_engine/player/fb_team_match.h"

#include "libs/foundation/system/QNVResult.h"

namespace
{
float at_least_zero(float v)
{
    return v > 0.0f ? v : 0.0f;
}

// Attacks, tricks and shouts carry the opponent's id in the facing word: the player marks him
// and keeps the facing he has.
void mark_opponent(fb_action& act)
{
    act.player.set_marked_id(act.facing_id());
    act.face_as_standing();
}

// Where an attack aims: the command's target, where its writer had the opponent. The
// opponent's own position at s is not read: while an outcome from before s (a steal, a fall)
// still travels, the two clients hold him in different places there, and the side of the
// shove, and with it its length, would differ.
NiPoint3 aim_point(const fb_action& act)
{
    return act.to;
}
} // namespace

int fb_field_stand(fb_action& act)
{
    act.play(act.s, 300.0f, "idle");
    act.move(act.s, 300.0f, act.from, act.to);
    act.done();
    return 0;
}

int fb_field_stand_facing(fb_action& act)
{
    act.turn(act.s, 300.0f, act.a, act.a);
    act.move(act.s, 300.0f, act.from, act.to);
    act.play(act.s, 300.0f, "idle");
    act.done();
    return 0;
}

int fb_field_place(fb_action& act)
{
    const float e = at_least_zero(act.k.end - act.s);
    act.turn(act.s, e, act.a, act.a);
    act.move(act.s, e, act.from, act.from);
    act.play(act.s, e, "idle");
    act.done();
    return 0;
}

int fb_field_run(fb_action& act)
{
    act.done();
    const float d = act.duration;
    if (!(d > 0.0f))
        return kFailure;
    const float s = act.s;
    const float e = act.len("ren_end");
    const float h = d >= e ? d - e : 0.0f;
    // The heading is taken at once and held for the whole run.
    const float o = act.heading_to(act.to);
    act.turn(s, 0.15f, o, o);
    act.turn(s + 0.15f, d < 0.15f ? d : d - 0.15f, o, o);
    if (h > 0.0f)
    {
        // Runs at full speed, then slows down into the target.
        const NiPoint3 p = act.from + (act.to - act.from) * h / d;
        act.move(s, h, act.from, p);
        act.glide(s + h, e, -1.0f, p, act.to);
        act.play(s, h, "rennen");
        act.play(s + h, e, "ren_end");
    }
    else
    {
        act.move(s, d, act.from, act.to);
        act.play(s, d, "rennen");
        act.play(s + d, e, "ren_end");
    }
    return 0;
}

int fb_field_turn_run(fb_action& act)
{
    act.done();
    const float d = act.duration;
    if (!(d > 0.0f))
        return kFailure;
    const float s = act.s;
    const float x = 0.1f * d < 0.1f ? 0.1f * d : 0.1f;
    act.turn(s, x, act.a, act.heading_to(act.to));
    act.move(s, x, act.from, act.from);
    act.play(s, x, "lopen");
    if (d - x > 0.0f)
    {
        act.move(s + x, d - x, act.from, act.to);
        act.play(s + x, d - x, "rennen");
    }
    return 0;
}

int fb_field_jump(fb_action& act)
{
    if (act.k.command == pcmdJumpToward)
    {
        act.player.set_marked_id(act.facing_id());
        act.a = c_fb_player::direction_angle(act.from, act.to);
    }
    const float s = act.s;
    const float rise = act.len("rise");
    const float fall = act.len("fall");
    act.turn(s, rise + fall, act.a, act.a);
    act.move(s, rise, act.from, act.to);
    act.move(s + rise, fall, act.to, act.to);
    act.play(s, rise, "rise");
    act.play(s + rise, fall, "fall");
    act.done();
    return 0;
}

int fb_field_scissors(fb_action& act)
{
    mark_opponent(act);
    const float s = act.s;
    const float step = 0.46666667f;
    const float settle = 0.23333333f;
    const float turning = 0.16666667f;
    // The variant steps over the ball towards the side away from the target.
    const char* variant = act.sided(act.to, "SchaarL", "SchaarR");
    const float length = act.len(variant);
    const NiPoint3 p = act.from + c_fb_player::direction_from_angle(act.a) * 0.7f;
    const float b = c_fb_player::relative_direction_angle(act.a, p, act.to);
    act.move(s, step, act.from, p);
    act.move(s + step, at_least_zero(length - step - settle), p, act.to);
    act.turn(s, step, act.a, act.a);
    act.turn(s + step, turning, act.a, b);
    act.turn(s + step + turning, at_least_zero(length - step - turning), b, b);
    act.play(s, length, variant);
    act.done();
    return 0;
}

int fb_field_zigzag(fb_action& act)
{
    act.player.set_marked_id(act.facing_id());
    const float length = act.len("ZigZag");
    act.move(act.s, length, act.from, act.to);
    act.play(act.s, length, "ZigZag");
    act.done();
    return 0;
}

int fb_field_spin(fb_action& act)
{
    mark_opponent(act);
    const float length = act.len("360");
    const float quarter = length / 4.0f;
    const float step = act.right_side(act.to) ? -90.0f : 90.0f;
    for (int i = 0; i < 4; ++i)
        act.turn(act.s + static_cast<float>(i) * quarter, quarter, act.a + static_cast<float>(i) * step,
                 act.a + static_cast<float>(i + 1) * step);
    act.move(act.s, length, act.from, act.to);
    act.play(act.s, length, "360");
    act.done();
    return 0;
}

int fb_field_in_place(fb_action& act, const char* animation)
{
    act.move(act.s, act.duration, act.from, act.from);
    act.play(act.s, act.duration, animation);
    act.done();
    return 0;
}

int fb_field_shout(fb_action& act)
{
    mark_opponent(act);
    pcmd_set_float(act.k, PCMD_WORD_FACING, act.a);
    const float length = act.len("shout");
    act.turn(act.s, length, act.a, act.heading_to(act.to));
    act.move(act.s, length, act.from, act.from + fb_plane_unit(act.to - act.from));
    act.play(act.s, length, "shout");
    act.done();
    return 0;
}

int fb_field_shove(fb_action& act, const char* right, const char* left)
{
    mark_opponent(act);
    const char* name = act.sided(aim_point(act), right, left);
    const float length = act.len(name);
    act.move(act.s, length, act.from, act.to);
    act.play(act.s, length, name);
    act.done();
    return 0;
}

int fb_field_sliding(fb_action& act)
{
    act.player.set_marked_id(act.facing_id());
    const float length = act.len("sliding");
    const float b = c_fb_player::direction_angle(act.from, act.to);
    act.turn(act.s, length, b, b);
    act.glide(act.s, length, -1.0f, act.from, act.to);
    act.play(act.s, length, "sliding");
    act.done();
    return 0;
}

int fb_field_hard_tackle(fb_action& act, const char* animation)
{
    mark_opponent(act);
    const float length = act.len(animation);
    const float b = act.heading_to(act.to);
    act.turn(act.s, length, b, b);
    act.glide(act.s, 0.6666667f, -1.0f, act.from, act.to);
    act.play(act.s, length, animation);
    // Back on his feet he turns round and runs on.
    act.turn(act.s + length, 0.5f, b + 210.0f, b + 180.0f);
    act.play(act.s + length, 0.1f, "lopen");
    act.done();
    return 0;
}

int fb_field_head_butt(fb_action& act)
{
    act.player.set_marked_id(act.facing_id());
    const float length = act.len("kopstoot");
    act.move(act.s, length, act.from, act.to);
    act.play(act.s, length, "kopstoot");
    act.done();
    return 0;
}

int fb_field_push(fb_action& act)
{
    act.player.set_marked_id(act.facing_id());
    const float length = act.len("duwen");
    const float b = c_fb_player::direction_angle(act.from, act.to);
    act.turn(act.s, length, b, b);
    act.move(act.s, length, act.from, act.to);
    act.play(act.s, length, "duwen");
    act.done();
    return 0;
}

int fb_field_shirt_pull(fb_action& act)
{
    mark_opponent(act);
    const float length = act.len("trekshirt");
    const float e =
        c_fb_player::relative_direction_angle(act.a, act.player.get_position_at(act.s), aim_point(act));
    act.turn(act.s, length, e, e);
    act.move(act.s, length, act.from, act.to);
    act.play(act.s, length, "trekshirt");
    act.done();
    return 0;
}

int fb_field_is_pulled(fb_action& act)
{
    const float length = act.len("is_pulled");
    act.turn(act.s, length, act.a, act.a);
    act.move(act.s, length, act.from, act.from);
    act.play(act.s, length, "is_pulled");
    act.done();
    return 0;
}

int fb_field_leave(fb_action& act)
{
    c_fb_team* side = act.team();
    if (!side || side->find_player_index(act.player.get_id()) < 0)
    {
        // Not on the field: done, so that it is not tried again.
        act.done();
        return 0;
    }
    // Stopping the player empties his timelines, the command among them.
    side->remove_player(act.player.get_id());
    return 0;
}

int fb_field_set_piece(fb_action& act)
{
    const float e = at_least_zero(act.k.end - act.s);
    const float b = c_fb_player::direction_angle(act.from, act.to);
    act.turn(act.s, e, b, b);
    act.move(act.s, e, act.from, act.from);
    act.play(act.s, e, "idle");
    act.player.set_set_piece_offset(act.to - act.from);
    act.done();
    return 0;
}
