/*
 * Tests the keeper's AI in a match whose players start out standing still: its settings, its reach
 * and disturbance, the way back to his goal, and the choice of loose balls to steal.
 * set_up_keeper() builds the scene; the later tests then call match.frame() with rising times and
 * read the outcome from the AI's state, the keeper's command timeline and the messages sent.
 * Positions and times are fixed, so the expected numbers can be worked out by hand.
 */
#include "tests/Sources/Client/Engines/Football/ai/ai_test_support.h"

#include "Sources/Client/Engines/Football/player/fb_player_commands.h"

#include <doctest/doctest.h>

#include <cmath>

namespace
{
// Has no KeeperAI section, so on its own it leaves the keeper's settings at their defaults. It
// ends with a line break so that a test can append that section directly.
const char* const k_field_db_head =
    "[Ball]\r\nRadius=0.11\r\nAirResistance=0\r\nGroundResistance=2\r\nGravity=9.81\r\n"
    "EnergyLeftAfterBounce=0.6\r\nEnergyLeftAfterBounceNet=0.3\r\n"
    "[Field]\r\nSize=70.00,100.00\r\nExtraArea=5.00,10.00\r\nPenaltyArea=40.32,16.50\r\n"
    "GoalSize=7.32,2.00,2.44\r\nGoalThickness=0.12\r\nPenaltySpot=11.00\r\n";

// Team 0's keeper (defending goal 0 on y = +50) standing at `at`, the other players standing
// where the side tests put them; the ball lies at the centre spot.
c_fb_player& set_up_keeper(ai_match& match, const NiPoint3& at)
{
    match.set_up();
    match.place_players(0);
    match.place_players(1);
    for (c_fb_team& team : match.teams)
        for (int slot = 0; slot < c_fb_team::kFieldSlots; ++slot)
        {
            c_fb_player& player = *team.get_player(slot);
            // Only slot 0 of team 0 is moved; everyone else keeps the place he has at time 0.
            const NiPoint3 p = &team == &match.teams[0] && slot == 0 ? at : player.get_position_at(0.0f);
            // The command timeline and the graphics node both get the same place for the same
            // span, so the two agree on where the player stands.
            player.add_command(pcmdIdle, 0.0f, 300.0f, 0.0f, p, p, false);
            player.get_gfx_node()->add_move(0.0f, 300.0f, p, p);
        }
    // The height 0.11 is the ball's radius in the field settings above, so the ball rests on the
    // ground.
    match.lay_ball(0.0f, NiPoint3(0.0f, 0.0f, 0.11f));
    return *match.teams[0].get_player(0);
}

// Looks through the whole timeline whatever the time, so a command planned for later counts as
// well.
bool has_command(c_fb_player& player, int id)
{
    c_game_var& timeline = player.command_timeline();
    for (int i = 0; i < timeline.count(); ++i)
        if (static_cast<const kf_cmd_t*>(timeline.get(i))->command == id)
            return true;
    return false;
}

float distance_2d(const NiPoint3& a, const NiPoint3& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}
} // namespace

TEST_CASE("keeper ai: settings from the KeeperAI section, its defaults, and a missing file")
{
    match_data_folder plain("keeper_plain");
    plain.write("FieldDb.ini", k_field_db_head);
    c_fb_keeper_ai defaults(plain.source());
    REQUIRE(defaults.load_settings() == 0);
    const fb_keeper_settings& d = defaults.settings();
    CHECK(d.move_distance_alert == 3.25f);
    CHECK(d.look_distance_alert == 50.0f);
    CHECK(d.keeper_steal_range == 6.0f);
    CHECK(d.keeper_out_range == 5.0f);
    CHECK(d.keeper_speed == 5.0f);
    CHECK(d.look_move_out_alert == 20.0f);
    CHECK(d.goal_line_offset == 0.0f);
    for (int i = 0; i < k_keeper_actions; ++i)
    {
        CHECK(defaults.get_action_lead(i) == 0.8f);
        CHECK(defaults.get_action_length(i) == 3.5f);
    }
    // Indexes outside the actions, above or below, give 0 and not the default 0.8.
    CHECK(defaults.get_action_lead(10) == 0.0f);
    CHECK(defaults.get_action_lead(-1) == 0.0f);

    match_data_folder tuned("keeper_tuned");
    // Sets only three keys; the checks below mix them with keys left out, to show that each one
    // falls back to its default by itself.
    tuned.write("FieldDb.ini", std::string(k_field_db_head) +
                                   "[KeeperAI]\r\nkeeper_speed=7.5\r\ngoal_line_offset=1.25\r\n"
                                   "duration_action_3=0.25,1.75\r\n");
    c_fb_keeper_ai keeper(tuned.source());
    REQUIRE(keeper.load_settings() == 0);
    CHECK(keeper.get_keeper_speed() == 7.5f);
    CHECK(keeper.settings().goal_line_offset == 1.25f);
    CHECK(keeper.settings().look_distance_alert == 50.0f);
    CHECK(keeper.get_action_lead(3) == 0.25f);
    CHECK(keeper.get_action_length(3) == 1.75f);
    CHECK(keeper.get_action_length(2) == 3.5f);

    // Emptied first, so that the line found below can only come from this load.
    clear_error_log();
    match_data_folder empty("keeper_empty");
    c_fb_keeper_ai missing(empty.source());
    CHECK(missing.load_settings() == 10000);
    CHECK(error_log_has_line_ending("could not load inifile <Data/Game/Football/FieldDb.ini>"));
    // The default speed is there even though the load failed.
    CHECK(missing.get_keeper_speed() == 5.0f);
}

TEST_CASE("keeper ai: reach grows with defence; a disturbance shrinks from its radius over its interval")
{
    ai_match match;
    c_fb_player& keeper = set_up_keeper(match, NiPoint3(0.0f, 48.0f, 0.0f));
    c_fb_keeper_ai& ai = *match.keeper_ai(0);
    keeper.add_base_property(PROP_STAMINA, 200.0f);
    keeper.add_base_property(PROP_DEFENSE, 200.0f);
    CHECK(ai.get_reach(1.0f) == doctest::Approx(6.0f));
    // Taking the 200 defence away again halves the reach, from 6 to 3.
    keeper.add_base_property(PROP_DEFENSE, -200.0f);
    CHECK(ai.get_reach(1.0f) == doctest::Approx(3.0f));

    CHECK(ai.get_disturbance_at(1.0f) == -1.0f);
    // The radius is 4 at time 2 and falls by 0.5 per second: 3.5 at time 3 and 3 at time 4, where
    // it ends. Just outside that span, at 1.9 and 4.1, the answer is -1, which means no
    // disturbance.
    ai.disturb(2.0f, 2.0f, 4.0f);
    CHECK(ai.get_disturbance_at(1.9f) == -1.0f);
    CHECK(ai.get_disturbance_at(2.0f) == 4.0f);
    CHECK(ai.get_disturbance_at(3.0f) == doctest::Approx(3.5f));
    CHECK(ai.get_disturbance_at(4.0f) == doctest::Approx(3.0f));
    CHECK(ai.get_disturbance_at(4.1f) == -1.0f);
}

TEST_CASE(
    "keeper ai: from the opening hold he returns to his goal, then stands between the shot's target and the goal")
{
    ai_match match;
    c_fb_player& keeper = set_up_keeper(match, NiPoint3(6.0f, 40.0f, 0.0f));
    c_fb_keeper_ai& ai = *match.keeper_ai(0);
    const NiPoint3 target(6.0f, 35.0f, 0.0f);
    // Puts the ball where the kick reported below starts, in place of the centre spot that
    // set_up_keeper() chose.
    match.lay_ball(0.0f, NiPoint3(10.0f, 20.0f, 0.11f));
    // The other side's last kick went towards the edge of the area.
    ai.notify_kick(pcmdPass, 0.5f, 1.5f, NiPoint3(10.0f, 20.0f, 0.11f), target,
                   match.teams[1].get_player(9)->get_id());
    CHECK(ai.get_shooter() == match.teams[1].get_player(9)->get_id());
    std::vector<int> states;
    // 201 frames, 0.05 apart, run from time 1 to 11, the time at which the checks below read his
    // place.
    for (int i = 0; i <= 200; ++i)
    {
        match.frame(1.0f + 0.05f * static_cast<float>(i));
        // Noting only the changes turns the samples into the order of states; a state that came
        // and went between two frames would not show.
        if (states.empty() || states.back() != ai.get_current_state())
            states.push_back(ai.get_current_state());
    }
    CHECK(states == std::vector<int>{KEEPER_HOLD, KEEPER_BACK_TO_GOAL, KEEPER_TO_GOAL, KEEPER_POSITIONING});
    // 3.25 m out from the goal's centre, on the way to the target, the side drawn in by how far
    // the target is from the goal.
    const NiPoint3 v(6.0f, 35.0f - 50.0f, 0.0f);
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    const float ratio = length / 20.0f;
    // The 3.25 and 20 equal the defaults of move_distance_alert and look_move_out_alert. Here v is
    // (6, -15), its length about 16.16 and the ratio about 0.81, so the spot is about (0.975,
    // 46.98): without the ratio x would be about 1.21.
    const NiPoint3 spot(ratio * 3.25f * v.x / length, 50.0f + 3.25f * v.y / length, 0.0f);
    CHECK(keeper.get_command_at(11.0f) == pcmdKeeperAlert);
    CHECK(keeper.get_command_target_at(11.0f).x == doctest::Approx(spot.x));
    CHECK(keeper.get_command_target_at(11.0f).y == doctest::Approx(spot.y));
    CHECK(distance_2d(keeper.get_position_at(11.0f), spot) < 0.01f);
    // These checks do not lean on the formula: the spot must be on the target's side, in front of
    // the goal line at 50, and nearer to the goal than the target.
    CHECK(spot.x > 0.0f);
    CHECK(spot.y < 50.0f);
    CHECK(spot.y > target.y);
    // Everything he did was sent; the other side's keeper did nothing.
    CHECK(has_command(keeper, pcmdKeeperPosition));
    int sent = 0;
    // No message may name a player of team 1, which covers the other keeper; of team 0's messages
    // only this keeper's are counted.
    for (const fb_player_command_message& m : match.net.plain)
    {
        CHECK(match.teams[1].find_player_index(m.player_id) < 0);
        sent += m.player_id == keeper.get_id() ? 1 : 0;
    }
    CHECK(sent >= 4);
}

TEST_CASE("keeper ai: which loose balls bring him out to steal them")
{
    struct case_t
    {
        const char* name;
        NiPoint3 ball;
        NiPoint3 velocity;
        int last_touch; // 0 own side, 1 other side, -1 nobody
        bool steals;
        int state; // the state after the watch: coming out until the steal is due
    };
    // He goes for the first two balls. Each later row spoils one thing: a speed of 9, a height of
    // 1.2, a last touch by his own side, or the distance, where the farthest ball also sends him
    // back to his goal.
    const case_t cases[] = {
        {"slow ball near him from the other side",
         {2.0f, 44.0f, 0.11f},
         {0.0f, 1.0f, 0.0f},
         1,
         true,
         KEEPER_COME_OUT},
        {"still ball near him, untouched", {-2.0f, 45.0f, 0.11f}, {0.0f, 0.0f, 0.0f}, -1, true, KEEPER_STEAL},
        {"fast ball near him", {2.0f, 40.0f, 0.11f}, {0.0f, 9.0f, 0.0f}, 1, false, KEEPER_POSITIONING},
        {"ball in the air", {2.0f, 45.0f, 1.2f}, {0.0f, 0.0f, 1.0f}, 1, false, KEEPER_POSITIONING},
        {"team-mate's ball", {2.0f, 44.0f, 0.11f}, {0.0f, 0.0f, 0.0f}, 0, false, KEEPER_POSITIONING},
        {"out of his range", {12.0f, 25.0f, 0.11f}, {0.0f, 0.0f, 0.0f}, 1, false, KEEPER_POSITIONING},
        {"far away", {10.0f, -20.0f, 0.11f}, {0.0f, 0.0f, 0.0f}, 1, false, KEEPER_BACK_TO_GOAL},
    };
    for (const case_t& c : cases)
    {
        const std::string name = c.name;
        CAPTURE(name);
        // A new match for each row, so no command or state of one row reaches the next.
        ai_match match;
        c_fb_player& keeper = set_up_keeper(match, NiPoint3(0.0f, 47.0f, 0.0f));
        keeper.add_base_property(PROP_STAMINA, 200.0f);
        keeper.add_base_property(PROP_DEFENSE, 200.0f);
        c_fb_keeper_ai& ai = *match.keeper_ai(0);
        // Set by hand so that each row starts from positioning and not from the opening hold; the
        // frame and the REQUIRE below make sure that it took effect.
        ai.set_state(1.0f, KEEPER_POSITIONING, 999.0f);
        match.frame(1.0f);
        REQUIRE(ai.get_current_state() == KEEPER_POSITIONING);
        // The touch at 1.5 comes before the ball is placed at 2, so it decides who had it last;
        // with -1 it is left out and nobody has touched the ball.
        if (c.last_touch >= 0)
            match.match_ball.attach_to_player(1.5f, match.teams[c.last_touch].get_player(5)->get_id(), 0.1f);
        if (c.velocity == NiPoint3(0.0f, 0.0f, 0.0f))
            match.lay_ball(2.0f, c.ball);
        else
            match.match_ball.compute_flight(2.0f, -1, c.ball, c.velocity, NiPoint3(0.0f, 0.0f, 0.0f));
        match.frame(2.0f);
        match.frame(2.05f);
        // The steal is planned at once, for when the ball gets there (a still ball: now).
        const bool stole = has_command(keeper, pcmdStealLeft) || has_command(keeper, pcmdStealRight);
        CHECK(stole == c.steals);
        // In the first row the steal command is already in the timeline, but the ball is still on
        // its way, so he is coming out; in the second the steal is due at once, so the state is
        // already KEEPER_STEAL.
        CHECK(ai.get_state_at(2.05f) == c.state);
    }
}
