#include <doctest/doctest.h>

#include "tests/libs/match_engine/support/match_test_cards.h"
#include "tests/libs/match_engine/support/match_test_fakes.h"

#include "libs/match_engine/ai/c_fb_keeper_ai.h"
#include "libs/match_engine/cards/c_fb_card.h"
#include "libs/match_engine/player/c_fb_player_card.h"
#include "libs/match_engine/player/fb_player_commands.h"

#include <cmath>
#include <cstring>
#include <string>

namespace
{
// A match in PLAY from 0, seen by the client of team 1, whose player shoots at team 0's
// keeper in goal 0 (line y = 50, posts at x = -3.66 and 3.66, bar at 2.44).
struct shot_scene
{
    // With card lists given, the match finds its cards there.
    explicit shot_scene(const fb_match_cards* cards = nullptr)
        : m(1, "", nullptr, nullptr, false)
    {
        m.setup.cards = cards;
        m.init();
        REQUIRE(m.match.start(0.0f) == 0);
        m.match.set_state(0.0f, 100.0f, MATCH_STATE_PLAY);
        m.match.timer().add_period(0.0f, 100.0f);
        for (int team = 0; team < 2; ++team)
            for (int slot = 0; slot < c_fb_team::kFieldSlots; ++slot)
            {
                c_fb_player* p = player(team, slot);
                place(p,
                      NiPoint3(-30.0f + 5.0f * static_cast<float>(slot), team == 0 ? 20.0f : -20.0f, 0.0f));
                set_skill(p, PROP_STAMINA, 100.0f);
            }
        place(keeper(), NiPoint3(0.0f, 49.0f, 0.0f));
    }

    c_fb_player* player(int team, int slot) { return m.match.get_team(team)->get_player(slot); }
    c_fb_player* keeper() { return player(0, 0); }
    c_fb_player* shooter() { return player(1, 9); }
    c_fb_keeper_ai& keeper_ai() { return *static_cast<c_fb_keeper_ai*>(keeper()->get_ai()); }
    static void place(c_fb_player* p, const NiPoint3& at)
    {
        p->get_gfx_node()->add_move(0.0f, 100.0f, at, at);
    }
    static void set_skill(c_fb_player* p, int property, float value)
    {
        p->add_base_property(property, -200.0f);
        p->add_base_property(property, value);
    }
    // A shot kicked at 2.0 from 20 m out, along y, crossing the line at x, aimed at `target`:
    // the ball's launch (not yet run) and what the kick leaves the shooter.
    void kick(float x, float target_y = 50.0f, float lift = 0.0f)
    {
        place(shooter(), NiPoint3(x, 30.0f, 0.0f));
        const NiPoint3 from(x, 30.0f, 0.11f);
        const NiPoint3 velocity(0.0f, 30.0f, lift);
        const NiPoint3 spin(0.0f, 0.0f, 0.0f);
        m.match.ball().add_command_launch_from(2.0f, shooter()->get_id(), from, velocity, 0.0f, spin, 0,
                                               false);
        shooter()->set_kick_outputs(2.0f, from, velocity, spin);
        shooter()->set_last_kick_target(NiPoint3(x, target_y, 0.0f));
    }

    // The keeper's side played the card at t: its command reaches this client, which holds
    // the keeper's card as running from then on.
    c_fb_player_card* keeper_plays(int card_id, float t)
    {
        c_fb_player_card* card = keeper()->find_card(card_id);
        REQUIRE(card);
        REQUIRE(keeper()->AddCardCommand(t, card_id, -1, false, false) == 0);
        keeper()->process_card_commands(t);
        REQUIRE(keeper()->get_active_card() == card);
        return card;
    }

    headless_match m;
};

// The keeper's two cards: 65 plays the shot away, 70 catches it.
const int kDeflectCard = 65;
const int kCatchCard = 70;

// The keeper AI's records with that state.
int count_keeper_states(c_fb_keeper_ai& ai, int value, float* start = nullptr, float* end = nullptr)
{
    int n = 0;
    c_game_var& line = ai.state_timeline();
    for (int i = 0; i < line.count(); ++i)
    {
        const kf_state_t* k = static_cast<const kf_state_t*>(line.get(i));
        if (k->value != value)
            continue;
        ++n;
        if (start)
            *start = k->start;
        if (end)
            *end = k->end;
    }
    return n;
}
} // namespace

TEST_CASE(
    "keeper answer: a shot is caught, missed or left alone as the goal, the draw and the penalty's side say")
{
    struct row
    {
        const char* what;
        int state;
        int turn_team;
        float x;        // where the shot crosses the goal line
        float target_y; // the kick's target
        float lift;     // upward speed
        int outcome;    // -1: by the save draw (caught or missed)
        bool draws;
    };
    const row rows[] = {
        {"at the goal", MATCH_STATE_PLAY, 0, 1.0f, 50.0f, 0.0f, -1, true},
        {"wide of the post", MATCH_STATE_PLAY, 0, 6.0f, 50.0f, 0.0f, 0, false},
        {"over the bar", MATCH_STATE_PLAY, 0, 1.0f, 50.0f, 12.0f, 0, false},
        {"aimed far from goal", MATCH_STATE_PLAY, 0, 1.0f, -10.0f, 0.0f, 0, false},
        // In a penalty the keeper went the other way: no save is drawn.
        {"penalty, wrong side", MATCH_STATE_PENALTY_SHOW_ACTION, 0, 2.0f, 50.0f, 0.0f, 2, false},
        {"penalty, right side", MATCH_STATE_PENALTY_SHOW_ACTION, 1, 2.0f, 50.0f, 0.0f, -1, true},
    };
    for (const row& r : rows)
    {
        CAPTURE(r.what);
        int caught = 0;
        int missed = 0;
        for (int seed = 1; seed <= 8; ++seed)
        {
            CAPTURE(seed);
            shot_scene s;
            s.m.match.random().set_seed(static_cast<uint32_t>(seed));
            s.m.match.set_state(0.0f, 100.0f, r.state);
            s.m.match.set_turn_team(0.0f, r.turn_team, false);
            s.kick(r.x, r.target_y, r.lift);
            c_fb_random draws = s.m.match.random();
            NiPoint3 point;
            NiPoint3 deflection(9.0f, 9.0f, 9.0f);
            float time = 0.0f;
            int card = -1;
            const int outcome = s.m.match.resolve_shot_on_keeper(2.1f, *s.shooter(), *s.keeper(), point, time,
                                                                 deflection, card, pcmdShot);
            CHECK(card == -1);
            if (!r.draws)
            {
                CHECK(s.m.match.random().get_state() == draws.get_state());
                CHECK(outcome == r.outcome);
            }
            else
            {
                // One draw from the match's generator decides.
                draws.next_below(100);
                CHECK(s.m.match.random().get_state() == draws.get_state());
                REQUIRE((outcome == FB_KEEPER_CAUGHT || outcome == FB_KEEPER_MISSED));
                (outcome == FB_KEEPER_CAUGHT ? caught : missed) += 1;
            }
            if (outcome == FB_KEEPER_CAUGHT)
            {
                // Met in front of the keeper, before the line, after the kick.
                CHECK(point.y < 49.0f);
                CHECK(point.y > 40.0f);
                CHECK(time > 2.0f);
            }
            if (outcome == FB_KEEPER_MISSED)
            {
                CHECK(point.y < 50.0f);
                CHECK(point.x > -3.66f);
                CHECK(point.x < 3.66f);
            }
        }
        if (r.draws)
        {
            // Equal skills: the keeper saves about a third of the shots.
            CHECK(caught >= 1);
            CHECK(missed >= 1);
        }
    }
}

TEST_CASE(
    "keeper answer: the catch kind follows the ball's height and distance, and the keeper gets the ball")
{
    struct row
    {
        float dx;   // the ball's point beside the keeper
        float z;    // its height
        float tau;  // the keeper's time
        int kind;   // catch kind
        bool holds; // the keeper holds the ball afterwards
    };
    // Actions lead by 0.8 s (no [KeeperAI] section); the outcome runs at 3.
    const row rows[] = {
        {0.5f, 0.5f, 4.0f, 3, true},   {0.5f, 1.2f, 4.0f, 2, true}, {0.5f, 2.0f, 4.0f, 1, true},
        {0.5f, 3.0f, 4.0f, 11, false}, {1.2f, 1.0f, 4.0f, 2, true}, {1.2f, 1.0f, 3.1f, 5, true},
        {2.0f, 1.0f, 4.0f, 5, true},   {2.0f, 2.0f, 4.0f, 4, true}, {2.0f, 2.6f, 4.0f, 11, false},
    };
    for (const row& r : rows)
    {
        CAPTURE(r.dx);
        CAPTURE(r.z);
        CAPTURE(r.tau);
        shot_scene s;
        s.kick(0.0f);
        const NiPoint3 a(r.dx, 46.0f, r.z);
        shot_scene::place(s.keeper(), NiPoint3(0.0f, 46.0f, 0.0f));
        s.m.match.keeper_catch_outcome(3.0f, *s.shooter(), *s.keeper(), a, r.tau,
                                       s.keeper()->get_position_at(3.0f));
        c_fb_keeper_ai& ai = s.keeper_ai();
        CHECK(ai.get_catch_kind() == r.kind);
        // A ball above the bar has no action of its own and no lead.
        const float lead = r.kind == 11 ? 0.0f : 0.8f;
        const float b = r.tau - lead > 3.0f ? r.tau - lead : 3.0f;
        if (b > 3.0f)
            CHECK(ai.get_state_at(3.05f) == KEEPER_TO_TARGET);
        CHECK(ai.get_state_at(b + 0.01f) == (r.holds ? KEEPER_CATCH : KEEPER_DIVE));
        CHECK(ai.get_intercept_point() == a);
        s.m.match.ball().update(r.tau + 0.85f);
        if (r.holds)
        {
            CHECK(s.m.match.ball().get_owner_at(b + 0.85f) == s.keeper()->get_id());
            const kf_cmd_t* command =
                static_cast<const kf_cmd_t*>(s.m.match.command_timeline().get_keyframe_at(b + 0.8f));
            REQUIRE(command);
            CHECK(command->command == MATCH_CMD_KEEPER_HAS_BALL);
        }
        else
        {
            CHECK(s.m.match.ball().get_owner_at(b + 0.85f) != s.keeper()->get_id());
            CHECK(s.m.match.command_timeline().count() == 0);
        }
        // Nothing of this reaches the network: the other client plays the same record.
        CHECK(s.m.net.count("keeper_has_ball") == 0);
    }
}

TEST_CASE("keeper answer: a missed shot makes the keeper dive, a deflected one flies off his hands")
{
    shot_scene s;
    s.kick(0.0f);
    c_fb_keeper_ai& ai = s.keeper_ai();
    s.m.match.keeper_dive_outcome(3.0f, *s.shooter(), *s.keeper(), NiPoint3(2.0f, 49.0f, 2.0f), 4.0f);
    CHECK(ai.get_catch_kind() == 8);
    CHECK(ai.get_state_at(3.25f) == KEEPER_DIVE);
    CHECK(count_keeper_states(ai, KEEPER_DIVE) == 1);

    shot_scene d;
    d.kick(0.0f);
    const NiPoint3 out(20.0f, 40.0f, 0.0f);
    d.m.match.keeper_deflect_outcome(3.0f, *d.shooter(), *d.keeper(), NiPoint3(0.5f, 48.0f, 0.8f), 4.0f, out);
    c_fb_keeper_ai& dai = d.keeper_ai();
    CHECK(dai.get_catch_kind() == 7);
    // A low ball is played off at 0.1 m.
    CHECK(dai.get_intercept_point() == NiPoint3(0.5f, 48.0f, 0.1f));
    CHECK(dai.get_state_at(3.1f) == KEEPER_TO_TARGET);
    CHECK(dai.get_state_at(3.25f) == KEEPER_DIVE_SHORT);
    d.m.match.ball().update(4.5f);
    // Launched from the keeper's hands towards the deflection target.
    const NiPoint3 v = d.m.match.ball().get_velocity_at(4.1f);
    CHECK(v.x > 0.0f);
    CHECK(v.y < 0.0f);
}

TEST_CASE("keeper answer: a shot record applied on either client counts the attempt and plays the same catch")
{
    for (int user = 0; user < 2; ++user)
    {
        CAPTURE(user);
        shot_scene s;
        s.m.user.team = user;
        s.kick(0.0f);
        const uint64_t before = s.m.match.random().get_state();
        REQUIRE(s.m.match.add_command_conflict_resolved(
                    3.0f, FB_CONFLICT_SHOT_ON_KEEPER, -1, s.shooter()->get_id(), s.keeper()->get_id(),
                    NiPoint3(0.3f, 48.5f, 0.5f), NiPoint3(0.0f, 49.0f, 0.0f), FB_KEEPER_CAUGHT, 0x40800000u,
                    false) == 0);
        s.m.match.apply_conflict_result(3.05f);
        CHECK(s.m.match.random().get_state() == before);
        CHECK(s.m.stats.get_goal_attempts(0) == 1);
        CHECK(s.m.stats.get_goal_attempts(1) == 0);
        CHECK(s.keeper_ai().get_catch_kind() == 3);
        CHECK(s.keeper_ai().get_state_at(3.5f) == KEEPER_CATCH);
        s.m.match.ball().update(4.1f);
        CHECK(s.m.match.ball().get_owner_at(4.05f) == s.keeper()->get_id());
        // Nobody can take the ball on its way in.
        CHECK(s.m.match.ball().get_owner_at(2.5f) == FB_BALL_KICKED);
    }
}

TEST_CASE(
    "keeper answer: a ball the keeper catches or plays off is nobody's until his hands hold it, whether "
    "or not a later command of the shooter or the kick's launch ran first")
{
    // Decided at 3.0 for a keeper's time of 3.3: his action (0.8 s) starts at once and ends
    // at 3.8, after the ball's flight to him. The record may reach a client after the
    // shooter's next command ran there, which clears what his kick left him, or before the
    // kick's launch ran there.
    const int outcomes[] = {FB_KEEPER_CAUGHT, FB_KEEPER_DEFLECTED};
    for (int outcome : outcomes)
        for (bool later_command_ran : {false, true})
            for (bool launch_ran : {false, true})
            {
                CAPTURE(outcome);
                CAPTURE(later_command_ran);
                CAPTURE(launch_ran);
                shot_scene s;
                s.kick(0.0f);
                if (launch_ran)
                    s.m.match.ball().update(2.05f);
                if (later_command_ran)
                    s.shooter()->set_kick_outputs(-1.0f, NiPoint3(0.0f, 0.0f, 0.0f),
                                                  NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(0.0f, 0.0f, 0.0f));
                const float tau = 3.3f;
                uint32_t extra;
                std::memcpy(&extra, &tau, sizeof extra);
                // A catch's record carries the keeper's place, a deflection's its target.
                const NiPoint3 second =
                    outcome == FB_KEEPER_CAUGHT ? NiPoint3(0.0f, 49.0f, 0.0f) : NiPoint3(6.0f, 40.0f, 0.0f);
                REQUIRE(s.m.match.add_command_conflict_resolved(
                            3.0f, FB_CONFLICT_SHOT_ON_KEEPER, -1, s.shooter()->get_id(), s.keeper()->get_id(),
                            NiPoint3(0.3f, 48.5f, 0.5f), second, outcome, extra, false) == 0);
                s.m.match.apply_conflict_result(3.0f);
                // Before and after the ball ran its commands (the launch, if it had not yet).
                for (float now : {3.0f, 3.9f})
                {
                    s.m.match.ball().update(now);
                    for (float t : {2.5f, 3.2f, 3.5f, 3.75f})
                    {
                        CAPTURE(now);
                        CAPTURE(t);
                        float start = 0.0f;
                        float end = 0.0f;
                        // A record of the kicked ball that still lasts: the pickup test leaves the ball alone.
                        CHECK(s.m.match.ball().get_owner_span_at(t, start, end) == FB_BALL_KICKED);
                        CHECK(end > t);
                    }
                }
                if (outcome == FB_KEEPER_CAUGHT)
                    CHECK(s.m.match.ball().get_owner_at(3.85f) == s.keeper()->get_id());
                else
                    CHECK(s.m.match.ball().get_last_kicker_before(3.85f) == s.keeper()->get_id());
            }
}

TEST_CASE("keeper answer: the keeper's running deflection card plays the shot away from goal, then is spent")
{
    struct row
    {
        float action_radius;
        float minimum_action_radius;
        int shortest; // the whole metres the ball may fly off
        int longest;
    };
    // Whole metres from the minimum on, below the minimum plus the radii's difference (its
    // size when negative, 3 when there is none).
    const row rows[] = {{12.0f, 4.0f, 4, 11}, {5.0f, 5.0f, 5, 7}, {2.0f, 6.0f, 6, 9}};
    for (const row& r : rows)
    {
        CAPTURE(r.action_radius);
        CAPTURE(r.minimum_action_radius);
        int lengths_seen = 0;
        int last_length = -1;
        for (int seed = 1; seed <= 6; ++seed)
        {
            CAPTURE(seed);
            match_test_cards cards(
                {{kDeflectCard, "defend", r.action_radius, r.minimum_action_radius, 20.0f}});
            shot_scene s(cards.lists());
            s.m.match.random().set_seed(static_cast<uint32_t>(seed));
            cards.carry(*s.keeper(), {kDeflectCard});
            c_fb_player_card* card = s.keeper_plays(kDeflectCard, 1.0f);
            s.kick(1.0f);
            c_fb_random draws = s.m.match.random();
            NiPoint3 point;
            NiPoint3 deflection;
            float time = 0.0f;
            int card_id = -1;
            REQUIRE(s.m.match.resolve_shot_on_keeper(2.1f, *s.shooter(), *s.keeper(), point, time, deflection,
                                                     card_id, pcmdShot) == FB_KEEPER_DEFLECTED);
            // Two draws (the blend of the two ways and the length), no save draw; the record
            // names no card.
            draws.next_below(10);
            draws.next_below(1);
            CHECK(s.m.match.random().get_state() == draws.get_state());
            CHECK(card_id == -1);
            // Met in front of him, played back into the field, on the ground.
            CHECK(point.y < 49.0f);
            CHECK(time > 2.0f);
            CHECK(deflection.z == 0.0f);
            CHECK(deflection.y < point.y);
            const float flat = std::sqrt((deflection.x - point.x) * (deflection.x - point.x) +
                                         (deflection.y - point.y) * (deflection.y - point.y));
            const int metres = static_cast<int>(std::lround(flat));
            CHECK(std::fabs(flat - static_cast<float>(metres)) < 0.05f);
            CHECK(metres >= r.shortest);
            CHECK(metres <= r.longest);
            lengths_seen += metres != last_length;
            last_length = metres;

            // The record played here spends the card: the next shot meets the save draw.
            uint32_t extra;
            std::memcpy(&extra, &time, sizeof extra);
            REQUIRE(s.m.match.add_command_conflict_resolved(
                        2.1f, FB_CONFLICT_SHOT_ON_KEEPER, card_id, s.shooter()->get_id(),
                        s.keeper()->get_id(), point, deflection, FB_KEEPER_DEFLECTED, extra, false) == 0);
            s.m.match.apply_conflict_result(2.15f);
            CHECK(s.keeper_ai().get_catch_kind() == 7);
            CHECK(card->get_state() == PLAYER_CARD_ENDED);
            CHECK(s.keeper()->get_active_card() == nullptr);
            s.kick(1.0f);
            const int again = s.m.match.resolve_shot_on_keeper(2.2f, *s.shooter(), *s.keeper(), point, time,
                                                               deflection, card_id, pcmdShot);
            CHECK((again == FB_KEEPER_CAUGHT || again == FB_KEEPER_MISSED));
        }
        CHECK(lengths_seen >= 2);
    }
}

TEST_CASE(
    "keeper answer: the keeper's running catch card catches without a draw unless the period ends first")
{
    struct row
    {
        const char* what;
        bool period_ends; // before the catch is over
        int outcome;
        int card_id;
    };
    const row rows[] = {
        {"in the period", false, FB_KEEPER_CAUGHT, kCatchCard},
        {"at the period's end", true, FB_KEEPER_NO_CONFLICT, -1},
    };
    for (const row& r : rows)
    {
        CAPTURE(r.what);
        match_test_cards cards({{kCatchCard, "defend", 10.0f, 1.0f, 20.0f}});
        shot_scene s(cards.lists());
        cards.carry(*s.keeper(), {kCatchCard});
        s.keeper_plays(kCatchCard, 1.0f);
        if (r.period_ends)
            s.m.match.timer().add_period(2.5f, 100.0f);
        // Wide of the post it is no shot on goal, card or not.
        s.kick(6.0f);
        NiPoint3 point;
        NiPoint3 deflection(0.0f, 0.0f, 0.0f);
        float time = 0.0f;
        int card_id = -1;
        CHECK(s.m.match.resolve_shot_on_keeper(2.1f, *s.shooter(), *s.keeper(), point, time, deflection,
                                               card_id, pcmdShot) == FB_KEEPER_NO_CONFLICT);
        s.kick(1.0f);
        const uint64_t before = s.m.match.random().get_state();
        CHECK(s.m.match.resolve_shot_on_keeper(2.1f, *s.shooter(), *s.keeper(), point, time, deflection,
                                               card_id, pcmdShot) == r.outcome);
        CHECK(card_id == r.card_id);
        CHECK(s.m.match.random().get_state() == before);
        CHECK(deflection == NiPoint3(0.0f, 0.0f, 0.0f));
        if (r.outcome == FB_KEEPER_CAUGHT)
        {
            CHECK(point.y < 49.0f);
            CHECK(point.y > 40.0f);
            CHECK(time > 2.0f);
        }
    }
}

TEST_CASE(
    "keeper answer: a keeper steal that wins the ball leaves the keeper holding it, a failed one positioning")
{
    for (int outcome = 0; outcome < 2; ++outcome)
    {
        CAPTURE(outcome);
        shot_scene s;
        REQUIRE(s.m.match.add_command_conflict_resolved(3.0f, FB_CONFLICT_CARD, FB_CARD_KEEPER_STEAL,
                                                        s.keeper()->get_id(), -1, NiPoint3(0.0f, 0.0f, 0.0f),
                                                        NiPoint3(0.0f, 0.0f, 0.0f), outcome, 0x40600000u,
                                                        false) == 0);
        s.m.match.apply_conflict_result(3.05f);
        CHECK(s.keeper_ai().get_state_at(3.5f) == (outcome == 1 ? KEEPER_HAS_BALL : KEEPER_POSITIONING));
    }
}

TEST_CASE("keeper answer: a foul's chance weighs how often the fouled side played the card")
{
    struct row
    {
        int plays; // of card 11 by the fouled player's side
        bool always;
    };
    // Card 11 fouls at 20 - 7.5 x plays; below 0 a failed foul draw may turn on the other player.
    const row rows[] = {{0, false}, {10, true}};
    for (const row& r : rows)
    {
        CAPTURE(r.plays);
        int offences = 0;
        for (int seed = 1; seed <= 12; ++seed)
        {
            shot_scene s;
            s.m.match.random().set_seed(static_cast<uint32_t>(seed));
            c_fb_player* offender = s.player(1, 4);
            c_fb_player* other = s.player(0, 4);
            shot_scene::set_skill(offender, PROP_STEALTH, 100.0f);
            shot_scene::set_skill(other, PROP_STEALTH, 0.0f);
            for (int i = 0; i < r.plays; ++i)
                s.m.stats.add_card_event(1.0f, other->get_id(), 0, 11, 4, fb_match_event::CARD_PLAYED);
            c_fb_card card(11);
            card.type = FB_CARD_TYPE_ATTACK;
            s.m.match.decide_offence(1.0f, card, NiPoint3(0.0f, 0.0f, 0.0f), *offender, *other);
            offences += s.m.net.count("offence");
        }
        if (r.always)
            CHECK(offences == 12);
        else
            CHECK(offences < 12);
    }
}

TEST_CASE(
    "keeper answer: move cards played on a player are counted for his side, stops and duel cards are not")
{
    shot_scene s;
    c_fb_player* p = s.player(1, 6);
    REQUIRE(p->AddCardCommand(1.0f, 11, -1, false, false) == 0);
    REQUIRE(p->AddCardCommand(2.0f, 11, -1, true, false) == 0);
    REQUIRE(p->AddCardCommand(3.0f, FB_CARD_AUTO_STEAL, -1, false, false) == 0);
    CHECK(s.m.stats.get_card_plays(11, 1) == 1);
    CHECK(s.m.stats.get_card_plays(11, 0) == 0);
    REQUIRE(s.m.stats.event_count() == 1);
    const fb_match_event event = s.m.stats.get_event(0);
    CHECK(event.player_id == p->get_id());
    CHECK(event.player_index == 6);
    CHECK(event.card_id == 11);
    CHECK(event.type == fb_match_event::CARD_PLAYED);
}

TEST_CASE(
    "keeper answer: match states put the keeper AI on hold at kick-off and goal kick, back after it, on his line in a penalty")
{
    headless_match m(0);
    m.begin();
    m.clock.restart(0.0f);
    REQUIRE(m.match.start_script(0.0f) == 0);
    while (m.now() < 20.0f && m.match.get_current_state() != MATCH_STATE_PLAY)
        m.frame();
    REQUIRE(m.match.get_current_state() == MATCH_STATE_PLAY);
    c_fb_player* keeper = m.match.get_team(0)->get_player(0);
    auto& ai = *static_cast<c_fb_keeper_ai*>(keeper->get_ai());
    auto& other_ai = *static_cast<c_fb_keeper_ai*>(m.match.get_team(1)->get_player(0)->get_ai());
    // The kick-off put both keepers on hold.
    CHECK(count_keeper_states(ai, KEEPER_HOLD) >= 1);
    CHECK(count_keeper_states(other_ai, KEEPER_HOLD) >= 1);

    // A goal kick for this client's side.
    const float g = m.now() + 0.1f;
    REQUIRE(m.match.add_command_goal_kick(g, 0, NiPoint3(6.0f, 44.0f, 0.0f), false) == 0);
    while (m.now() < g + 5.0f && m.match.get_current_state() != MATCH_STATE_GOAL_KICK)
        m.frame();
    REQUIRE(m.match.get_current_state() == MATCH_STATE_GOAL_KICK);
    m.frame();
    CHECK(ai.get_state_at(m.now()) == KEEPER_HOLD);
    // The keeper kicks it out; once the contact has passed he goes back to his goal.
    const float k = m.now();
    const NiPoint3 at = keeper->get_position_at(k);
    REQUIRE(keeper->add_command(pcmdShot, k, k + 2.0f, 0.0f, at, at + NiPoint3(0.0f, -10.0f, 0.0f), false) ==
            0);
    while (m.now() < k + 3.0f && m.match.get_current_state() != MATCH_STATE_PLAY)
        m.frame();
    CHECK(m.match.get_current_state() == MATCH_STATE_PLAY);
    float back = -1.0f;
    CHECK(count_keeper_states(ai, KEEPER_BACK_TO_GOAL, &back) >= 1);
    CHECK(back > k);
    CHECK(back < m.now());
    CHECK(count_keeper_states(other_ai, KEEPER_BACK_TO_GOAL) == 0);

    // A penalty against this client's side: its keeper walks onto his line for half the intro.
    const float p = m.now() + 0.1f;
    REQUIRE(m.match.add_command_penalty(p, 1, false) == 0);
    while (m.now() < p + 3.0f && m.match.get_current_state() != MATCH_STATE_PENALTY_INTRO)
        m.frame();
    REQUIRE(m.match.get_current_state() == MATCH_STATE_PENALTY_INTRO);
    m.frame();
    float start = -1.0f;
    float end = -1.0f;
    REQUIRE(count_keeper_states(ai, KEEPER_ON_GOAL_LINE, &start, &end) == 1);
    CHECK(end - start == doctest::Approx(0.5f));
    CHECK(count_keeper_states(other_ai, KEEPER_ON_GOAL_LINE) == 0);
}

TEST_CASE("keeper answer: a catch applied before or after a state that cancels the play leaves the same ball")
{
    // The catch is decided at 3 (hands at 4); a state of the keeper catching an earlier ball starts at 3.5. The client that
    // applied the catch first has the state's cancel delete what the catch wrote for after
    // 3.5; the client the catch reaches after the state must not write it.
    auto ball_commands = [](bool catch_first)
    {
        shot_scene s;
        s.kick(0.0f);
        shot_scene::place(s.keeper(), NiPoint3(0.0f, 46.0f, 0.0f));
        const NiPoint3 a(0.5f, 46.0f, 0.5f);
        if (catch_first)
            s.m.match.keeper_catch_outcome(3.0f, *s.shooter(), *s.keeper(), a, 4.0f,
                                           s.keeper()->get_position_at(3.0f));
        s.m.match.set_state(3.5f, 3.0f, MATCH_STATE_KEEPER_CATCHES_BALL);
        for (float t = 3.05f; t < 3.6f; t += 0.1f)
            s.m.match.update(t);
        if (!catch_first)
            s.m.match.keeper_catch_outcome(3.0f, *s.shooter(), *s.keeper(), a, 4.0f,
                                           s.keeper()->get_position_at(3.0f));
        s.m.match.update(4.2f);
        std::vector<std::pair<float, int>> kept;
        c_game_var& line = s.m.match.ball().commands();
        for (int i = 0; i < line.count(); ++i)
            if (line.get(i)->start > 3.0f)
                kept.push_back(
                    {line.get(i)->start, static_cast<const kf_ball_cmd_base_t*>(line.get(i))->command});
        return std::make_pair(kept, s.m.match.ball().get_owner_at(4.1f));
    };
    const auto first = ball_commands(true);
    const auto late = ball_commands(false);
    CHECK(late.first == first.first);
    CHECK(late.second == first.second);
    for (const auto& command : first.first)
        CHECK_FALSE((command.first > 3.5f && command.second == FB_BALL_CMD_SET_PLAYER));
}
