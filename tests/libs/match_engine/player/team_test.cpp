/*
 * Drives the two sides of a match, their players and the command timelines frame by frame, and
 * checks what was written, run and sent. Commands enter a player's timeline from the local side,
 * which can also send them, or as copies received from the other client; a frame then runs those
 * that are due and fills gaps with stands. Several tests build one situation twice, with frames or
 * commands falling differently, because both clients must end with the same records. The recorded
 * messages, applied commands and events pile up within a match, so expected counts include earlier
 * steps.
 */
#include <doctest/doctest.h>

#include "tests/libs/match_engine/support/team_test_support.h"

#include "libs/match_engine/clock/c_game_clock.h"
#include "libs/match_engine/player/fb_player_commands.h"
#include "libs/match_engine/player/kf_player_cmd.h"

#include <cmath>

namespace
{

bool near(const NiPoint3& a, const NiPoint3& b, float eps = 1e-4f)
{
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
}

int applied_count(const team_match& match, int player_id)
{
    int n = 0;
    for (const applied_command& a : match.machines.applied)
        n += a.player_id == player_id;
    return n;
}
} // namespace

TEST_CASE("team: a fresh side's defaults, slots, ids and default properties")
{
    team_match match;
    match.set_up();
    c_fb_team& home = match.teams[0];
    c_fb_team& away = match.teams[1];
    for (float t : {0.0f, 20.0f, 44.9f})
    {
        CHECK(home.get_play_mode_at(t) == 1);
        CHECK(home.get_play_direction_at(t) == 0);
        CHECK(away.get_play_direction_at(t) == 1);
        CHECK(home.get_state_at(t) == TEAM_STATE_START);
        CHECK(home.get_selected_player_at(t) == home.get_player(1)->get_id());
        CHECK(home.get_score_at(t) == 0);
        CHECK(home.get_tactic_at(t) == 0);
    }
    clear_error_log();
    // Once the side is set up, a slot out of range gives null without a log line; on a side that
    // was never initialised the same query is logged.
    CHECK(home.get_player(11) == nullptr);
    CHECK(home.get_player(-1) == nullptr);
    CHECK(read_error_log().empty());

    // Fourteen consecutive ids, the home side first; reserves start hidden.
    const int first = home.get_player(0)->get_id();
    for (int k = 0; k < 11; ++k)
    {
        CHECK(home.get_player(k)->get_id() == first + k);
        CHECK(away.get_player(k)->get_id() == first + 14 + k);
        CHECK(home.get_player(k)->get_gfx_node()->is_visible());
        CHECK(home.get_player(k)->get_ai_kind() == (k == 0 ? FB_AI_KEEPER : FB_AI_FIELD));
    }
    for (int r = 0; r < 3; ++r)
    {
        CHECK(home.get_reserve(r)->get_id() == first + 11 + r);
        CHECK_FALSE(home.get_reserve(r)->get_gfx_node()->is_visible());
    }
    CHECK(home.get_reserve(3) == nullptr);
    CHECK(home.find_player_index(first + 4) == 4);
    // The index search covers the eleven field slots, so a reserve gives -1, while the search by
    // id finds reserves too but stops at this side's own fourteen.
    CHECK(home.find_player_index(first + 12) == -1);
    CHECK(home.get_player_by_id(first + 12) == home.get_reserve(1));
    CHECK(home.get_player_by_id(first + 14) == nullptr);

    // Defaults come from the match's seeded generator: the same seed gives the same side.
    team_match again;
    again.set_up();
    for (int k = 0; k < 14; ++k)
    {
        c_fb_player* a = k < 11 ? home.get_player(k) : home.get_reserve(k - 11);
        c_fb_player* b = k < 11 ? again.teams[0].get_player(k) : again.teams[0].get_reserve(k - 11);
        for (int p = 0; p < PROP_COUNT; ++p)
            CHECK(a->get_base_property(p) == b->get_base_property(p));
        CHECK(a->get_base_property(PROP_SPEED) >= 40.0f);
        CHECK(a->get_base_property(PROP_SPEED) < 80.0f);
        CHECK(a->get_base_property(PROP_ATTACK) >= 50.0f);
        CHECK(a->get_base_property(PROP_ATTACK) < 60.0f);
        CHECK(a->get_base_property(PROP_STAMINA) == 100.0f);
        CHECK(a->get_base_property(PROP_SHOOT) == 50.0f);
        CHECK(a->get_base_property(PROP_VORM) >= 50.0f);
        CHECK(a->get_base_property(PROP_VORM) < 90.0f);
    }
    // Another seed, other defaults somewhere in the side.
    team_match other;
    // The seed must be set before set_up, which draws the defaults from the generator.
    other.generator.set_seed(777);
    other.set_up();
    bool differs = false;
    for (int k = 0; k < 11; ++k)
        differs = differs || other.teams[0].get_player(k)->get_base_property(PROP_SPEED) !=
                                 home.get_player(k)->get_base_property(PROP_SPEED);
    CHECK(differs);
}

TEST_CASE("team: uninitialised side answers neutral values and logs player queries")
{
    c_fb_team team;
    clear_error_log();
    CHECK(team.get_player(0) == nullptr);
    CHECK(error_log_has_line_ending("team wasn't initialized\n"));
    CHECK(team.get_lineup_point(3) == NiPoint3(0.0f, 0.0f, 0.0f));
    CHECK(team.get_play_mode_at(1.0f) == 1);
    // The neutral answers stop at reading: start is refused with 10000, and init without a match
    // with 5002, so a caller has to look at the code returned.
    CHECK(team.start(0.0f) == 10000);
    CHECK(team.init(nullptr, 0, nullptr) == 5002);
    CHECK(error_log_has_line_ending("unexpected NULL c_fb_match ptr\n"));
}

TEST_CASE("team: line-up points and nearest-player searches")
{
    team_match match;
    match.set_up();
    CHECK(match.teams[1].get_lineup_point(10) == NiPoint3(-36.0f, -1.0f, 0.0f));
    CHECK(match.teams[0].get_lineup_point(0) == NiPoint3(-36.0f, 11.0f, 0.0f));

    // Field players stand at (slot, 10): slots 4 and 5 are equally near (4.5, 10), then 3 and 6.
    match.place_players(0);
    c_fb_team& home = match.teams[0];
    struct row
    {
        NiPoint3 point;
        int flags;
        int slot;
    };
    // From x 4.5 slots 4 and 5 are 0.5 away and slots 3 and 6 are 1.5 away, so the order rests on
    // the tie rule: 4, 5, 3, 6. From x -1 the keeper is 1 away and slot 1 is 2 away.
    const NiPoint3 between(4.5f, 10.0f, 0.0f);
    const row rows[] = {
        {between, 0, 4},                                           // a tie: the lower slot
        {between, FB_NEAREST_SECOND, 5},                           // then the other
        {between, FB_NEAREST_THIRD, 3},                            // the next tie
        {between, FB_NEAREST_FOURTH, 6},                           //
        {NiPoint3(-1.0f, 10.0f, 0.0f), 0, 1},                      // the keeper never without bit 0
        {NiPoint3(-1.0f, 10.0f, 0.0f), FB_NEAREST_WITH_KEEPER, 0}, //
    };
    for (const row& r : rows)
    {
        CAPTURE(r.flags);
        CHECK(home.find_nearest_player(1.0f, r.point, r.flags) == home.get_player(r.slot));
    }
}

TEST_CASE("team: a kick-off line-up moves the keeper, later sector changes only the field players")
{
    team_match match;
    match.set_up_placed();
    match.match_context.g_command_lead_time = 0.25f;
    c_fb_team& home = match.teams[0];
    c_fb_team& away = match.teams[1];
    for (c_fb_team* team : {&home, &away})
    {
        team->set_state(1.0f, 20.0f, TEAM_STATE_FORMATION);
        team->set_sector(1.0f, 5.0f, FB_SECTOR_KICK_OFF, false);
    }
    match.now = 1.0f;
    match.frame(1.0f);
    // Only the local side plans; every run is sent, the keeper's too.
    CHECK(match.net.plain.size() == 11);
    for (int i = 0; i < 11; ++i)
    {
        c_fb_player* player = home.get_player(i);
        // The frame at 1 plans for 1 plus the lead of 0.25, hence the start at 1.25.
        CHECK(player->get_command_at(1.25f) == pcmdRun);
        CHECK(player->get_command_start_at(1.25f) == 1.25f);
        CHECK(near(player->get_command_target_at(1.25f), home.get_formation_position(i, FB_SECTOR_KICK_OFF)));
        CHECK(away.get_player(i)->get_command_at(1.25f) == -1);
    }
    // The same sector again plans nothing; a new sector moves ten.
    match.frame(1.1f);
    CHECK(match.net.plain.size() == 11);
    home.set_sector(6.0f, 5.0f, 40, false);
    match.frame(6.0f);
    // Ten more than 11: the keeper stays out of this sector change, as the next check shows with
    // no command of his starting at 6.25.
    CHECK(match.net.plain.size() == 21);
    CHECK(home.get_player(0)->get_command_start_at(6.25f) != 6.25f);

    // Under play states sector changes move nobody.
    home.set_state(7.0f, 20.0f, TEAM_STATE_PLAY_USER);
    home.set_sector(7.0f, 5.0f, 41, false);
    match.frame(7.0f);
    CHECK(match.net.plain.size() == 21);

    // The side line: one run to each line-up point, once.
    home.set_state(8.0f, 20.0f, TEAM_STATE_SIDELINE);
    match.frame(8.0f);
    match.frame(8.1f);
    CHECK(match.net.plain.size() == 32);
    // The new target is in force at 8 already, the frame's own time, so the lead of 0.25 is not
    // added to these runs.
    CHECK(near(home.get_player(10)->get_command_target_at(8.0f), home.get_lineup_point(10)));
}

TEST_CASE("team: ordered runs give the planned position before the footballer moves, then the actual one")
{
    team_match match;
    match.set_up();
    match.place_players(0);
    c_fb_player* runner = match.teams[0].get_player(5);
    const NiPoint3 start(5.0f, 10.0f, 0.0f);
    const NiPoint3 goal(5.0f, 30.0f, 0.0f);
    match.now = 0.5f;
    REQUIRE(runner->issue_command(pcmdRun, 1.0f, goal, true) == 0);
    // The caller gives no start point: issue_command takes it from where the player will be at 1,
    // which is (5, 10). That makes the run 20 m long and its end 1 plus 20 over the speed.
    const float duration = 20.0f / runner->get_run_speed_at(1.0f);
    CHECK(runner->get_command_end_at(1.0f) == doctest::Approx(1.0f + duration));
    REQUIRE(match.net.plain.size() == 1);
    CHECK(match.net.plain[0].player_id == runner->get_id());
    CHECK(match.net.plain[0].command == pcmdRun);
    CHECK(match.net.plain[0].from == start);
    CHECK(match.net.plain[0].to == goal);

    // Half way through the run: planned is the linear midpoint, the footballer still stands.
    const float half = 1.0f + duration * 0.5f;
    // The planned position follows the command timeline, get_position_at the footballer's own,
    // which does not hold the run before its frame. Code that needs to know where he will be must
    // ask for the former.
    CHECK(near(runner->get_planned_position_at(0.5f, half), NiPoint3(5.0f, 20.0f, 0.0f)));
    CHECK(near(runner->get_position_at(half), start));

    // The frame at its start executes it: the footballer's own timeline now holds the run.
    match.frame(1.0f);
    CHECK(near(runner->get_position_at(half), NiPoint3(5.0f, 20.0f, 0.0f)));
    CHECK(applied_count(match, runner->get_id()) == 1);

    // A tackle is planned eased: three quarters of its way at half its length.
    c_fb_player* tackler = match.teams[0].get_player(7);
    match.now = 2.0f;
    REQUIRE(tackler->do_command(pcmdSliding, 3.0f, 0.0f, NiPoint3(7.0f, 14.0f, 0.0f), 10.0f, true) == 0);
    CHECK(tackler->get_command_at(3.0f) == pcmdSliding);
    const NiPoint3 slide_end = pcmd_point(
        *static_cast<const kf_cmd_t*>(tackler->command_timeline().get_keyframe_at(3.0f)), PCMD_WORD_TO);
    CHECK(near(slide_end, NiPoint3(7.0f, 14.5f, 0.0f)));
    // The slide ends at y 14.5, beyond the target at 14, so it is 4.5 m long. Eased, half its time
    // covers 0.75 of that: 10 + 3.375 = 13.375.
    CHECK(near(tackler->get_planned_position_at(2.0f, 3.0f + k_sliding_length * 0.5f),
               NiPoint3(7.0f, 10.0f + 4.5f * 0.75f, 0.0f)));

    // A new run mid-way deletes the planned rest; the remote client receives the same.
    REQUIRE(runner->issue_command(pcmdRun, 2.0f, NiPoint3(15.0f, 20.0f, 0.0f), true) == 0);
    // Two records remain: the first run, now ending at 2 where the second begins, and the second.
    // Cutting rather than removing keeps the path already covered readable at 1.5.
    CHECK(runner->command_timeline().count() == 2);
    CHECK(runner->get_command_start_at(1.5f) == 1.0f); // the past stays
    CHECK(runner->get_command_end_at(1.5f) == 2.0f);
    match.frame(2.0f);
    CHECK(near(runner->get_position_at(1.5f), start + NiPoint3(0.0f, 20.0f * 0.5f / duration, 0.0f)));
    CHECK(runner->get_target_position_at(3.0f) == NiPoint3(15.0f, 20.0f, 0.0f));
}

TEST_CASE("team: a command planned from a time already passed starts where the commands due by then took him")
{
    // No frame has run the first run yet; whether one had differs between the clients.
    team_match match;
    match.set_up();
    match.place_players(0);
    c_fb_player* runner = match.teams[0].get_player(5);
    const NiPoint3 goal(5.0f, 30.0f, 0.0f);
    match.now = 0.5f;
    REQUIRE(runner->issue_command(pcmdRun, 1.0f, goal, true) == 0);
    const float speed = runner->get_run_speed_at(1.0f);
    match.now = 1.6f;
    // The clock stands at 1.6 and the command is meant for 1.5, while the first run, due at 1, has
    // not been applied. The start must include that run's first half second and not be the (5, 10)
    // where the footballer still stands.
    REQUIRE(runner->issue_command(pcmdRun, 1.5f, NiPoint3(15.0f, 20.0f, 0.0f), true) == 0);
    REQUIRE(match.net.plain.size() == 2);
    CHECK(near(match.net.plain[1].from, NiPoint3(5.0f, 10.0f + 0.5f * speed, 0.0f)));
}

TEST_CASE("team: a command planned for a time already passed does not first run the one it replaces")
{
    // The other client writes the new command over the old one before either runs.
    team_match match;
    match.set_up();
    match.place_players(0);
    c_fb_player* runner = match.teams[0].get_player(5);
    REQUIRE(runner->add_command(pcmdWalk, 1.0f, 3.0f, 0.0f, NiPoint3(5.0f, 10.0f, 0.0f),
                                NiPoint3(5.0f, 20.0f, 0.0f), false) == 0);
    match.now = 1.6f;
    // The run takes the walk's start time of 1 and so replaces it. Had planning first caught up
    // with what was due by 1.6, the walk would be among the applied commands, which the loop below
    // rules out.
    REQUIRE(runner->issue_command(pcmdRun, 1.0f, NiPoint3(15.0f, 10.0f, 0.0f), true) == 0);
    for (const applied_command& applied : match.machines.applied)
        CHECK_FALSE((applied.player_id == runner->get_id() && applied.command == pcmdWalk));
    CHECK(runner->get_command_at(1.1f) == pcmdRun);
}

TEST_CASE("team: after a run the player stands still without sending; stunned players do not")
{
    team_match match;
    match.set_up();
    match.place_players(0);
    c_fb_player* runner = match.teams[0].get_player(4);
    c_fb_player* stunned = match.teams[0].get_player(6);
    runner->add_command(pcmdRun, 1.0f, 2.0f, 0.0f, NiPoint3(4.0f, 10.0f, 0.0f), NiPoint3(4.0f, 12.0f, 0.0f),
                        false);
    stunned->add_command(pcmdRun, 1.0f, 2.0f, 0.0f, NiPoint3(6.0f, 10.0f, 0.0f), NiPoint3(6.0f, 12.0f, 0.0f),
                         false);
    // The stun covers the end of the run at 2 and the frame at 2.5, so no stand is written and the
    // ended run stays the last command.
    stunned->set_conditions(0.0f, 10.0f, COND_STUNNED);
    // With a later command planned, the player stands from the end of his run until it starts
    // and it stays planned. The stand does not begin at the frame that found the gap: the other
    // client's frames fall elsewhere and both must write the same record.
    c_fb_player* waiting = match.teams[0].get_player(8);
    waiting->add_command(pcmdRun, 1.0f, 2.0f, 0.0f, NiPoint3(8.0f, 10.0f, 0.0f), NiPoint3(8.0f, 12.0f, 0.0f),
                         false);
    waiting->insert_command(pcmdRun, 3.0f, 4.0f, 0.0f, NiPoint3(8.0f, 12.0f, 0.0f),
                            NiPoint3(8.0f, 14.0f, 0.0f), false);
    // The first frame runs the commands of all three; the second falls 0.5 after their end and
    // finds the gap. The stands begin at 2 nonetheless, and the waiting player's ends at 3, where
    // his next run starts.
    match.frame(1.0f);
    match.frame(2.5f);
    CHECK(waiting->get_command_at(2.7f) == pcmdIdle);
    CHECK(waiting->get_command_start_at(2.7f) == 2.0f);
    CHECK(waiting->get_command_start_at(2.2f) == 2.0f);
    CHECK(near(waiting->get_command_target_at(2.7f), NiPoint3(8.0f, 12.0f, 0.0f)));
    CHECK(waiting->get_command_end_at(2.7f) == 3.0f);
    CHECK(waiting->get_command_at(3.5f) == pcmdRun);
    CHECK(runner->get_command_at(2.5f) == pcmdIdle);
    CHECK(runner->get_command_start_at(2.5f) == 2.0f);
    CHECK(near(runner->get_command_target_at(2.5f), NiPoint3(4.0f, 12.0f, 0.0f)));
    CHECK(stunned->get_command_at(2.5f) == pcmdRun);
    // None of these commands was given with the send flag, so an entry here could come only from
    // the stands.
    CHECK(match.net.plain.empty());
}

TEST_CASE("team: a gap between two commands gets the same stand whether a frame fell into it or not")
{
    // Two clients: one has a frame inside the gap, the other's frames step over it. The later
    // command may come after an instant of the same start (a run to where the player stands).
    const float frames[2][3] = {{1.0f, 2.5f, 3.5f}, {1.0f, 3.5f, 3.6f}};
    // The first row has a frame at 2.5 inside the gap from 2 to 3; the second jumps from 1 to 3.5
    // and must write the stand afterwards.
    for (bool instant_first : {false, true})
    {
        CAPTURE(instant_first);
        kf_cmd_t stands[2];
        for (int client = 0; client < 2; ++client)
        {
            CAPTURE(client);
            team_match match;
            match.set_up();
            match.place_players(0);
            c_fb_player* player = match.teams[0].get_player(8);
            player->add_command(pcmdRun, 1.0f, 2.0f, 0.0f, NiPoint3(8.0f, 10.0f, 0.0f),
                                NiPoint3(8.0f, 12.0f, 0.0f), false);
            // This record starts and ends at 3 and is written before the real run with the same
            // start, so the search for the gap's end has to cope with two commands at 3.
            if (instant_first)
                player->insert_command(pcmdRun, 3.0f, 3.0f, 0.0f, NiPoint3(8.0f, 12.0f, 0.0f),
                                       NiPoint3(8.0f, 12.0f, 0.0f), false);
            player->insert_command(pcmdRun, 3.0f, 4.0f, 0.0f, NiPoint3(8.0f, 12.0f, 0.0f),
                                   NiPoint3(8.0f, 14.0f, 0.0f), false);
            for (float t : frames[client])
                match.frame(t);
            const kf_cmd_t* stand =
                static_cast<const kf_cmd_t*>(player->command_timeline().get_keyframe_at(2.5f));
            REQUIRE(stand);
            CHECK(stand->command == pcmdIdle);
            // The client that stepped over the gap must run the stand too, not just write it, or
            // it would differ from the other in what it has done.
            CHECK(stand->executed);
            // A copy is taken because the match, and with it the timeline holding the record, ends
            // with this pass of the loop.
            stands[client] = *stand;
            CHECK(player->get_command_at(3.5f) == pcmdRun);
        }
        CHECK(stands[0].start == 2.0f);
        CHECK(stands[0].end == 3.0f);
        CHECK(stands[1].start == stands[0].start);
        CHECK(stands[1].end == stands[0].end);
        // The arguments are compared word for word without a tolerance, as even a rounding
        // difference would make the two clients' records differ.
        for (int w = 0; w < kf_cmd_t::ARGUMENT_COUNT; ++w)
        {
            CAPTURE(w);
            CHECK(stands[1].args[w] == stands[0].args[w]);
        }
    }
}

TEST_CASE("team: a stand cut by a command deleted since stands on to the next command")
{
    // One client had the cutting command before a new state voided it, the other never did.
    for (bool had_cutter : {false, true})
    {
        CAPTURE(had_cutter);
        team_match match;
        match.set_up();
        match.place_players(0);
        c_fb_player* player = match.teams[0].get_player(8);
        const NiPoint3 p(8.0f, 10.0f, 0.0f);
        // With no end given the idle command stands on until something cuts it; the run inserted
        // at 5 makes its end 5.
        player->issue_command(pcmdIdle, 1.0f, p, false);
        player->insert_command(pcmdRun, 5.0f, 6.0f, 0.0f, p, NiPoint3(8.0f, 14.0f, 0.0f), false);
        if (had_cutter)
        {
            player->insert_command(pcmdRun, 2.0f, 3.0f, 0.0f, p, NiPoint3(8.0f, 12.0f, 0.0f), false);
            // Deleting from 1.5 takes the cutter at 2 and also the run at 5, which is why that run
            // is inserted again. The stand itself began at 1 and stays, with the end at 2 that the
            // cutter left.
            player->command_timeline().delete_from(1.5f);
            player->insert_command(pcmdRun, 5.0f, 6.0f, 0.0f, p, NiPoint3(8.0f, 14.0f, 0.0f), false);
        }
        match.frame(1.0f);
        match.frame(4.0f);
        // The frame at 4 lies in the stretch left open by the deletion. The record found there
        // must be the first stand, stretched from 1 to 5, and not a second one that starts at 2.
        const kf_base_t* stand = player->command_timeline().get_keyframe_at(4.0f);
        REQUIRE(stand);
        CHECK(stand->start == 1.0f);
        CHECK(stand->end == 5.0f);
    }
}

TEST_CASE("team: late in a match a stand is written alike whether its frame found the later command or not")
{
    // A run ends at e, where e + 300 less e rounds away from 300. One client's frame in the
    // gap finds the later run already written; the other's finds none yet and stands for 300 s.
    const float e = 348.02597f;
    // This guards the test's own premise. Floats near 348 are 2^-15 apart and those above 512 are
    // 2^-14 apart, so e + 300 may have to round; with an e that loses nothing, the test would pass
    // without testing anything.
    REQUIRE((e + 300.0f) - e != 300.0f);
    kf_cmd_t stands[2];
    for (int client = 0; client < 2; ++client)
    {
        team_match match;
        match.set_up();
        match.place_players(0);
        c_fb_player* player = match.teams[0].get_player(8);
        const NiPoint3 a(8.0f, 10.0f, 0.0f);
        const NiPoint3 b(8.0f, 12.0f, 0.0f);
        player->add_command(pcmdRun, e - 1.0f, e, 0.0f, a, b, false);
        const bool later_known = client == 0;
        if (later_known)
            player->insert_command(pcmdRun, e + 1.0f, e + 2.0f, 0.0f, b, a, false);
        match.frame(e - 0.5f);
        // The frame before this one runs the first run on both clients; this one falls in the gap.
        // For client 1 the later run arrives after it and must cut the 300 s stand at e + 1.
        match.frame(e + 0.5f);
        if (!later_known)
            player->insert_command(pcmdRun, e + 1.0f, e + 2.0f, 0.0f, b, a, false);
        match.frame(e + 1.5f);
        const kf_cmd_t* stand =
            static_cast<const kf_cmd_t*>(player->command_timeline().get_keyframe_at(e + 0.5f));
        REQUIRE(stand);
        CHECK(stand->command == pcmdIdle);
        stands[client] = *stand;
    }
    CHECK(stands[1].start == stands[0].start);
    CHECK(stands[1].end == stands[0].end);
    for (int w = 0; w < kf_cmd_t::ARGUMENT_COUNT; ++w)
    {
        CAPTURE(w);
        CHECK(stands[1].args[w] == stands[0].args[w]);
    }
}

TEST_CASE("team: skipped commands run in order; the other side's lateness is counted")
{
    team_match match;
    match.set_up_placed();
    c_fb_player* own = match.teams[0].get_player(3);
    c_fb_player* remote = match.teams[1].get_player(3);
    for (c_fb_player* p : {own, remote})
    {
        const NiPoint3 a = p->get_position_at(0.0f);
        p->add_command(pcmdRun, 1.0f, 1.1f, 0.0f, a, a + NiPoint3(0.0f, 1.0f, 0.0f), false);
        p->add_command(pcmdRun, 1.1f, 1.2f, 0.0f, a + NiPoint3(0.0f, 1.0f, 0.0f),
                       a + NiPoint3(0.0f, 2.0f, 0.0f), false);
        // The third starts at 1.15, before the second would end at 1.2, so it cuts the second
        // short; all three are due by the frame at 1.25.
        p->add_command(pcmdRun, 1.15f, 1.3f, 0.0f, a + NiPoint3(0.0f, 2.0f, 0.0f),
                       a + NiPoint3(0.0f, 3.0f, 0.0f), false);
    }
    match.frame(1.25f);
    std::vector<float> times;
    for (const applied_command& a : match.machines.applied)
        if (a.player_id == own->get_id())
            times.push_back(a.t);
    // The two that were overtaken are applied at their own starts, and the current one at the
    // frame's time, 1.25 instead of 1.15.
    CHECK(times == std::vector<float>{1.0f, 1.1f, 1.25f});
    // The remote player's current command is what counts: 1.25 less its start of 1.15 gives 0.1.
    // The own player had the same delay and adds nothing.
    CHECK(match.match_context.g_lateness_sum == doctest::Approx(0.1f));
    CHECK(match.match_context.g_lateness_count == 1.0f);
    CHECK(applied_count(match, remote->get_id()) == 3);
}

TEST_CASE("team: a stand written after its frame at the last command's time still runs")
{
    // A command of no length runs at 1; the frame after it writes the stand to the next command,
    // from 1. Whether a frame falls inside the stand or only past its end, it runs.
    for (bool frame_in_stand : {true, false})
    {
        CAPTURE(frame_in_stand);
        team_match match;
        match.set_up();
        match.place_players(0);
        c_fb_player* player = match.teams[0].get_player(8);
        const NiPoint3 a = player->get_position_at(0.0f);
        player->add_command(pcmdRun, 0.5f, 1.0f, 0.0f, a, a, false);
        // This one starts and ends at 1, so the gap up to 2 gets a stand that also starts at 1,
        // the start time of a command that has already run.
        player->add_command(pcmdRun, 1.0f, 1.0f, 0.0f, a, a, false);
        player->add_command(pcmdRun, 2.0f, 3.0f, 0.0f, a, a + NiPoint3(0.0f, 2.0f, 0.0f), false);
        match.frame(0.75f);
        match.frame(1.05f);
        // The stand has a start of 1 but is written after the frame at 1.05, so a rule that runs
        // only what starts after the last frame would leave it out.
        match.frame(1.1f);
        const kf_base_t* stand = player->command_timeline().get_keyframe_at(1.5f);
        REQUIRE(stand);
        REQUIRE(static_cast<const kf_cmd_t*>(stand)->command == pcmdIdle);
        CHECK(stand->start == 1.0f);
        if (frame_in_stand)
            match.frame(1.5f);
        match.frame(2.1f);
        CHECK(stand->executed);
        int stands = 0;
        for (const applied_command& applied : match.machines.applied)
            stands += applied.player_id == player->get_id() && applied.command == pcmdIdle;
        // Being marked as run is not enough: with a frame inside the stand and another after it,
        // it could have been run twice.
        CHECK(stands == 1);
    }
}

TEST_CASE("team: a command that arrives for before the last one run, taking its place, still runs")
{
    // The run at 2 ran; then the sender's new run for 1.5 arrives (deleting it) and the run
    // at 2 again. The next frame runs both, each at its own start.
    team_match match;
    match.set_up();
    match.place_players(1);
    c_fb_player* remote = match.teams[1].get_player(3);
    const NiPoint3 a = remote->get_position_at(0.0f);
    const NiPoint3 b = a + NiPoint3(0.0f, 2.0f, 0.0f);
    remote->add_command(pcmdRun, 1.0f, 2.0f, 0.0f, a, b, false);
    remote->add_command(pcmdRun, 2.0f, 3.0f, 0.0f, b, a, false);
    match.frame(1.1f);
    match.frame(2.1f);
    // The runs at 1 and 2 were applied by the frames above; clearing them leaves just what the
    // frame at 2.2 does.
    match.machines.applied.clear();
    remote->add_command(pcmdRun, 1.5f, 2.0f, 0.0f, remote->get_position_at(1.5f), b, false);
    // add_command drops what was planned from its start on, so the run at 2 has to be written
    // again. It has the same start as the one that already ran, and must count as new.
    remote->add_command(pcmdRun, 2.0f, 3.0f, 0.0f, b, a, false);
    match.frame(2.2f);
    std::vector<float> times;
    for (const applied_command& applied : match.machines.applied)
        if (applied.player_id == remote->get_id())
            times.push_back(applied.t);
    // The run at 1.5 was overtaken and is applied at its start; the run at 2 is the current one
    // and is applied at the frame's time.
    CHECK(times == std::vector<float>{1.5f, 2.2f});
}

TEST_CASE("team: a command planned for a time already passed faces as the commands due by then left him")
{
    // The run due at 1 turns him; a command planned at 1.3 for 1.2 reads that facing whether or
    // not a frame ran the run first.
    float facings[2] = {};
    for (int ran_first = 0; ran_first < 2; ++ran_first)
    {
        CAPTURE(ran_first);
        team_match match;
        match.set_up();
        match.place_players(0);
        c_fb_player* player = match.teams[0].get_player(8);
        const NiPoint3 a = player->get_position_at(0.0f);
        // 75 is not the direction of the run, which would be about 71.6 degrees for 3 along x and
        // 1 along y, so a facing worked out from the points could not pass for the stored one.
        player->add_command(pcmdRun, 1.0f, 2.0f, 75.0f, a, a + NiPoint3(3.0f, 1.0f, 0.0f), false);
        if (ran_first)
            match.frame(1.1f);
        match.now = 1.3f;
        // The clock is at 1.3 and the stand is for 1.2, after the run's start at 1. In the first
        // pass no frame has turned him, so the facing must come from the command record.
        REQUIRE(player->issue_command(pcmdIdle, 1.2f, a, false) == 0);
        const kf_base_t* stand = player->command_timeline().get_keyframe_at(1.25f);
        REQUIRE(stand);
        REQUIRE(stand->start == 1.2f);
        facings[ran_first] = pcmd_float(*static_cast<const kf_cmd_t*>(stand), PCMD_WORD_FACING);
    }
    CHECK(facings[0] == 75.0f);
    CHECK(facings[1] == 75.0f);
}

TEST_CASE("team: commands for the other side's players are refused before anything changes")
{
    team_match match;
    match.set_up();
    match.place_players(1);
    c_fb_player* foreign = match.teams[1].get_player(2);
    const NiPoint3 p = foreign->get_position_at(0.0f);
    foreign->add_command(pcmdRun, 1.0f, 3.0f, 0.0f, p, p + NiPoint3(0.0f, 5.0f, 0.0f), false);
    match.now = 0.5f;
    // The refusals return 0 like a success. What shows them is the timeline, still holding the one
    // run up to 3, and the empty lists of messages.
    CHECK(foreign->issue_command(pcmdRun, 2.0f, NiPoint3(0.0f, 0.0f, 0.0f), true) == 0);
    CHECK(foreign->do_command(pcmdPass, 2.0f, 0.0f, NiPoint3(0.0f, 0.0f, 0.0f), 0.0f, true) == 0);
    CHECK(foreign->add_attack_command(pcmdPush, 2.0f, NiPoint3(0.0f, 0.0f, 0.0f), 3, 1.0f, true) == 0);
    CHECK(foreign->command_timeline().count() == 1);
    CHECK(foreign->get_command_end_at(2.0f) == 3.0f);
    CHECK(match.net.plain.empty());
    CHECK(match.net.targeted.empty());
    // Without the send flag (the copy received from its owner) it is written.
    CHECK(foreign->issue_command(pcmdRun, 2.0f, NiPoint3(0.0f, 0.0f, 0.0f), false) == 0);
    CHECK(foreign->get_command_start_at(2.5f) == 2.0f);
}

TEST_CASE("team: passes and shots carry the kick range; the keeper kicks no farther than 20 m")
{
    team_match match;
    match.set_up();
    match.place_players(0);
    c_fb_player* passer = match.teams[0].get_player(8);
    c_fb_player* keeper = match.teams[0].get_player(0);
    c_fb_player* receiver = match.teams[0].get_player(9);
    match.now = 0.5f;
    // For a pass the third argument is the receiver's id, which the message carries as a float in
    // its facing. The 0 given as the value is not what is sent: the kick range takes its place.
    REQUIRE(passer->do_command(pcmdPass, 1.0f, static_cast<float>(receiver->get_id()),
                               NiPoint3(9.0f, 10.0f, 0.0f), 0.0f, true) == 0);
    REQUIRE(keeper->do_command(pcmdShot, 1.0f, 0.0f, NiPoint3(0.0f, 40.0f, 0.0f), 0.0f, true) == 0);
    REQUIRE(match.net.targeted.size() == 2);
    const fb_player_command_message& pass = match.net.targeted[0];
    CHECK(pass.command == pcmdPass);
    CHECK(pass.facing == static_cast<float>(receiver->get_id()));
    CHECK(pass.end == doctest::Approx(1.0f + k_kick_length));
    CHECK(pass.value == doctest::Approx(fb_kick_range(pcmdPass, passer->get_shoot_at(1.0f), false)));
    CHECK(match.net.targeted[1].value ==
          doctest::Approx(fb_kick_range(pcmdShot, keeper->get_shoot_at(1.0f), true)));
    CHECK(match.net.targeted[1].value <= 20.0f);
    const kf_cmd_t* record = static_cast<const kf_cmd_t*>(passer->command_timeline().get_keyframe_at(1.0f));
    CHECK(pcmd_float(*record, PCMD_WORD_DURATION) == 0.0f);
    // The passer stays where he stands while kicking.
    CHECK(near(passer->get_planned_position_at(0.5f, 1.5f), NiPoint3(8.0f, 10.0f, 0.0f)));

    // The other client's keeper AI hears of the kick; the own keeper does not.
    match.net.local_team = 1;
    match.frame(1.0f);
    const recording_ai* away_keeper = match.ais[match.teams[1].get_player(0)->get_id()];
    REQUIRE(away_keeper);
    // The recorder packs a kick into one number, the command times 1000 plus the kicker's id. The
    // kick at 1 is expected to come in at 1.3, 0.3 s later.
    CHECK(away_keeper->kicks == std::vector<int>{pcmdPass * 1000 + passer->get_id()});
    CHECK(away_keeper->incoming_kick_time == doctest::Approx(1.3f));
}

TEST_CASE("team: a run is planned afresh when the speed differs from the speed at its start")
{
    for (bool raised : {false, true})
    {
        CAPTURE(raised);
        team_match match;
        match.set_up();
        match.place_players(0);
        c_fb_player* p = match.teams[0].get_player(4);
        const NiPoint3 from = p->get_position_at(1.0f);
        REQUIRE(p->add_command(pcmdRun, 1.0f, 3.0f, 0.0f, from, from + NiPoint3(5.0f, 0.0f, 0.0f), true) == 0);
        // A card played after the run was written raises the speed from 2 s on.
        if (raised)
            REQUIRE(p->add_property_effect(2.0f, PROP_SPEED, 5.0f, 10.0f, 10.0f) == 0);
        // process_commands is called directly, with no frame around it. The first call runs the
        // command at the old speed; the second, half a second after the rise, compares the speed
        // now with that at the start of 1 and writes a new run from 2.5.
        p->process_commands(1.0f);
        p->process_commands(2.5f);
        CHECK(p->get_command_at(2.6f) == pcmdRun);
        CHECK(p->get_command_start_at(2.6f) == (raised ? 2.5f : 1.0f));
    }
}

TEST_CASE("team: a run planned afresh is sent to start the command lead after the frame, and only once")
{
    team_match match;
    match.match_context.g_command_lead_time = 0.1f;
    match.set_up();
    match.place_players(0);
    c_fb_player* runner = match.teams[0].get_player(2);
    REQUIRE(runner->issue_command(pcmdRun, 1.0f, NiPoint3(2.0f, 40.0f, 0.0f), true) == 0);
    match.frame(1.0f);
    // The effect starts after the run did and before the next frame, so the frame at 2 sees a
    // changed speed while the run of 30 m is still under way.
    runner->add_property_effect(1.1f, PROP_SPEED, 100.0f, -10.0f, -10.0f);
    match.frame(2.0f);
    // Until 2.1 the old run stays current and its speed still differs, so a check that ignored the
    // waiting run would send another one here.
    match.frame(2.05f); // the new run still waits: nothing more is sent
    CHECK(match.net.plain.size() == 2);
    CHECK(match.net.plain.back().start == doctest::Approx(2.1f));
    CHECK(runner->get_command_start_at(2.2f) == doctest::Approx(2.1f));
}

TEST_CASE("team: attacks approach first, closer targets are run to the whole way")
{
    team_match match;
    match.set_up();
    match.place_players(0);
    c_fb_player* attacker = match.teams[0].get_player(2);
    const NiPoint3 from(2.0f, 10.0f, 0.0f);
    match.now = 0.5f;
    // The last three arguments are the target id, the distance to keep and the send flag. The
    // target is 10 m away, so the approach ends 1.5 m short of it, at 18.5, and the push begins at
    // the approach's end.
    REQUIRE(attacker->add_attack_command(pcmdPush, 1.0f, NiPoint3(2.0f, 20.0f, 0.0f), 99, 1.5f, true) == 0);
    CHECK(attacker->get_command_at(1.0f) == pcmdApproach);
    CHECK(near(attacker->get_command_target_at(1.0f), NiPoint3(2.0f, 18.5f, 0.0f)));
    const float e = attacker->get_command_end_at(1.0f);
    CHECK(attacker->get_command_at(e) == pcmdPush);
    const kf_cmd_t* push = static_cast<const kf_cmd_t*>(attacker->command_timeline().get_keyframe_at(e));
    // The target travels in the facing word, which the message carries.
    CHECK(pcmd_float(*push, PCMD_WORD_FACING) == 99.0f);

    // A target nearer than the approach distance: the approach covers the whole distance.
    c_fb_player* close = match.teams[0].get_player(3);
    // The target is 1 m away: keeping 1.5 m from it would put the end at 9.5, behind the attacker
    // at 10.
    REQUIRE(close->add_attack_command(pcmdPush, 1.0f, NiPoint3(3.0f, 11.0f, 0.0f), 98, 1.5f, true) == 0);
    CHECK(near(close->get_command_target_at(1.0f), NiPoint3(3.0f, 11.0f, 0.0f)));
    (void)from;
}

TEST_CASE("team: a substitution swaps slots, hands on the ball and is refused for unknown reserves")
{
    team_match match;
    match.set_up();
    match.place_players(0);
    c_fb_team& home = match.teams[0];
    c_fb_player* outgoing = home.get_player(6);
    c_fb_player* incoming = home.get_reserve(1);
    // The record makes the outgoing player the ball's owner from 0 to 100, so at 5 the
    // substitution has a ball to hand on.
    kf_int_state_t* holds = new kf_int_state_t(outgoing->get_id());
    holds->start = 0.0f;
    holds->end = 100.0f;
    REQUIRE(match.match_ball.owners().add_keyframe(holds) == 0);

    clear_error_log();
    REQUIRE(home.AddCardCommand(5.0f, FB_CARD_SUBSTITUTION, 0, outgoing->get_id(), incoming->get_id(), false,
                                true) == 0);
    // The duplicate returns 0 too and is neither stored nor sent; the log line is the trace it
    // leaves.
    CHECK(home.AddCardCommand(5.0f, FB_CARD_SUBSTITUTION, 0, outgoing->get_id(), incoming->get_id(), false,
                              true) == 0);
    CHECK(home.card_command_timeline().count() == 1);
    CHECK(error_log_has_line_ending("AddCardCommand called twice with EXCACT same paramters!\n"));
    REQUIRE(match.net.team_cards.size() == 1);
    CHECK(match.net.team_cards[0].card_id == FB_CARD_SUBSTITUTION);
    CHECK(match.net.team_cards[0].first_id == outgoing->get_id());
    CHECK(match.net.team_cards[0].second_id == incoming->get_id());

    match.frame(5.0f);
    CHECK(home.get_player(6) == incoming);
    // The outgoing player does not take the free bench place. His id belongs to neither a field
    // slot nor a reserve afterwards, which is why he can serve as the unknown reserve further
    // down.
    CHECK(home.get_reserve(1) == nullptr);
    CHECK(home.find_player_index(outgoing->get_id()) == -1);
    CHECK(incoming->get_gfx_node()->is_visible());
    // The newcomer stands where the outgoing player stood, and gets the ball at once.
    CHECK(incoming->get_command_at(5.0f) == pcmdIdle);
    CHECK(near(incoming->get_command_target_at(5.0f), NiPoint3(6.0f, 10.0f, 0.0f)));
    CHECK(match.events.size() >= 2);
    // The order counts: the ball's owner changes before the match hears of the substitution.
    CHECK(match.events[0] == "ball owner " + std::to_string(incoming->get_id()) + " at 5.000000");
    CHECK(match.events[1] == "substituted team 0 " + std::to_string(outgoing->get_id()) + "->" +
                                 std::to_string(incoming->get_id()) + " at 5.000000");
    // Executed once.
    match.frame(5.1f);
    CHECK(match.events.size() == 2);

    // An unknown reserve is logged and refused.
    clear_error_log();
    CHECK_FALSE(home.substitute(6.0f, home.get_player(2)->get_id(), outgoing->get_id()));
    CHECK(error_log_has_line_ending("Changing player " + std::to_string(home.get_player(2)->get_id()) +
                                    " with unknown removed reserve\n"));
    CHECK(home.get_player(2) != nullptr);

    home.set_substitutions_left(1);
    // use_substitution returns what is left: 1 becomes 0, and a further call stays at 0 instead of
    // going below.
    CHECK(home.use_substitution() == 0);
    CHECK(home.use_substitution() == 0);
}

TEST_CASE("team: other team cards go to the match; a card of the other index is not this team's")
{
    team_match match;
    match.set_up();
    c_fb_team& home = match.teams[0];
    REQUIRE(home.AddCardCommand(2.0f, 20003, 0, -1, -1, true, false) == 0);
    REQUIRE(home.AddCardCommand(3.0f, 20003, 1, -1, -1, true, false) == 0);
    match.frame(2.0f);
    match.frame(3.0f);
    CHECK(match.events == std::vector<std::string>{"team card team 0 card 20003 own"});
    CHECK(match.net.team_cards.empty());
}

TEST_CASE("team: a pending substitute bonus goes to the newcomer once")
{
    team_match match;
    match.set_up();
    match.place_players(0);
    c_fb_card* card = new c_fb_card(20006);
    card->add_ref();
    card->power_level = 3;
    card->side_effect = 4;
    card->bonus[FB_CARD_DURATION] = 10.0f;
    card->bonus[PROP_SPEED] = 7.0f;
    match.cards[20006] = card;
    c_fb_team& home = match.teams[0];
    home.set_substitute_bonus_pending(true);
    c_fb_player* incoming = home.get_reserve(0);
    const float base = incoming->get_property_at(1.0f, PROP_SPEED);
    REQUIRE(home.substitute(1.0f, home.get_player(3)->get_id(), incoming->get_id()));
    CHECK(incoming->get_property_effect_at(5.0f, PROP_SPEED) == 7.0f);
    // Given at 1 with a length of 10, the bonus is over at 11 itself: the end does not belong to
    // it. The card was given no malus values, so nothing follows.
    CHECK(incoming->get_property_effect_at(11.0f, PROP_SPEED) == 0.0f);
    CHECK(incoming->has_condition_at(5.0f, COND_BOOST_SPEED));
    (void)base;
    c_fb_player* second = home.get_reserve(1);
    // The first newcomer has used up the pending flag, so the second gets nothing although the
    // card is still in match.cards.
    REQUIRE(home.substitute(2.0f, home.get_player(4)->get_id(), second->get_id()));
    CHECK(second->get_property_effect_at(5.0f, PROP_SPEED) == 0.0f);
}

TEST_CASE("player geometry: direction angles in degrees")
{
    struct row
    {
        NiPoint3 to;
        float angle;
    };
    // Angles run from +y towards +x: 0 points along +y and 90 along +x. The z value is ignored,
    // and straight back is -180, not 180.
    const NiPoint3 origin(0.0f, 0.0f, 0.0f);
    const row rows[] = {{NiPoint3(0.0f, 1.0f, 0.0f), 0.0f},    {NiPoint3(1.0f, 0.0f, 0.0f), 90.0f},
                        {NiPoint3(-1.0f, 0.0f, 0.0f), -90.0f}, {NiPoint3(0.0f, -1.0f, 0.0f), -180.0f},
                        {NiPoint3(1.0f, 1.0f, 5.0f), 45.0f},   {NiPoint3(-1.0f, -1.0f, 0.0f), -135.0f}};
    for (const row& r : rows)
    {
        CAPTURE(r.angle);
        CHECK(c_fb_player::direction_angle(origin, r.to) == doctest::Approx(r.angle).epsilon(1e-5));
    }
    // Relative to a reference the answer stays within half a turn of it.
    CHECK(c_fb_player::relative_direction_angle(170.0f, origin, NiPoint3(-1.0f, -1.0f, 0.0f)) ==
          doctest::Approx(225.0f));
    // The plain angle of 90 is 260 from -170; one turn less gives -270, which is 100 away. In the
    // case above -135 becomes 225, which is 55 from 170.
    CHECK(c_fb_player::relative_direction_angle(-170.0f, origin, NiPoint3(1.0f, 0.0f, 0.0f)) ==
          doctest::Approx(-270.0f));
    CHECK(c_fb_player::relative_direction_angle(0.0f, origin, NiPoint3(1.0f, 0.0f, 0.0f)) ==
          doctest::Approx(90.0f));
    const NiPoint3 east = c_fb_player::direction_from_angle(450.0f);
    CHECK(east.x == doctest::Approx(1.0f));
    CHECK(east.y == doctest::Approx(0.0f).epsilon(1e-5));
}

TEST_CASE("team: card commands on players: duplicates refused, a stop differs, news written by the receiver")
{
    team_match match;
    match.set_up();
    c_fb_player* own = match.teams[0].get_player(4);
    c_fb_player* foreign = match.teams[1].get_player(4);
    clear_error_log();
    REQUIRE(own->AddCardCommand(2.0f, 12, foreign->get_id(), false, true) == 0);
    CHECK(own->AddCardCommand(2.0f, 12, foreign->get_id(), false, true) == 0);
    CHECK(error_log_has_line_ending("AddCardCommand called twice with EXCACT same paramters!\n"));
    CHECK(match.net.cards.size() == 1);
    // A stop of the same card is another command; it takes the place of the play.
    REQUIRE(own->AddCardCommand(2.0f, 12, foreign->get_id(), true, true) == 0);
    // The play and the stop share the start time of 2, so one replaces the other in the timeline,
    // but both messages have gone out.
    CHECK(own->card_command_timeline().count() == 1);
    REQUIRE(match.net.cards.size() == 2);
    CHECK(match.net.cards[1].play == PCARD_STOP);
    CHECK(match.net.cards[1].player_id == own->get_id());
    CHECK(match.net.cards[1].target_id == foreign->get_id());

    // A card command for the other side's player (a duel decided here) is logged and still goes.
    clear_error_log();
    REQUIRE(foreign->AddCardCommand(3.0f, FB_CARD_AUTO_STEAL, own->get_id(), false, true) == 0);
    CHECK(error_log_has_line_ending("Sending an opponent (" + std::to_string(foreign->get_id()) +
                                    ") card command 1000, stop=0\n"));
    // Movement commands for a foreign player with the send flag are dropped; a card command is
    // written and sent all the same, with the log line as a note.
    CHECK(foreign->card_command_timeline().count() == 1);
    CHECK(match.net.cards.size() == 3);

    // News of a card: its owner writes and sends it, the receiver writes it once.
    REQUIRE(own->AddSendInfoCommand(4.0f, 30, foreign->get_id(), true) == 0);
    CHECK(own->card_command_timeline().count() == 2);
    CHECK(match.net.infos.size() == 1);
    REQUIRE(foreign->AddSendInfoCommand(4.0f, 30, own->get_id(), false) == 0);
    CHECK(foreign->AddSendInfoCommand(4.0f, 30, own->get_id(), false) == 0);
    CHECK(error_log_has_line_ending("AddSendInfoCommand called twice with EXCACT same paramters!\n"));
    // The two are the steal command at 3 and the news at 4; card commands and news share one
    // timeline.
    CHECK(foreign->card_command_timeline().count() == 2);
    match.frame(4.0f);
    // Running the news of card 30 sets the marked id of the player it was written for to the
    // player named in it.
    CHECK(foreign->get_marked_id() == own->get_id());
    CHECK(foreign->card_command_timeline().get_keyframe_at(4.0f)->executed == 1);
}

TEST_CASE("team: running commands are supervised: tiredness re-plans, marking ends, standers face the ball")
{
    team_match match;
    match.set_up_placed();
    c_fb_team& home = match.teams[0];

    // A run whose player loses more than 0.1 of speed is planned afresh from the frame's time.
    c_fb_player* runner = home.get_player(2);
    REQUIRE(runner->issue_command(pcmdRun, 1.0f, NiPoint3(2.0f, 40.0f, 0.0f), true) == 0);
    match.frame(1.0f);
    match.frame(1.5f);
    CHECK(runner->get_command_start_at(1.6f) == 1.0f);
    // The effect begins at 1.6, after the frame at 1.5 has found nothing to change. With no lead
    // set here the new run starts at the frame's own time, 2.
    runner->add_property_effect(1.6f, PROP_SPEED, 100.0f, -10.0f, -10.0f);
    match.frame(2.0f);
    CHECK(runner->get_command_start_at(2.0f) == 2.0f);
    CHECK(match.net.plain.size() == 2);
    CHECK(match.net.plain[1].start == 2.0f);

    // A man-marker follows his man until the man gets the ball; then marking ends.
    c_fb_player* marker = home.get_player(7);
    c_fb_player* marked = match.teams[1].get_player(7);
    marker->add_command(pcmdIdle, 2.5f, 300.0f, 0.0f, NiPoint3(7.0f, 10.0f, 0.0f),
                        NiPoint3(7.0f, 10.0f, 0.0f), false);
    marker->set_marked_id(marked->get_id());
    // The id says whom to follow, the condition that he is marking. The condition would last well
    // past 5.5, so its absence there comes from the ball reaching the marked man at 5.
    marker->set_conditions(2.5f, 20.0f, COND_BOOST_MANDEKKER);
    match.frame(2.6f);
    match.frame(3.0f);
    CHECK(marker->get_command_at(3.0f) == pcmdMark);
    CHECK(near(marker->get_command_target_at(3.0f), NiPoint3(7.0f, -10.0f, 0.0f)));
    kf_int_state_t* holds = new kf_int_state_t(marked->get_id());
    holds->start = 5.0f;
    holds->end = 100.0f;
    REQUIRE(match.match_ball.owners().add_keyframe(holds) == 0);
    match.frame(5.0f);
    match.frame(5.1f);
    CHECK_FALSE(marker->has_condition_at(5.5f, COND_BOOST_MANDEKKER));

    // A player standing still turns towards the ball on screen only: no command is written and
    // the facing the match reads stays, for the turn falls at this client's frame.
    c_fb_player* stander = home.get_player(9);
    stander->add_command(pcmdIdle, 6.0f, 300.0f, 0.0f, NiPoint3(9.0f, 10.0f, 0.0f),
                         NiPoint3(9.0f, 10.0f, 0.0f), false);
    match.match_ball.update(6.0f);
    stander->get_gfx_node()->add_rotation(0.0f, 0.0f, 90.0f, 90.0f);
    const std::size_t sent = match.net.plain.size();
    match.frame(6.0f);
    match.frame(6.2f);
    // The ball is with the marked player, across the pitch.
    const NiPoint3 ball = match.match_ball.get_position_at(6.2f);
    c_game_player_core& shown = *stander->get_gfx_node();
    // This gives the next check its force: if the ball lay nearly ahead, a footballer who had not
    // turned would pass it as well.
    CHECK(std::fabs(shown.get_shown_rotation_at(6.4f) - 90.0f) > 10.0f);
    CHECK(shown.get_shown_rotation_at(6.4f) ==
          doctest::Approx(c_fb_player::relative_direction_angle(90.0f, NiPoint3(9.0f, 10.0f, 0.0f), ball)));
    CHECK(stander->get_rotation_at(6.4f) == 90.0f);
    // A turn the match writes later shows again.
    shown.add_rotation(7.0f, 0.1f, 45.0f, 45.0f);
    CHECK(shown.get_shown_rotation_at(7.5f) == 45.0f);
    CHECK(stander->command_timeline().count() == 1);
    CHECK(match.net.plain.size() == sent);
}

TEST_CASE(
    "team: after a move that ends in a stand the ball sits where the stand holds it, stand written or not")
{
    // A client whose frames have not yet written the stand reads the ball's holder as the one
    // that has: half a metre in front, not where the ended move held it. A stunned player does
    // not stand: his ended move still holds it.
    for (bool stunned : {false, true})
    {
        CAPTURE(stunned);
        team_match match;
        match.set_up();
        match.place_players(0);
        c_fb_player* dribbler = match.teams[0].get_player(5);
        const NiPoint3 at(5.0f, 10.0f, 0.0f);
        if (stunned)
            dribbler->set_conditions(0.0f, 10.0f, COND_STUNNED);
        dribbler->add_command(pcmdZigZag, 1.0f, 2.0f, 90.0f, at, at, false);
        match.frame(1.0f);
        // Read for 2.5 when the move has ended at 2 and no frame has written the stand yet; the
        // same read after the next frame must agree.
        const NiPoint3 before_stand = dribbler->get_ball_offset_at(2.5f);
        match.frame(2.5f);
        REQUIRE(dribbler->get_command_at(2.5f) == (stunned ? pcmdZigZag : pcmdIdle));
        CHECK(near(dribbler->get_ball_offset_at(2.5f), before_stand));
        // The distance tells which command holds the ball: 0.3 m for the zigzag, 0.5 m for a
        // stand.
        CHECK(std::sqrt(before_stand.x * before_stand.x + before_stand.y * before_stand.y) ==
              doctest::Approx(stunned ? 0.3f : 0.5f));
    }
}

TEST_CASE("team: a jump is cut short when a state begins; the ball sits half a metre in front")
{
    team_match match;
    match.set_up();
    match.place_players(0);
    c_fb_player* jumper = match.teams[0].get_player(5);
    const NiPoint3 at(5.0f, 10.0f, 0.0f);
    jumper->add_command(pcmdJump, 1.0f, 1.9f, 0.0f, at, at, false);
    match.frame(1.0f);
    // Cut at 1.2, the jump gives way to a stand at 1.7 instead of lasting to 1.9; in the half
    // second between, the rise animation plays, as seen at 1.3.
    REQUIRE(jumper->cut_action_at(1.2f) == 0);
    CHECK(jumper->get_command_at(1.7f) == pcmdIdle);
    CHECK(jumper->get_command_start_at(1.7f) == doctest::Approx(1.7f));
    CHECK(jumper->get_gfx_node()->get_animation_id_at(1.3f) ==
          jumper->get_gfx_node()->get_animation_id("rise"));

    jumper->get_gfx_node()->add_rotation(2.0f, 0.0f, 90.0f, 90.0f);
    jumper->add_command(pcmdIdle, 2.0f, 300.0f, 90.0f, at, at, false);
    // Facing 90 points along +x, so half a metre in front is (0.5, 0). At 0.5 no command was in
    // force yet and the offset is zero.
    CHECK(near(jumper->get_ball_offset_at(2.5f), NiPoint3(0.5f, 0.0f, 0.0f)));
    CHECK(jumper->get_ball_offset_at(0.5f) == NiPoint3(0.0f, 0.0f, 0.0f));
}
