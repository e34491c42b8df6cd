/*
 * Plays scripted matches on a clock the tests move by hand and checks the state the match reaches
 * after goals, balls out of play, offences, set pieces and whistles. Each case that needs a match
 * builds its own, brings it into play or up to a whistle, and writes a command at a chosen game
 * time. It then runs frames past that time and reads the state timeline, the score, and the
 * messages and user actions the fakes recorded. The checks fall in the middle of a state, so the
 * exact frame in which a state changes does not matter.
 */
#include <doctest/doctest.h>

#include "tests/libs/match_engine/support/match_test_fakes.h"

namespace
{
// A match in its first PLAY state (from 3 to 23), at t = 5.
void play_until_five(headless_match& m)
{
    // The clock goes back to zero after begin(), so that the script's times and the clock count
    // from the same origin.
    m.begin();
    m.clock.restart(0.0f);
    REQUIRE(m.match.start_script(0.0f) == 0);
    m.run_until(5.0f);
    // A failed REQUIRE ends the calling test case, so no case goes on from any other state than
    // play.
    REQUIRE(m.match.get_current_state() == MATCH_STATE_PLAY);
}
} // namespace

TEST_CASE("match: a goal stops play and the side that conceded kicks off")
{
    headless_match m;
    play_until_five(m);
    // Slightly ahead of the clock, so the goal falls due in a coming frame. The goal state lasts 2
    // s and the kick-off 1 s: with t = 5.1 the goal stands until 7.1, the kick-off until 8.1, and
    // then play resumes. The checks at t + 0.5, t + 2.5 and t + 3.5 each hit the middle of one of
    // them.
    const float t = m.now() + 0.1f;
    m.match.add_command_goal(t, 0, -1, 1, 0, false);
    m.run_until(t + 0.5f);
    CHECK(m.match.get_current_state() == MATCH_STATE_GOAL);
    CHECK(m.match.get_team(0)->get_score_at(t + 0.5f) == 1);
    m.run_until(t + 2.5f);
    CHECK(m.match.get_current_state() == MATCH_STATE_KICK_OFF_AFTER_GOAL);
    CHECK(m.match.get_team(1)->get_sector_at(t + 2.5f) == FB_SECTOR_KICK_OFF);
    m.run_until(t + 3.5f);
    CHECK(m.match.get_current_state() == MATCH_STATE_PLAY);
}

TEST_CASE("match: a goal written on the deciding client is sent with the scorer's player id")
{
    headless_match m;
    play_until_five(m);
    const float t = m.now() + 0.1f;
    c_fb_player* scorer = m.match.get_team(0)->get_player(9);
    REQUIRE(scorer);
    // With equal ids the check on last_scorer would also pass if the squad id were sent.
    REQUIRE(scorer->get_squad_id() != scorer->get_id());
    m.match.add_command_goal(t, 0, scorer->get_id(), 1, 0, true);
    // No frame has run since the command was written, so the message must go out with the call
    // itself and not when the goal falls due.
    CHECK(m.net.count("goal") == 1);
    CHECK(m.net.last_scorer == scorer->get_id());
}

TEST_CASE("match: two commands falling due between two frames both run, in start order")
{
    // As on a client whose frame fell between them: the first one's state stays up to the second.
    headless_match m;
    play_until_five(m);
    const float t = m.now();
    const NiPoint3 spot(0.0f, 39.0f, 0.0f);
    REQUIRE(m.match.add_command_keeper_has_ball(t + 0.01f, 0, spot, false) == 0);
    REQUIRE(m.match.add_command_keeper_has_ball(t + 0.02f, 0, spot, false) == 0);
    // This one frame passes both start times. The times checked below lie between the two starts,
    // after both, and before either, where play must be left as it was.
    m.frame();
    CHECK(m.match.get_state_at(t + 0.015f) == MATCH_STATE_KEEPER_CATCHES_BALL);
    CHECK(m.match.get_state_at(t + 0.03f) == MATCH_STATE_KEEPER_CATCHES_BALL);
    CHECK(m.match.get_state_at(t + 0.005f) == MATCH_STATE_PLAY);
}

TEST_CASE("match: the ball leaving the pitch gives throw-in, corner or goal kick")
{
    // One way out of the pitch: where the ball is put, the message that must be sent, and the
    // state that must follow the stoppage.
    struct row
    {
        NiPoint3 where;
        const char* command;
        int follow_up;
    };
    // Team 0 touched the ball last; in the first half it defends the maximum-y line.
    const row rows[] = {{NiPoint3(40.0f, 0.0f, 0.0f), "off_field", MATCH_STATE_THROW_IN},
                        {NiPoint3(10.0f, 55.0f, 0.0f), "corner", MATCH_STATE_CORNER},
                        {NiPoint3(10.0f, -55.0f, 0.0f), "goal_kick", MATCH_STATE_GOAL_KICK}};
    for (const row& r : rows)
    {
        CAPTURE(r.command);
        headless_match m;
        play_until_five(m);
        const float t = m.now() + 0.05f;
        // The ball is freed first, so that the position written 0.02 s later applies to a ball
        // without an owner.
        m.match.ball().set_owner(t, FB_BALL_FREE, false);
        m.match.ball().add_command_set_position(t + 0.02f, r.where); // after the release
        m.run_until(t + 0.3f);
        CAPTURE(m.match.ball().get_position_at(m.now()).x);
        CAPTURE(m.match.ball().get_position_at(m.now()).y);
        CAPTURE(m.match.ball().get_owner_at(m.now()));
        CAPTURE(m.match.get_current_state());
        REQUIRE(m.net.count(r.command) == 1);
        // The message text ends with the number of the side that gets the ball: team 0 touched it
        // last, so it must be team 1.
        CHECK(m.net.sent.back().substr(m.net.sent.back().size() - 2) == " 1");
        m.run_until(t + 1.6f);
        CHECK(m.match.get_current_state() == r.follow_up);
        CHECK(m.match.event_team == 1);
    }
}

TEST_CASE("match: an offence in the area gives a penalty, outside it a free kick")
{
    // The type picks the card: 2 gives red, 1 yellow and 0 none. Without a card the free kick
    // starts as soon as the offence state ends, which is why the last row has it in card_state.
    struct row
    {
        NiPoint3 where;
        int type;
        int card_state;
        bool penalty;
    };
    // A player of team 1, which defends the minimum-y goal in the first half.
    const row rows[] = {{NiPoint3(0.0f, -45.0f, 0.0f), 2, MATCH_STATE_RED_CARD, true},
                        {NiPoint3(0.0f, -20.0f, 0.0f), 2, MATCH_STATE_RED_CARD, false},
                        {NiPoint3(0.0f, -45.0f, 0.0f), 1, MATCH_STATE_YELLOW_CARD, true},
                        {NiPoint3(0.0f, 10.0f, 0.0f), 0, MATCH_STATE_FREE_KICK, false}};
    for (const row& r : rows)
    {
        CAPTURE(r.where.y);
        CAPTURE(r.type);
        headless_match m;
        play_until_five(m);
        const float t = m.now() + 0.05f;
        const int offender = m.match.get_team(1)->get_player(4)->get_id();
        m.match.add_command_offence(t, offender, r.where, r.type, false);
        // The offence lasts 1 s and a card 1 s more. So t + 1.5 falls in the card state, and t +
        // 2.5 in the penalty or free kick after it.
        m.run_until(t + 1.5f);
        CHECK(m.match.get_current_state() == r.card_state);
        m.run_until(t + 2.5f);
        // The offence itself was written with false as its last argument, so a penalty counted
        // here comes from the match's own decision.
        CHECK(m.net.count("penalty") == (r.penalty ? 1 : 0));
        CHECK(m.match.get_current_state() == (r.penalty ? MATCH_STATE_PENALTY_INTRO : MATCH_STATE_FREE_KICK));
    }
}

TEST_CASE("match: an offence in the area waits on the other client for the deciding client's penalty")
{
    // Both clients run the offence; only the deciding one awards the penalty. The other stops
    // nobody and writes no free kick, so the penalty that arrives finds what the decider has.
    headless_match m(1);
    play_until_five(m);
    const float t = m.now() + 0.05f;
    // Guards the set-up: on a deciding client the checks below would test the wrong side of the
    // exchange.
    REQUIRE_FALSE(m.match.decides_locally(t));
    const int offender = m.match.get_team(1)->get_player(4)->get_id();
    m.match.add_command_offence(t, offender, NiPoint3(0.0f, -45.0f, 0.0f), 0, false);
    // The offence state ends at b, and that is the moment at which the penalty or free kick would
    // start.
    const float b = t + m.match.get_state_duration(MATCH_STATE_OFFENCE);
    m.run_until(b + 0.1f);
    CHECK(m.net.count("penalty") == 0);
    CHECK(m.match.get_current_state() != MATCH_STATE_FREE_KICK);
    // Slot 0 is the keeper, so slots 1 to 10 are the rest of the side. A command starting exactly
    // at b would mean that the player had been stopped for the restart; an older command still
    // running, or none, is fine.
    for (int slot = 1; slot <= 10; ++slot)
    {
        CAPTURE(slot);
        const kf_base_t* at_b = m.match.get_team(0)->get_player(slot)->command_timeline().get_keyframe_at(b);
        CHECK((at_b == nullptr || at_b->start != b));
    }
    // Stands in for the decider's message. It arrives late, with the clock already 0.1 s past b,
    // and must still take effect from b.
    m.match.add_command_penalty(b, 0, false);
    m.run_until(b + 0.5f);
    CHECK(m.match.get_current_state() == MATCH_STATE_PENALTY_INTRO);
}

TEST_CASE("match: free-kick wall sizes by distance")
{
    // The distances sit close to the steps: 20 already gives three men, 27.9 still three, 43.9
    // still one, and from 44 on there is no wall.
    const std::pair<float, int> rows[] = {{18.0f, 4}, {20.0f, 3}, {27.9f, 3}, {30.0f, 2},
                                          {36.0f, 1}, {43.9f, 1}, {44.0f, 0}, {50.0f, 0}};
    for (const auto& row : rows)
    {
        CAPTURE(row.first);
        CHECK(c_fb_match::wall_size(row.first) == row.second);
    }
}

TEST_CASE("match: only the taking side's client drives a set piece")
{
    // The goal kick goes to team 0, so user 0 is on the taker's client and user 1 on the other.
    for (int user : {0, 1})
    {
        CAPTURE(user);
        headless_match m(user);
        play_until_five(m);
        const float t = m.now() + 0.05f;
        m.match.add_command_goal_kick(t, 0, NiPoint3(-6.0f, 44.0f, 0.0f), false);
        m.run_until(t + 1.2f);
        REQUIRE(m.match.get_current_state() == MATCH_STATE_GOAL_KICK);
        // Counted once the goal-kick state has begun, so that only what is sent during the wait is
        // compared.
        const int player_sends = m.player_net.sent;
        const std::size_t match_sends = m.net.sent.size();
        // Nobody kicks: the window runs out and the taker's client triggers the kick.
        m.run_until(t + 13.0f);
        if (user == 0)
            CHECK_FALSE(m.user.triggered.empty());
        else
        {
            CHECK(m.user.triggered.empty());
            CHECK(m.player_net.sent == player_sends);
            CHECK(m.net.sent.size() == match_sends);
        }
    }
}

TEST_CASE("match: a goal kick for a side without its keeper goes to another player")
{
    headless_match m;
    play_until_five(m);
    c_fb_team* home = m.match.get_team(0);
    // Slot 0 holds the keeper. The player is removed by id, not by slot.
    home->remove_player(home->get_player(0)->get_id());
    const float t = m.now() + 0.05f;
    m.match.add_command_goal_kick(t, 0, NiPoint3(-6.0f, 44.0f, 0.0f), false);
    m.run_until(t + 1.2f);
    REQUIRE(m.match.get_current_state() == MATCH_STATE_GOAL_KICK);
    const int owner = m.match.ball().get_owner_at(m.now());
    // The next slot takes over, so the kick does not wait for a player who is gone.
    CHECK(owner == home->get_player(1)->get_id());
}

TEST_CASE("match: a penalty against a side without its keeper sets up the rest of the side")
{
    headless_match m;
    play_until_five(m);
    c_fb_team* home = m.match.get_team(0);
    home->remove_player(home->get_player(0)->get_id());
    const float t = m.now() + 0.05f;
    // The penalty is for team 1, which makes team 0, now without a keeper, the defending side.
    m.match.add_command_penalty(t, 1, false);
    m.run_until(t + 0.5f);
    CHECK(m.match.get_current_state() == MATCH_STATE_PENALTY_INTRO);
    // The intro lasts 1 s, so it is over by now and the set-up of both sides has run.
    m.run_until(t + 1.5f);
    CHECK(m.match.get_current_state() == MATCH_STATE_PENALTY_AWAIT_SHOT);
    CHECK(m.user.mode == 8);
}

TEST_CASE("match: nothing decided after a whistle reopens the period or changes the score")
{
    // The whistles of a 40 s match: END_PERIOD over [23, 25), END_MATCH from 46. A shot in
    // flight may still end in a keeper's catch or a goal after them; so may a restart's PLAY.
    struct whistle_case
    {
        const char* name;
        float at;
        int state;
        float later;     // a time after the whistle's state
        int later_state; // the state the script had planned for then
    };
    // Each decision time lies inside the whistle's state. At 25.5 the second kick-off, from 25 to
    // 26, must be running as planned; 47.5 is still within the end of the match.
    const whistle_case whistles[] = {
        {"half time", 23.5f, MATCH_STATE_END_PERIOD, 25.5f, MATCH_STATE_KICK_OFF_SECOND_HALF},
        {"full time", 46.5f, MATCH_STATE_END_MATCH, 47.5f, MATCH_STATE_END_MATCH},
    };
    const NiPoint3 spot(0.0f, 39.0f, 0.0f);
    using writer = void (*)(c_fb_match&, float, const NiPoint3&);
    // The lambdas capture nothing, so they convert to one plain function pointer type and a single
    // loop can run them all. Each passes true as the last argument, the form in which an accepted
    // goal is sent.
    const std::pair<const char*, writer> decisions[] = {
        {"keeper catch",
         [](c_fb_match& m, float t, const NiPoint3& p) { m.add_command_keeper_has_ball(t, 0, p, true); }},
        {"goal", [](c_fb_match& m, float t, const NiPoint3&) { m.add_command_goal(t, 0, -1, 1, 0, true); }},
        {"play", [](c_fb_match& m, float t, const NiPoint3&) { m.add_command_play(t, true); }},
        {"throw-in",
         [](c_fb_match& m, float t, const NiPoint3& p) { m.add_command_off_field(t, 1, p, true); }},
        {"corner", [](c_fb_match& m, float t, const NiPoint3& p) { m.add_command_corner(t, 1, p, true); }},
        {"goal kick",
         [](c_fb_match& m, float t, const NiPoint3& p) { m.add_command_goal_kick(t, 1, p, true); }},
        {"offence", [](c_fb_match& m, float t, const NiPoint3& p)
         { m.add_command_offence(t, m.get_team(0)->get_player(5)->get_id(), p, 1, true); }},
    };
    // Two whistles times seven decisions gives fourteen matches, each fresh, so no decision can
    // hide the effect of another.
    for (const whistle_case& w : whistles)
        for (const auto& decision : decisions)
        {
            CAPTURE(w.name);
            CAPTURE(decision.first);
            headless_match m;
            m.begin();
            m.clock.restart(0.0f);
            REQUIRE(m.match.start_script(0.0f) == 0);
            // For half time this stops at about 23.3, with the whistle's state already running and
            // the decision still 0.2 s ahead.
            m.run_until(w.at - 0.2f);
            const std::size_t sent = m.net.sent.size();
            decision.second(m.match, w.at, spot);
            // The refusal must come with the call: a message sent now would change the match on
            // the other client.
            CHECK(m.net.sent.size() == sent);
            m.run_until(w.later);
            CHECK(m.match.get_state_at(w.at) == w.state);
            CHECK(m.match.get_current_state() == w.later_state);
            CHECK(m.match.get_team(0)->get_score_at(w.later) == 0);
            // Only the offence row could raise this count; it books the same player 5.
            CHECK(m.match.get_team(0)->get_player(5)->get_offence_count() == 0);
        }
}
