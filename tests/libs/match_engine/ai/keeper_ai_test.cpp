/*
 * Tests the goalkeeper AI: its settings, reach and state changes, and the commands it writes and
 * sends. Most cases build a fresh ai_match, stand the players with set_up_keeper, force a state
 * with set_state or feed in a ball, kick or attacker, and then step time with ai.update or
 * match.frame. The outcome is read back from the AI's state timeline, the keeper's command
 * timeline and match.net.plain, which collects what was sent. Times are plain arguments, so a ball
 * or command has to be in place before the step that should react to it.
 */
#include "tests/libs/match_engine/support/ai_test_support.h"

#include "libs/match_engine/player/c_fb_player_card.h"
#include "libs/match_engine/player/fb_player_commands.h"
#include "libs/match_engine/player/kf_player_cmd.h"

#include <doctest/doctest.h>

#include <cmath>

namespace
{
// The ball and field settings that each FieldDb.ini written here starts with. There is no
// [KeeperAI] section, so written alone the text yields the defaults, and text appended after it
// can open that section. The field length of 100 puts the goal lines at y = -50 and y = +50.
const char* const k_field_db_head =
    "[Ball]\r\nRadius=0.11\r\nAirResistance=0\r\nGroundResistance=2\r\nGravity=9.81\r\n"
    "EnergyLeftAfterBounce=0.6\r\nEnergyLeftAfterBounceNet=0.3\r\n"
    "[Field]\r\nSize=70.00,100.00\r\nExtraArea=5.00,10.00\r\nPenaltyArea=40.32,16.50\r\n"
    "GoalSize=7.32,2.00,2.44\r\nGoalThickness=0.12\r\nPenaltySpot=11.00\r\n";

// Team 0's keeper (defending goal 0 on y = +50) standing at `at`, the other players standing
// where the side tests put them; the ball lies at the centre spot.
c_fb_player& set_up_keeper(ai_match& match, const NiPoint3& at)
{
    // The placement has to come first, because the loop below reads the players' positions at time
    // 0 from it.
    match.set_up_placed();
    for (c_fb_team& team : match.teams)
        for (int slot = 0; slot < c_fb_team::kFieldSlots; ++slot)
        {
            c_fb_player& player = *team.get_player(slot);
            // The team is recognised by its address, so the loop must bind it by reference; a copy
            // would never equal teams[0] and `at` would be ignored.
            const NiPoint3 p = &team == &match.teams[0] && slot == 0 ? at : player.get_position_at(0.0f);
            // Command and graphics node get the same stand from 0 to 300, longer than a case runs,
            // so a position is defined at whatever time a test asks for. add_command takes a start
            // and an end, add_move a start and a length; the two look alike here only because the
            // start is 0.
            player.add_command(pcmdIdle, 0.0f, 300.0f, 0.0f, p, p, false);
            player.get_gfx_node()->add_move(0.0f, 300.0f, p, p);
        }
    match.lay_ball(0.0f, NiPoint3(0.0f, 0.0f, 0.11f));
    return *match.teams[0].get_player(0);
}

// Scans the whole timeline whatever the time, so a command planned for later counts as found, and
// one cut by a reset does not.
bool has_command(c_fb_player& player, int id)
{
    c_game_var& timeline = player.command_timeline();
    for (int i = 0; i < timeline.count(); ++i)
        if (static_cast<const kf_cmd_t*>(timeline.get(i))->command == id)
            return true;
    return false;
}

// Distance on the ground: z is left out, so a difference in height does not count.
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
    // An index past either end of the action table gives 0, not the default lead of 0.8.
    CHECK(defaults.get_action_lead(10) == 0.0f);
    CHECK(defaults.get_action_lead(-1) == 0.0f);

    match_data_folder tuned("keeper_tuned");
    // In an action's pair the lead comes first and the length second, so action 3 reads 0.25 and
    // 1.75. Keys that are not given, such as look_distance_alert and the pair of action 2, keep
    // their defaults.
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

    // Emptying the log first ties the line found below to this load. The folder holds no
    // FieldDb.ini, so the load fails with 10000, yet the object still answers with its defaults,
    // such as a speed of 5.
    clear_error_log();
    match_data_folder empty("keeper_empty");
    c_fb_keeper_ai missing(empty.source());
    CHECK(missing.load_settings() == 10000);
    CHECK(error_log_has_line_ending("could not load inifile <Data/Game/Football/FieldDb.ini>"));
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
    // This takes back the 200 added above while the stamina bonus stays, so the drop in reach from
    // 6 to 3 comes from defence alone.
    keeper.add_base_property(PROP_DEFENSE, -200.0f);
    CHECK(ai.get_reach(1.0f) == doctest::Approx(3.0f));

    CHECK(ai.get_disturbance_at(1.0f) == -1.0f);
    // Start 2, length 2, radius 4: the radius falls evenly to three quarters, from 4 at the start
    // through 3.5 halfway to 3 at the end. Both ends belong to the interval; outside it the answer
    // is -1, the same as with no disturbance at all.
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
    // Replaces the ball that set_up_keeper laid at the centre spot; the facing checked further
    // down is measured to this place.
    match.lay_ball(0.0f, NiPoint3(10.0f, 20.0f, 0.11f));
    // The other side's last kick went towards the edge of the area.
    ai.notify_kick(pcmdPass, 0.5f, 1.5f, NiPoint3(10.0f, 20.0f, 0.11f), target,
                   match.teams[1].get_player(9)->get_id());
    CHECK(ai.get_shooter() == match.teams[1].get_player(9)->get_id());
    std::vector<int> states;
    // 201 frames, 0.05 apart, cover 1.0 to 11.0, the time at which the final stand is checked. A
    // state is noted only when it differs from the last one, so the list holds the order of the
    // changes, not the frames spent in each state.
    for (int i = 0; i <= 200; ++i)
    {
        match.frame(1.0f + 0.05f * static_cast<float>(i));
        if (states.empty() || states.back() != ai.get_current_state())
            states.push_back(ai.get_current_state());
    }
    CHECK(states == std::vector<int>{KEEPER_HOLD, KEEPER_BACK_TO_GOAL, KEEPER_TO_GOAL, KEEPER_POSITIONING});
    // 3.25 m out from the goal's centre, on the way to the target, the side drawn in by how far
    // the target is from the goal.
    const NiPoint3 v(6.0f, 35.0f - 50.0f, 0.0f);
    // v runs from the goal's centre (0, 50) to the target (6, 35): (6, -15), about 16.16 long,
    // which makes the ratio 0.81. The spot is then x = 0.81 * 3.25 * 6 / 16.16 = 0.975 and y = 50
    // - 3.25 * 15 / 16.16 = 46.98. The ratio scales the sideways part only.
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    const float ratio = length / 20.0f;
    const NiPoint3 spot(ratio * 3.25f * v.x / length, 50.0f + 3.25f * v.y / length, 0.0f);
    CHECK(keeper.get_command_at(11.0f) == pcmdKeeperAlert);
    CHECK(keeper.get_command_target_at(11.0f).x == doctest::Approx(spot.x));
    CHECK(keeper.get_command_target_at(11.0f).y == doctest::Approx(spot.y));
    CHECK(distance_2d(keeper.get_position_at(11.0f), spot) < 0.01f);
    CHECK(spot.x > 0.0f);
    // The alert faces the ball; the keeper's client puts the direction into the command.
    const float towards_ball =
        c_fb_player::direction_angle(keeper.get_command_target_at(11.0f), NiPoint3(10.0f, 20.0f, 0.11f));
    // The facing is stored in a word of the keyframe, so the test fetches the raw command and
    // reads that word as a float. The expected angle is taken from the command's target, not from
    // where the keeper stood when he set off.
    const auto* alert = static_cast<const kf_cmd_t*>(keeper.command_timeline().get_keyframe_at(11.0f));
    CHECK(pcmd_float(*alert, PCMD_WORD_FACING) == doctest::Approx(towards_ball));
    CHECK(spot.y < 50.0f);
    CHECK(spot.y > target.y);
    // Everything he did was sent; the other side's keeper did nothing.
    CHECK(has_command(keeper, pcmdKeeperPosition));
    int sent = 0;
    for (const fb_player_command_message& m : match.net.plain)
    {
        // A negative index means the id is not in that team, so a single message for a player of
        // team 1 fails the test.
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
    // From the keeper's place at (0, 47) the ball is 3.6 m away in the first row, 25 m in the "out
    // of his range" row and 68 m in the last. Neither of the far balls is stolen, but only the
    // last one also turns him from positioning to going back to his goal.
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
        ai_match match;
        c_fb_player& keeper = set_up_keeper(match, NiPoint3(0.0f, 47.0f, 0.0f));
        keeper.add_base_property(PROP_STAMINA, 200.0f);
        keeper.add_base_property(PROP_DEFENSE, 200.0f);
        c_fb_keeper_ai& ai = *match.keeper_ai(0);
        // The state is written for 999 s, far beyond the two frames watched below, so a change of
        // state comes from the ball and not from this one running out.
        ai.set_state(1.0f, KEEPER_POSITIONING, 999.0f);
        match.frame(1.0f);
        REQUIRE(ai.get_current_state() == KEEPER_POSITIONING);
        // Holding the ball for 0.1 s is enough to leave a last touch behind. It ends at 1.6,
        // before the ball is placed at 2.0, so nobody holds it when the keeper looks. With -1 the
        // step is skipped and the ball stays untouched.
        if (c.last_touch >= 0)
            match.match_ball.attach_to_player(1.5f, match.teams[c.last_touch].get_player(5)->get_id(), 0.1f);
        // The exact comparison works because the table gives a still ball as literal zeros. The
        // flight gets -1 where a kicker's id would go, so it does not credit the ball to a player
        // of its own.
        if (c.velocity == NiPoint3(0.0f, 0.0f, 0.0f))
            match.lay_ball(2.0f, c.ball);
        else
            match.match_ball.compute_flight(2.0f, -1, c.ball, c.velocity, NiPoint3(0.0f, 0.0f, 0.0f));
        // Two frames are enough to tell the cases apart: at 2.05 the still ball already has him in
        // KEEPER_STEAL, while for the rolling ball the steal lies ahead and he is still coming
        // out. has_command finds the steal command in both, since it also sees later times.
        match.frame(2.0f);
        match.frame(2.05f);
        // The steal is planned at once, for when the ball gets there (a still ball: now).
        const bool stole = has_command(keeper, pcmdStealLeft) || has_command(keeper, pcmdStealRight);
        CHECK(stole == c.steals);
        CHECK(ai.get_state_at(2.05f) == c.state);
    }
}

TEST_CASE(
    "keeper ai: catches and dives go for the intercept point by kind and side, then hand over to the next state")
{
    struct case_t
    {
        int state;
        int kind;
        float x; // of the intercept point; the keeper stands at x = 0 before goal 0
        int command;
        float short_by; // the target lies this far short of the intercept point
        int next;
        int length_action; // the state that follows at start + this action's length
    };
    // The side follows x: +2 gives a dive to the left and -2 one to the right, while catch kinds 1
    // to 3 have no side. KEEPER_DIVE_SHORT is not timed by its own kind: kind 6 dives high and
    // lasts as long as action 8, kind 2 dives low and lasts as long as action 9.
    const case_t cases[] = {
        {KEEPER_CATCH, 1, 2.0f, pcmdCatchHigh, 0.0f, KEEPER_HAS_BALL, 1},
        {KEEPER_CATCH, 2, 2.0f, pcmdCatchChest, 0.0f, KEEPER_HAS_BALL, 2},
        {KEEPER_CATCH, 3, -2.0f, pcmdCatchLow, 0.0f, KEEPER_HAS_BALL, 3},
        {KEEPER_CATCH, 4, 2.0f, pcmdDiveHighLeft, 0.5f, KEEPER_HAS_BALL, 4},
        {KEEPER_CATCH, 4, -2.0f, pcmdDiveHighRight, 0.5f, KEEPER_HAS_BALL, 4},
        {KEEPER_CATCH, 5, 2.0f, pcmdDiveLowLeft, 0.5f, KEEPER_HAS_BALL, 5},
        {KEEPER_CATCH, 5, -2.0f, pcmdDiveLowRight, 0.5f, KEEPER_HAS_BALL, 5},
        {KEEPER_DIVE, 8, 2.0f, pcmdDiveHighLeft, 0.0f, KEEPER_POSITIONING, 8},
        {KEEPER_DIVE, 9, -2.0f, pcmdDiveLowRight, 0.0f, KEEPER_POSITIONING, 9},
        {KEEPER_DIVE_SHORT, 6, -2.0f, pcmdDiveHighRight, 0.0f, KEEPER_POSITIONING, 8},
        {KEEPER_DIVE_SHORT, 2, 2.0f, pcmdDiveLowLeft, 0.0f, KEEPER_POSITIONING, 9},
    };
    match_data_folder folder("keeper_actions");
    for (const case_t& c : cases)
    {
        CAPTURE(c.state);
        CAPTURE(c.kind);
        CAPTURE(c.x);
        ai_match match;
        // Distinct action lengths show which one timed the next state.
        match.data.write(
            "FieldDb.ini",
            std::string(k_field_db_head) +
                "[KeeperAI]\r\nduration_action_1=0.1,1.1\r\nduration_action_2=0.1,1.2\r\n"
                "duration_action_3=0.1,1.3\r\nduration_action_4=0.1,1.4\r\nduration_action_5=0.1,1.5\r\n"
                "duration_action_8=0.1,1.8\r\nduration_action_9=0.1,1.9\r\n");
        c_fb_player& keeper = set_up_keeper(match, NiPoint3(0.0f, 48.0f, 0.0f));
        c_fb_keeper_ai& ai = *match.keeper_ai(0);
        // Reads the lengths written above into this AI; without them the actions would share one
        // default length and the timing check could not tell them apart.
        REQUIRE(ai.load_settings() == 0);
        const NiPoint3 intercept(c.x, 46.0f, 1.0f);
        // Point, facing and kind are stored before the state is entered, because the update at 2.0
        // builds the command from them.
        ai.set_intercept_point(intercept);
        ai.set_stored_facing(170.0f);
        ai.set_catch_kind(c.kind);
        // The length of 1.0 written here does not time the handover. For catch kind 1 the next
        // state follows at 2.0 + 1.1 = 3.1, not at 3.0.
        ai.set_state(2.0f, c.state, 1.0f);
        ai.update(2.0f);
        CHECK(keeper.get_command_at(2.0f) == c.command);
        const NiPoint3 to = keeper.get_command_target_at(2.0f);
        const NiPoint3 from = keeper.get_position_at(2.0f);
        // The shortening runs along the line in space, height included. From (0, 48, 0) to (2, 46,
        // 1) the way is (2, -2, 1), which is 3 long; stopping 0.5 short gives the target x = 2 - 2
        // * 0.5 / 3 = 1.67 and y = 46.33.
        const NiPoint3 along = intercept - from;
        const float length = std::sqrt(along.x * along.x + along.y * along.y + along.z * along.z);
        const NiPoint3 expected = intercept - along * (c.short_by / length);
        CHECK(to.x == doctest::Approx(expected.x));
        CHECK(to.y == doctest::Approx(expected.y));
        const float follows = 2.0f + ai.get_action_length(c.length_action);
        // Checking just before and right at the handover pins its time to within 0.01, finer than
        // the 0.1 between the action lengths.
        CHECK(ai.get_state_at(follows - 0.01f) == c.state);
        CHECK(ai.get_state_at(follows) == c.next);
        CHECK(match.net.plain.back().command == c.command);
    }

    // An unknown kind is logged and the keeper goes back to positioning.
    clear_error_log();
    ai_match match;
    set_up_keeper(match, NiPoint3(0.0f, 48.0f, 0.0f));
    c_fb_keeper_ai& ai = *match.keeper_ai(0);
    // The setter accepts 7; the kind is judged when the update enters the catch. Positioning then
    // takes over at that same time 2.0 and does not wait for the 999 s to pass.
    ai.set_catch_kind(7);
    ai.set_state(2.0f, KEEPER_CATCH, 999.0f);
    ai.update(2.0f);
    CHECK(error_log_has_line_ending("unknown catch state action (7) given!"));
    CHECK(ai.get_state_at(2.0f) == KEEPER_POSITIONING);
}

TEST_CASE("keeper ai: which incoming balls will enter the goal")
{
    struct case_t
    {
        const char* name;
        float kick_time;
        NiPoint3 from;
        NiPoint3 velocity;
        bool enters;
    };
    // The posts are 3.66 m from the middle. Over the 20 m to the line, 3 m/s sideways at 25 m/s
    // forward drifts 2.4 m and goes in, while 6 m/s drifts 4.8 m and goes wide. For the bar at
    // 2.44 m, a rise of 12 m/s leaves the ball about 7 m up after one second, and one of 4 m/s
    // leaves it about 0.9 m up after half a second.
    const case_t cases[] = {
        {"rolling straight in", 1.0f, {0.0f, 30.0f, 0.11f}, {0.0f, 25.0f, 0.0f}, true},
        {"rolling in by the post", 1.0f, {0.0f, 30.0f, 0.11f}, {3.0f, 25.0f, 0.0f}, true},
        {"wide of the post", 1.0f, {0.0f, 30.0f, 0.11f}, {6.0f, 25.0f, 0.0f}, false},
        {"under the bar", 1.0f, {0.0f, 40.0f, 0.11f}, {0.0f, 20.0f, 4.0f}, true},
        {"over the bar", 1.0f, {0.0f, 30.0f, 0.11f}, {0.0f, 20.0f, 12.0f}, false},
        {"rolling away", 1.0f, {0.0f, 30.0f, 0.11f}, {0.0f, -25.0f, 0.0f}, false},
        {"stopping short", 1.0f, {0.0f, 30.0f, 0.11f}, {0.0f, 5.0f, 0.0f}, false},
        {"no kick recorded", 0.0f, {0.0f, 30.0f, 0.11f}, {0.0f, 25.0f, 0.0f}, false},
    };
    for (const case_t& c : cases)
    {
        const std::string name = c.name;
        CAPTURE(name);
        ai_match match;
        set_up_keeper(match, NiPoint3(0.0f, 48.0f, 0.0f));
        c_fb_keeper_ai& ai = *match.keeper_ai(0);
        ai.set_incoming_ball(c.kick_time, c.from, c.velocity, NiPoint3(0.0f, 0.0f, 0.0f));
        // The point starts at y = 0, far from the goal line, so the checks below can pass only if
        // the call fills it in.
        NiPoint3 crossing(0.0f, 0.0f, -1.0f);
        const c_fb_goal& goal = match.pitch.goal(0);
        CHECK(ai.will_enter_goal(goal, crossing) == c.enters);
        if (c.enters)
        {
            // doctest scales epsilon by the size of the value, so 0.001 at y = 50 allows about 5
            // cm.
            CHECK(crossing.y == doctest::Approx(goal.line_y).epsilon(0.001));
            CHECK(crossing.x > goal.left_x);
            CHECK(crossing.x < goal.right_x);
        }
    }
}

TEST_CASE(
    "keeper ai: the other side's kicks reach the keeper only on his own client, and outside play put him on hold")
{
    const NiPoint3 from(10.0f, 20.0f, 0.11f);
    const NiPoint3 to(4.0f, 40.0f, 0.0f);
    {
        ai_match match;
        // Set before the players are stood up: this client now runs team 1, and the keeper of team
        // 0 belongs to the other client.
        match.net.local_team = 1;
        set_up_keeper(match, NiPoint3(0.0f, 48.0f, 0.0f));
        c_fb_keeper_ai& ai = *match.keeper_ai(0);
        // An unchanged number of records shows that the kick wrote no state at all, which
        // comparing the current state alone would not prove.
        const int records = ai.state_timeline().count();
        ai.notify_kick(pcmdShot, 1.0f, 1.9f, from, to, match.teams[1].get_player(9)->get_id());
        CHECK(ai.get_shooter() == -1);
        CHECK(ai.state_timeline().count() == records);
    }
    {
        ai_match match;
        set_up_keeper(match, NiPoint3(0.0f, 48.0f, 0.0f));
        c_fb_keeper_ai& ai = *match.keeper_ai(0);
        ai.set_state(0.5f, KEEPER_POSITIONING, 999.0f);
        // Outside play the kick is not taken as a shot: the keeper goes on hold from the kick's
        // start at 1.0, cutting into the long positioning, and no shooter is stored.
        match.match_state = 12;
        ai.notify_kick(pcmdShot, 1.0f, 1.9f, from, to, match.teams[1].get_player(9)->get_id());
        CHECK(ai.get_state_at(1.0f) == KEEPER_HOLD);
        CHECK(ai.get_shooter() == -1);
    }
    {
        // A stopped AI hears nothing.
        ai_match match;
        c_fb_player& keeper = set_up_keeper(match, NiPoint3(0.0f, 48.0f, 0.0f));
        keeper.get_ai()->on_stop();
        c_fb_keeper_ai& ai = *match.keeper_ai(0);
        ai.notify_kick(pcmdShot, 1.0f, 1.9f, from, to, match.teams[1].get_player(9)->get_id());
        CHECK(ai.get_shooter() == -1);
    }
}

TEST_CASE(
    "keeper ai: outside open play a busy keeper takes a stance; a new positioning in a goal puts him on hold")
{
    ai_match match;
    c_fb_player& keeper = set_up_keeper(match, NiPoint3(0.0f, 45.0f, 0.0f));
    c_fb_keeper_ai& ai = *match.keeper_ai(0);
    // Going back to the goal makes him run, so he is busy when play is interrupted and the stance
    // has something to replace.
    ai.set_state(1.0f, KEEPER_BACK_TO_GOAL, 999.0f);
    match.frame(1.0f);
    REQUIRE(keeper.get_command_at(1.0f) == pcmdRun);
    match.match_state = 22; // an offence
    // The stance state begins in the frame that sees the offence; its command is looked for one
    // frame later.
    match.frame(1.05f);
    CHECK(ai.get_state_at(1.05f) == KEEPER_STANCE);
    match.frame(1.1f);
    CHECK(keeper.get_command_at(1.1f) == pcmdKeeperAlert);
    // Held states stay as they are.
    match.frame(3.0f);
    CHECK(ai.get_state_at(3.0f) == KEEPER_STANCE);

    // The state is set by hand here while play is stopped. Positioning does not survive its first
    // frame: the hold is written for the same time, 4.0.
    match.match_state = 9;
    ai.set_state(4.0f, KEEPER_POSITIONING, 999.0f);
    match.frame(4.0f);
    CHECK(ai.get_state_at(4.0f) == KEEPER_HOLD);
}

TEST_CASE("keeper ai: an attacker running at goal brings the keeper out when he can reach the run's end")
{
    struct case_t
    {
        const char* name;
        NiPoint3 from;
        NiPoint3 to;
        int state;
    };
    // The keeper stands at (0, 47). The first run ends 5.8 m from him, the second 42 m away, and
    // the third goes away from his goal in the other half, which sends him to his goal line
    // instead of leaving him in positioning.
    const case_t cases[] = {
        {"run into his area", {6.0f, 30.0f, 0.0f}, {3.0f, 42.0f, 0.0f}, KEEPER_COME_OUT},
        {"run across the pitch", {-20.0f, 10.0f, 0.0f}, {20.0f, 10.0f, 0.0f}, KEEPER_POSITIONING},
        {"run into the other half", {0.0f, -5.0f, 0.0f}, {0.0f, -20.0f, 0.0f}, KEEPER_TO_GOAL},
    };
    for (const case_t& c : cases)
    {
        const std::string name = c.name;
        CAPTURE(name);
        ai_match match;
        c_fb_player& keeper = set_up_keeper(match, NiPoint3(0.0f, 47.0f, 0.0f));
        keeper.add_base_property(PROP_STAMINA, 200.0f);
        keeper.add_base_property(PROP_DEFENSE, 200.0f);
        c_fb_keeper_ai& ai = *match.keeper_ai(0);
        ai.set_state(1.0f, KEEPER_POSITIONING, 999.0f);
        match.frame(1.0f);
        c_fb_player& attacker = *match.teams[1].get_player(9);
        // The graphics node stands still at the start of the run while the command below already
        // leads to its end, so the keeper has to react to the planned end and not to where the
        // attacker is seen.
        attacker.get_gfx_node()->add_move(1.5f, 300.0f, c.from, c.from);
        // The run counts only if the runner has the ball, so he holds it for longer than the case
        // lasts.
        match.match_ball.attach_to_player(1.5f, attacker.get_id(), 300.0f);
        // Only his own client writes his commands; here they are written as received.
        attacker.add_command(pcmdRun, 1.5f, 6.0f, 0.0f, c.from, c.to, false);
        ai.update(2.0f);
        CHECK(ai.get_shooter() == attacker.get_id());
        CHECK(ai.get_state_at(2.0f) == c.state);
        if (c.state == KEEPER_TO_GOAL)
            continue;
        // The same run in the next frames plans nothing new.
        const size_t sent = match.net.plain.size();
        // Now the attacker is seen moving as well, from 2.0 for one second. His command is the
        // same, so the two updates must send nothing more.
        attacker.get_gfx_node()->add_move(2.0f, 1.0f, c.from, c.to);
        ai.update(2.05f);
        ai.update(2.1f);
        CHECK(match.net.plain.size() == sent);
    }
    // Somebody who does not hold the ball is no attacker.
    clear_error_log();
    ai_match match;
    set_up_keeper(match, NiPoint3(0.0f, 47.0f, 0.0f));
    c_fb_keeper_ai& ai = *match.keeper_ai(0);
    CHECK(ai.react_to_attacker(2.0f, 3.0f, NiPoint3(0.0f, 30.0f, 0.0f), NiPoint3(0.0f, 40.0f, 0.0f),
                               match.teams[1].get_player(9)->get_id(), false) == 0);
    CHECK(error_log_has_line_ending("start_time ( 2.00) > end_time ( 3.00)"));
}

TEST_CASE("ai: the same seed and the same match give the same decisions")
{
    const auto play = [](uint32_t seed)
    {
        ai_match match;
        // Seeded before the set-up and the first frame, so that the draws made from there on
        // repeat from one call to the next.
        match.generator.set_seed(seed);
        set_up_keeper(match, NiPoint3(0.0f, 45.0f, 0.0f));
        for (int slot = 1; slot < c_fb_team::kFieldSlots; ++slot)
            match.teams[0].get_player(slot)->add_command(
                pcmdIdle, 0.0f, 300.0f, 0.0f, match.teams[0].get_player(slot)->get_position_at(0.0f),
                match.teams[0].get_player(slot)->get_position_at(0.0f), false);
        // A ball rolled towards the keeper's goal after a pass of the other side, then one
        // lying loose in midfield.
        const int passer = match.teams[1].get_player(8)->get_id();
        match.match_ball.compute_flight(1.0f, passer, NiPoint3(-15.0f, 5.0f, 0.11f),
                                        NiPoint3(5.0f, 14.0f, 0.0f), NiPoint3(0.0f, 0.0f, 0.0f));
        match.keeper_ai(0)->notify_kick(pcmdPass, 1.0f, 1.9f, NiPoint3(-15.0f, 5.0f, 0.11f),
                                        NiPoint3(2.0f, 40.0f, 0.0f), passer);
        // Both ends are played, so the second stretch starts at 12.05 to avoid running the frame
        // at 12.0 twice.
        match.run(1.0f, 12.0f);
        match.lay_ball(12.0f, NiPoint3(-8.0f, -6.0f, 0.11f));
        match.run(12.05f, 25.0f);
        return match.sent_lines();
    };
    const std::vector<std::string> first = play(777);
    const std::vector<std::string> second = play(777);
    // Two empty lists would also be equal, so the comparison means something only if enough was
    // sent.
    CHECK(first.size() > 20);
    CHECK(first == second);
    // rfind from position 0 can match only at the very start of a line, so this looks for lines
    // beginning with "0/0 ", the keeper in slot 0 of team 0.
    bool keeper = false;
    for (const std::string& line : first)
        keeper = keeper || line.rfind("0/0 ", 0) == 0;
    CHECK(keeper);
}

TEST_CASE("keeper ai: a move card 64 played on a keeper disturbs his AI on both clients")
{
    // The keeper hit belongs to team 1, so he is the other client's player in the first pass and
    // this client's own in the second.
    for (int local : {0, 1})
    {
        CAPTURE(local);
        ai_match match;
        match.net.local_team = local;
        set_up_keeper(match, NiPoint3(0.0f, 48.0f, 0.0f));
        c_fb_card* card = new c_fb_card(64);
        // The card comes from a plain new, so a reference is taken by hand before its pointer goes
        // into match.cards. The player card made from it is held by a CAppRCPtr.
        card->add_ref();
        card->type = 9;
        card->target = 2;
        card->bonus[FB_CARD_DURATION] = 4.0f;
        card->effect_radius = 8.0f;
        card->duration_active = 10.0f;
        card->duration_ready = 6.0f;
        card->action_radius = 60.0f;
        match.cards[64] = card;
        CAppRCPtr<c_fb_player_card> move(fb_make_player_card(card));
        REQUIRE(move);
        move->set_owner(match.teams[0].get_player(5));
        move->in_use = true;
        REQUIRE(move->activate(1.0f, false) == 0);
        c_fb_player& keeper = *match.teams[1].get_player(0);
        move->play(2.0f, &keeper, PCARD_PLAYED);
        c_fb_keeper_ai& ai = *match.keeper_ai(1);
        CHECK(ai.get_disturbance_at(1.9f) == -1.0f);
        // Played at 2.0 with a duration of 4 and a radius of 8, the disturbance lasts until 6.0.
        // Halfway, at 4.0, it has lost an eighth: 8 - 1 = 7.
        CHECK(ai.get_disturbance_at(4.0f) == doctest::Approx(7.0f));
        CHECK(ai.get_disturbance_at(6.1f) == -1.0f);
    }
}

TEST_CASE("keeper ai: back to the goal line at his own speed, however long the state is written for")
{
    ai_match match;
    c_fb_player& keeper = set_up_keeper(match, NiPoint3(3.0f, 46.0f, 0.0f));
    c_fb_keeper_ai& ai = *match.keeper_ai(0);
    ai.set_state(1.0f, KEEPER_TO_GOAL, 999.0f);
    ai.update(1.0f);
    // From (3, 46) to the goal's centre (0, 50) it is 5 m, so at the default speed of 5 he arrives
    // after one second, at 2.0, although the state was written for 999 s.
    const float T = std::sqrt(3.0f * 3.0f + 4.0f * 4.0f) / ai.get_keeper_speed();
    CHECK(keeper.get_command_at(1.0f) == pcmdKeeperPosition);
    CHECK(keeper.get_command_end_at(1.0f) == doctest::Approx(1.0f + T));
    CHECK(keeper.get_command_target_at(1.0f) == NiPoint3(0.0f, 50.0f, 0.0f));
    // The single update at 1.0 has already written the alert that follows his arrival.
    CHECK(keeper.get_command_at(1.0f + T) == pcmdKeeperAlert);
}

TEST_CASE("keeper ai: a reset cuts the keeper's later commands but keeps what the other client holds")
{
    // Only the keeper's own client resets him; the card and the command sent went to the other
    // client, which keeps them.
    ai_match match;
    c_fb_player& keeper = set_up_keeper(match, NiPoint3(0.0f, 48.0f, 0.0f));
    const NiPoint3 p(0.0f, 48.0f, 0.0f);
    REQUIRE(keeper.AddCardCommand(5.0f, 40, -1, false, false) == 0);
    // The last argument decides whether the command is sent. All three entries lie after the reset
    // at 3.0, so being sent is what separates the alert that stays from this one that goes.
    REQUIRE(keeper.add_command(pcmdKeeperPosition, 6.0f, 7.0f, 0.0f, p, p, false) == 0);
    REQUIRE(keeper.add_command(pcmdKeeperAlert, 8.0f, 9.0f, 0.0f, p, p, true) == 0);
    match.keeper_ai(0)->reset_after(3.0f);
    CHECK_FALSE(has_command(keeper, pcmdKeeperPosition));
    CHECK(keeper.get_command_at(8.5f) == pcmdKeeperAlert);
    REQUIRE(keeper.card_command_timeline().count() == 1);
    CHECK(keeper.card_command_timeline().get(0)->start == 5.0f);
}

TEST_CASE("keeper ai: a reset keeps a command sent for its own time behind one that contains it")
{
    ai_match match;
    c_fb_player& keeper = set_up_keeper(match, NiPoint3(0.0f, 48.0f, 0.0f));
    const NiPoint3 p(0.0f, 48.0f, 0.0f);
    // Both commands start right at the reset time, and the alert has no length, so it lies inside
    // this one. A start at the reset time is not later than it, so this command stays too, though
    // it was not sent.
    REQUIRE(keeper.add_command(pcmdKeeperPosition, 3.0f, 4.0f, 0.0f, p, p, false) == 0);
    REQUIRE(keeper.add_command(pcmdKeeperAlert, 3.0f, 3.0f, 0.0f, p, p, true) == 0);
    match.keeper_ai(0)->reset_after(3.0f);
    CHECK(has_command(keeper, pcmdKeeperAlert));
    CHECK(keeper.command_timeline().count() == 3); // the stand before, the position, the alert
}

TEST_CASE("keeper ai: a state planned for a time a frame has passed sends its commands the command lead "
          "after that frame")
{
    // Written for its planned start, the command would reach the other client after that time,
    // where the keeper had already been read (a catch, the ball joining him).
    ai_match match;
    match.match_context.g_command_lead_time = 0.1f;
    c_fb_player& keeper = set_up_keeper(match, NiPoint3(0.0f, 50.0f, 0.0f));
    c_fb_keeper_ai& ai = *match.keeper_ai(0);
    // Planned for 1.0 but first seen by the update at 1.04, so the command starts at 1.04 + 0.1 =
    // 1.14: at 1.1 he still stands idle, and at 1.2 he is on alert.
    ai.set_state(1.0f, KEEPER_STANCE, 999.0f);
    ai.update(1.04f);
    CHECK(keeper.get_command_at(1.1f) == pcmdIdle);
    CHECK(keeper.get_command_at(1.2f) == pcmdKeeperAlert);
    CHECK(keeper.get_command_start_at(1.2f) == 1.04f + 0.1f);
    // Entered at its own time (a reaction planned in this frame), it starts then.
    ai.set_state(2.0f, KEEPER_STANCE, 999.0f);
    // The update comes at the planned time itself, so no lead is added and the start is 2.0, not
    // 2.1.
    ai.update(2.0f);
    CHECK(keeper.get_command_start_at(2.0f) == 2.0f);
}
