#include <doctest/doctest.h>

#include "tests/libs/match_engine/actions/actions_test_support.h"
#include "tests/libs/match_engine/match_test_support.h"

#include "libs/match_engine/player/fb_player_commands.h"
#include "libs/match_engine/player/kf_player_cmd.h"

#include <string>

namespace
{
const NiPoint3 k_from(0.0f, 0.0f, 0.0f);
const NiPoint3 k_to(0.0f, 10.0f, 0.0f);
// A player id no footballer of the match has.
const float k_nobody = 99.0f;

kf_base_t* command_at(c_fb_player& player, float t)
{
    return player.command_timeline().get_keyframe_at(t);
}

// A field player standing at the origin facing +y is given the command at 1 s (end 1 + length)
// towards k_to; the machine's answer.
int apply(action_match& match, c_fb_player& player, int command, float length, float facing = 0.0f,
          const NiPoint3& to = k_to)
{
    match.stand(player, k_from, 0.0f);
    REQUIRE(player.add_command(command, 1.0f, 1.0f + length, facing, k_from, to, false) == 0);
    return player.apply_command(1.0f);
}
} // namespace

TEST_CASE("field actions: what each command plays and where it takes the player")
{
    struct row
    {
        int command;
        float length;        // end - start
        const char* playing; // at the start
        float later;         // after the start
        const char* then;    // at `later`
        float check;         // after the start
        NiPoint3 where;      // at `check`
        int result;
    };
    const NiPoint3 from = k_from;
    const NiPoint3 to = k_to;
    const row rows[] = {
        {pcmdIdle, 300.0f, "idle", 100.0f, "idle", 150.0f, NiPoint3(0.0f, 5.0f, 0.0f), 0},
        {pcmdAwaitBall, 300.0f, "idle", 100.0f, "idle", 150.0f, NiPoint3(0.0f, 5.0f, 0.0f), 0},
        {pcmdIdleFacing, 300.0f, "idle", 100.0f, "idle", 150.0f, NiPoint3(0.0f, 5.0f, 0.0f), 0},
        {pcmdPlace, 2.0f, "idle", 1.5f, "idle", 2.0f, from, 0},
        // A long run goes at full speed until "ren_end" glides it into the target.
        {pcmdRun, 4.0f, "rennen", 3.6f, "ren_end", 3.5f, NiPoint3(0.0f, 8.75f, 0.0f), 0},
        {pcmdRun2, 4.0f, "rennen", 3.6f, "ren_end", 4.0f, to, 0},
        // A run not longer than "ren_end" runs all the way, "ren_end" follows it.
        {pcmdRun, 0.4f, "rennen", 0.45f, "ren_end", 0.4f, to, 0},
        {pcmdRun, 0.0f, "", 0.1f, "", 0.1f, from, 10000},
        {pcmdTurnRun, 0.5f, "lopen", 0.1f, "rennen", 0.05f, from, 0},
        {pcmdTurnRun, 0.5f, "lopen", 0.1f, "rennen", 0.5f, to, 0},
        {pcmdTurnRun, 0.0f, "", 0.1f, "", 0.1f, from, 10000},
        {pcmdJump, 0.9f, "rise", 0.6f, "fall", 0.5f, to, 0},
        {pcmdRunningJump, 0.8f, "renspring", 0.5f, "renspring", 0.8f, from, 0},
        {pcmdStunned, 2.0f, "stunned", 1.9f, "stunned", 2.0f, from, 0},
        {pcmdIsPulled, 1.1f, "is_pulled", 1.0f, "is_pulled", 1.1f, from, 0},
        {pcmdZigZag, 1.0f, "ZigZag", 0.9f, "ZigZag", 1.0f, to, 0},
        {pcmdSpin, 1.2f, "360", 1.1f, "360", 1.2f, to, 0},
        // The scissors first step 0.7 m along the facing.
        {pcmdScissors, 0.8f, "SchaarR", 0.7f, "SchaarR", 0.46666667f, NiPoint3(0.0f, 0.7f, 0.0f), 0},
        {pcmdHeadButt, 0.9f, "kopstoot", 0.8f, "kopstoot", 0.9f, to, 0},
        {pcmdSliding, 1.2f, "sliding", 1.1f, "sliding", 1.2f, to, 0},
        // Hard tackles glide for two thirds of a second, then the player turns round and runs.
        {pcmdSlidingMega, 1.4f, "sliding_mega", 1.45f, "lopen", 0.6666667f, to, 0},
        {pcmdRazorTackle, 1.5f, "scheermes", 1.55f, "lopen", 0.6666667f, to, 0},
        {pcmdShove, 0.6f, "shoveL", 0.5f, "shoveL", 0.6f, to, 0},
        {pcmdElbow, 0.7f, "elleboogstootL", 0.6f, "elleboogstootL", 0.7f, to, 0},
        {pcmdPush, 0.5f, "duwen", 0.4f, "duwen", 0.5f, to, 0},
        {pcmdShirtPull, 1.0f, "trekshirt", 0.9f, "trekshirt", 1.0f, to, 0},
        // A shout moves one metre towards its target.
        {pcmdShout, 0.7f, "shout", 0.6f, "shout", 0.7f, NiPoint3(0.0f, 1.0f, 0.0f), 0},
        {pcmdSetPiece, 300.0f, "idle", 10.0f, "idle", 10.0f, from, 0},
        // No case: nothing is played, the command is done.
        {13, 2.0f, "", 1.0f, "", 1.0f, from, 0},
        {pcmdKeeperAlert, 2.0f, "", 1.0f, "", 1.0f, from, 0},
    };
    for (const row& r : rows)
    {
        CAPTURE(r.command);
        CAPTURE(r.length);
        action_match match;
        c_fb_player& player = match.home(5);
        // The facing word of a shove or an elbow is its victim's id: here nobody's, so it goes
        // for the command's target.
        const bool at_victim = r.command == pcmdShove || r.command == pcmdElbow;
        CHECK(apply(match, player, r.command, r.length, at_victim ? k_nobody : 0.0f) == r.result);
        CHECK(command_at(player, 1.0f)->executed == 1);
        CHECK(match.playing(player, 1.0f) == std::string(r.playing));
        CHECK(match.playing(player, 1.0f + r.later) == std::string(r.then));
        CHECK(near_point(player.get_position_at(1.0f + r.check), r.where, 1e-3f));
        // Nothing here touches the ball.
        CHECK(match.ball_commands().empty());
    }
}

TEST_CASE("field actions: turns of runs, jumps and spins")
{
    // A turn-run of half a second turns in 0.05 s.
    {
        action_match match;
        c_fb_player& player = match.home(5);
        apply(match, player, pcmdTurnRun, 0.5f, 0.0f, NiPoint3(10.0f, 0.0f, 0.0f));
        CHECK(player.get_rotation_at(1.025f) == doctest::Approx(45.0f));
        CHECK(player.get_rotation_at(1.05f) == doctest::Approx(90.0f));
        CHECK(near_point(player.get_position_at(1.5f), NiPoint3(10.0f, 0.0f, 0.0f), 1e-3f));
    }
    // A run takes its heading at once, relative to the facing it starts with.
    {
        action_match match;
        c_fb_player& player = match.home(5);
        apply(match, player, pcmdRun, 2.0f, 170.0f, NiPoint3(-10.0f, -1.0f, 0.0f));
        const float heading =
            c_fb_player::relative_direction_angle(170.0f, k_from, NiPoint3(-10.0f, -1.0f, 0.0f));
        CHECK(heading > 180.0f);
        CHECK(player.get_rotation_at(1.0f) == doctest::Approx(heading));
        CHECK(player.get_rotation_at(2.9f) == doctest::Approx(heading));
    }
    // A jump towards a point faces it.
    {
        action_match match;
        c_fb_player& player = match.home(5);
        apply(match, player, pcmdJumpToward, 0.9f, 3.0f, NiPoint3(5.0f, 0.0f, 0.0f));
        CHECK(player.get_rotation_at(1.2f) == doctest::Approx(90.0f));
        CHECK(player.get_marked_id() == 3);
    }
    // The spin turns four quarters from the facing it has, the way away from the target.
    {
        action_match match;
        c_fb_player& player = match.home(5);
        match.stand(player, k_from, 0.0f);
        player.add_command(pcmdSpin, 1.0f, 2.2f, 9.0f, k_from, NiPoint3(5.0f, 10.0f, 0.0f), false);
        player.apply_command(1.0f);
        CHECK(player.get_rotation_at(1.3f) == doctest::Approx(-90.0f));
        CHECK(player.get_rotation_at(2.2f) == doctest::Approx(-360.0f));
        // The next one starts from where the first left him.
        player.add_command(pcmdSpin, 3.0f, 4.2f, 9.0f, k_from, NiPoint3(-5.0f, 10.0f, 0.0f), false);
        player.apply_command(3.0f);
        CHECK(player.get_rotation_at(3.6f) == doctest::Approx(-180.0f));
    }
    // A stand that replaced a run which had already run leaves none of the run's turns.
    {
        action_match match;
        c_fb_player& player = match.home(5);
        apply(match, player, pcmdRun, 2.0f, 170.0f, NiPoint3(-10.0f, -1.0f, 0.0f));
        REQUIRE(player.get_gfx_node()->rotation_timeline().get_keyframe_at(1.05f)->start == 1.0f);
        player.add_command(pcmdIdle, 1.0f, 301.0f, 0.0f, k_from, k_from, false);
        player.apply_command(1.0f);
        c_game_var& turns = player.get_gfx_node()->rotation_timeline();
        for (int i = 0; i < turns.count(); ++i)
            CHECK(turns.get(i)->start < 1.0f);
    }
}

TEST_CASE("field actions: commands naming an opponent mark him and keep the player's facing")
{
    const int commands[] = {pcmdScissors, pcmdZigZag, pcmdSpin, pcmdShout, pcmdShoveInPassing, pcmdShove,
                            pcmdSliding,  pcmdElbow,  pcmdPush, pcmdMark,  pcmdShirtPull,      pcmdHeadButt};
    for (int command : commands)
    {
        CAPTURE(command);
        action_match match;
        c_fb_player& player = match.home(5);
        c_fb_player& opponent = match.away(4);
        match.stand(player, k_from, 0.0f);
        match.stand(opponent, NiPoint3(0.0f, 30.0f, 0.0f), 180.0f);
        player.add_command(command, 1.0f, 3.0f, static_cast<float>(opponent.get_id()), k_from, k_to, false);
        player.apply_command(1.0f);
        CHECK(player.get_marked_id() == opponent.get_id());
        // The opponent's id is no angle: straight ahead stays straight ahead.
        if (command != pcmdSpin)
            CHECK(player.get_rotation_at(1.01f) == doctest::Approx(0.0f));
    }
}

TEST_CASE("field actions: the left and right variants follow the attack's target, not the victim's own place")
{
    // The target is where the attack's writer had the victim; the victim's own place at the
    // start may differ between the clients (an outcome from before it still travelling), so
    // here he stands on the other side.
    struct row
    {
        int command;
        NiPoint3 target;
        const char* playing;
    };
    const row rows[] = {
        {pcmdShove, NiPoint3(2.0f, 1.0f, 0.0f), "shoveR"},
        {pcmdShove, NiPoint3(-2.0f, 1.0f, 0.0f), "shoveL"},
        {pcmdElbow, NiPoint3(2.0f, 1.0f, 0.0f), "elleboogstootR"},
        {pcmdElbow, NiPoint3(-2.0f, 1.0f, 0.0f), "elleboogstootL"},
    };
    for (const row& r : rows)
    {
        CAPTURE(r.playing);
        action_match match;
        c_fb_player& player = match.home(5);
        c_fb_player& victim = match.away(4);
        match.stand(player, k_from, 0.0f);
        match.stand(victim, NiPoint3(-r.target.x, r.target.y, 0.0f), 0.0f);
        player.add_command(r.command, 1.0f, 2.0f, static_cast<float>(victim.get_id()), k_from, r.target, false);
        player.apply_command(1.0f);
        CHECK(match.playing(player, 1.1f) == r.playing);
        CHECK(player.get_marked_id() == victim.get_id());
    }
    // A shirt pull faces its target.
    action_match match;
    c_fb_player& player = match.home(5);
    c_fb_player& victim = match.away(4);
    match.stand(player, k_from, 0.0f);
    match.stand(victim, NiPoint3(-3.0f, 3.0f, 0.0f), 0.0f);
    player.add_command(pcmdShirtPull, 1.0f, 2.0f, static_cast<float>(victim.get_id()), k_from,
                       NiPoint3(3.0f, 3.0f, 0.0f), false);
    player.apply_command(1.0f);
    CHECK(player.get_rotation_at(1.5f) == doctest::Approx(45.0f));
}

TEST_CASE("field actions: an attack's side is the same whether or not the victim's run before it has run")
{
    // The victim has run from the right to the left by the shove's start, and the shove was
    // written with him on the right; whether a frame ran his run before the shove differs
    // between the clients, the shove's side must not.
    for (bool victim_first : {true, false})
    {
        CAPTURE(victim_first);
        action_match match;
        c_fb_player& player = match.home(5);
        c_fb_player& victim = match.away(4);
        match.stand(player, k_from, 0.0f);
        match.stand(victim, NiPoint3(0.5f, 1.0f, 0.0f), 0.0f);
        victim.add_command(pcmdRun, 0.5f, 1.5f, 0.0f, NiPoint3(0.5f, 1.0f, 0.0f), NiPoint3(-5.0f, 1.0f, 0.0f),
                           false);
        player.add_command(pcmdShove, 1.0f, 2.0f, static_cast<float>(victim.get_id()), k_from,
                           NiPoint3(0.5f, 1.0f, 0.0f), false);
        if (victim_first)
            victim.apply_command(0.5f);
        player.apply_command(1.0f);
        CHECK(match.playing(player, 1.1f) == "shoveR");
    }
}

TEST_CASE("field actions: a receive reads the ball where the holder's commands due by then have taken him")
{
    // The holder starts to the right and has run to the left with the ball by the receive.
    for (bool holder_first : {true, false})
    {
        CAPTURE(holder_first);
        action_match match;
        match.now = 1.0f;
        c_fb_player& player = match.home(5);
        c_fb_player& holder = match.away(4);
        match.stand(player, k_from, 0.0f);
        match.stand(holder, NiPoint3(0.5f, 1.0f, 0.0f), 0.0f);
        match.match_ball.attach_to_player(0.2f, holder.get_id(), 5.0f);
        holder.add_command(pcmdRun, 0.5f, 1.5f, 0.0f, NiPoint3(0.5f, 1.0f, 0.0f), NiPoint3(-5.0f, 1.0f, 0.0f),
                           false);
        player.add_command(pcmdReceive, 1.0f, 1.6f, 0.0f, k_from, k_from, false);
        if (holder_first)
            holder.apply_command(0.5f);
        player.apply_command(1.0f);
        CHECK(holder.command_timeline().get_keyframe_at(1.0f)->executed);
        CHECK(match.playing(player, 1.1f) == "aannemenL");
    }
}

namespace
{
// What a receive left behind: what the player plays and where he faces, where the ball is and
// the ball commands from the owner on.
struct received
{
    std::string playing;
    float facing;
    NiPoint3 ball;
    std::vector<std::pair<float, int>> ball_commands;
};

// The ball lies free to the player's right from 0; it joins him (or, with a taker, a player of
// the local side on his other side) at 0.9 and his receive starts at 1. Told first, his
// client has the ball join before the receive runs; told late, the receive has run (reading the
// ball free) when the ball joins.
received receive_with_owner_told(bool late, bool local_side, bool taker = false)
{
    action_match match;
    c_fb_player& player = local_side ? match.home(5) : match.away(5);
    match.stand(player, k_from, 0.0f);
    c_fb_player& holder = taker ? match.home(6) : player;
    if (taker)
        match.stand(holder, NiPoint3(0.5f, -0.8f, 0.0f), 0.0f);
    match.match_ball.add_command_set_position(0.0f, NiPoint3(0.8f, 0.5f, 0.0f));
    match.now = 0.05f;
    match.match_ball.update(match.now);
    player.add_command(pcmdReceive, 1.0f, 1.6f, 0.0f, k_from, k_from, false);
    if (late)
    {
        match.now = 1.05f;
        player.update(match.now);
    }
    match.match_ball.add_command_set_player(0.9f, holder.get_id(), false);
    for (float t : {1.1f, 1.15f, 1.2f})
    {
        match.now = t;
        match.match_ball.update(t);
        player.update(t);
        if (taker)
            holder.update(t);
    }
    received r{match.playing(player, 1.1f),
               player.get_rotation_at(1.6f),
               match.match_ball.get_position_at(1.1f),
               {}};
    for (const kf_ball_cmd_base_t* k : match.ball_commands())
        if (k->start >= 0.9f)
            r.ball_commands.push_back({k->start, k->command});
    return r;
}
} // namespace

TEST_CASE("field actions: a receive run before its player's taking the ball reached this client runs again")
{
    // The other side's player: his client decided the ball and ran the receive after it.
    const received told_first = receive_with_owner_told(false, false);
    const received told_late = receive_with_owner_told(true, false);
    CHECK(told_first.playing == "aannemenL");
    CHECK(told_late.playing == told_first.playing);
    CHECK(told_late.facing == told_first.facing);
    CHECK(near_point(told_late.ball, told_first.ball, 0.0f));
    CHECK(told_late.ball_commands == told_first.ball_commands);
    REQUIRE(told_first.ball_commands.size() == 2);
    CHECK(told_first.ball_commands[1].second == FB_BALL_CMD_BLEND);
    // The local side's receive sends nothing as it runs: it runs again as well, as the deciding
    // client ran it.
    const received own_first = receive_with_owner_told(false, true);
    const received own_late = receive_with_owner_told(true, true);
    CHECK(own_late.playing == own_first.playing);
    CHECK(own_late.facing == own_first.facing);
    // The ball joins someone else: the other side's receive that read it free runs again too.
    const received taken_first = receive_with_owner_told(false, false, true);
    const received taken_late = receive_with_owner_told(true, false, true);
    CHECK(taken_late.facing == taken_first.facing);
    CHECK(taken_late.playing == taken_first.playing);
}

TEST_CASE("field actions: a set piece puts the ball beside the player; leaving the field removes him")
{
    {
        action_match match;
        c_fb_player& player = match.home(5);
        apply(match, player, pcmdSetPiece, 300.0f, 0.0f, NiPoint3(0.5f, 0.5f, 0.0f));
        CHECK(near_point(player.get_ball_offset_at(2.0f), NiPoint3(0.5f, 0.5f, 0.0f)));
        CHECK(player.get_rotation_at(2.0f) == doctest::Approx(45.0f));
        CHECK(near_point(player.get_position_at(2.0f), k_from));
    }
    {
        action_match match;
        c_fb_player& player = match.home(5);
        apply(match, player, pcmdLeaveField, 300.0f);
        CHECK(match.teams[0].get_player(5) == nullptr);
        CHECK_FALSE(player.is_started());
        CHECK_FALSE(player.get_gfx_node()->is_visible());
        CHECK(player.command_timeline().count() == 0);
    }
}

TEST_CASE("field actions: a command without a case is logged once and the player goes on")
{
    action_match match;
    c_fb_player& player = match.home(5);
    match.stand(player, k_from, 0.0f);
    player.add_command(22, 1.0f, 1.5f, 0.0f, k_from, k_from, false);
    player.insert_command(pcmdRun, 1.5f, 3.5f, 0.0f, k_from, k_to, false);
    clear_error_log();
    for (float t = 1.0f; t < 4.0f; t += 0.1f)
    {
        match.now = t;
        player.update(t);
    }
    CHECK(error_lines_with(" : unknown player command 22") == 1);
    CHECK(error_lines_with("libs/match_engine/Fb_Player(") == 1);
    CHECK(command_at(player, 1.0f)->executed == 1);
    // The run after it is carried out.
    CHECK(near_point(player.get_position_at(3.5f), k_to, 1e-3f));
}
