// The field player's commands on the ball: shots, passes with their reception, the throw-in,
// receiving, headers and volleys, and free kicks. Launches are written on both clients from the
// same command; the receiver's commands only by the client that owns the side.
#include "libs/match_engine/actions/fb_action.h"
#include "libs/match_engine/actions/fb_action_cases.h"

#include "libs/match_engine/ball/c_fb_ball.h"
#include "libs/match_engine/player/c_fb_player.h"
#include "libs/match_engine/player/fb_player_commands.h"
#include "libs/match_engine/player/kf_player_cmd.h"
#include "libs/match_engine/player/c_fb_team.h"

namespace
{
const NiPoint3 k_no_curl(0.0f, 0.0f, 0.0f);

struct launch_t
{
    float contact;
    NiPoint3 start;
    NiPoint3 velocity;
    NiPoint3 target;
};

// The ball leaves the player at the kick time; the kicker remembers the kick for the other
// side's keeper and for the duels.
void launch(fb_action& act, const launch_t& l, float hold, const NiPoint3& curl, int sound)
{
    const float kick_time = act.s + l.contact;
    act.launch_ball(kick_time, l.start, l.velocity, hold, curl, sound);
    act.player.set_kick_outputs(kick_time, l.start, l.velocity, curl);
    act.player.set_last_kick_target(l.target);
}

// The turn to the target, the kicking animation and the ball's start and velocity.
launch_t prepare_kick(fb_action& act, const char* animation, float r, const NiPoint3& target)
{
    const float length = act.len(animation);
    const float contact = fb_action::ct(animation);
    const float b = act.heading_to(act.to);
    act.turn(act.s, contact, act.a, b);
    act.move(act.s, length, act.from, act.from);
    act.play(act.s, length, animation);
    act.play(act.s + length, 300.0f, "idle");
    const NiPoint3 start = act.ball_start(act.from, r, b);
    return launch_t{contact, start, act.launch_velocity(start, target, fb_kick_height(act.k.command), true),
                    target};
}

// The receiver's turn towards where the ball leaves.
float receiver_angle(const fb_action& act, c_fb_player& receiver, const NiPoint3& ball_start)
{
    receiver.run_commands_due_by(act.s);
    return c_fb_player::relative_direction_angle(receiver.get_rotation_at(act.s),
                                                 receiver.get_position_at(act.s), ball_start);
}

// The receiver waits at the point and receives the ball 0.2 s before it arrives; with less
// time he only waits until it arrives. He is steered from just after the kick.
void plan_pass_reception(fb_action& act, c_fb_player& receiver, const launch_t& l, const NiPoint3& point)
{
    const float travel = act.travel_time(l.start, l.velocity, point, k_no_curl);
    if (travel < 0.0f)
        return; // the ball stops short
    const float arrival = l.contact + travel;
    if (!(arrival > 0.0f))
        return;
    const float s = act.s;
    const float h = arrival - fb_action::ct("aannemenL");
    const float angle = receiver_angle(act, receiver, l.start);
    if (h > 0.05f)
    {
        receiver.add_command(pcmdAwaitBall, s, s + h, angle, point, point, true);
        receiver.issue_command(pcmdReceive, s + h, point, true);
    }
    else
    {
        receiver.add_command(pcmdAwaitBall, s, s + arrival, angle, point, point, true);
    }
    if (c_fb_team* side = receiver.get_team())
        side->set_selected_player(s + l.contact + 0.01f, 300.0f, receiver.get_id());
}

// A ball on its way into a keeper's hands, or just kicked, is nobody's to take.
bool kept_from_players(c_fb_ball& ball, float t)
{
    float start = t;
    float end = t;
    return ball.get_owner_span_at(t, start, end) == FB_BALL_KICKED && t < end;
}

// Passes and throws carry the receiver's id in the facing word.
int take_receiver(fb_action& act)
{
    const int id = act.facing_id();
    act.player.set_marked_id(id);
    act.k.args[PCMD_WORD_TARGET_ID] = id;
    act.face_as_standing();
    return id;
}
} // namespace

float fb_plan_throw_reception(fb_action& act, c_fb_player& receiver, float contact, const NiPoint3& start,
                              const NiPoint3& velocity)
{
    const float travel = act.travel_time(start, velocity, act.to, k_no_curl);
    if (travel < 0.0f)
        return 0.0f;
    // Counted from s: the ball leaves the hands only at the contact time.
    const float h = contact + travel - fb_action::ct("aannemenL");
    if (!(h > 0.0f))
        return 0.0f;
    const float s = act.s;
    receiver.add_command(pcmdAwaitBall, s, s + h, receiver_angle(act, receiver, start), act.to, act.to, true);
    receiver.issue_command(pcmdReceive, s + h, act.to, true);
    if (c_fb_team* side = receiver.get_team())
        side->set_selected_player(s + h, 300.0f, receiver.get_id());
    return h;
}

int fb_field_kick(fb_action& act, int sound, bool curl)
{
    const launch_t l = prepare_kick(act, "schieten1", 0.5f, act.to);
    NiPoint3 spin = k_no_curl;
    float hold = 0.0f;
    if (curl)
    {
        // The ball bends against its flight in the pitch plane while the kick lasts.
        spin = NiPoint3(-0.6f * l.velocity.x, -0.6f * l.velocity.y, 0.0f);
        hold = act.k.written_end() - (act.s + l.contact);
    }
    launch(act, l, hold, spin, sound);
    act.done();
    return 0;
}

int fb_field_pass(fb_action& act)
{
    c_fb_player* receiver = act.team_mate(take_receiver(act));
    const launch_t l = prepare_kick(act, "schieten1", 0.5f, act.to);
    launch(act, l, 0.0f, k_no_curl, FB_BALL_SOUND_PASS1);
    act.done();
    if (receiver)
        plan_pass_reception(act, *receiver, l, act.to);
    return 0;
}

int fb_field_throw_in(fb_action& act)
{
    c_fb_player* receiver = act.team_mate(take_receiver(act));
    const launch_t l = prepare_kick(act, "ingooi", 0.1f, act.to);
    launch(act, l, 0.0f, k_no_curl, FB_BALL_SOUND_NONE);
    act.done();
    const float h = receiver ? fb_plan_throw_reception(act, *receiver, l.contact, l.start, l.velocity) : 0.0f;
    act.player.add_conflict_state(act.s + h, act.len("ingooi"), 0);
    return 0;
}

int fb_field_receive(fb_action& act)
{
    const float s = act.s;
    const NiPoint3 b = act.ball_position_at(s);
    const char* name = act.sided(b, "aannemenR", "aannemenL");
    const float length = act.len(name);
    const float contact = fb_action::ct(name);
    // A player who did not reach the point, or meets a ball nobody may take, lets it pass.
    if (fb_distance(act.player.get_position_at(s), act.from) <= 0.5f)
    {
        act.turn(s, length, act.a, act.heading_to(b));
        act.move(s, length, act.from, act.from);
        act.play(s, length, name);
        if (act.ball && fb_distance(b, act.from) < 1.6f && !kept_from_players(*act.ball, s))
        {
            const float t = s + contact;
            act.ball->add_command_blend(s, b, t, act.player.get_position_at(t) + act.player.get_ball_offset_at(t),
                                        act.player.get_id(), s);
            act.done();
            return 0;
        }
    }
    // Run again once something for an earlier time arrived (an owner of a ball that was free
    // when it first ran), a receive that no longer meets the ball takes back the blend it wrote.
    if (act.ball)
        act.ball->drop_blend_at(s);
    act.done();
    return 0;
}

int fb_field_header(fb_action& act)
{
    act.player.set_marked_id(-1);
    const int command = act.k.command;
    const char* name = command == pcmdVolley        ? act.sided(act.to, "volleyR", "volleyL")
                       : command == pcmdBicycleKick ? "omhaal"
                                                    : "koppen";
    const int sound = command == pcmdVolley        ? FB_BALL_SOUND_SHOT3
                      : command == pcmdBicycleKick ? FB_BALL_SOUND_SHOT2
                                                   : FB_BALL_SOUND_HEADER;
    const float s = act.s;
    const float length = act.len(name);
    const float contact = fb_action::ct(name);
    const float b = act.heading_to(act.to);
    act.turn(s, contact, act.a, b);
    act.move(s, length, act.from, act.from);
    act.play(s, length, name);
    const NiPoint3 start = act.ball_start(act.from, command == pcmdVolley ? 0.5f : 0.2f, b);
    const launch_t l{contact, start, act.launch_velocity(start, act.to, fb_kick_height(command), true),
                     act.to};
    // The ball comes to the head or foot first, then leaves from there.
    const NiPoint3 held = act.ball_position_at(s);
    if (act.ball)
        act.ball->add_command_blend(s, held, s + contact, start);
    launch(act, l, 0.0f, k_no_curl, sound);
    kf_nipoint3_t& path = act.player.ball_path();
    path.start = s;
    path.end = s + contact;
    path.start_point = held - act.from;
    path.end_point = start - act.from;
    path.curve_a = 0.0f;
    path.curve_b = 0.0f;
    act.player.add_conflict_state(s, length, 0);
    act.done();
    return 0;
}

namespace
{
// The run-up to the ball lying at `from` and the kick to the target; the curl time runs to
// the end the command was written with.
launch_t free_kick(fb_action& act, NiPoint3 target)
{
    const float s = act.s;
    const float length = act.len("free_kick");
    const float contact = fb_action::ct("free_kick");
    const NiPoint3 q = act.player.get_position_at(s);
    act.turn(s, contact, act.a, c_fb_player::relative_direction_angle(act.a, q, act.from));
    act.glide(s, length, -1.1f, q, act.from);
    act.play(s, length, "free_kick");
    act.play(s + length, 300.0f, "idle");
    // A target just above the ground is lifted to twice the ball's radius.
    const float r = act.ball_radius();
    if (target.z >= r && target.z < 2.0f * r)
        target.z = 2.0f * r;
    NiPoint3 start = act.from;
    start.z = r;
    const launch_t l{contact, start, act.launch_velocity(start, target, fb_kick_height(act.k.command), true),
                     target};
    // The command's own end: a later command that cuts it may reach the other client only
    // after the kick ran there.
    launch(act, l, act.k.written_end() - (s + contact), k_no_curl, FB_BALL_SOUND_SHOT3);
    act.done();
    return l;
}
} // namespace

int fb_field_free_kick(fb_action& act)
{
    free_kick(act, act.to);
    act.player.add_conflict_state(act.s, act.len("free_kick"), 0);
    return 0;
}

int fb_field_free_kick_pass(fb_action& act)
{
    c_fb_player* receiver = act.team_mate(act.facing_id());
    act.face_as_standing();
    if (receiver)
        receiver->run_commands_due_by(act.s);
    const NiPoint3 target = receiver ? receiver->get_position_at(act.s) : act.to;
    const launch_t l = free_kick(act, target);
    if (receiver)
        plan_pass_reception(act, *receiver, l, target);
    return 0;
}
