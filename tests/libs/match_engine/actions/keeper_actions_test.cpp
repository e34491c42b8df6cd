#include <doctest/doctest.h>

#include "tests/libs/match_engine/actions/actions_test_support.h"
#include "tests/libs/match_engine/match_test_support.h"

#include "libs/match_engine/ball/fb_ball_math.h"
#include "libs/match_engine/objects/fb_ball_settings.h"
#include "libs/match_engine/player/fb_player_commands.h"
#include "libs/match_engine/player/kf_player_cmd.h"

#include <cmath>
#include <string>

namespace
{
const NiPoint3 k_origin(0.0f, 0.0f, 0.0f);

const kf_base_t* command_at(c_fb_player& player, float t)
{
    return player.command_timeline().get_keyframe_at(t);
}
} // namespace

TEST_CASE("keeper actions: what each command plays and where it takes the keeper")
{
    struct row
    {
        int command;
        NiPoint3 to;
        float length;
        const char* playing; // at the start
        float later;
        const char* then; // at `later` after the start
        float check;
        NiPoint3 where; // at `check` after the start
    };
    const NiPoint3 ahead(0.0f, 5.0f, 0.0f);
    const row rows[] = {
        // Positioning runs: forwards he runs, otherwise he moves facing the same way.
        {pcmdKeeperPosition, ahead, 2.0f, "rennen", 2.05f, "k_alert_idle", 2.0f, ahead},
        {pcmdKeeperPosition, NiPoint3(0.0f, -5.0f, 0.0f), 2.0f, "k_alert_backw", 2.05f, "k_alert_idle", 1.0f,
         NiPoint3(0.0f, -2.5f, 0.0f)},
        {pcmdKeeperPosition, NiPoint3(-5.0f, 0.0f, 0.0f), 2.0f, "k_alert_l", 2.05f, "k_alert_idle", 2.0f,
         NiPoint3(-5.0f, 0.0f, 0.0f)},
        {pcmdKeeperPosition, NiPoint3(5.0f, 0.0f, 0.0f), 2.0f, "k_alert_r", 2.05f, "k_alert_idle", 2.0f,
         NiPoint3(5.0f, 0.0f, 0.0f)},
        {pcmdKeeperPosition, NiPoint3(4.0f, 4.0f, 0.0f), 2.0f, "k_alert_r", 2.05f, "k_alert_idle", 2.0f,
         NiPoint3(4.0f, 4.0f, 0.0f)},
        {pcmdKeeperPosition, ahead, 0.0f, "", 1.0f, "", 1.0f, k_origin},
        {pcmdKeeperAlert, ahead, 300.0f, "k_alert_idle", 100.0f, "k_alert_idle", 100.0f, k_origin},
        {pcmdKeeperHoldBall, ahead, 300.0f, "k_hasball_idle", 100.0f, "k_hasball_idle", 100.0f, k_origin},
        // Catches, dives and the pick-up end holding the ball.
        {pcmdCatchChest, ahead, 1.0f, "k_catch_chest", 1.05f, "k_hasball_idle", 1.0f, ahead},
        {pcmdCatchLow, ahead, 1.1f, "k_catch_lowA", 1.15f, "k_hasball_idle", 1.1f, ahead},
        {pcmdCatchHigh, ahead, 0.9f, "k_catch_high", 0.95f, "k_hasball_idle", 0.9f, ahead},
        {pcmdDiveLowLeft, ahead, 1.3f, "k_dive_low_l", 1.35f, "k_hasball_idle", 1.3f, ahead},
        {pcmdDiveHighLeft, ahead, 1.4f, "k_dive_high_l", 1.45f, "k_hasball_idle", 1.4f, ahead},
        {pcmdDiveLowRight, ahead, 1.3f, "k_dive_low_r", 1.35f, "k_hasball_idle", 1.3f, ahead},
        {pcmdDiveHighRight, ahead, 1.4f, "k_dive_high_r", 1.45f, "k_hasball_idle", 1.4f, ahead},
        {pcmdBallPickup, ahead, 0.8f, "k_ball_pickup", 0.85f, "k_hasball_idle", 0.8f, ahead},
        // Steals reach the point at the contact time and slide 0.4 m on.
        {pcmdStealLeft, ahead, 1.2f, "k_steal_l", 1.25f, "k_hasball_idle", 0.76666665f, ahead},
        {pcmdStealRight, ahead, 1.2f, "k_steal_r", 1.25f, "k_hasball_idle", 1.2f, NiPoint3(0.0f, 5.4f, 0.0f)},
        // Running with the ball plays the run while he runs, then holds the ball.
        {pcmdKeeperRun, ahead, 2.0f, "k_ball_run", 1.9f, "k_ball_run", 2.0f, ahead},
        {pcmdKeeperRun, ahead, 2.0f, "k_ball_run", 2.05f, "k_hasball_idle", 1.0f, NiPoint3(0.0f, 2.5f, 0.0f)},
        // Shared with the field players.
        {pcmdIdle, ahead, 300.0f, "idle", 100.0f, "idle", 150.0f, NiPoint3(0.0f, 2.5f, 0.0f)},
        {pcmdRun, ahead, 4.0f, "rennen", 3.6f, "ren_end", 4.0f, ahead},
        {pcmdJump, ahead, 0.9f, "rise", 0.6f, "fall", 0.5f, ahead},
        {pcmdStunned, ahead, 2.0f, "stunned", 1.0f, "stunned", 2.0f, k_origin},
        {pcmdSetPiece, ahead, 300.0f, "idle", 1.0f, "idle", 2.0f, k_origin},
    };
    for (const row& r : rows)
    {
        CAPTURE(r.command);
        CAPTURE(r.playing);
        action_match match;
        c_fb_player& keeper = match.home(0);
        match.stand(keeper, k_origin, 0.0f);
        REQUIRE(keeper.add_command(r.command, 1.0f, 1.0f + r.length, 0.0f, k_origin, r.to, false) == 0);
        CHECK(keeper.apply_command(1.0f) == 0);
        CHECK(command_at(keeper, 1.0f)->executed == 1);
        CHECK(match.playing(keeper, 1.0f) == std::string(r.playing));
        CHECK(match.playing(keeper, 1.0f + r.later) == std::string(r.then));
        CHECK(near_point(keeper.get_position_at(1.0f + r.check), r.where, 1e-3f));
        CHECK(match.ball_commands().empty());
    }
}

TEST_CASE("keeper actions: facings of the alert, catches and positioning runs")
{
    action_match match;
    c_fb_player& keeper = match.home(0);
    const NiPoint3 goal(0.0f, 45.0f, 0.0f);
    match.stand(keeper, goal, 0.0f);
    // Alert: the facing its command carries (the keeper's AI points it at the ball), whatever
    // the ball does when the command runs.
    keeper.add_command(pcmdKeeperAlert, 1.0f, 301.0f, 150.0f, goal, goal, false);
    keeper.apply_command(1.0f);
    CHECK(keeper.get_rotation_at(2.0f) == doctest::Approx(150.0f));
    // A catch turns to the ball's point and holds it.
    keeper.add_command(pcmdCatchHigh, 3.0f, 3.9f, 0.0f, goal, NiPoint3(1.0f, 46.0f, 0.0f), false);
    keeper.apply_command(3.0f);
    CHECK(keeper.get_rotation_at(3.0f) == doctest::Approx(45.0f));
    CHECK(keeper.get_rotation_at(3.8f) == doctest::Approx(45.0f));
    // A positioning run keeps the facing it was given.
    keeper.add_command(pcmdKeeperPosition, 5.0f, 7.0f, 170.0f, goal, NiPoint3(3.0f, 45.0f, 0.0f), false);
    keeper.apply_command(5.0f);
    CHECK(keeper.get_rotation_at(6.0f) == doctest::Approx(170.0f));
    CHECK(match.playing(keeper, 5.5f) == "k_alert_l");
}

TEST_CASE("keeper actions: a steal boosts his attack by 50 only while it lasts, and no longer once cut")
{
    action_match match;
    c_fb_player& keeper = match.home(0);
    match.stand(keeper, k_origin, 0.0f);
    const float plain = keeper.get_attack_at(0.5f);
    keeper.add_command(pcmdStealLeft, 1.0f, 2.2f, 0.0f, k_origin, NiPoint3(3.0f, 0.0f, 0.0f), false);
    keeper.apply_command(1.0f);
    CHECK(keeper.steal_boost_at(0.99f) == 0.0f);
    CHECK(keeper.steal_boost_at(1.0f) == 50.0f);
    CHECK(keeper.steal_boost_at(2.19f) == 50.0f);
    CHECK(keeper.steal_boost_at(2.2f) == 0.0f);
    CHECK(keeper.get_attack_at(1.5f) > plain);
    CHECK(keeper.get_property_effect_at(1.5f, PROP_ATTACK) == 0.0f);
    CHECK(keeper.get_rotation_at(1.5f) == doctest::Approx(90.0f));
    // A command written after the steal ran cuts it, and its boost with it.
    keeper.add_command(pcmdKeeperPosition, 1.5f, 2.5f, 0.0f, k_origin, NiPoint3(0.0f, 2.0f, 0.0f), false);
    CHECK(keeper.steal_boost_at(1.4f) == 50.0f);
    CHECK(keeper.steal_boost_at(1.6f) == 0.0f);
    CHECK(keeper.get_attack_at(1.6f) == plain);
}

TEST_CASE("keeper actions: a throw goes out of his hands to a team mate who receives it")
{
    action_match match;
    c_fb_player& keeper = match.home(0);
    c_fb_player& receiver = match.home(2);
    const NiPoint3 from(0.0f, -45.0f, 0.0f);
    const NiPoint3 spot(10.0f, -30.0f, 0.0f);
    match.stand(keeper, from, 10.0f);
    match.stand(receiver, spot, 0.0f);
    const int id = receiver.get_id();
    keeper.add_targeted_command(pcmdBallThrow, 1.0f, 2.6f, static_cast<float>(id), from, spot, 18.0f, false);
    const float kick_time = keeper.get_kick_time();
    CHECK(keeper.apply_command(1.0f) == 0);
    CHECK(static_cast<const kf_cmd_t*>(command_at(keeper, 1.0f))->args[PCMD_WORD_TARGET_ID] == id);
    CHECK(match.playing(keeper, 1.0f) == "k_ball_throw");
    CHECK(match.playing(keeper, 2.65f) == "idle");
    // He turns from the way he faced, not from the receiver's id.
    CHECK(keeper.get_rotation_at(1.0f) == doctest::Approx(10.0f));
    const float heading = c_fb_player::direction_angle(from, spot);
    CHECK(keeper.get_rotation_at(2.6f) == doctest::Approx(heading));

    const float contact = 1.1666666f;
    const kf_ball_cmd_launch_t* launch = match.launch_at(1.0f + contact);
    REQUIRE(launch != nullptr);
    NiPoint3 start = from + c_fb_player::direction_from_angle(heading) * 0.2f;
    start.z = match.match_ball.settings().radius;
    CHECK(near_point(launch->start_position, start));
    // Thrown, not kicked: the solver's aim is off, the kick range bounds the speed.
    CHECK(launch->start_velocity == compute_launch_velocity(match.match_ball.settings(),
                                                            launch->start_position, spot, 1.0f, 18.0f,
                                                            false));
    CHECK(match.sound_at(1.0f + contact) == 0);
    // His throws are not kicks the other side's keeper hears of.
    CHECK(keeper.get_kick_time() == kick_time);

    const float flight = time_to_reach_distance(
        match.match_ball.settings(), launch->start_position, launch->start_velocity,
        std::sqrt((spot.x - start.x) * (spot.x - start.x) + (spot.y - start.y) * (spot.y - start.y)),
        NiPoint3(0.0f, 0.0f, 0.0f));
    const float receive = 1.0f + contact + flight - 0.2f;
    CHECK(receiver.get_command_at(1.0f) == pcmdAwaitBall);
    CHECK(receiver.get_command_end_at(1.0f) == doctest::Approx(receive));
    CHECK(receiver.get_command_at(receive + 0.001f) == pcmdReceive);
    CHECK(match.teams[0].get_selected_player_at(receive + 0.001f) == id);
}

TEST_CASE(
    "keeper actions: commands that are not the keeper's are not written for him, and the machine refuses them")
{
    const int rejected[] = {pcmdKickHigh, pcmdThrowIn,  pcmdReceive,    pcmdScissors,
                            pcmdHeader,   pcmdShout2,   pcmdSliding,    pcmdShirtPull,
                            pcmdHeader2,  pcmdIsPulled, pcmdLeaveField, pcmdFreeKickPower};
    for (int command : rejected)
    {
        CAPTURE(command);
        CHECK_FALSE(fb_keeper_runs_command(command));
        action_match match;
        c_fb_player& keeper = match.home(0);
        c_fb_player& field = match.home(5);
        match.stand(keeper, k_origin, 0.0f);
        clear_error_log();
        // A move card's shout or shirt pull on the keeper: nothing stands on his timeline to
        // cut what he does; a field player takes the same command.
        CHECK(keeper.add_targeted_command(command, 1.0f, 2.0f, 0.0f, k_origin, NiPoint3(0.0f, 20.0f, 0.0f),
                                          20.0f, false) != 0);
        CHECK(keeper.add_attack_command(command, 1.0f, NiPoint3(0.0f, 20.0f, 0.0f), -1, 0.0f, false) != 0);
        CHECK(keeper.get_command_at(1.5f) != command);
        CHECK(field.add_targeted_command(command, 1.0f, 2.0f, 0.0f, k_origin, NiPoint3(0.0f, 20.0f, 0.0f),
                                         20.0f, false) == 0);
        // Handed one all the same, the machine logs it once, does nothing and marks it done.
        kf_cmd_t record(command);
        record.start = 1.0f;
        record.end = 2.0f;
        match.now = 1.0f;
        match.real_machines.apply_keeper_command(keeper, 1.0f, record);
        const std::string line = " : unknown player command " + std::to_string(command);
        CHECK(error_lines_with(line) == 1);
        CHECK(record.executed == 1);
        CHECK(match.ball_commands().empty());
        CHECK(match.teams[0].get_player(0) == &keeper);
    }
    // The keeper goes on with what follows.
    action_match match;
    c_fb_player& keeper = match.home(0);
    match.stand(keeper, k_origin, 0.0f);
    keeper.add_command(pcmdKickHigh, 1.0f, 1.9f, 0.0f, k_origin, k_origin, false);
    keeper.insert_command(pcmdKeeperAlert, 1.9f, 300.0f, 0.0f, k_origin, k_origin, false);
    for (float t = 1.0f; t < 2.5f; t += 0.1f)
    {
        match.now = t;
        keeper.update(t);
    }
    CHECK(match.playing(keeper, 2.0f) == "k_alert_idle");
}

TEST_CASE("keeper actions: a command written at the start of one already run leaves nothing of that one")
{
    // Planned for a time already passed, the new command had the one starting then run first; the
    // other client may never have run it. The new one is refused (not the keeper's) or writes its own.
    const NiPoint3 ahead(0.0f, 5.0f, 0.0f);
    for (int replacing : {pcmdShout2, pcmdKeeperAlert})
    {
        CAPTURE(replacing);
        action_match ran;
        action_match never_ran;
        for (action_match* m : {&ran, &never_ran})
        {
            c_fb_player& keeper = m->home(0);
            m->stand(keeper, k_origin, 0.0f);
            REQUIRE(keeper.add_command(pcmdKeeperPosition, 1.0f, 3.0f, 0.0f, k_origin, ahead, false) == 0);
            if (m == &ran)
            {
                m->now = 1.0f;
                keeper.update(1.0f);
                REQUIRE(m->playing(keeper, 1.5f) == "rennen");
            }
            // Not the keeper's, a shout is not written: his run goes on, on both.
            REQUIRE(keeper.add_command(replacing, 1.0f, 2.0f, 0.0f, k_origin, k_origin, false) ==
                    (replacing == pcmdShout2 ? 10000 : 0));
            for (float t = 1.1f; t < 2.5f; t += 0.1f)
            {
                m->now = t;
                keeper.update(t);
            }
        }
        for (float t : {1.5f, 2.2f})
        {
            CAPTURE(t);
            CHECK(ran.home(0).get_position_at(t) == never_ran.home(0).get_position_at(t));
            CHECK(ran.playing(ran.home(0), t) == never_ran.playing(never_ran.home(0), t));
        }
    }
}

TEST_CASE("keeper actions: passes and shots with the foot are the field player's")
{
    // A keeper's pass is planned like any other; his kick outputs are left as they were set.
    action_match match;
    c_fb_player& keeper = match.home(0);
    c_fb_player& receiver = match.home(4);
    match.stand(keeper, NiPoint3(0.0f, -40.0f, 0.0f), 0.0f);
    match.stand(receiver, NiPoint3(0.0f, -20.0f, 0.0f), 0.0f);
    keeper.add_targeted_command(pcmdPass, 1.0f, 1.9f, static_cast<float>(receiver.get_id()),
                                NiPoint3(0.0f, -40.0f, 0.0f), NiPoint3(0.0f, -20.0f, 0.0f), 20.0f, false);
    keeper.apply_command(1.0f);
    CHECK(match.launch_at(1.3f) != nullptr);
    CHECK(match.sound_at(1.3f) == 5);
    CHECK(receiver.get_command_at(1.0f) == pcmdAwaitBall);
    CHECK(match.playing(keeper, 1.0f) == "schieten1");

    keeper.add_targeted_command(pcmdShot, 5.0f, 5.9f, 0.0f, NiPoint3(0.0f, -40.0f, 0.0f),
                                NiPoint3(0.0f, 0.0f, 0.0f), 20.0f, false);
    keeper.apply_command(5.0f);
    CHECK(match.launch_at(5.3f) != nullptr);
    CHECK(match.sound_at(5.3f) == 7);
}
