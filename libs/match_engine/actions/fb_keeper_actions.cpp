// The keeper's own commands: positioning runs, waiting alert, holding the ball, catches,
// dives, steals, picking the ball up, throwing it out and running with it.
#include "libs/match_engine/actions/fb_action.h"
#include "libs/match_engine/actions/fb_action_cases.h"

#include "libs/match_engine/ball/c_fb_ball.h"
#include "libs/match_engine/player/c_fb_player.h"
#include "libs/match_engine/player/fb_player_commands.h"
#include "libs/match_engine/player/kf_player_cmd.h"
#include "libs/match_engine/player/c_fb_team.h"

namespace
{
// Idle with the ball in hand, played after catches, dives, steals, pickups and runs with the ball.
// The throw ends in plain "idle" instead, since the ball has left him.
const char* const k_ball_idle = "k_hasball_idle";

bool within(float a, float b, float degrees)
{
    // Comparing squares makes the sign of the difference irrelevant. The angles are not wrapped at
    // 360, so callers pass a already shifted and test both shifts, such as a - 180 and a + 180.
    const float d = a - b;
    return d * d <= degrees * degrees;
}
} // namespace

int fb_keeper_position(fb_action& act)
{
    // Called ahead of the duration test, so the early return for a command without length passes
    // through it too.
    act.done();
    const float d = act.duration;
    if (!(d > 0.0f))
        return 0;
    const float a = act.a;
    const float b = act.heading_to(act.to);
    // Forwards he runs; otherwise he shuffles facing the same way.
    const char* name = "k_alert_r";
    // The bands meet without gaps: 30 degrees either side of forwards and of backwards, 60 either
    // side of left, and what remains is right, the preset name. With a = 170 and b = -5 the first
    // test is 175 off, but a - 180 = -10 is 5 off, so he goes backwards.
    if (within(a, b, 30.0f))
        name = "rennen";
    else if (within(a - 180.0f, b, 30.0f) || within(a + 180.0f, b, 30.0f))
        name = "k_alert_backw";
    else if (within(a - 90.0f, b, 60.0f) || within(a + 270.0f, b, 60.0f))
        name = "k_alert_l";
    // Start and end angle are both a, so his body keeps its facing while he travels towards b,
    // whichever animation was picked.
    act.turn(act.s, d, a, a);
    act.move(act.s, d, act.from, act.to);
    act.play(act.s, d, name);
    act.play(act.s + d, 300.0f, "k_alert_idle");
    return 0;
}

int fb_keeper_alert(fb_action& act)
{
    // Facing the ball: the keeper's AI wrote the direction into the command.
    const float f = act.a;
    // Equal start and end values pin his facing and his place for 300 s. The command's own
    // duration is not read.
    act.turn(act.s, 300.0f, f, f);
    act.move(act.s, 300.0f, act.from, act.from);
    act.play(act.s, 300.0f, "k_alert_idle");
    act.done();
    return 0;
}

int fb_keeper_hold(fb_action& act)
{
    act.play(act.s, 300.0f, k_ball_idle);
    act.move(act.s, 300.0f, act.from, act.from);
    act.done();
    return 0;
}

int fb_keeper_catch(fb_action& act, const char* animation)
{
    // The animation sets the pace: he faces the target from the first moment and reaches it as the
    // animation ends, whatever duration the command carries.
    const float e = act.heading_to(act.to);
    const float length = act.len(animation);
    act.turn(act.s, length, e, e);
    act.move(act.s, length, act.from, act.to);
    act.play_then(animation, k_ball_idle);
    act.done();
    return 0;
}

int fb_keeper_dive(fb_action& act, const char* animation)
{
    // Writes no turn towards act.to, which the catch does.
    act.move(act.s, act.len(animation), act.from, act.to);
    act.play_then(animation, k_ball_idle);
    act.done();
    return 0;
}

int fb_keeper_steal(fb_action& act, const char* animation)
{
    const float s = act.s;
    const float e = act.heading_to(act.to);
    const float length = act.len(animation);
    const float contact = fb_action::ct(animation);
    // The steal has two parts. He reaches act.to exactly at the contact time, then glides 0.4
    // further along the same heading for the rest of the animation. With a length of 1.0 s and
    // contact at 0.4 s, the glide takes 0.6 s.
    act.turn(s, length, e, e);
    act.move(s, contact, act.from, act.to);
    // A contact time at or past the animation's end gives a glide of zero length instead of a
    // negative one.
    act.glide(s + contact, length > contact ? length - contact : 0.0f, -1.0f, act.to,
              act.to + c_fb_player::direction_from_angle(e) * 0.4f);
    act.play_then(animation, k_ball_idle);
    // The attack boost the duels read while the steal lasts is the player's own
    // (`c_fb_player::steal_boost_at`): it goes with the command when a later one cuts it.
    act.done();
    return 0;
}

int fb_keeper_pickup(fb_action& act)
{
    const float e = act.heading_to(act.to);
    const float length = act.len("k_ball_pickup");
    act.turn(act.s, length, e, e);
    act.move(act.s, length, act.from, act.to);
    act.play_then("k_ball_pickup", k_ball_idle);
    act.done();
    return 0;
}

int fb_keeper_throw(fb_action& act)
{
    const int id = act.facing_id();
    // Written back into the command, so a later reader finds the same id the receiver is looked up
    // with here.
    act.k.args[PCMD_WORD_TARGET_ID] = id;
    act.face_as_standing();
    c_fb_player* receiver = act.team_mate(id);
    const float s = act.s;
    const float contact = fb_action::ct("k_ball_throw");
    const float e = act.heading_to(act.to);
    // He turns on the spot from act.a to the throw's heading over the whole animation, while the
    // ball leaves earlier, at the contact time.
    act.turn(s, act.len("k_ball_throw"), act.a, e);
    act.move(s, act.len("k_ball_throw"), act.from, act.from);
    act.play_then("k_ball_throw", "idle");
    // Start and velocity are worked out once because the launch and the receiver's plan must
    // describe the same flight.
    const NiPoint3 start = act.ball_start(act.from, 0.2f, e);
    const NiPoint3 velocity = act.launch_velocity(start, act.to, fb_kick_height(pcmdBallThrow), false);
    const NiPoint3 no_curl(0.0f, 0.0f, 0.0f);
    act.launch_ball(s + contact, start, velocity, 0.0f, no_curl, FB_BALL_SOUND_NONE);
    act.done();
    // Without a receiver the ball is still thrown; there is just nobody to plan a reception for.
    if (receiver)
        fb_plan_throw_reception(act, *receiver, contact, start, velocity);
    return 0;
}

int fb_keeper_run_with_ball(fb_action& act)
{
    const float e = act.heading_to(act.to);
    const float d = act.duration;
    // He faces the way he runs from the start, unlike the positioning run, which keeps its old
    // facing.
    act.turn(act.s, d, e, e);
    act.move(act.s, d, act.from, act.to);
    act.play(act.s, d, "k_ball_run");
    // Holding the ball once he has arrived.
    act.play(act.s + d, 300.0f, k_ball_idle);
    act.done();
    return 0;
}
