/*
 * Plays single ball-handling commands of field players, from shots and passes to throw-ins and
 * free kicks, in a small test match and checks what each leaves behind. Each case stands the
 * players, writes a command with its start, end, places and speed, then applies it at its start
 * time. The results are then read at chosen times from the ball's commands, the sounds, the
 * players' timelines and the messages sent. Expected launch velocities are worked out again with
 * the engine's own ball math, so the cases check which inputs a command feeds it, not the math
 * itself. Where the flight itself matters, the ball must first be updated past the launch.
 */
#include <doctest/doctest.h>

#include "tests/libs/match_engine/actions/actions_test_support.h"

#include "libs/match_engine/ball/fb_ball_math.h"
#include "libs/match_engine/objects/fb_ball_settings.h"
#include "libs/match_engine/player/fb_player_commands.h"
#include "libs/match_engine/player/kf_player_cmd.h"

#include <cmath>
#include <string>

namespace
{
const NiPoint3 k_origin(0.0f, 0.0f, 0.0f);
const NiPoint3 k_no_curl(0.0f, 0.0f, 0.0f);

// Leaves height out: the ball starts at its radius above the ground while target spots lie at z 0,
// and a full 3D distance would mix that difference in.
float plane_distance(const NiPoint3& a, const NiPoint3& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}

// A command must stand on the timeline at t, because the keyframe found there is dereferenced
// directly. The cast gives access to the command's argument words and its executed mark.
const kf_cmd_t& command_at(c_fb_player& player, float t)
{
    return *static_cast<const kf_cmd_t*>(player.command_timeline().get_keyframe_at(t));
}

// Both the player and the command must match; each matching message adds 1 to the sum, since a
// true comparison counts as 1. Callers compare with 1 to catch an order sent twice as well as one
// not sent.
int sent_for(const team_network& net, int player_id, int command)
{
    int n = 0;
    for (const fb_player_command_message& m : net.plain)
        n += m.player_id == player_id && m.command == command;
    return n;
}

// The ball's flight from its launch on, as the ball computes it.
void run_launch(action_match& match, float kick_time)
{
    // One update at the launch time and one 10 ms later take the ball into its flight; later
    // positions can then be asked for without stepping through the whole way.
    match.match_ball.update(kick_time);
    match.match_ball.update(kick_time + 0.01f);
}
} // namespace

// The target lies as far along x as along y, so the heading is 45 degrees: facing 0 looks along +y
// and 90 along +x. The contact comes 0.3 s into the kick, at 1.3 for a command that starts at 1.0.
TEST_CASE("field kicks: a shot leaves the foot at the contact time towards its target")
{
    struct row
    {
        int command;
        int sound;
        // Goes into the velocity computation as its height argument; it is not the height of the
        // target, which stays at z 0.
        float height;
        bool curl;
    };
    const row rows[] = {
        {pcmdKickHigh, 8, 3.0f, false}, {pcmdKickCurl, 7, 4.0f, true}, {pcmdShot, 7, 1.0f, false}};
    const float r = fb_ball_settings().radius; // the stand-in match keeps the default
    for (const row& k : rows)
    {
        CAPTURE(k.command);
        // A new match for each row keeps the launch, sound and owner of one kick from answering
        // the checks of the next.
        action_match match;
        c_fb_player& shooter = match.home(5);
        const NiPoint3 target(20.0f, 20.0f, 0.0f);
        match.stand(shooter, k_origin, 0.0f);
        shooter.add_targeted_command(k.command, 1.0f, 1.9f, 0.0f, k_origin, target, 25.0f, false);
        CHECK(shooter.apply_command(1.0f) == 0);
        CHECK(command_at(shooter, 1.0f).executed == 1);

        // Half a metre out along the heading, at the ball's height.
        const NiPoint3 start(0.5f * std::sqrt(0.5f), 0.5f * std::sqrt(0.5f), r);
        const kf_ball_cmd_launch_t* launch = match.launch_at(1.3f);
        // Stops the case here if there is no launch, as the lines below read through the pointer.
        REQUIRE(launch != nullptr);
        CHECK(near_point(launch->start_position, start, 1e-5f));
        // Starts from the position stored in the launch, not from the one worked out above. That
        // one agrees only to within 1e-5, too loose for the exact comparison of velocities that
        // follows.
        const NiPoint3 v = compute_launch_velocity(match.match_ball.settings(), launch->start_position,
                                                   target, k.height, 25.0f, true);
        CHECK(launch->start_velocity == v);
        CHECK(launch->launcher_id == shooter.get_id());
        CHECK(match.sound_at(1.3f) == k.sound);
        if (k.curl)
        {
            // The curl works against the horizontal part of the velocity: a launch at (10, 10, 5)
            // would get the effect (-6, -6, 0).
            CHECK(launch->effect == NiPoint3(-0.6f * v.x, -0.6f * v.y, 0.0f));
            // The ball counts as just kicked until the kick ends.
            CHECK(match.match_ball.get_owner_at(1.5f) == FB_BALL_KICKED);
            // The end time itself no longer belongs to the kick: at exactly 1.9 the ball is
            // already free.
            CHECK(match.match_ball.get_owner_at(1.9f) == FB_BALL_FREE);
        }
        else
        {
            CHECK(launch->effect == k_no_curl);
        }
        CHECK(shooter.get_kick_time() == doctest::Approx(1.3f));
        CHECK(shooter.get_last_kick_target() == target);
        CHECK(shooter.get_rotation_at(1.0f) == doctest::Approx(0.0f));
        // The turn is finished by the contact, not by the end of the command at 1.9.
        CHECK(shooter.get_rotation_at(1.3f) == doctest::Approx(45.0f));
        CHECK(match.playing(shooter, 1.0f) == "schieten1");
        CHECK(match.playing(shooter, 1.95f) == "idle");
        // The target is the ball's, not his: when the kick ends he still stands where it began.
        CHECK(near_point(shooter.get_position_at(1.9f), k_origin));
    }
}

TEST_CASE("field kicks: the other side's shot reaches the local keeper's AI")
{
    action_match match;
    c_fb_player& shooter = match.away(9);
    match.stand(shooter, NiPoint3(0.0f, 30.0f, 0.0f), 0.0f);
    shooter.add_targeted_command(pcmdShot, 1.0f, 1.9f, 0.0f, NiPoint3(0.0f, 30.0f, 0.0f),
                                 NiPoint3(0.0f, 50.0f, 0.0f), 25.0f, false);
    shooter.apply_command(1.0f);
    // The recording AIs are looked up by player id, not by shirt position in the team, so the
    // keeper's id is fetched first.
    recording_ai* keeper_ai = match.ais[match.home(0).get_id()];
    REQUIRE(keeper_ai != nullptr);
    CHECK(keeper_ai->incoming_kick_time == doctest::Approx(1.3f));
    REQUIRE(keeper_ai->kicks.size() == 1);
    // The record holds the command times 1000 plus the shooter's id, so one number checks both.
    CHECK(keeper_ai->kicks[0] == pcmdShot * 1000 + shooter.get_id());
}

TEST_CASE("field kicks: a kick begun before a state prepared here launches nothing after the state's start")
{
    // The pass from 1 launches at 1.3; a state from 1.1 was prepared here first (on a client
    // that ran the pass before, that preparation deleted the launch).
    for (float cut : {-1.0f, 1.1f, 1.3f, 1.5f})
    {
        CAPTURE(cut);
        action_match match;
        // Has to be set before the command is applied, since the launch is written or left out at
        // that moment.
        match.prepared_cut = cut;
        c_fb_player& passer = match.home(5);
        match.stand(passer, k_origin, 0.0f);
        // For a pass the argument after the end time carries the receiver's id. No team mate takes
        // part here, so the launch is all that is at stake.
        passer.add_targeted_command(pcmdPass, 1.0f, 1.9f, -1.0f, k_origin, NiPoint3(0.0f, 20.0f, 0.0f), 30.0f,
                                    false);
        passer.apply_command(1.0f);
        // A negative cut stands for no prepared state. Of the others only 1.1 lies before the
        // launch at 1.3 and suppresses it; a cut at exactly 1.3 still lets the ball go.
        CHECK((match.launch_at(1.3f) != nullptr) == (cut < 0.0f || cut >= 1.3f));
    }
}

TEST_CASE("field kicks: a pass to a team mate 20 m away plans his reception")
{
    action_match match;
    c_fb_player& passer = match.home(5);
    c_fb_player& receiver = match.home(7);
    const NiPoint3 spot(0.0f, 20.0f, 0.0f);
    match.stand(passer, k_origin, 0.0f);
    match.stand(receiver, spot, 0.0f);
    const int id = receiver.get_id();
    // The id travels as a float in the place where other commands give a facing, which is why the
    // facing is checked separately below.
    passer.add_targeted_command(pcmdPass, 1.0f, 1.9f, static_cast<float>(id), k_origin, spot, 30.0f, false);
    passer.apply_command(1.0f);

    // The receiver's id is no facing: the passer turns from the way he faced.
    CHECK(passer.get_rotation_at(1.0f) == doctest::Approx(0.0f));
    CHECK(passer.get_marked_id() == id);
    // The id that went in as a float must come back from the command's target word as the same
    // whole number.
    CHECK(command_at(passer, 1.0f).args[PCMD_WORD_TARGET_ID] == id);
    const kf_ball_cmd_launch_t* launch = match.launch_at(1.3f);
    REQUIRE(launch != nullptr);
    CHECK(match.sound_at(1.3f) == 5);

    // He waits until his receive begins, 0.2 s before the ball arrives.
    const float arrival =
        0.3f + time_to_reach_distance(match.match_ball.settings(), launch->start_position,
                                      launch->start_velocity, plane_distance(launch->start_position, spot),
                                      k_no_curl);
    // Arrival counts from the command's start and already includes the 0.3 s to the contact. With
    // a flight of 0.9 s it is 1.2, and the receive begins at 1.0 + 1.2 - 0.2 = 2.0.
    const float receive = 1.0f + arrival - 0.2f;
    CHECK(receiver.get_command_at(1.0f) == pcmdAwaitBall);
    CHECK(receiver.get_command_end_at(1.0f) == doctest::Approx(receive));
    // Asked 1 ms after the change from waiting to receiving, so that rounding of the computed time
    // cannot pick the wrong side of it.
    CHECK(receiver.get_command_at(receive + 0.001f) == pcmdReceive);
    CHECK(receiver.get_command_start_at(receive + 0.001f) == doctest::Approx(receive));
    CHECK(near_point(receiver.get_command_target_at(receive + 0.001f), spot));
    // Turned towards where the ball leaves.
    CHECK(pcmd_float(command_at(receiver, 1.0f), PCMD_WORD_FACING) == doctest::Approx(-180.0f).epsilon(0.01));
    // The planned orders must also go out over the network, each exactly once.
    CHECK(sent_for(match.net, id, pcmdAwaitBall) == 1);
    CHECK(sent_for(match.net, id, pcmdReceive) == 1);
    // He is steered from just after the kick.
    CHECK(match.teams[0].get_selected_player_at(1.305f) != id);
    // With the launch at 1.3, the change of selected player has to fall between 5 and 15 ms after
    // it.
    CHECK(match.teams[0].get_selected_player_at(1.315f) == id);

    // The ball does arrive there then.
    run_launch(match, 1.3f);
    // The ball is looked up at its arrival, 0.2 s after the receive begins, and may miss the spot
    // by less than 5 cm.
    CHECK(plane_distance(match.match_ball.get_position_at(1.0f + arrival), spot) < 0.05f);

    // When it falls due he receives where he waited.
    receiver.apply_command(receive + 0.001f);
    // Tests only that the name begins this way, so receiving with the left or the right foot both
    // pass.
    CHECK(match.playing(receiver, receive + 0.01f).rfind("aannemen", 0) == 0);
}

TEST_CASE("field kicks: the other client only launches the other side's pass")
{
    action_match match;
    c_fb_player& passer = match.away(5);
    c_fb_player& receiver = match.away(7);
    match.stand(passer, k_origin, 0.0f);
    match.stand(receiver, NiPoint3(0.0f, -20.0f, 0.0f), 0.0f);
    // Standing a player may itself have written commands, so the count is compared with this one
    // and not with zero.
    const int before = receiver.command_timeline().count();
    passer.add_targeted_command(pcmdPass, 1.0f, 1.9f, static_cast<float>(receiver.get_id()), k_origin,
                                NiPoint3(0.0f, -20.0f, 0.0f), 30.0f, false);
    passer.apply_command(1.0f);
    CHECK(match.launch_at(1.3f) != nullptr);
    CHECK(receiver.command_timeline().count() == before);
    // Planning the reception is left to the side that owns the pass; here neither the receiver's
    // timeline nor the network may show a trace of it.
    CHECK(match.net.plain.empty());
}

TEST_CASE("field kicks: receiving takes the ball only at the planned point and within reach")
{
    struct row
    {
        NiPoint3 stands;
        NiPoint3 ball;
        const char* playing;
        bool blend;
    };
    // Facing +y, he takes a ball at x 0.5 with the right and one at -0.5 with the left; straight
    // ahead also gives the left. Standing 0.42 m off the planned point still counts as being
    // there, 1 m off does not. A ball 0.82 m away is drawn in, one 3 m away is not.
    const row rows[] = {
        {k_origin, NiPoint3(0.5f, 0.5f, 0.11f), "aannemenR", true},
        {k_origin, NiPoint3(-0.5f, 0.5f, 0.11f), "aannemenL", true},
        {NiPoint3(0.3f, 0.3f, 0.0f), NiPoint3(-0.5f, 0.5f, 0.11f), "aannemenL", true},
        // Too far from the ball: he plays the receive, the ball is not drawn in.
        {k_origin, NiPoint3(0.0f, 3.0f, 0.11f), "aannemenL", false},
        // Not at the point: nothing but done.
        {NiPoint3(1.0f, 0.0f, 0.0f), NiPoint3(0.5f, 0.5f, 0.11f), "", false},
    };
    for (const row& r : rows)
    {
        CAPTURE(r.playing);
        action_match match;
        c_fb_player& player = match.home(5);
        match.stand(player, r.stands, 0.0f);
        // The ball must lie there before the command is applied, because the blend takes its
        // starting point from it.
        match.match_ball.set_position_segment(0.5f, r.ball, 2);
        // The planned point is the origin in every row, whatever place the player was stood at.
        player.add_command(pcmdReceive, 1.0f, 1.6f, 0.0f, k_origin, k_origin, false);
        CHECK(player.apply_command(1.0f) == 0);
        // Holds for the row where he does nothing too: a receive that is refused still counts as
        // done.
        CHECK(command_at(player, 1.0f).executed == 1);
        CHECK(match.playing(player, 1.1f) == std::string(r.playing));
        const std::vector<const kf_ball_cmd_base_t*> commands = match.ball_commands();
        CHECK(commands.size() == (r.blend ? 1u : 0u));
        // A failed CHECK does not stop the case, so the size is tested again before the first
        // element is used.
        if (r.blend && commands.size() == 1)
        {
            const kf_ball_cmd_set_blend_t* blend = static_cast<const kf_ball_cmd_set_blend_t*>(commands[0]);
            CHECK(blend->command == FB_BALL_CMD_BLEND);
            CHECK(blend->from == r.ball);
            // Half a metre in front of him, where a held ball sits, at the contact time.
            const NiPoint3 feet = player.get_position_at(1.2f) + player.get_ball_offset_at(1.2f);
            // The contact of a receive comes 0.2 s after its start, hence 1.2.
            CHECK(near_point(blend->to, feet));
            // The ball has to be updated at the blend's start before its position at the contact
            // can show the blend.
            match.match_ball.update(1.0f);
            CHECK(near_point(match.match_ball.get_position_at(1.2f), feet));
        }
    }
}

TEST_CASE("field kicks: headers, bicycle kicks and volleys take the ball from where it is")
{
    struct row
    {
        int command;
        NiPoint3 target;
        const char* playing;
        // Distance from the player to the point where he meets the ball, measured along the
        // heading to the target; the field below it is the time from the command's start to that
        // contact.
        float r;
        float contact;
        int sound;
    };
    // The side of the target picks the volley's foot: x 5 gives the right, x -5 the left. Headers
    // and bicycle kicks meet the ball 0.2 m out instead of 0.5 m.
    const row rows[] = {
        {pcmdVolley, NiPoint3(5.0f, 10.0f, 0.0f), "volleyR", 0.5f, 0.6f, 8},
        {pcmdVolley, NiPoint3(-5.0f, 10.0f, 0.0f), "volleyL", 0.5f, 0.6f, 8},
        {pcmdHeader, NiPoint3(0.0f, 10.0f, 0.0f), "koppen", 0.2f, 1.0f, 9},
        {pcmdHeader2, NiPoint3(0.0f, 10.0f, 0.0f), "koppen", 0.2f, 1.0f, 9},
        {pcmdBicycleKick, NiPoint3(0.0f, 10.0f, 0.0f), "omhaal", 0.2f, 0.73333335f, 7},
    };
    for (const row& k : rows)
    {
        CAPTURE(k.command);
        CAPTURE(k.playing);
        action_match match;
        c_fb_player& player = match.home(5);
        match.stand(player, k_origin, 0.0f);
        // Marks somebody first, so that the -1 checked after the kick shows the mark was really
        // cleared.
        player.set_marked_id(12);
        const NiPoint3 ball(0.3f, 0.4f, 1.5f);
        match.match_ball.set_position_segment(0.5f, ball, 2);
        player.add_targeted_command(k.command, 1.0f, 2.5f, 0.0f, k_origin, k.target, 15.0f, false);
        player.apply_command(1.0f);
        CHECK(match.playing(player, 1.05f) == k.playing);
        CHECK(player.get_marked_id() == -1);
        const float kick_time = 1.0f + k.contact;
        const float b = c_fb_player::direction_angle(k_origin, k.target);
        // For the volley to (5, 10) the heading is about 26.6 degrees, which puts the point at
        // (0.22, 0.45).
        NiPoint3 start = c_fb_player::direction_from_angle(b) * k.r;
        // The meeting point lies at the ball's radius above the ground, not at the 1.5 m the ball
        // comes in at.
        start.z = match.match_ball.settings().radius;
        // First drawn to the head or foot, then launched from there.
        const std::vector<const kf_ball_cmd_base_t*> commands = match.ball_commands();
        // Exactly two, in this order: the first entry is read as the blend below, and a missing or
        // extra command would make that cast wrong.
        REQUIRE(commands.size() == 2);
        const kf_ball_cmd_set_blend_t* blend = static_cast<const kf_ball_cmd_set_blend_t*>(commands[0]);
        CHECK(blend->command == FB_BALL_CMD_BLEND);
        CHECK(blend->start == 1.0f);
        CHECK(blend->from == ball);
        CHECK(near_point(blend->to, start));
        const kf_ball_cmd_launch_t* launch = match.launch_at(kick_time);
        REQUIRE(launch != nullptr);
        CHECK(near_point(launch->start_position, start));
        CHECK(launch->start_velocity == compute_launch_velocity(match.match_ball.settings(),
                                                                launch->start_position, k.target,
                                                                fb_kick_height(k.command), 15.0f, true));
        CHECK(match.sound_at(kick_time) == k.sound);
        CHECK(player.get_kick_time() == doctest::Approx(kick_time));
        // Meanwhile the ball follows the path around him.
        const NiPoint3 halfway = (ball + start) * 0.5f;
        // He stands at the origin, so the offset from him equals the ball's place on the field.
        // Half the contact time must give the plain mean of start and end, which means the path is
        // straight and even.
        CHECK(near_point(player.get_ball_offset_at(1.0f + 0.5f * k.contact), halfway, 1e-4f));
    }
}

TEST_CASE("field kicks: a throw-in is received 0.2 s before the ball arrives")
{
    action_match match;
    c_fb_player& thrower = match.home(5);
    c_fb_player& receiver = match.home(7);
    const NiPoint3 from(34.0f, 0.0f, 0.0f);
    const NiPoint3 spot(24.0f, 4.0f, 0.0f);
    // Facing -90 he looks along -x, from the line at x 34 into the field.
    match.stand(thrower, from, -90.0f);
    match.stand(receiver, spot, 0.0f);
    const int id = receiver.get_id();
    thrower.add_targeted_command(pcmdThrowIn, 1.0f, 4.2f, static_cast<float>(id), from, spot, 15.0f, false);
    thrower.apply_command(1.0f);

    // Seconds from the start of the throw until the ball leaves the hands, so the launch falls at
    // about 3.77, well before the command ends at 4.2.
    const float contact = 2.7666667f;
    CHECK(match.playing(thrower, 1.0f) == "ingooi");
    CHECK(match.playing(thrower, 4.3f) == "idle");
    // As with a pass, the receiver's id in the command must not be taken for a facing.
    CHECK(thrower.get_rotation_at(1.0f) == doctest::Approx(-90.0f));
    const kf_ball_cmd_launch_t* launch = match.launch_at(1.0f + contact);
    REQUIRE(launch != nullptr);
    // Ten centimetres out of the hands, without a sound.
    CHECK(plane_distance(launch->start_position, from) == doctest::Approx(0.1f));
    CHECK(match.sound_at(1.0f + contact) == 0);
    CHECK(launch->start_velocity == compute_launch_velocity(match.match_ball.settings(),
                                                            launch->start_position, spot, 3.0f, 15.0f, true));

    const float flight =
        time_to_reach_distance(match.match_ball.settings(), launch->start_position, launch->start_velocity,
                               plane_distance(launch->start_position, spot), k_no_curl);
    // The flight is counted from the release, so the contact time is added here separately. A
    // flight of 1 s would put the receive at about 4.57, after the throw itself has ended.
    const float receive = 1.0f + contact + flight - 0.2f;
    CHECK(receiver.get_command_at(1.0f) == pcmdAwaitBall);
    CHECK(receiver.get_command_end_at(1.0f) == doctest::Approx(receive));
    CHECK(receiver.get_command_at(receive + 0.001f) == pcmdReceive);
    CHECK(match.teams[0].get_selected_player_at(receive + 0.001f) == id);
    run_launch(match, 1.0f + contact);
    // Adding back the 0.2 s gives the moment of arrival.
    CHECK(plane_distance(match.match_ball.get_position_at(receive + 0.2f), spot) < 0.05f);
}

TEST_CASE("field kicks: free kicks run up to the ball lying at their start")
{
    const float r = fb_ball_settings().radius; // the stand-in match keeps the default
    struct row
    {
        int command;
        float target_height;
        // The target height the kick is expected to use: 0.15 is raised to twice the radius and
        // 0.5 stays as it is, while the power kick keeps even a target on the ground.
        float aimed_height;
        float height;
    };
    // A target just above the ground is lifted to twice the ball's radius.
    const row rows[] = {{pcmdFreeKick, 0.15f, 2.0f * r, 1.0f},
                        {pcmdFreeKick, 0.5f, 0.5f, 1.0f},
                        {pcmdFreeKickPower, 0.0f, 0.0f, 5.0f}};
    for (const row& k : rows)
    {
        CAPTURE(k.command);
        CAPTURE(k.target_height);
        action_match match;
        c_fb_player& taker = match.home(5);
        // The command starts at the ball's place, not at the taker's: he stands 3 m behind it at y
        // 17 and has to run up.
        const NiPoint3 lies(0.0f, 20.0f, 0.0f);
        const NiPoint3 q(0.0f, 17.0f, 0.0f);
        match.stand(taker, q, 0.0f);
        const NiPoint3 target(3.0f, 45.0f, k.target_height);
        taker.add_targeted_command(k.command, 1.0f, 3.0f, 0.0f, lies, target, 20.0f, false);
        taker.apply_command(1.0f);
        const float kick_time = 1.0f + 1.0666667f;
        const kf_ball_cmd_launch_t* launch = match.launch_at(kick_time);
        REQUIRE(launch != nullptr);
        // Unlike a shot, the ball leaves from exactly where the command starts, only raised by its
        // radius, with no step out along the heading.
        CHECK(launch->start_position == NiPoint3(0.0f, 20.0f, r));
        NiPoint3 aimed = target;
        aimed.z = k.aimed_height;
        CHECK(launch->start_velocity == compute_launch_velocity(match.match_ball.settings(),
                                                                launch->start_position, aimed, k.height,
                                                                20.0f, true));
        CHECK(match.sound_at(kick_time) == 8);
        // The ball counts as just kicked until the free kick ends.
        CHECK(match.match_ball.get_owner_at(kick_time + 0.1f) == FB_BALL_KICKED);
        CHECK(match.match_ball.get_owner_at(3.01f) == FB_BALL_FREE);
        // He glides from where he stood to the ball and a tenth of the run-up through it.
        CHECK(near_point(taker.get_position_at(1.0f), q));
        // The run-up is 3 m long, so a tenth more puts him at y 20.3 one second after the start.
        CHECK(near_point(taker.get_position_at(2.0f), q + (lies - q) * 1.1f, 1e-4f));
        CHECK(match.playing(taker, 1.5f) == "free_kick");
        // The kick's animation is over before the command, which lasts until 3.0.
        CHECK(match.playing(taker, 2.5f) == "idle");
    }

    // The free-kick pass aims at the receiver where he stands and plans his reception.
    action_match match;
    c_fb_player& taker = match.home(5);
    c_fb_player& receiver = match.home(8);
    const NiPoint3 spot(10.0f, 30.0f, 0.0f);
    match.stand(taker, NiPoint3(0.0f, 17.0f, 0.0f), 0.0f);
    match.stand(receiver, spot, 0.0f);
    // Start and target are both the ball's place, so the command itself holds no aim; the
    // direction can only come from the receiver's id.
    taker.add_targeted_command(pcmdFreeKickPass, 1.0f, 2.0f, static_cast<float>(receiver.get_id()),
                               NiPoint3(0.0f, 20.0f, 0.0f), NiPoint3(0.0f, 20.0f, 0.0f), 20.0f, false);
    taker.apply_command(1.0f);
    const kf_ball_cmd_launch_t* launch = match.launch_at(1.0f + 1.0666667f);
    REQUIRE(launch != nullptr);
    // Had the command's own target been used, this would fail: the expected velocity is aimed at
    // the receiver's spot at (10, 30).
    CHECK(launch->start_velocity == compute_launch_velocity(match.match_ball.settings(),
                                                            launch->start_position, spot, 1.0f, 20.0f, true));
    CHECK(receiver.get_command_at(1.0f) == pcmdAwaitBall);
    CHECK(sent_for(match.net, receiver.get_id(), pcmdReceive) == 1);
    // About 13 ms after the launch at 2.067, so the change of selected player follows the kick as
    // it does for an ordinary pass.
    CHECK(match.teams[0].get_selected_player_at(2.08f) == receiver.get_id());
}
