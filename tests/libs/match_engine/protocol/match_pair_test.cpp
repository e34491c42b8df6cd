#include <doctest/doctest.h>

#include "tests/libs/match_engine/support/match_test_cards.h"
#include "tests/libs/match_engine/support/match_test_fakes.h"
#include "tests/libs/match_engine/protocol/protocol_test_support.h"

#include "libs/match_engine/actions/c_fb_action_machines.h"
#include "libs/match_engine/ai/c_fb_keeper_ai.h"
#include "libs/match_engine/player/c_fb_player_card.h"
#include "libs/match_engine/player/c_fb_team_card.h"
#include "libs/match_engine/player/fb_player_commands.h"
#include "libs/match_engine/player/kf_player_cmd.h"
#include "libs/match_engine/protocol/c_game_network_match_receiver.h"
#include "libs/match_engine/sim/fb_match_state_hash.h"
#include "libs/match_engine/sim/fb_sim_animations.h"
#include "libs/match_engine/sim/fb_relay_transport.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace
{
// One client: its headless match (with a match context of its own: it numbers its players from
// 0, as a program of its own does) sending through a real in-match network, and the match side
// that applies what the other client sends; with the action machines its players' commands
// play out as in a real match.
struct paired_client
{
    explicit paired_client(int team, const fb_match_cards* cards = nullptr, bool with_actions = false)
        : match(team, "", network.match_network(), &network, false)
        , receiver(match.match, match.clock)
    {
        REQUIRE(opponent.init(1 - team) == 0);
        REQUIRE(network.init(&receiver, &opponent) == 0);
        match.setup.cards = cards;
        if (with_actions)
        {
            fb_add_machine_animations(match.animations);
            match.setup.actions = &machines;
        }
        match.init();
        network.bind(&out);
    }

    c_fb_action_machines machines;
    c_game_network network;
    fb_relay_transport out;
    c_game_opponent opponent;
    headless_match match;
    c_game_network_match_receiver receiver;
};

// Two clients of one match, team 0 and team 1, joined through the relay.
struct match_pair
{
    // With card lists given, each client finds its cards in its own copy; with the action
    // machines the players' commands play out.
    explicit match_pair(const fb_match_cards* home_cards = nullptr,
                        const fb_match_cards* away_cards = nullptr, bool with_actions = false)
        : home(0, home_cards, with_actions)
        , away(1, away_cards, with_actions)
    {
        home.match.begin();
        away.match.begin();
        exchange();
    }

    // Sends what both packed this frame and hands it over.
    void exchange()
    {
        home.network.flush();
        away.network.flush();
        fb_deliver(home.out, away.network);
        fb_deliver(away.out, home.network);
    }

    void frame()
    {
        home.match.frame();
        away.match.frame();
        exchange();
    }

    // Frames until both clocks passed t.
    void run_until(float t)
    {
        for (int guard = 0; guard < 20000 && (home.match.now() < t || away.match.now() < t); ++guard)
            frame();
    }

    // The later of the two clocks.
    float now() const { return std::max(home.match.now(), away.match.now()); }

    // Both clients hold the state off the field for 3 s from s; s.
    float off_field_from(float s)
    {
        for (c_fb_match* m : {&home.match.match, &away.match.match})
            REQUIRE(m->set_state(s, 3.0f, MATCH_STATE_OFF_FIELD) == 0);
        return s;
    }

    // What home sent reaches away only once both clocks passed t, each having prepared what
    // falls before it.
    void deliver_home_late(float t)
    {
        home.network.flush();
        home.match.run_until(t);
        away.match.run_until(t);
        fb_deliver(home.out, away.network);
        frame();
    }

    // Both clocks started and both matches in PLAY.
    void start_play()
    {
        for (int guard = 0; guard < 2000; ++guard)
        {
            frame();
            if (home.match.match.get_current_state() == MATCH_STATE_PLAY &&
                away.match.match.get_current_state() == MATCH_STATE_PLAY)
                return;
        }
        FAIL("the pair never reached PLAY");
    }

    paired_client home;
    paired_client away;
};

std::vector<int> seen(const std::vector<int>& states)
{
    std::vector<int> out;
    for (int s : states)
        if (s != MATCH_STATE_NONE)
            out.push_back(s);
    return out;
}
} // namespace

TEST_CASE("match pair: the clock start of team 0's client starts both clocks and both match scripts")
{
    match_pair pair;
    pair.run_until(6.0f);
    CHECK(pair.home.network.is_started());
    CHECK(pair.away.network.is_started());
    // Both restarted at 0 within a frame of each other and walk the same states.
    CHECK(pair.home.match.now() == doctest::Approx(pair.away.match.now()).epsilon(0.02));
    const std::vector<int> expected = {MATCH_STATE_CONNECTING, MATCH_STATE_ENTER_FIELD, MATCH_STATE_KICK_OFF,
                                       MATCH_STATE_PLAY};
    CHECK(seen(pair.home.match.states) == expected);
    CHECK(seen(pair.away.match.states) == expected);
}

TEST_CASE(
    "match pair: a player command, a goal and a duel's outcome sent by one client are applied by the other")
{
    match_pair pair;
    pair.start_play();
    c_fb_match& home = pair.home.match.match;
    c_fb_match& away = pair.away.match.match;
    const float t = pair.home.match.now() + 0.5f;

    // A command of the home side's player reaches the same player on the other client.
    c_fb_player* runner = home.get_team(0)->get_player(4);
    c_fb_player* mirrored = away.get_team(0)->get_player(4);
    REQUIRE(runner->get_id() == mirrored->get_id());
    const NiPoint3 from = runner->get_position_at(t);
    REQUIRE(runner->add_command(pcmdRun, t, t + 1.0f, 90.0f, from, from + NiPoint3(5.0f, 0.0f, 0.0f), true) ==
            0);

    // A duel decided by the away client, with none for the card and the other player.
    c_fb_player* actor = away.get_team(1)->get_player(6);
    REQUIRE(away.add_command_conflict_resolved(t, FB_CONFLICT_CARD, -1, actor->get_id(), -1,
                                               NiPoint3(1.5f, -2.0f, 0.0f), NiPoint3(0.0f, 0.0f, 0.0f), 1,
                                               0x3f800000u, true) == 0);
    pair.exchange();

    c_game_var& commands = mirrored->command_timeline();
    const kf_cmd_t* got = static_cast<const kf_cmd_t*>(commands.get_keyframe_at(t + 0.5f));
    REQUIRE(got);
    CHECK(got->command == pcmdRun);
    CHECK(got->start == t);
    CHECK(got->end == t + 1.0f);

    c_game_var& records = home.conflict_timeline();
    REQUIRE(records.count() == 1);
    const kf_cr_cmd_t* k = static_cast<const kf_cr_cmd_t*>(records.get(0));
    CHECK(k->start == t);
    CHECK(k->conflict_type == FB_CONFLICT_CARD);
    CHECK(k->card_id == -1);
    CHECK(k->other_player_id == -1);
    CHECK(k->acting_player_id == actor->get_id());
    CHECK(k->outcome == 1);
    CHECK(k->extra_time() == 1.0f);
    CHECK(k->point_a == NiPoint3(1.5f, -2.0f, 0.0f));

    // The home client decides a goal for its side.
    const float g = t + 1.0f;
    REQUIRE(home.add_command_goal(g, 0, runner->get_id(), 1, 0, true) == 0);
    pair.run_until(g + 0.5f);
    // Both applied the duel at its time: the actor is busy with it on both clients.
    CHECK(static_cast<const kf_cr_cmd_t*>(away.conflict_timeline().get(0))->executed == 1);
    CHECK(k->executed == 1);
    for (c_fb_match* each : {&home, &away})
    {
        CHECK(each->get_state_at(g + 0.2f) == MATCH_STATE_GOAL);
        CHECK(each->get_team(0)->get_score_at(g + 0.2f) == 1);
        CHECK(each->get_team(1)->get_score_at(g + 0.2f) == 0);
    }
}

TEST_CASE(
    "match pair: the holder's client draws the tackle that the other client's steal starts, and both apply it")
{
    match_pair pair;
    pair.start_play();
    const float t0 = pair.now() + 0.2f;
    // The same set-up on both clients: team 0's player 5 holds the ball, team 1's player 5
    // stands half a metre away.
    for (paired_client* client : {&pair.home, &pair.away})
    {
        // The shove takes its animation's time.
        client->match.animations.add("shoveL", 0.8f);
        c_fb_match& m = client->match.match;
        c_fb_player* holder = m.get_team(0)->get_player(5);
        c_fb_player* tackler = m.get_team(1)->get_player(5);
        holder->get_gfx_node()->add_move(t0, 100.0f, NiPoint3(0.0f, 5.0f, 0.0f), NiPoint3(0.0f, 5.0f, 0.0f));
        tackler->get_gfx_node()->add_move(t0, 100.0f, NiPoint3(0.6f, 5.0f, 0.0f), NiPoint3(0.6f, 5.0f, 0.0f));
        for (c_fb_player* p : {holder, tackler})
            for (int property : {PROP_STAMINA, PROP_ATTACK, PROP_DEFENSE})
            {
                p->add_base_property(property, -200.0f);
                p->add_base_property(property, property == PROP_STAMINA ? 100.0f : 50.0f);
            }
    }
    c_fb_match& home = pair.home.match.match;
    c_fb_match& away = pair.away.match.match;
    const int holder_id = home.get_team(0)->get_player(5)->get_id();
    const int tackler_id = home.get_team(1)->get_player(5)->get_id();
    REQUIRE(home.ball().add_command_set_player(t0, holder_id, true) == 0);
    pair.exchange();
    pair.run_until(t0 + 0.1f);
    REQUIRE(home.ball().get_owner_at(t0 + 0.05f) == holder_id);
    REQUIRE(away.ball().get_owner_at(t0 + 0.05f) == holder_id);

    const uint64_t away_draws = away.random().get_state();
    for (int guard = 0; guard < 200 && home.conflict_timeline().count() == 0; ++guard)
        pair.frame();
    REQUIRE(home.conflict_timeline().count() >= 1);
    CHECK(away.random().get_state() == away_draws);
    const kf_cr_cmd_t decided = *static_cast<const kf_cr_cmd_t*>(home.conflict_timeline().get(0));
    CHECK(decided.card_id == FB_CARD_AUTO_STEAL);
    CHECK(decided.acting_player_id == tackler_id);
    CHECK(decided.other_player_id == holder_id);

    pair.run_until(decided.start + 0.5f);
    REQUIRE(away.conflict_timeline().count() >= 1);
    const kf_cr_cmd_t* received = static_cast<const kf_cr_cmd_t*>(away.conflict_timeline().get(0));
    CHECK(received->start == decided.start);
    CHECK(received->outcome == decided.outcome);
    CHECK(received->executed == 1);
    const int winner = decided.outcome == 1 ? tackler_id : holder_id;
    CHECK(home.ball().get_owner_at(decided.start + 0.05f) == winner);
    CHECK(away.ball().get_owner_at(decided.start + 0.05f) == winner);
    CHECK(home.get_player(tackler_id)->get_conflict_state_at(decided.start) == 1);
    CHECK(away.get_player(tackler_id)->get_conflict_state_at(decided.start) == 1);
}

// The same scene on both clients: team 1's player 9, holding the ball from t0, shoots from
// 20 m (or from y = from_y) straight at team 0's keeper at `kick`; the away client decides the
// keeper's answer.
void shoot_at_keeper(match_pair& pair, float t0, float kick, float from_y = 30.0f)
{
    const NiPoint3 from(0.0f, from_y, 0.11f);
    const NiPoint3 velocity(0.0f, 30.0f, 0.0f);
    c_fb_match& away = pair.away.match.match;
    c_fb_player* shooter = away.get_team(1)->get_player(9);
    REQUIRE(away.ball().add_command_set_player(t0, shooter->get_id(), true) == 0);
    // The shooter holds the ball until his kick on both clients.
    pair.exchange();
    for (paired_client* client : {&pair.home, &pair.away})
    {
        c_fb_match& m = client->match.match;
        c_fb_player* each_shooter = m.get_team(1)->get_player(9);
        c_fb_player* keeper = m.get_team(0)->get_player(0);
        each_shooter->get_gfx_node()->add_move(t0, 100.0f, NiPoint3(0.0f, from_y, 0.0f),
                                               NiPoint3(0.0f, from_y, 0.0f));
        keeper->get_gfx_node()->add_move(t0, 100.0f, NiPoint3(0.0f, 49.0f, 0.0f),
                                         NiPoint3(0.0f, 49.0f, 0.0f));
        each_shooter->set_kick_outputs(kick, from, velocity, NiPoint3(0.0f, 0.0f, 0.0f));
        each_shooter->set_last_kick_target(NiPoint3(0.0f, 50.0f, 0.0f));
        // Both clients launch a kick from the same command.
        REQUIRE(m.ball().add_command_launch_from(kick, each_shooter->get_id(), from, velocity, 0.0f,
                                                 NiPoint3(0.0f, 0.0f, 0.0f), FB_BALL_SOUND_SHOT2,
                                                 false) == 0);
    }
    REQUIRE(shooter->add_command(pcmdShot, kick - 0.3f, kick + 0.5f, 0.0f, NiPoint3(0.0f, from_y, 0.0f),
                                 NiPoint3(0.0f, 50.0f, 0.0f), true) == 0);
    pair.exchange();
}

// A seed whose first draw below 100 is 99: the keeper's save draw that follows it saves.
uint32_t saving_seed()
{
    for (uint32_t seed = 1;; ++seed)
    {
        c_fb_random draw(seed);
        if (draw.next_below(100) == 99)
            return seed;
    }
}

TEST_CASE("match pair: the shooter's client draws the keeper's answer to a shot and both clients play it")
{
    match_pair pair;
    pair.start_play();
    const float t0 = pair.now() + 0.2f;
    const float kick = t0 + 0.5f;
    c_fb_match& home = pair.home.match.match;
    c_fb_match& away = pair.away.match.match;
    const int shooter_id = away.get_team(1)->get_player(9)->get_id();
    const int keeper_id = away.get_team(0)->get_player(0)->get_id();
    shoot_at_keeper(pair, t0, kick);

    const uint64_t home_draws = home.random().get_state();
    pair.run_until(kick + 0.3f);
    REQUIRE(away.conflict_timeline().count() == 1);
    CHECK(home.random().get_state() == home_draws);
    const kf_cr_cmd_t decided = *static_cast<const kf_cr_cmd_t*>(away.conflict_timeline().get(0));
    CHECK(decided.conflict_type == FB_CONFLICT_SHOT_ON_KEEPER);
    CHECK(decided.acting_player_id == shooter_id);
    CHECK(decided.other_player_id == keeper_id);
    REQUIRE((decided.outcome == FB_KEEPER_CAUGHT || decided.outcome == FB_KEEPER_MISSED));
    const float tau = decided.extra_time();
    CHECK(tau > kick);

    pair.run_until(tau + 1.0f);
    REQUIRE(home.conflict_timeline().count() == 1);
    const kf_cr_cmd_t* received = static_cast<const kf_cr_cmd_t*>(home.conflict_timeline().get(0));
    CHECK(received->start == decided.start);
    CHECK(received->outcome == decided.outcome);
    CHECK(received->point_a == decided.point_a);
    CHECK(received->executed == 1);
    for (c_fb_match* each : {&home, &away})
    {
        auto& ai = *static_cast<c_fb_keeper_ai*>(each->get_player(keeper_id)->get_ai());
        CHECK(ai.get_intercept_point() == decided.point_a);
        if (decided.outcome == FB_KEEPER_CAUGHT)
        {
            CHECK(each->ball().get_owner_at(tau + 0.9f) == keeper_id);
            CHECK(each->get_state_at(tau + 0.9f) == MATCH_STATE_KEEPER_CATCHES_BALL);
        }
        else
        {
            CHECK(ai.get_catch_kind() == 9);
            CHECK(each->ball().get_owner_at(tau + 0.9f) != keeper_id);
        }
    }
}

TEST_CASE("match pair: the keeper's deflection and catch cards answer the shot on both clients and are spent")
{
    struct row
    {
        int card;
        int outcome;
        int recorded_card;
    };
    const row rows[] = {{65, FB_KEEPER_DEFLECTED, -1}, {70, FB_KEEPER_CAUGHT, 70}};
    for (const row& r : rows)
    {
        CAPTURE(r.card);
        const std::initializer_list<match_test_move> moves = {{65, "defend", 9.0f, 3.0f, 20.0f},
                                                              {70, "defend", 9.0f, 3.0f, 20.0f}};
        match_test_cards home_cards(moves);
        match_test_cards away_cards(moves);
        match_pair pair(home_cards.lists(), away_cards.lists());
        pair.start_play();
        c_fb_match& home = pair.home.match.match;
        c_fb_match& away = pair.away.match.match;
        // Both clients set the keeper up from the same squad record.
        home_cards.carry(*home.get_team(0)->get_player(0), {65, 70});
        away_cards.carry(*away.get_team(0)->get_player(0), {65, 70});
        const int keeper_id = home.get_team(0)->get_player(0)->get_id();
        const int shooter_id = away.get_team(1)->get_player(9)->get_id();

        // The keeper's user plays the card; the shot follows.
        const float t0 = pair.now() + 0.2f;
        c_fb_player_card* own = home.get_player(keeper_id)->find_card(r.card);
        c_fb_player_card* mirrored = away.get_player(keeper_id)->find_card(r.card);
        REQUIRE(own);
        REQUIRE(mirrored);
        own->in_use = true;
        REQUIRE(own->activate(t0, true) == 0);
        pair.exchange();
        pair.run_until(t0 + 0.1f);
        // Nothing to do on his own client; running on the shooter's, which decides.
        CHECK(own->get_state() == PLAYER_CARD_ENDED);
        REQUIRE(mirrored->get_state() == PLAYER_CARD_ACTIVE);

        const float t1 = pair.now() + 0.2f;
        const float kick = t1 + 0.5f;
        shoot_at_keeper(pair, t1, kick);
        const uint64_t home_draws = home.random().get_state();
        pair.run_until(kick + 0.3f);
        CHECK(home.random().get_state() == home_draws);
        REQUIRE(away.conflict_timeline().count() == 1);
        const kf_cr_cmd_t decided = *static_cast<const kf_cr_cmd_t*>(away.conflict_timeline().get(0));
        CHECK(decided.conflict_type == FB_CONFLICT_SHOT_ON_KEEPER);
        CHECK(decided.acting_player_id == shooter_id);
        CHECK(decided.other_player_id == keeper_id);
        CHECK(decided.outcome == r.outcome);
        CHECK(decided.card_id == r.recorded_card);
        const float tau = decided.extra_time();

        pair.run_until(tau + 2.0f);
        REQUIRE(home.conflict_timeline().count() == 1);
        const kf_cr_cmd_t* received = static_cast<const kf_cr_cmd_t*>(home.conflict_timeline().get(0));
        CHECK(received->outcome == decided.outcome);
        CHECK(received->card_id == decided.card_id);
        CHECK(received->point_b == decided.point_b);
        // The card is spent on the deciding client: none of the keeper's cards runs any more.
        CHECK(mirrored->get_state() == PLAYER_CARD_ENDED);
        CHECK(away.get_player(keeper_id)->get_active_card() == nullptr);
        for (c_fb_match* each : {&home, &away})
        {
            auto& ai = *static_cast<c_fb_keeper_ai*>(each->get_player(keeper_id)->get_ai());
            CHECK(ai.get_intercept_point().x == decided.point_a.x);
            if (r.outcome == FB_KEEPER_CAUGHT)
            {
                CHECK(each->ball().get_owner_at(tau + 0.9f) == keeper_id);
                continue;
            }
            // Played off his hands towards the deflection target, which lies back in the field.
            const NiPoint3 a = decided.point_a;
            const NiPoint3 b = decided.point_b;
            CHECK(b.y < a.y);
            CHECK(each->ball().get_last_kicker_before(tau + 1.5f) == keeper_id);
            const NiPoint3 away_from_hands = each->ball().get_position_at(tau + 1.5f) - a;
            CHECK(away_from_hands.x * (b.x - a.x) + away_from_hands.y * (b.y - a.y) > 0.0f);
        }
        CHECK(home.ball().get_position_at(tau + 1.0f) == away.ball().get_position_at(tau + 1.0f));
    }
}

namespace
{
void check_same_record(const kf_base_t* a, const kf_base_t* b)
{
    REQUIRE(a);
    REQUIRE(b);
    CHECK(a->start == b->start);
    CHECK(a->end == b->end);
    const auto* x = static_cast<const kf_cmd_t*>(a);
    const auto* y = static_cast<const kf_cmd_t*>(b);
    CHECK(x->command == y->command);
    for (int word = 0; word < kf_cmd_t::ARGUMENT_COUNT; ++word)
    {
        CAPTURE(word);
        CHECK(x->args[word] == y->args[word]);
    }
}
} // namespace

TEST_CASE("match pair: what a client sends is written alike on both clients, heights and missing targets too")
{
    match_pair pair;
    pair.start_play();
    const float t = pair.now() + 0.5f;
    c_fb_match& home = pair.home.match.match;
    c_fb_match& away = pair.away.match.match;
    c_fb_player* diver = home.get_team(0)->get_player(0);
    c_fb_player* carded = home.get_team(0)->get_player(6);
    // A plain command carries no heights: the sender's own record must not keep them.
    REQUIRE(diver->add_command(pcmdDiveLowLeft, t, t + 0.8f, 30.0f, NiPoint3(1.0f, 40.0f, 0.4f),
                               NiPoint3(2.0f, 41.0f, 0.7f), true) == 0);
    // A card played on nobody: the missing target travels as a byte.
    REQUIRE(carded->AddCardCommand(t, 1, -1, false, true) == 0);
    pair.exchange();
    const int diver_id = diver->get_id();
    const int carded_id = carded->get_id();
    check_same_record(home.get_player(diver_id)->command_timeline().get_keyframe_at(t + 0.1f),
                      away.get_player(diver_id)->command_timeline().get_keyframe_at(t + 0.1f));
    CHECK(pcmd_point(*static_cast<const kf_cmd_t*>(
                         home.get_player(diver_id)->command_timeline().get_keyframe_at(t + 0.1f)),
                     PCMD_WORD_TO)
              .z == 0.0f);
    check_same_record(home.get_player(carded_id)->card_command_timeline().get_keyframe_at(t),
                      away.get_player(carded_id)->card_command_timeline().get_keyframe_at(t));
}

TEST_CASE("match pair: an attack with its approach and the news of a card are written alike on both clients")
{
    match_pair pair;
    pair.start_play();
    const float t = pair.now() + 0.5f;
    c_fb_match& home = pair.home.match.match;
    c_fb_match& away = pair.away.match.match;
    c_fb_player* attacker = home.get_team(0)->get_player(7);
    c_fb_player* victim = home.get_team(1)->get_player(7);
    const NiPoint3 far_off = attacker->get_position_at(t) + NiPoint3(0.0f, 12.0f, 0.0f);
    REQUIRE(attacker->add_attack_command(pcmdPush, t, far_off, victim->get_id(), 1.5f, true) == 0);
    REQUIRE(attacker->AddSendInfoCommand(t, 63, victim->get_id(), true) == 0);
    pair.exchange();
    const int id = attacker->get_id();
    const float approach_end = home.get_player(id)->get_command_end_at(t);
    REQUIRE(home.get_player(id)->get_command_at(t) == pcmdApproach);
    REQUIRE(home.get_player(id)->get_command_at(approach_end) == pcmdPush);
    for (float at : {t, approach_end})
    {
        CAPTURE(at);
        check_same_record(home.get_player(id)->command_timeline().get_keyframe_at(at),
                          away.get_player(id)->command_timeline().get_keyframe_at(at));
    }
    CHECK(home.get_player(id)->card_command_timeline().count() ==
          away.get_player(id)->card_command_timeline().count());
    check_same_record(home.get_player(id)->card_command_timeline().get_keyframe_at(t),
                      away.get_player(id)->card_command_timeline().get_keyframe_at(t));
}

TEST_CASE(
    "match pair: a command that arrives after a kick-off within it was prepared is cut there on both clients")
{
    match_pair pair;
    pair.start_play();
    c_fb_match& home = pair.home.match.match;
    c_fb_match& away = pair.away.match.match;
    const float now = pair.now();
    const float kick_off = now + 0.4f;
    for (c_fb_match* m : {&home, &away})
        REQUIRE(m->set_state(kick_off, 1.0f, MATCH_STATE_KICK_OFF) == 0);
    c_fb_player* runner = home.get_team(0)->get_player(7);
    const int id = runner->get_id();
    const NiPoint3 from = runner->get_position_at(now);
    REQUIRE(runner->add_command(pcmdRun, now + 0.2f, now + 2.0f, 90.0f, from,
                                from + NiPoint3(8.0f, 0.0f, 0.0f), true) == 0);
    // The sender prepares the kick-off after writing the run; the other client before the run
    // reaches it.
    pair.deliver_home_late(kick_off + 0.2f);
    for (float t : {now + 0.3f, kick_off + 0.05f})
    {
        CAPTURE(t);
        check_same_record(home.get_player(id)->command_timeline().get_keyframe_at(t),
                          away.get_player(id)->command_timeline().get_keyframe_at(t));
    }
    CHECK(away.get_player(id)->command_timeline().get_keyframe_at(now + 0.3f)->end == kick_off);
}

TEST_CASE("match pair: a command for a state's opening, written before the state, is void on both clients")
{
    // The command it cuts began before the state, or with it (one sent for the state's start;
    // a foul's effect on the fouled player is another).
    for (float cut_start_after_state : {-0.3f, 0.0f})
    {
        CAPTURE(cut_start_after_state);
        match_pair pair;
        pair.start_play();
        c_fb_match& home = pair.home.match.match;
        c_fb_match& away = pair.away.match.match;
        const float now = pair.now();
        const float s = pair.off_field_from(now + 0.4f);
        c_fb_player* runner = home.get_team(0)->get_player(7);
        const int id = runner->get_id();
        const NiPoint3 from = runner->get_position_at(now);
        // A long run through the opening, held by both clients.
        const float run_start = s + cut_start_after_state;
        REQUIRE(runner->add_command(pcmdRun, run_start, now + 3.0f, 90.0f, from,
                                    from + NiPoint3(12.0f, 0.0f, 0.0f), true) == 0);
        pair.exchange();
        // Sent before the state began, for just after its start: the sender's preparation
        // deletes it; the other client prepares the state before it arrives.
        const float late = s + 0.1f;
        const NiPoint3 voided_target = from + NiPoint3(0.0f, 8.0f, 0.0f);
        REQUIRE(runner->add_command(pcmdRun, late, s + 2.0f, 0.0f, from, voided_target, true) == 0);
        pair.deliver_home_late(s + 0.2f);
        for (c_fb_match* m : {&home, &away})
        {
            // The run it cut ends where it would have begun.
            const kf_base_t* cut = m->get_player(id)->command_timeline().get_keyframe_at(run_start + 0.05f);
            REQUIRE(cut);
            CHECK(cut->start == run_start);
            CHECK(cut->end == late);
            CHECK(!(m->get_player(id)->get_command_target_at(late) == voided_target));
        }
        for (float t : {run_start + 0.05f, late + 0.05f})
        {
            CAPTURE(t);
            check_same_record(home.get_player(id)->command_timeline().get_keyframe_at(t),
                              away.get_player(id)->command_timeline().get_keyframe_at(t));
        }
    }
}

TEST_CASE("match pair: a card or its news played for a state's opening is void on both clients, whenever it "
          "arrives")
{
    // The sender plays it (or tells the news of one) in the frame before its preparation; the
    // other client prepares the state before the record arrives, or after.
    struct row
    {
        bool news;
        bool arrives_after_preparation;
    };
    const auto play = [](c_fb_player& player, float t, bool news) {
        return news ? player.AddSendInfoCommand(t, 22, -1, true)
                    : player.AddCardCommand(t, 69, -1, false, true);
    };
    for (const row r : {row{false, true}, row{false, false}, row{true, true}, row{true, false}})
    {
        CAPTURE(r.news);
        CAPTURE(r.arrives_after_preparation);
        match_pair pair;
        pair.start_play();
        c_fb_match& home = pair.home.match.match;
        c_fb_match& away = pair.away.match.match;
        const float s = pair.off_field_from(pair.now() + 0.4f);
        const int id = home.get_team(0)->get_player(7)->get_id();
        REQUIRE(play(*home.get_player(id), s + 0.1f, r.news) == 0);
        if (!r.arrives_after_preparation)
        {
            pair.home.network.flush();
            fb_deliver(pair.home.out, pair.away.network);
        }
        pair.deliver_home_late(s + 0.2f);
        for (c_fb_match* m : {&home, &away})
            CHECK(m->get_player(id)->card_command_timeline().count() == 0);
        // Played here after the preparation, it is void too.
        REQUIRE(play(*home.get_player(id), s + 0.3f, r.news) == 0);
        pair.exchange();
        for (c_fb_match* m : {&home, &away})
            CHECK(m->get_player(id)->card_command_timeline().count() == 0);
    }
}

TEST_CASE("match pair: a card record cut short by a later one a state's preparation deleted ends as on the client "
          "that never had the later one")
{
    // Home played a second card soon after the first and then prepared a stop between them;
    // away prepared the stop first and had the second card only then, void.
    match_pair pair;
    pair.start_play();
    c_fb_match& home = pair.home.match.match;
    c_fb_match& away = pair.away.match.match;
    const int id = home.get_team(0)->get_player(7)->get_id();
    const float first = pair.now() + 0.3f;
    const float s = first + 0.1f;
    REQUIRE(home.get_player(id)->AddCardCommand(first, 69, -1, false, true) == 0);
    pair.exchange();
    REQUIRE(home.get_player(id)->AddCardCommand(s + 0.1f, 70, -1, false, true) == 0);
    REQUIRE(home.get_player(id)->card_command_timeline().get(0)->end == s + 0.1f);
    pair.home.network.flush();
    for (c_fb_match* m : {&home, &away})
        REQUIRE(m->set_state(s, 3.0f, MATCH_STATE_OFF_FIELD) == 0);
    pair.deliver_home_late(s + 0.05f);
    for (c_fb_match* m : {&home, &away})
    {
        c_game_var& records = m->get_player(id)->card_command_timeline();
        REQUIRE(records.count() == 1);
        CHECK(records.get(0)->start == first);
        CHECK(records.get(0)->end == first + c_fb_player::kCardRecordLength);
    }
}

TEST_CASE("match pair: a void command takes on both clients the later commands its write deleted")
{
    // The run for after the opening was sent first; the command for the opening, written
    // later, deleted it on its sender before the preparation voided that one too.
    match_pair pair;
    pair.start_play();
    c_fb_match& home = pair.home.match.match;
    c_fb_match& away = pair.away.match.match;
    const float now = pair.now();
    const float s = pair.off_field_from(now + 0.4f);
    c_fb_player* runner = home.get_team(0)->get_player(7);
    const int id = runner->get_id();
    const NiPoint3 from = runner->get_position_at(now);
    const float after_opening = s + PCMD_VOID_OPENING + 0.5f;
    REQUIRE(runner->add_command(pcmdRun, after_opening, after_opening + 0.5f, 0.0f, from,
                                from + NiPoint3(0.0f, 4.0f, 0.0f), true) == 0);
    pair.exchange();
    REQUIRE(away.get_player(id)->get_command_start_at(after_opening + 0.1f) == after_opening);
    REQUIRE(runner->add_command(pcmdRun, s + 0.1f, s + 2.0f, 0.0f, from, from + NiPoint3(8.0f, 0.0f, 0.0f),
                                true) == 0);
    pair.deliver_home_late(s + 0.2f);
    for (c_fb_match* m : {&home, &away})
        CHECK(m->get_player(id)->get_command_start_at(after_opening + 0.1f) != after_opening);
    check_same_record(home.get_player(id)->command_timeline().get_keyframe_at(after_opening + 0.1f),
                      away.get_player(id)->command_timeline().get_keyframe_at(after_opening + 0.1f));
}

TEST_CASE("match pair: a command from before a state prepared here takes the later commands its write deleted")
{
    // The stand for after the opening was sent first; the run from before the state, written
    // later, deleted it on its sender, which prepared the state only then. The other client
    // prepared the state, keeping the stand, before the run arrived.
    match_pair pair;
    pair.start_play();
    c_fb_match& home = pair.home.match.match;
    c_fb_match& away = pair.away.match.match;
    const float now = pair.now();
    const float s = pair.off_field_from(now + 0.4f);
    c_fb_player* runner = home.get_team(0)->get_player(7);
    const int id = runner->get_id();
    const NiPoint3 from = runner->get_position_at(now);
    const float after_opening = s + PCMD_VOID_OPENING + 0.5f;
    REQUIRE(runner->add_command(pcmdIdle, after_opening, after_opening + 300.0f, 0.0f, from, from, true) == 0);
    pair.exchange();
    REQUIRE(away.get_player(id)->get_command_start_at(after_opening + 0.1f) == after_opening);
    const float run = s - 0.1f;
    REQUIRE(runner->add_command(pcmdRun, run, run + 2.0f, 0.0f, from, from + NiPoint3(8.0f, 0.0f, 0.0f), true) ==
            0);
    pair.deliver_home_late(s + 0.2f);
    pair.run_until(after_opening + 0.5f);
    for (c_fb_match* m : {&home, &away})
        CHECK(m->get_player(id)->get_command_start_at(after_opening + 0.1f) != after_opening);
    for (float t : {run + 0.05f, s, after_opening + 0.1f})
    {
        CAPTURE(t);
        check_same_record(home.get_player(id)->command_timeline().get_keyframe_at(t),
                          away.get_player(id)->command_timeline().get_keyframe_at(t));
    }
}

TEST_CASE("match pair: a command sent in a state's opening starts after it and outlives a later preparation")
{
    match_pair pair;
    pair.start_play();
    c_fb_match& home = pair.home.match.match;
    c_fb_match& away = pair.away.match.match;
    const float s = pair.off_field_from(pair.now() + 0.3f);
    // The sending client prepares the state first; the other one is still before it.
    pair.home.match.run_until(s + 0.1f);
    c_fb_player* runner = home.get_team(0)->get_player(7);
    const int id = runner->get_id();
    const float t = pair.home.match.now() + 0.05f;
    const NiPoint3 from = runner->get_position_at(t);
    REQUIRE(runner->add_command(pcmdRun, t, t + 1.0f, 0.0f, from, from + NiPoint3(0.0f, 6.0f, 0.0f), true) ==
            0);
    const float start = t + PCMD_VOID_OPENING;
    const kf_base_t* sent = home.get_player(id)->command_timeline().get_keyframe_at(start);
    REQUIRE(sent);
    CHECK(sent->start == start);
    CHECK(sent->end == t + 1.0f + PCMD_VOID_OPENING);
    pair.exchange();
    REQUIRE(pair.away.match.now() < s);
    pair.run_until(s + 0.2f);
    REQUIRE(away.get_state_at(s) == MATCH_STATE_OFF_FIELD);
    for (c_fb_match* m : {&home, &away})
        CHECK(m->get_player(id)->get_command_at(start) == pcmdRun);
    check_same_record(home.get_player(id)->command_timeline().get_keyframe_at(start),
                      away.get_player(id)->command_timeline().get_keyframe_at(start));
}

TEST_CASE("match pair: a command sent after a state's preparation within an effect the preparation deleted is "
          "kept by the client still before the state")
{
    // A failed steal's fall written for after the whistle: the sender's preparation deleted it
    // and the sender sends a run through its span; the other client still holds the fall.
    match_pair pair;
    pair.start_play();
    c_fb_match& home = pair.home.match.match;
    c_fb_match& away = pair.away.match.match;
    const float s = pair.now() + 0.3f;
    c_fb_player* runner = home.get_team(0)->get_player(7);
    const int id = runner->get_id();
    const float fall = s + 0.1f;
    for (c_fb_match* m : {&home, &away})
    {
        c_fb_player* p = m->get_player(id);
        const NiPoint3 at = p->get_position_at(fall);
        REQUIRE(p->add_effect_command(pcmdStunned, fall, fall + 2.0f, 0.0f, at, at) == 0);
    }
    pair.off_field_from(s);
    pair.home.match.run_until(s + 0.1f);
    REQUIRE_FALSE(home.get_player(id)->starts_within_effect(fall + 0.5f));
    const float t = pair.home.match.now() + 0.05f;
    const NiPoint3 from = runner->get_position_at(t);
    REQUIRE(runner->add_command(pcmdRun, t, t + 1.0f, 0.0f, from, from + NiPoint3(0.0f, 6.0f, 0.0f), true) ==
            0);
    const float start = t + PCMD_VOID_OPENING;
    REQUIRE(home.get_player(id)->get_command_at(start) == pcmdRun);
    pair.exchange();
    REQUIRE(pair.away.match.now() < s);
    pair.run_until(s + 2.5f);
    for (c_fb_match* m : {&home, &away})
        CHECK(m->get_player(id)->get_command_at(start) == pcmdRun);
    for (float at : {fall, start, s + 2.0f})
        check_same_record(home.get_player(id)->command_timeline().get_keyframe_at(at),
                          away.get_player(id)->command_timeline().get_keyframe_at(at));
}

TEST_CASE(
    "match pair: a command its sender's preparation writes keeps the travelling commands after the opening")
{
    // A marking run through the state's start is cut there by the sender's preparation, which
    // sends the cut and only then puts back the run sent for after the opening. The other
    // client prepared the state before the cut arrives (and a second one just after it, as a
    // keeper's catch may come twice), or prepares it only after: known to both ahead, as a
    // period's end is, or written there only when its frame reaches it, as a keeper's catch is.
    enum class away_had
    {
        both_prepared,
        prepared,
        known,
        nothing
    };
    for (away_had had : {away_had::both_prepared, away_had::prepared, away_had::known, away_had::nothing})
    {
        CAPTURE(static_cast<int>(had));
        match_pair pair;
        pair.start_play();
        c_fb_match& home = pair.home.match.match;
        c_fb_match& away = pair.away.match.match;
        const float now = pair.now();
        const float s = now + 0.3f;
        const float second = s + 0.08f;
        for (c_fb_match* m : {&home, &away})
        {
            if (m == &away && had == away_had::nothing)
                continue;
            if (had == away_had::both_prepared)
            {
                REQUIRE(m->set_state(s, second - s, MATCH_STATE_OFF_FIELD) == 0);
                REQUIRE(m->set_state(second, 3.0f, MATCH_STATE_OFF_FIELD) == 0);
            }
            else
                REQUIRE(m->set_state(s, 3.0f, MATCH_STATE_OFF_FIELD) == 0);
        }
        c_fb_player* runner = home.get_team(0)->get_player(7);
        const int id = runner->get_id();
        const NiPoint3 from = runner->get_position_at(now);
        REQUIRE(runner->add_command(pcmdMark, now + 0.05f, s + 2.0f, 0.0f, from,
                                    from + NiPoint3(6.0f, 0.0f, 0.0f), true) == 0);
        const float after_opening = s + PCMD_VOID_OPENING + 0.1f;
        REQUIRE(runner->add_command(pcmdRun, after_opening, after_opening + 0.6f, 0.0f, from,
                                    from + NiPoint3(0.0f, 4.0f, 0.0f), true) == 0);
        pair.exchange();
        const bool away_first = had == away_had::both_prepared || had == away_had::prepared;
        pair.away.match.run_until(away_first ? second + 0.05f : s - 0.1f);
        pair.home.match.run_until(s + 0.1f);
        REQUIRE(home.get_player(id)->get_command_at(s) == pcmdRun);
        fb_deliver(pair.home.out, pair.away.network);
        pair.frame();
        if (had == away_had::nothing)
        {
            REQUIRE(away.get_player(id)->get_command_start_at(after_opening + 0.05f) != after_opening);
            REQUIRE(pair.away.match.now() < s);
            REQUIRE(away.set_state(s, 3.0f, MATCH_STATE_OFF_FIELD) == 0);
        }
        pair.run_until(s + 0.2f);
        for (c_fb_match* m : {&home, &away})
            CHECK(m->get_player(id)->get_command_start_at(after_opening + 0.05f) == after_opening);
        for (float t : {s + 0.05f, after_opening + 0.05f})
        {
            CAPTURE(t);
            check_same_record(home.get_player(id)->command_timeline().get_keyframe_at(t),
                              away.get_player(id)->command_timeline().get_keyframe_at(t));
        }
    }
}

TEST_CASE("match pair: a command its sender wrote for a state's start before preparing it gives way to the "
          "preparation's")
{
    // The sender starts a marking run in the frame the ball leaves the field, at the very time
    // the state then begins, with a run for after the opening; the preparation cuts the marking
    // run there with a run of its own and keeps the later one. The other client gets them
    // before or after its own preparation.
    for (bool away_prepared_first : {true, false})
    {
        CAPTURE(away_prepared_first);
        match_pair pair;
        pair.start_play();
        c_fb_match& home = pair.home.match.match;
        c_fb_match& away = pair.away.match.match;
        const float s = pair.home.match.now() + 0.3f;
        pair.home.match.run_until(s - 0.05f);
        c_fb_player* runner = home.get_team(0)->get_player(7);
        const int id = runner->get_id();
        const NiPoint3 from = runner->get_position_at(s);
        REQUIRE(runner->add_command(pcmdMark, s, s + 2.0f, 0.0f, from, from + NiPoint3(6.0f, 0.0f, 0.0f),
                                    true) == 0);
        const float after_opening = s + PCMD_VOID_OPENING + 0.1f;
        REQUIRE(runner->add_command(pcmdRun, after_opening, after_opening + 0.6f, 0.0f, from,
                                    from + NiPoint3(0.0f, 4.0f, 0.0f), true) == 0);
        REQUIRE(home.set_state(s, 3.0f, MATCH_STATE_OFF_FIELD) == 0);
        pair.home.match.run_until(s + 0.1f);
        const kf_cmd_t* cut =
            static_cast<const kf_cmd_t*>(home.get_player(id)->command_timeline().get_keyframe_at(s));
        REQUIRE(cut);
        CHECK(cut->command == pcmdRun);
        REQUIRE(pair.away.match.now() < s);
        if (away_prepared_first)
        {
            REQUIRE(away.set_state(s, 3.0f, MATCH_STATE_OFF_FIELD) == 0);
            pair.away.match.run_until(s + 0.1f);
        }
        fb_deliver(pair.home.out, pair.away.network);
        pair.frame();
        if (!away_prepared_first)
        {
            REQUIRE(pair.away.match.now() < s);
            REQUIRE(away.set_state(s, 3.0f, MATCH_STATE_OFF_FIELD) == 0);
        }
        pair.run_until(s + 0.2f);
        for (c_fb_match* m : {&home, &away})
        {
            CHECK(m->get_player(id)->get_command_at(s) == pcmdRun);
            CHECK(m->get_player(id)->get_command_start_at(after_opening + 0.05f) == after_opening);
        }
        for (float t : {s, after_opening + 0.05f})
        {
            CAPTURE(t);
            check_same_record(home.get_player(id)->command_timeline().get_keyframe_at(t),
                              away.get_player(id)->command_timeline().get_keyframe_at(t));
        }
    }
}

TEST_CASE(
    "match pair: a stand its sender wrote in play at a state's start takes the travelling commands after "
    "it on both clients")
{
    // A keeper's stand written in the frame a period ends, at the very time the end begins: it
    // deleted the run sent for later on its sender, before the end was known there. The other
    // client gets it before it writes the end.
    match_pair pair;
    pair.start_play();
    c_fb_match& home = pair.home.match.match;
    c_fb_match& away = pair.away.match.match;
    const float s = pair.home.match.now() + 0.3f;
    c_fb_player* runner = home.get_team(0)->get_player(7);
    const int id = runner->get_id();
    const NiPoint3 from = runner->get_position_at(s);
    const float after_opening = s + PCMD_VOID_OPENING + 0.1f;
    REQUIRE(runner->add_command(pcmdRun, after_opening, after_opening + 0.6f, 0.0f, from,
                                from + NiPoint3(0.0f, 4.0f, 0.0f), true) == 0);
    pair.exchange();
    pair.home.match.run_until(s - 0.05f);
    REQUIRE(runner->add_command(pcmdIdle, s, s + 300.0f, 0.0f, from, from, true) == 0);
    REQUIRE(home.set_state(s, 3.0f, MATCH_STATE_OFF_FIELD) == 0);
    pair.home.match.run_until(s + 0.1f);
    REQUIRE(pair.away.match.now() < s);
    fb_deliver(pair.home.out, pair.away.network);
    pair.frame();
    REQUIRE(pair.away.match.now() < s);
    REQUIRE(away.set_state(s, 3.0f, MATCH_STATE_OFF_FIELD) == 0);
    pair.run_until(after_opening + 0.2f);
    for (c_fb_match* m : {&home, &away})
        CHECK(m->get_player(id)->get_command_start_at(after_opening + 0.05f) != after_opening);
    check_same_record(home.get_player(id)->command_timeline().get_keyframe_at(after_opening + 0.05f),
                      away.get_player(id)->command_timeline().get_keyframe_at(after_opening + 0.05f));
}

TEST_CASE("match pair: a travelling command that ran before the cut arrived runs again once put back")
{
    // As above, but the other client has run the run sent for after the opening when the cut
    // arrives: the cut moves the player from the state's start, so the run kept through its
    // write runs again there, as on the sender, which put it back after its preparation.
    match_pair pair(nullptr, nullptr, true);
    pair.start_play();
    pair.run_until(pair.now() + 1.0f);
    c_fb_match& home = pair.home.match.match;
    c_fb_match& away = pair.away.match.match;
    const float now = pair.now();
    const float s = pair.off_field_from(now + 0.3f);
    c_fb_player* runner = home.get_team(0)->get_player(7);
    const int id = runner->get_id();
    home.get_team(0)->set_selected_player(now, 300.0f, id);
    const NiPoint3 from = runner->get_position_at(now);
    REQUIRE(runner->add_command(pcmdMark, now + 0.05f, s + 2.0f, 0.0f, from,
                                from + NiPoint3(6.0f, 0.0f, 0.0f), true) == 0);
    const float after_opening = s + PCMD_VOID_OPENING + 0.1f;
    REQUIRE(runner->add_command(pcmdRun, after_opening, after_opening + 0.6f, 0.0f, from,
                                from + NiPoint3(0.0f, 4.0f, 0.0f), true) == 0);
    pair.exchange();
    pair.away.match.run_until(after_opening + 0.1f);
    pair.home.match.run_until(s + 0.1f);
    REQUIRE(home.get_player(id)->get_command_at(s) == pcmdRun);
    fb_deliver(pair.home.out, pair.away.network);
    pair.run_until(after_opening + 1.0f);
    for (float t : {after_opening + 0.3f, after_opening + 0.8f})
    {
        CAPTURE(t);
        CHECK(home.get_player(id)->get_position_at(t) == away.get_player(id)->get_position_at(t));
    }
}

TEST_CASE("match pair: an instant command sent for a state's start is kept once through the preparation")
{
    match_pair pair;
    pair.start_play();
    c_fb_match& home = pair.home.match.match;
    c_fb_match& away = pair.away.match.match;
    const float s = pair.off_field_from(pair.now() + 0.3f);
    c_fb_player* runner = home.get_team(0)->get_player(7);
    const int id = runner->get_id();
    const NiPoint3 at = runner->get_position_at(s);
    // A run to where he stands: it starts and ends at the state's start.
    REQUIRE(runner->add_command(pcmdRun, s, s, 0.0f, at, at, true) == 0);
    pair.exchange();
    pair.run_until(s + 0.2f);
    for (c_fb_match* m : {&home, &away})
    {
        const c_game_var& commands = m->get_player(id)->command_timeline();
        int at_start = 0;
        for (int i = 0; i < commands.count(); ++i)
            at_start += commands.get(i)->start == s && commands.get(i)->end == s;
        CHECK(at_start == 1);
    }
}

TEST_CASE(
    "match pair: a duel's result is applied before the commands its decider sends after it, on both clients")
{
    match_pair pair;
    pair.start_play();
    c_fb_match& home = pair.home.match.match;
    c_fb_match& away = pair.away.match.match;
    // The receiving clock is ahead: the result is due when it arrives.
    pair.home.match.run_until(pair.now() + 0.1f);
    const float t = pair.away.match.now();
    c_fb_player* header = away.get_team(1)->get_player(6);
    const int id = header->get_id();
    const NiPoint3 at = header->get_position_at(t);
    // The deciding client applies the result in the frame that decides it; its user plays on.
    REQUIRE(away.add_command_conflict_resolved(t, FB_CONFLICT_CARD, 63, id, -1, at,
                                               at + NiPoint3(0.0f, 5.0f, 0.0f), 1, 0, true) == 0);
    REQUIRE(away.apply_conflict_result(t) == 0);
    const float later = t + 0.1f;
    REQUIRE(header->add_command(pcmdRun, later, later + 1.0f, 0.0f, at, at + NiPoint3(6.0f, 0.0f, 0.0f),
                                true) == 0);
    pair.exchange();
    pair.frame();
    for (c_fb_match* m : {&home, &away})
    {
        CHECK(m->get_player(id)->get_command_at(t) == pcmdHeader2);
        CHECK(m->get_player(id)->get_command_at(later) == pcmdRun);
    }
    for (float each : {t, later})
        check_same_record(home.get_player(id)->command_timeline().get_keyframe_at(each),
                          away.get_player(id)->command_timeline().get_keyframe_at(each));
}

TEST_CASE(
    "match pair: a command for within a duel result's effect is refused on both clients, however it crosses")
{
    // The away client decides a card that staggers a home player for 0.5 s. The home client
    // sends a command for him within the stagger before the result reaches it (the two cross),
    // within it once it knows (refused there too), or for after it (kept on both).
    struct row
    {
        const char* name;
        bool sent_knowing;
        float after_result;
        bool kept;
    };
    const row rows[] = {{"crossing", false, 0.3f, false},
                        {"within the effect, knowing", true, 0.3f, false},
                        {"after the effect", true, 0.7f, true}};
    for (const row& r : rows)
    {
        INFO(r.name);
        const std::initializer_list<match_test_move> moves = {{57, "attack", 2.0f, 0.0f, 20.0f}};
        match_test_cards home_cards(moves);
        match_test_cards away_cards(moves);
        match_pair pair(home_cards.lists(), away_cards.lists());
        pair.start_play();
        c_fb_match& home = pair.home.match.match;
        c_fb_match& away = pair.away.match.match;
        // The owner's clock is ahead: the result is due when it arrives there.
        pair.home.match.run_until(pair.now() + 0.1f);
        const float t = pair.away.match.now();
        c_fb_player* target = home.get_team(0)->get_player(7);
        const int id = target->get_id();
        const int acting_id = away.get_team(1)->get_player(6)->get_id();
        const NiPoint3 at = target->get_position_at(t);
        const float start = t + r.after_result;
        const auto send_walk = [&]
        {
            REQUIRE(target->add_command(pcmdWalk, start, start + 1.0f, 0.0f, at,
                                        at + NiPoint3(0.0f, 3.0f, 0.0f), true) == 0);
        };
        if (!r.sent_knowing)
            send_walk();
        REQUIRE(away.add_command_conflict_resolved(t, FB_CONFLICT_CARD, 57, acting_id, id, at,
                                                   NiPoint3(0.0f, 0.0f, 0.0f), 1, 0, true) == 0);
        REQUIRE(away.apply_conflict_result(t) == 0);
        pair.exchange();
        REQUIRE(home.get_player(id)->get_command_at(t) == pcmdRun);
        if (r.sent_knowing)
            send_walk();
        pair.exchange();
        pair.frame();
        for (c_fb_match* m : {&home, &away})
            CHECK((m->get_player(id)->get_command_at(start) == pcmdWalk) == r.kept);
        for (float each : {t, start})
            check_same_record(home.get_player(id)->command_timeline().get_keyframe_at(each),
                              away.get_player(id)->command_timeline().get_keyframe_at(each));
    }
}

TEST_CASE("match pair: an owner that arrives before a receive ran there keeps the receive's blend first, the "
          "owner the taker or another player")
{
    for (bool owner_is_taker : {true, false})
    {
        CAPTURE(owner_is_taker);
        match_pair pair(nullptr, nullptr, true);
        pair.start_play();
        c_fb_match& home = pair.home.match.match;
        c_fb_match& away = pair.away.match.match;
        const float now = pair.now();
        c_fb_player* taker = home.get_team(0)->get_player(5);
        const int id = taker->get_id();
        // Else a player of the other side takes the ball from under the receive.
        const int owner_id = owner_is_taker ? id : home.get_team(1)->get_player(9)->get_id();
        const float s = now + 0.4f;
        const NiPoint3 at(15.0f, 15.0f, 0.0f);
        // The user steers him (no AI run replaces his commands); he waits at a spot in the
        // field and receives the ball lying free 1.3 m to his right.
        home.get_team(0)->set_selected_player(now, 300.0f, id);
        REQUIRE(taker->add_command(pcmdAwaitBall, now + 0.2f, s, 0.0f, at, at, true) == 0);
        REQUIRE(taker->add_command(pcmdReceive, s, s + 0.6f, 0.0f, at, at, true) == 0);
        pair.exchange();
        for (c_fb_match* m : {&home, &away})
        {
            REQUIRE(m->ball().attach_to_player(now + 0.1f, FB_BALL_FREE, 2.0f) == 0);
            REQUIRE(m->ball().add_command_set_position(now + 0.1f, at + NiPoint3(1.3f, 0.0f, 0.0f)) == 0);
        }
        // The deciding client runs the receive, then gives the ball away in the same frame; the
        // other client's clock, a frame behind, has not reached the receive when the owner
        // arrives.
        pair.run_until(s - 0.06f);
        pair.home.match.run_until(s + 0.01f);
        REQUIRE(away.ball().get_owner_at(s) == FB_BALL_FREE);
        const float t0 = pair.home.match.now();
        REQUIRE(home.ball().add_command_set_player(t0, owner_id, true) == 0);
        REQUIRE(pair.away.match.now() < s);
        pair.exchange();
        pair.run_until(s + 1.0f);
        for (c_fb_match* m : {&home, &away})
            CHECK(m->ball().get_owner_at(t0 + 0.05f) == owner_id);
        for (float t : {s + 0.001f, t0 + 0.05f, s + 0.25f})
        {
            CAPTURE(t);
            CHECK(home.ball().get_position_at(t) == away.ball().get_position_at(t));
        }
        CHECK(home.ball().owners().count() == away.ball().owners().count());
        CHECK(home.ball().commands().count() == away.ball().commands().count());
    }
}

TEST_CASE("match pair: an owner decided at the instant of a kick's launch follows the launch on both clients")
{
    match_pair pair;
    pair.start_play();
    c_fb_match& home = pair.home.match.match;
    c_fb_match& away = pair.away.match.match;
    const int kicker = away.get_team(1)->get_player(9)->get_id();
    const int taker = home.get_team(0)->get_player(10)->get_id();
    const float held = pair.now() + 0.05f;
    for (c_fb_match* m : {&home, &away})
        REQUIRE(m->ball().add_command_set_player(held, kicker, false) == 0);
    // The kick launches the ball at t on both clients, as the kicker's command runs there.
    const float t = pair.now() + 0.3f;
    const NiPoint3 from = away.get_player(kicker)->get_position_at(held);
    for (c_fb_match* m : {&home, &away})
        REQUIRE(m->ball().add_command_launch_from(t, kicker, from + NiPoint3(0.0f, 0.0f, 0.11f),
                                                  NiPoint3(0.0f, 8.0f, 2.0f), 0.0f,
                                                  NiPoint3(0.0f, 0.0f, 0.0f), 0, false) == 0);
    // The kicker's client runs the launch in its frame at t and gives the free ball to the taker
    // at once; the other client has not run the launch when the owner arrives.
    pair.away.match.run_until(t);
    REQUIRE(pair.home.match.now() < t);
    REQUIRE(away.ball().add_command_set_player(t, taker, true) == 0);
    pair.exchange();
    pair.run_until(t + 0.5f);
    CHECK(home.ball().owners().count() == away.ball().owners().count());
    for (float each : {t - 0.1f, t, t + 0.2f})
    {
        CAPTURE(each);
        CHECK(home.ball().get_owner_at(each) == away.ball().get_owner_at(each));
        CHECK(home.ball().get_position_at(each) == away.ball().get_position_at(each));
    }
}

TEST_CASE("match pair: a holder's command that arrives after the ball joined him later moves where it joins")
{
    match_pair pair(nullptr, nullptr, true);
    pair.start_play();
    pair.run_until(pair.now() + 1.0f);
    c_fb_match& home = pair.home.match.match;
    c_fb_match& away = pair.away.match.match;
    const float now = pair.now();
    c_fb_player* holder = away.get_team(1)->get_player(7);
    const int id = holder->get_id();
    // The user steers him: no AI run replaces his commands. He runs one way through the join.
    away.get_team(1)->set_selected_player(now, 300.0f, id);
    const NiPoint3 from = holder->get_position_at(now);
    REQUIRE(holder->add_command(pcmdRun, now + 0.05f, now + 2.0f, 90.0f, from,
                                from + NiPoint3(8.0f, 0.0f, 0.0f), true) == 0);
    pair.exchange();
    for (c_fb_match* m : {&home, &away})
    {
        REQUIRE(m->ball().attach_to_player(now + 0.02f, FB_BALL_FREE, 2.0f) == 0);
        REQUIRE(m->ball().add_command_set_position(now + 0.02f, from + NiPoint3(0.0f, 3.0f, 0.0f)) == 0);
    }
    // The home client decides the ball joins him at j and reads him there before the turn his
    // own client writes for earlier reaches it; the other client has the turn first.
    const float j = now + 0.4f;
    REQUIRE(home.ball().add_command_set_player(j, id, true) == 0);
    pair.home.network.flush();
    pair.home.match.run_until(j + 0.05f);
    REQUIRE(home.ball().get_owner_at(j) == id);
    const NiPoint3 turned = holder->get_position_at(now + 0.2f);
    REQUIRE(holder->add_command(pcmdRun, now + 0.2f, now + 2.0f, 0.0f, turned,
                                turned + NiPoint3(0.0f, 8.0f, 0.0f), true) == 0);
    pair.exchange();
    pair.run_until(j + 0.5f);
    const auto* here =
        static_cast<const kf_ball_nipoint3_base_t*>(home.ball().positions().get_keyframe_at(j));
    const auto* there =
        static_cast<const kf_ball_nipoint3_base_t*>(away.ball().positions().get_keyframe_at(j));
    REQUIRE(here);
    REQUIRE(there);
    CHECK(here->start == j);
    CHECK(there->start == j);
    CHECK(here->start_point == there->start_point);
    CHECK(here->end_point == there->end_point);
}

TEST_CASE(
    "match pair: a command run before the state that deletes it was prepared leaves no trace of its run")
{
    match_pair pair(nullptr, nullptr, true);
    pair.start_play();
    // Past the runs to the formation that the kick-off sent.
    pair.run_until(pair.now() + 1.0f);
    c_fb_match& home = pair.home.match.match;
    c_fb_match& away = pair.away.match.match;
    const float s = pair.now() + 0.4f;
    c_fb_player* runner = away.get_team(1)->get_player(7);
    const int id = runner->get_id();
    const NiPoint3 from = runner->get_position_at(s);
    // Sent for just after the state's start, before either client knew of the state.
    const float run = s + 0.05f;
    REQUIRE(runner->add_command(pcmdRun, run, run + 2.0f, 90.0f, from, from + NiPoint3(10.0f, 0.0f, 0.0f),
                                true) == 0);
    pair.exchange();
    // The home client prepares the state before the run falls due; the away client has run it
    // when the state reaches it.
    REQUIRE(home.set_state(s, 3.0f, MATCH_STATE_OFF_FIELD) == 0);
    pair.home.match.run_until(run + 0.2f);
    pair.away.match.run_until(run + 0.2f);
    REQUIRE(away.get_player(id)->get_position_at(run + 0.2f) != from);
    REQUIRE(away.set_state(s, 3.0f, MATCH_STATE_OFF_FIELD) == 0);
    pair.run_until(run + 1.0f);
    for (float t : {run + 0.1f, run + 0.5f})
    {
        CAPTURE(t);
        c_fb_player* a = home.get_player(id);
        c_fb_player* b = away.get_player(id);
        CHECK(a->get_position_at(t) == b->get_position_at(t));
        CHECK(a->get_rotation_at(t) == b->get_rotation_at(t));
        CHECK(a->get_gfx_node()->get_animation_id_at(t) == b->get_gfx_node()->get_animation_id_at(t));
    }
}

namespace
{
// Both clients in play, team 0's player in the slot carrying the move card on both.
struct carded_pair
{
    carded_pair(const match_test_move& move, int slot)
        : home_cards({move})
        , away_cards({move})
        , pair(home_cards.lists(), away_cards.lists())
    {
        pair.start_play();
        home_cards.carry(*home().get_team(0)->get_player(slot), {move.id});
        away_cards.carry(*away().get_team(0)->get_player(slot), {move.id});
        id = home().get_team(0)->get_player(slot)->get_id();
    }
    c_fb_match& home() { return pair.home.match.match; }
    c_fb_match& away() { return pair.away.match.match; }
    match_test_cards home_cards;
    match_test_cards away_cards;
    match_pair pair;
    int id = -1;
};
} // namespace

TEST_CASE("match pair: two card records of one player falling due within one frame both run on both clients")
{
    // The card his user played ahead, then a duel's card record on him a moment later, both
    // written before the card's client reaches either: that client's next frame runs both, in
    // order, as the other client, whose frame fell between them, did.
    carded_pair carded({65, "defend", 9.0f, 3.0f, 20.0f}, 0);
    match_pair& pair = carded.pair;
    c_fb_match& home = carded.home();
    c_fb_match& away = carded.away();
    const int keeper_id = carded.id;
    const int rival_id = home.get_team(1)->get_player(9)->get_id();

    // Both records fall between two of the card client's frames (0.05 s apart).
    const float played = pair.home.match.now() + 0.32f;
    const float duel = played + 0.01f;
    REQUIRE(home.get_player(keeper_id)->AddCardCommand(played, 65, -1, false, true) == 0);
    pair.exchange();
    for (c_fb_match* m : {&home, &away})
        REQUIRE(m->get_player(keeper_id)->AddCardCommand(duel, 1000, rival_id, false, false) == 0);
    pair.run_until(duel + 1.0f);

    for (c_fb_match* m : {&home, &away})
    {
        c_game_var& records = m->get_player(keeper_id)->card_command_timeline();
        REQUIRE(records.count() == 2);
        CHECK(records.get(0)->start == played);
        CHECK(records.get(0)->executed);
        CHECK(records.get(1)->executed);
        // The card played: it readies again from the time it was played.
        c_fb_player_card* card = m->get_player(keeper_id)->find_card(65);
        REQUIRE(card);
        CHECK(card->get_progress_at(played + 10.0f) == 50);
    }
}

TEST_CASE(
    "match pair: a free ball sent by the deciding client arrives free, also beside a taker placed at that "
    "instant")
{
    match_pair pair;
    pair.start_play();
    c_fb_match& home = pair.home.match.match;
    c_fb_match& away = pair.away.match.match;
    const int holder = home.get_team(0)->get_player(7)->get_id();
    const int taker = away.get_team(1)->get_player(9)->get_id();

    // Team 0's client holds the ball, then lets it go.
    const float held = pair.now() + 0.2f;
    REQUIRE(home.ball().set_owner(held, holder, true) == 0);
    pair.exchange();
    const float freed = held + 0.5f;
    REQUIRE(home.ball().set_owner(freed, FB_BALL_FREE, true) == 0);
    pair.exchange();
    pair.run_until(freed + 0.2f);
    for (c_fb_match* m : {&home, &away})
        CHECK(m->ball().get_owner_at(freed) == FB_BALL_FREE);

    // At one instant team 1's client places its taker and team 0's frees the ball, each before
    // the other's message arrives: the taker holds it on both clients, with the same records.
    const float placed = pair.now() + 0.3f;
    REQUIRE(away.ball().add_command_set_player(placed, taker, true) == 0);
    REQUIRE(home.ball().set_owner(placed, FB_BALL_FREE, true) == 0);
    pair.exchange();
    pair.run_until(placed + 0.3f);
    CHECK(home.ball().get_owner_at(placed + 0.1f) == taker);
    CHECK(away.ball().get_owner_at(placed + 0.1f) == taker);
    CHECK(home.ball().owners().count() == away.ball().owners().count());
}

TEST_CASE(
    "match pair: a whistle taken back by an earlier outcome that arrived late takes its play period back")
{
    // Team 1's client entered the whistle at s; team 0's client had decided a goal kick just
    // before it, which reaches team 1's client only now.
    match_pair pair;
    pair.start_play();
    c_fb_match& home = pair.home.match.match;
    c_fb_match& away = pair.away.match.match;
    const float s = pair.now() + 0.5f;
    const int before = away.get_play_period_at(s);
    away.next_play_period(s);
    REQUIRE(away.get_play_period_at(s + 0.1f) == before + 1);
    const NiPoint3 spot = away.get_field()->get_goal_kick_spot(NiPoint3(0.0f, 40.0f, 0.0f));
    REQUIRE(away.add_command_goal_kick(s - 0.01f, 1, spot, false) == 0);
    pair.away.match.run_until(s + 0.2f);
    CHECK(away.get_play_period_at(s + 0.1f) == before);
    CHECK(away.get_play_period_at(s + 0.1f) == home.get_play_period_at(s + 0.1f));
}

TEST_CASE("match pair: in the shoot-out the keeper's save holds the ball on both clients and the next kick follows")
{
    // A final that stays level: after extra time both clients begin the shoot-out, whose
    // kicks run past every period of the match clock. A save there still stands.
    match_pair pair;
    c_fb_match& home = pair.home.match.match;
    c_fb_match& away = pair.away.match.match;
    home.finals = true;
    away.finals = true;
    for (int guard = 0; guard < 4000 && !(home.get_current_state() == MATCH_STATE_PENALTY_INTRO &&
                                          away.get_current_state() == MATCH_STATE_PENALTY_INTRO);
         ++guard)
        pair.frame();
    for (c_fb_match* m : {&home, &away})
    {
        REQUIRE(m->get_period_kind() == MATCH_PERIOD_SHOOT_OUT);
        REQUIRE(m->get_current_state() == MATCH_STATE_PENALTY_INTRO);
    }

    // Team 1's kick at team 0's keeper, straight at him while he stays on his side.
    const float shown = pair.now() + 0.1f;
    for (c_fb_match* m : {&home, &away})
    {
        m->event_team = 1;
        m->set_turn_team(shown, 0, false);
        REQUIRE(m->set_state(shown, 20.0f, MATCH_STATE_PENALTY_SHOW_ACTION) == 0);
    }
    pair.run_until(shown + 1.0f);
    const float t0 = pair.now() + 0.2f;
    const float kick = t0 + 0.5f;
    const int keeper_id = away.get_team(0)->get_player(0)->get_id();
    shoot_at_keeper(pair, t0, kick);
    // The draw that follows saves any shot.
    away.random().set_seed(saving_seed());
    pair.run_until(kick + 0.3f);
    REQUIRE(away.conflict_timeline().count() == 1);
    const kf_cr_cmd_t decided = *static_cast<const kf_cr_cmd_t*>(away.conflict_timeline().get(0));
    CHECK(decided.conflict_type == FB_CONFLICT_SHOT_ON_KEEPER);
    REQUIRE(decided.outcome == FB_KEEPER_CAUGHT);
    const float tau = decided.extra_time();
    pair.run_until(tau + 1.0f);
    for (c_fb_match* m : {&home, &away})
    {
        CHECK(m->ball().get_owner_at(tau + 0.9f) == keeper_id);
        CHECK(m->get_state_at(tau + 0.9f) == MATCH_STATE_KEEPER_CATCHES_BALL);
        CHECK(m->get_team(1)->get_score_at(tau + 0.9f) == 0);
    }
    // The save counts as the kick's end: team 0 takes the next kick on both clients.
    pair.run_until(tau + 8.0f);
    for (headless_match* client : {&pair.home.match, &pair.away.match})
    {
        const std::vector<int> states = seen(client->states);
        const auto caught = std::find(states.begin(), states.end(), MATCH_STATE_KEEPER_CATCHES_BALL);
        REQUIRE(caught != states.end());
        REQUIRE(caught + 1 != states.end());
        CHECK(caught[1] == MATCH_STATE_PENALTY_INTRO);
        CHECK(client->match.event_team == 0);
    }
}

TEST_CASE("match pair: a keeper's steal cut by his own client's later command boosts his attack on neither client")
{
    // The keeper's client sends a steal; the other client runs it before the command that cuts
    // it, written for an earlier time by the keeper's client, arrives there.
    match_pair pair(nullptr, nullptr, true);
    pair.start_play();
    pair.run_until(pair.now() + 0.5f);
    c_fb_match& home = pair.home.match.match;
    c_fb_match& away = pair.away.match.match;
    c_fb_player* keeper = home.get_team(0)->get_player(0);
    const int id = keeper->get_id();
    const float s = pair.now() + 0.3f;
    const NiPoint3 at = keeper->get_position_at(s);
    REQUIRE(keeper->add_command(pcmdStealLeft, s, s + keeper->command_duration(pcmdStealLeft), 0.0f, at,
                                at + NiPoint3(2.0f, 0.0f, 0.0f), true) == 0);
    pair.exchange();
    const float cut = s - 0.1f;
    REQUIRE(keeper->add_command(pcmdKeeperPosition, cut, cut + 1.0f, 0.0f, at, at + NiPoint3(0.0f, -1.0f, 0.0f),
                                true) == 0);
    pair.deliver_home_late(s + 0.2f);
    REQUIRE(away.get_player(id)->get_command_at(s + 0.1f) == pcmdKeeperPosition);
    pair.run_until(s + 0.5f);
    for (float t : {s, s + 0.1f, s + 0.3f})
    {
        CAPTURE(t);
        CHECK(home.get_player(id)->get_attack_at(t) == away.get_player(id)->get_attack_at(t));
        CHECK(away.get_player(id)->get_property_effect_at(t, PROP_ATTACK) ==
              home.get_player(id)->get_property_effect_at(t, PROP_ATTACK));
    }
}

namespace
{
// The start of the ball's blend command, -1 without one.
float blend_command_start(c_fb_match& m)
{
    c_game_var& commands = m.ball().commands();
    for (int i = 0; i < commands.count(); ++i)
        if (static_cast<const kf_ball_cmd_base_t*>(commands.get(i))->command == FB_BALL_CMD_BLEND)
            return commands.get(i)->start;
    return -1.0f;
}

// Both clients' timelines hold records of the same kinds and spans.
void check_same_records(c_game_var& mine, c_game_var& theirs)
{
    REQUIRE(mine.count() == theirs.count());
    for (int i = 0; i < mine.count(); ++i)
    {
        CAPTURE(i);
        CHECK(mine.get(i)->kind == theirs.get(i)->kind);
        CHECK(mine.get(i)->start == theirs.get(i)->start);
        CHECK(mine.get(i)->end == theirs.get(i)->end);
    }
}

bool has_blend_segment(c_fb_match& m)
{
    c_game_var& positions = m.ball().positions();
    for (int i = 0; i < positions.count(); ++i)
        if (positions.get(i)->kind == KF_BALL_BLEND)
            return true;
    return false;
}
} // namespace

TEST_CASE("match pair: a keeper's catch cut from before its blend leaves one flight, whether or not a client ran "
          "the blend")
{
    // The catch blends the ball into the keeper's hands later in the flight. One client ran
    // that blend before a state from an earlier time cut the catch; the other never did.
    match_pair pair;
    pair.start_play();
    const float t0 = pair.now() + 0.2f;
    const float kick = t0 + 0.5f;
    c_fb_match& home = pair.home.match.match;
    c_fb_match& away = pair.away.match.match;
    // From the halfway line: the keeper's hands meet the ball well after the decision.
    shoot_at_keeper(pair, t0, kick, 0.0f);
    away.random().set_seed(saving_seed());
    for (int guard = 0; guard < 200 && blend_command_start(home) < 0.0f; ++guard)
        pair.frame();
    REQUIRE(away.conflict_timeline().count() == 1);
    REQUIRE(static_cast<const kf_cr_cmd_t*>(away.conflict_timeline().get(0))->outcome == FB_KEEPER_CAUGHT);
    const float blend = blend_command_start(away);
    REQUIRE(blend > pair.now());
    REQUIRE(blend_command_start(home) == blend);

    pair.home.match.run_until(blend + 0.05f);
    REQUIRE(has_blend_segment(home));
    REQUIRE_FALSE(has_blend_segment(away));
    const float cut = (pair.away.match.now() + blend) * 0.5f;
    pair.off_field_from(cut);
    pair.run_until(blend + 1.0f);
    for (c_fb_match* m : {&home, &away})
        CHECK_FALSE(has_blend_segment(*m));
    check_same_records(home.ball().positions(), away.ball().positions());
    for (float t = cut; t < blend + 1.0f; t += 0.1f)
    {
        CAPTURE(t);
        CHECK(home.ball().get_position_at(t) == away.ball().get_position_at(t));
    }
}

TEST_CASE("match pair: a kick's launch written after the keeper's reach decided for later in its flight ends at "
          "the reach on both clients, whichever came first")
{
    // The keeper's steal is decided before the shot's launch is written: one client applies
    // the steal's owner first, the other the launch first.
    match_pair pair;
    pair.start_play();
    c_fb_match& home = pair.home.match.match;
    c_fb_match& away = pair.away.match.match;
    const float launch = pair.now() + 0.3f;
    const float reach = launch + 0.4f;
    const int shooter_id = home.get_team(1)->get_player(9)->get_id();
    const int keeper_id = home.get_team(0)->get_player(0)->get_id();
    const NiPoint3 from(0.0f, 30.0f, 0.11f);
    const NiPoint3 velocity(0.0f, 20.0f, 2.0f);
    const auto write_launch = [&](c_fb_match& m) {
        REQUIRE(m.ball().add_command_launch_from(launch, shooter_id, from, velocity, 0.0f,
                                                 NiPoint3(0.0f, 0.0f, 0.0f), FB_BALL_SOUND_SHOT2, false) == 0);
    };
    write_launch(home);
    REQUIRE(home.ball().add_command_set_player(reach, keeper_id, false) == 0);
    REQUIRE(away.ball().add_command_set_player(reach, keeper_id, false) == 0);
    write_launch(away);
    pair.run_until(reach + 0.5f);
    for (c_fb_match* m : {&home, &away})
        CHECK(m->ball().get_owner_at(reach + 0.1f) == keeper_id);
    CHECK(home.ball().get_owner_at(launch + 0.2f) == away.ball().get_owner_at(launch + 0.2f));
    c_game_var& mine = home.ball().commands();
    c_game_var& theirs = away.ball().commands();
    REQUIRE(mine.count() == theirs.count());
    for (int i = 0; i < mine.count(); ++i)
    {
        CAPTURE(i);
        CHECK(mine.get(i)->start == theirs.get(i)->start);
        CHECK(mine.get(i)->end == theirs.get(i)->end);
    }
    for (float t = launch; t < reach + 0.5f; t += 0.1f)
    {
        CAPTURE(t);
        CHECK(home.ball().get_position_at(t) == away.ball().get_position_at(t));
    }
}

TEST_CASE("match pair: a keeper's catch over within one frame of a client is prepared there as on the client whose "
          "frame fell inside it")
{
    // Two holds of the keeper a few milliseconds apart, each with its catch: one client's frame
    // falls between them, the other's passes both at once. The first catch deletes what was
    // written for after it on both; the second one's owner never runs.
    match_pair pair;
    pair.start_play();
    c_fb_match& home = pair.home.match.match;
    c_fb_match& away = pair.away.match.match;
    const float first = pair.now() + 0.3f;
    const float second = first + 0.006f;
    const int keeper_id = home.get_team(0)->get_player(0)->get_id();
    const NiPoint3 spot = home.field().goal(0).half_penalty_spot;
    for (c_fb_match* m : {&home, &away})
        for (float t : {first, second})
        {
            REQUIRE(m->ball().add_command_set_player(t, keeper_id, false) == 0);
            m->add_command_keeper_has_ball(t, 0, spot, false);
        }
    pair.run_until(first - 0.1f);
    while (pair.away.match.now() < first)
        pair.away.match.frame(0.001f);
    while (pair.home.match.now() < first - 0.03f)
        pair.home.match.frame(0.001f);
    pair.home.match.frame(0.05f);
    REQUIRE(pair.away.match.now() < second);
    REQUIRE(pair.home.match.now() > second);
    pair.run_until(second + 0.5f);
    for (c_fb_match* m : {&home, &away})
    {
        CHECK(m->get_state_at(second + 0.1f) == MATCH_STATE_KEEPER_CATCHES_BALL);
        CHECK(m->ball().get_owner_at(second + 0.1f) == keeper_id);
    }
    CHECK(home.ball().owners().count() == away.ball().owners().count());
    CHECK(home.ball().positions().count() == away.ball().positions().count());
    CHECK(home.ball().commands().count() == away.ball().commands().count());
    // The first catch stopped the players (their switching condition cleared at its start)
    // and its crowd reacted, on both.
    check_same_records(home.crowd().state_timeline(), away.crowd().state_timeline());
    for (int side = 0; side < 2; ++side)
        for (int slot = 0; slot < c_fb_team::kFieldSlots; ++slot)
        {
            CAPTURE(side);
            CAPTURE(slot);
            c_fb_player* mine = home.get_team(side)->get_player(slot);
            c_fb_player* theirs = away.get_team(side)->get_player(slot);
            REQUIRE((mine && theirs));
            for (int condition = 0; condition < COND_COUNT; ++condition)
                check_same_records(mine->condition_timeline(condition), theirs->condition_timeline(condition));
        }
}

namespace
{
// Both clients hold the same ball commands, trajectory and owners.
void check_same_ball(c_fb_match& home, c_fb_match& away, float from, float until)
{
    const std::pair<c_game_var*, c_game_var*> timelines[] = {
        {&home.ball().commands(), &away.ball().commands()}, {&home.ball().positions(), &away.ball().positions()}};
    for (const auto& timeline : timelines)
        check_same_records(*timeline.first, *timeline.second);
    CHECK(home.ball().owners().count() == away.ball().owners().count());
    for (float t = from; t < until; t += 0.1f)
    {
        CAPTURE(t);
        CHECK(home.ball().get_position_at(t) == away.ball().get_position_at(t));
        CHECK(home.ball().get_owner_at(t) == away.ball().get_owner_at(t));
    }
}
} // namespace

TEST_CASE("match pair: an owner's command cut by a state from before it leaves one flight and one owner, whether or "
          "not a client ran it")
{
    // The keeper's reach decided ahead in a shot's flight: one client ran it (the ball joined
    // him) before a state from an earlier time cut it; the other never did.
    match_pair pair;
    pair.start_play();
    c_fb_match& home = pair.home.match.match;
    c_fb_match& away = pair.away.match.match;
    const float launch = pair.now() + 0.2f;
    const float reach = launch + 0.5f;
    const int shooter_id = home.get_team(1)->get_player(9)->get_id();
    const int keeper_id = home.get_team(0)->get_player(0)->get_id();
    for (c_fb_match* m : {&home, &away})
    {
        REQUIRE(m->ball().add_command_launch_from(launch, shooter_id, NiPoint3(0.0f, 30.0f, 0.11f),
                                                  NiPoint3(0.0f, 20.0f, 2.0f), 0.0f, NiPoint3(0.0f, 0.0f, 0.0f),
                                                  FB_BALL_SOUND_SHOT2, false) == 0);
        REQUIRE(m->ball().add_command_set_player(reach, keeper_id, false) == 0);
    }
    pair.run_until(launch + 0.1f);
    pair.home.match.run_until(reach + 0.05f);
    REQUIRE(home.ball().get_owner_at(reach) == keeper_id);
    REQUIRE(pair.away.match.now() < reach);
    const float cut = (pair.away.match.now() + reach) * 0.5f;
    pair.off_field_from(cut);
    pair.run_until(reach + 0.5f);
    for (c_fb_match* m : {&home, &away})
        CHECK(m->ball().get_owner_at(reach + 0.1f) != keeper_id);
    check_same_ball(home, away, cut, reach + 0.5f);
}

TEST_CASE("match pair: a kick deleted after it ran on one client launches the ball on neither")
{
    // A pass the other side's user sent: home ran it (its launch written ahead) before a
    // command for an earlier time replaced it (a tackle's effect, written on both clients as
    // the duel's result arrives); away had the effect before its frame reached the pass.
    match_pair pair(nullptr, nullptr, true);
    pair.start_play();
    c_fb_match& home = pair.home.match.match;
    c_fb_match& away = pair.away.match.match;
    c_fb_player& passer = *away.get_team(1)->get_player(9);
    const int id = passer.get_id();
    const int receiver_id = away.get_team(1)->get_player(7)->get_id();
    const float held = pair.now() + 0.1f;
    for (c_fb_match* m : {&home, &away})
        REQUIRE(m->ball().add_command_set_player(held, id, false) == 0);
    pair.run_until(held + 0.05f);
    const float kick = pair.now() + 0.2f;
    const NiPoint3 to = away.get_player(receiver_id)->get_position_at(held);
    REQUIRE(passer.add_attack_command(pcmdPass, kick, to, receiver_id, 0.0f, true) == 0);
    pair.exchange();
    const auto launches = [id](c_fb_match& m)
    {
        int n = 0;
        c_game_var& commands = m.ball().commands();
        for (int i = 0; i < commands.count(); ++i)
        {
            const auto* k = static_cast<const kf_ball_cmd_base_t*>(commands.get(i));
            n += k->command == FB_BALL_CMD_LAUNCH && static_cast<const kf_ball_cmd_launch_t*>(k)->launcher_id == id;
        }
        return n;
    };
    pair.home.match.run_until(kick + 0.05f);
    REQUIRE(launches(home) == 1);
    REQUIRE(pair.away.match.now() < kick);
    const float effect = kick - 0.05f;
    const NiPoint3 at = away.get_player(id)->get_position_at(held);
    for (c_fb_match* m : {&away, &home})
        REQUIRE(m->get_player(id)->add_effect_command(pcmdRun, effect, effect + 0.5f, 0.0f, at,
                                                      at + NiPoint3(1.0f, 0.0f, 0.0f)) == 0);
    pair.run_until(kick + 1.5f);
    for (c_fb_match* m : {&home, &away})
        CHECK(launches(*m) == 0);
    check_same_ball(home, away, held, kick + 1.5f);
}

TEST_CASE("match pair: an owner arriving after a later ball command ran here runs before it, as on the client that "
          "had it first")
{
    // Home gives the ball to a player, then his receive blends it on; away ran the blend
    // before the owner, decided for an earlier time, arrived.
    match_pair pair;
    pair.start_play();
    c_fb_match& home = pair.home.match.match;
    c_fb_match& away = pair.away.match.match;
    const float joined = pair.now() + 0.2f;
    const float blend = joined + 0.05f;
    const int taker_id = home.get_team(0)->get_player(7)->get_id();
    const NiPoint3 from(1.0f, 2.0f, 0.11f);
    const NiPoint3 to(2.0f, 2.5f, 0.11f);
    REQUIRE(home.ball().add_command_set_player(joined, taker_id, false) == 0);
    for (c_fb_match* m : {&home, &away})
        REQUIRE(m->ball().add_command_blend(blend, from, blend + 0.2f, to) == 0);
    pair.run_until(blend + 0.1f);
    REQUIRE(away.ball().get_owner_at(joined) != taker_id);
    REQUIRE(away.ball().add_command_set_player(joined, taker_id, false) == 0);
    pair.run_until(blend + 0.5f);
    for (float t : {joined, joined + 0.02f, blend + 0.1f, blend + 0.3f})
    {
        CAPTURE(t);
        CHECK(home.ball().get_owner_at(t) == away.ball().get_owner_at(t));
        CHECK(home.ball().get_position_at(t) == away.ball().get_position_at(t));
    }
    CHECK(home.ball().positions().count() == away.ball().positions().count());
    CHECK(home.ball().owners().count() == away.ball().owners().count());
}

TEST_CASE("match pair: a stand cut short by a command a state's cancel deleted stands on to the command put back")
{
    // Home held a command of his own (never sent) that cut a player's stand short, and had
    // the other client's later command before preparing a state from before both; its clock
    // is past them all by then. Away prepared the state first and sent that command after.
    match_pair pair(nullptr, nullptr, true);
    pair.start_play();
    c_fb_match& home = pair.home.match.match;
    c_fb_match& away = pair.away.match.match;
    const int id = away.get_team(1)->get_player(5)->get_id();
    const float s0 = pair.now() + 0.1f;
    const float cut = s0 + 0.15f;
    const float own = s0 + 0.3f;
    const float later = cut + PCMD_VOID_OPENING + 0.2f;
    const NiPoint3 at = away.get_player(id)->get_position_at(s0);
    for (c_fb_match* m : {&home, &away})
        REQUIRE(m->get_player(id)->add_command(pcmdIdle, s0, s0 + 5.0f, 0.0f, at, at, false) == 0);
    REQUIRE(home.get_player(id)->add_command(pcmdRun, own, own + 0.3f, 0.0f, at, at + NiPoint3(1.0f, 0.0f, 0.0f),
                                             false) == 0);
    pair.run_until(s0 + 0.05f);
    REQUIRE(away.set_state(cut, 3.0f, MATCH_STATE_OFF_FIELD) == 0);
    pair.away.match.run_until(cut + 0.01f);
    REQUIRE(away.get_player(id)->add_command(pcmdRun, later, later + 0.3f, 0.0f, at,
                                             at + NiPoint3(0.0f, 1.0f, 0.0f), true) == 0);
    pair.exchange();
    pair.home.match.run_until(later + 0.1f);
    REQUIRE(home.set_state(cut, 3.0f, MATCH_STATE_OFF_FIELD) == 0);
    pair.run_until(later + 0.5f);
    c_game_var& mine = home.get_player(id)->command_timeline();
    c_game_var& theirs = away.get_player(id)->command_timeline();
    CHECK(home.get_player(id)->get_command_at(own + 0.1f) == pcmdIdle);
    CHECK(away.get_player(id)->get_command_at(own + 0.1f) == pcmdIdle);
    REQUIRE(mine.count() == theirs.count());
    for (int i = 0; i < mine.count(); ++i)
    {
        CAPTURE(i);
        CHECK(mine.get(i)->start == theirs.get(i)->start);
        CHECK(mine.get(i)->end == theirs.get(i)->end);
    }
}

TEST_CASE("match pair: commands a state's preparation puts back run again on the client that had run past them too")
{
    // Away sent a player's runs: one in a state's opening (void once it is prepared), two
    // after it. Away prepares the state between the last two runs' starts, home only after
    // both ran there: both run the kept runs again from the first one, the stand in the gap
    // the void one left included.
    match_pair pair(nullptr, nullptr, true);
    pair.start_play();
    c_fb_match& home = pair.home.match.match;
    c_fb_match& away = pair.away.match.match;
    const int id = away.get_team(1)->get_player(5)->get_id();
    const float s0 = pair.now() + 0.2f;
    const float cut = s0 + 0.3f;
    const float opening = cut + 0.1f;
    const float first = cut + PCMD_VOID_OPENING + 0.1f;
    const float second = first + 0.3f;
    const NiPoint3 at = away.get_player(id)->get_position_at(s0);
    c_fb_player& runner = *away.get_player(id);
    REQUIRE(runner.add_command(pcmdRun, s0, s0 + 5.0f, 0.0f, at, at + NiPoint3(8.0f, 0.0f, 0.0f), true) == 0);
    REQUIRE(runner.add_command(pcmdRun, opening, opening + 5.0f, 0.0f, at, at + NiPoint3(0.0f, 8.0f, 0.0f), true) ==
            0);
    REQUIRE(runner.add_command(pcmdRun, first, first + 5.0f, 0.0f, at, at + NiPoint3(-8.0f, 0.0f, 0.0f), true) == 0);
    REQUIRE(runner.add_command(pcmdRun, second, second + 5.0f, 0.0f, at, at + NiPoint3(0.0f, -8.0f, 0.0f), true) ==
            0);
    pair.exchange();
    pair.away.match.run_until(first + 0.05f);
    pair.home.match.run_until(second + 0.05f);
    REQUIRE(pair.away.match.now() < second);
    for (c_fb_match* m : {&away, &home})
        REQUIRE(m->set_state(cut, 3.0f, MATCH_STATE_OFF_FIELD) == 0);
    pair.run_until(second + 0.5f);
    c_game_var& mine = home.get_player(id)->command_timeline();
    c_game_var& theirs = away.get_player(id)->command_timeline();
    REQUIRE(mine.count() == theirs.count());
    for (int i = 0; i < mine.count(); ++i)
    {
        CAPTURE(i);
        CHECK(mine.get(i)->start == theirs.get(i)->start);
        CHECK(mine.get(i)->end == theirs.get(i)->end);
        CHECK(static_cast<const kf_cmd_t*>(mine.get(i))->command ==
              static_cast<const kf_cmd_t*>(theirs.get(i))->command);
    }
    CHECK(home.get_player(id)->get_command_at(opening + 0.1f) == pcmdIdle);
    CHECK(away.get_player(id)->get_command_at(opening + 0.1f) == pcmdIdle);
    for (float t : {opening + 0.1f, first + 0.1f, second + 0.1f, second + 0.4f})
    {
        CAPTURE(t);
        CHECK(home.get_player(id)->get_position_at(t) == away.get_player(id)->get_position_at(t));
    }
}

TEST_CASE("match pair: a blend from before a state prepared here ends at it and keeps what the state gave the ball")
{
    // A receive's blend from just before a restart: away ran it before preparing the restart,
    // whose preparation cut it and gave the ball to the taker; home prepared the restart and
    // gave the ball first, and ran the receive only then (it arrived late).
    match_pair pair;
    pair.start_play();
    c_fb_match& home = pair.home.match.match;
    c_fb_match& away = pair.away.match.match;
    const float blend = pair.now() + 0.2f;
    const float s = blend + 0.05f;
    const int taker_id = home.get_team(0)->get_player(7)->get_id();
    const NiPoint3 from(1.0f, 2.0f, 0.11f);
    const NiPoint3 to(3.0f, 2.5f, 0.11f);
    REQUIRE(away.ball().add_command_blend(blend, from, blend + 0.2f, to) == 0);
    pair.away.match.run_until(blend + 0.02f);
    REQUIRE(away.set_state(s, 3.0f, MATCH_STATE_OFF_FIELD) == 0);
    pair.away.match.run_until(s + 0.02f);
    REQUIRE(away.ball().add_command_set_player(s, taker_id, false) == 0);
    REQUIRE(home.set_state(s, 3.0f, MATCH_STATE_OFF_FIELD) == 0);
    pair.home.match.run_until(s + 0.02f);
    REQUIRE(home.ball().add_command_set_player(s, taker_id, false) == 0);
    pair.home.match.run_until(s + 0.04f);
    REQUIRE(home.ball().add_command_blend(blend, from, blend + 0.2f, to) == 0);
    pair.run_until(s + 0.5f);
    for (c_fb_match* m : {&home, &away})
        CHECK(m->ball().get_owner_at(s + 0.1f) == taker_id);
    check_same_ball(home, away, blend, s + 0.5f);
    CHECK(home.ball().commands().count() == away.ball().commands().count());
}

TEST_CASE("match pair: a keeper's steal holds the ball from its contact through a catch's blend from before it, "
          "whether or not the client had entered the steal's stop")
{
    // The steal, decided earlier, gives the keeper the ball and his stop at its contact; a
    // catch of a shot keeps the ball from the players and blends it towards his hands from
    // just before it. Home writes the catch before the stop's command ran there, away after
    // it prepared the stop.
    match_pair pair;
    pair.start_play();
    c_fb_match& home = pair.home.match.match;
    c_fb_match& away = pair.away.match.match;
    const float b = pair.now() + 0.2f;
    const float w = b + 0.003f;
    const int keeper_id = home.get_team(1)->get_player(0)->get_id();
    const NiPoint3 spot = home.field().goal(1).half_penalty_spot;
    const NiPoint3 from(1.0f, -40.0f, 0.3f);
    const NiPoint3 hands(2.0f, -41.0f, 1.5f);
    for (c_fb_match* m : {&home, &away})
    {
        REQUIRE(m->ball().add_command_set_player(w, keeper_id, false) == 0);
        m->add_command_keeper_has_ball(w, 1, spot, false);
    }
    pair.run_until(b - 0.02f);
    REQUIRE(home.ball().keep_from_players(b, 0.8f) == 0);
    REQUIRE(home.ball().add_command_blend(b, from, b + 0.8f, hands) == 0);
    pair.away.match.run_until(w + 0.01f);
    REQUIRE(away.get_current_state() == MATCH_STATE_KEEPER_CATCHES_BALL);
    REQUIRE(away.ball().keep_from_players(b, 0.8f) == 0);
    REQUIRE(away.ball().add_command_blend(b, from, b + 0.8f, hands) == 0);
    pair.run_until(w + 1.0f);
    for (c_fb_match* m : {&home, &away})
        CHECK(m->ball().get_owner_at(w + 0.1f) == keeper_id);
    check_same_ball(home, away, b, w + 1.0f);
}

TEST_CASE("match pair: the crowd's reaction to a state taken back goes with it, on the client that had entered it")
{
    // Home entered a keeper's catch (its crowd groans); the other client's outcome, the ball
    // off the field from the same instant, replaced it on both before away got there.
    match_pair pair;
    pair.start_play();
    c_fb_match& home = pair.home.match.match;
    c_fb_match& away = pair.away.match.match;
    const float s = pair.now() + 0.1f;
    REQUIRE(home.set_state(s, 3.0f, MATCH_STATE_KEEPER_CATCHES_BALL) == 0);
    pair.home.match.run_until(s + 0.05f);
    REQUIRE(home.crowd().state_timeline().get_keyframe_at(s + 0.01f) != nullptr);
    for (c_fb_match* m : {&home, &away})
        REQUIRE(m->set_state(s, 3.0f, MATCH_STATE_OFF_FIELD) == 0);
    pair.run_until(s + 0.5f);
    for (c_fb_match* m : {&home, &away})
    {
        c_game_var& crowd = m->crowd().state_timeline();
        for (int i = 0; i < crowd.count(); ++i)
            CHECK(static_cast<const kf_state_t*>(crowd.get(i))->value != MATCH_STATE_KEEPER_CATCHES_BALL);
    }
    check_same_records(home.crowd().state_timeline(), away.crowd().state_timeline());
}

TEST_CASE("match pair: a checkpoint's hash is the same whether or not the client has trimmed a restart's history yet")
{
    // Each client trims at the frame after it entered a restart; the other may hash the
    // checkpoint before its own frame gets there. A player's bonus records are history the
    // trim takes.
    match_pair pair;
    pair.start_play();
    c_fb_match& home = pair.home.match.match;
    c_fb_player& player = *home.get_team(0)->get_player(6);
    const float t0 = pair.now() + 0.1f;
    for (int n = 0; n < 4; ++n)
        REQUIRE(player.set_bonus_state(t0 + 0.3f * static_cast<float>(n), 0.2f, 10 + n) == 0);
    pair.run_until(t0 + 2.5f);
    const float s = pair.now() + 0.1f;
    const float checkpoint = s - 0.2f;
    for (c_fb_match* m : {&home, &pair.away.match.match})
        REQUIRE(m->set_state(s, 3.0f, MATCH_STATE_OFF_FIELD) == 0);
    for (int guard = 0; guard < 100 && !(home.pending_trim > 0.0f); ++guard)
        pair.home.match.frame();
    REQUIRE(home.pending_trim == s);
    const uint64_t untrimmed = fb_match_parts_hash(fb_match_state_parts(home, checkpoint));
    const int bonus = player.bonus_timeline().count();
    home.context().var_mgr.trim_all_before(home.pending_trim - 1.0f);
    REQUIRE(player.bonus_timeline().count() < bonus);
    CHECK(fb_match_parts_hash(fb_match_state_parts(home, checkpoint)) == untrimmed);
}

TEST_CASE("match pair: a side's sector written ahead by play on the client that had not yet heard of the stop "
          "goes with the stop's preparation")
{
    // Play writes each side's sector for the next half second from where the ball will be. The
    // away client runs play past the home client's stop before the stop arrives, while the ball
    // is due somewhere else: a free kick's taker is chosen by that sector.
    match_pair pair;
    pair.start_play();
    c_fb_match& home = pair.home.match.match;
    c_fb_match& away = pair.away.match.match;
    const float now = pair.now();
    float mark = std::floor(2.0f * now + 1.0f) * 0.5f;
    if (mark - now < 0.4f)
        mark += 0.5f;
    const float s = mark - 0.3f;
    const NiPoint3 elsewhere(25.0f, 35.0f, 0.11f);
    REQUIRE(home.get_field()->get_sector(elsewhere) != home.get_team(0)->get_sector_at(s));
    for (c_fb_match* m : {&home, &away})
    {
        REQUIRE(m->ball().attach_to_player(s + 0.05f, FB_BALL_FREE, 2.0f) == 0);
        REQUIRE(m->ball().add_command_set_position(s + 0.05f, elsewhere) == 0);
    }
    REQUIRE(home.add_command_off_field(s, 1, NiPoint3(0.0f, 0.0f, 0.0f), true) == 0);
    pair.deliver_home_late(mark - 0.05f);
    REQUIRE(away.get_current_state() == MATCH_STATE_OFF_FIELD);
    for (int side = 0; side < 2; ++side)
        for (float t : {s, mark, mark + 1.0f})
        {
            CAPTURE(side);
            CAPTURE(t);
            CHECK(away.get_team(side)->get_sector_at(t) == home.get_team(side)->get_sector_at(t));
        }
}

namespace
{
// The ball's records as the state hash takes them in: where each hold and flight begins and ends.
uint64_t ball_positions_hash(c_fb_match& m, float t)
{
    for (const fb_match_part_hash& part : fb_match_state_parts(m, t))
        if (part.part == "ball positions")
            return part.hash;
    FAIL("no ball positions in the state hash");
    return 0;
}
} // namespace

TEST_CASE("match pair: a run of the kick-off's taker that arrives after the kick-off was prepared leaves the ball at "
          "his spot on both clients")
{
    // The taker was still walking on when his client prepared the kick-off (a short walk-on);
    // the other client prepared it before the walk reached it, and the ball joined him at his
    // spot there first.
    match_pair pair(nullptr, nullptr, true);
    pair.start_play();
    c_fb_match& home = pair.home.match.match;
    c_fb_match& away = pair.away.match.match;
    const float now = pair.now();
    const float kick_off = now + 0.4f;
    for (c_fb_match* m : {&home, &away})
        REQUIRE(m->set_state(kick_off, 1.0f, MATCH_STATE_KICK_OFF) == 0);
    c_fb_player* taker = home.get_team(0)->get_player(c_fb_team::kFieldSlots - 1);
    const NiPoint3 from = taker->get_position_at(now);
    // Away from the ball, which he would otherwise pick up on the way.
    const NiPoint3 away_from_ball(from.x < home.ball().get_position_at(now).x ? -8.0f : 8.0f, 8.0f, 0.0f);
    REQUIRE(taker->add_command(pcmdRun, kick_off - 0.05f, now + 2.0f, 90.0f, from, from + away_from_ball, true) ==
            0);
    pair.deliver_home_late(kick_off + 0.2f);
    pair.run_until(kick_off + 0.5f);
    for (c_fb_match* m : {&home, &away})
        REQUIRE(m->ball().get_owner_at(kick_off + 0.1f) == taker->get_id());
    check_same_ball(home, away, kick_off, kick_off + 0.5f);
    CHECK(ball_positions_hash(home, kick_off + 0.5f) == ball_positions_hash(away, kick_off + 0.5f));
}

TEST_CASE("match pair: a holder's run that arrives after the ball joined him moves where the hold before it ends too")
{
    // The ball goes from a home player to an away player, whose run (sent from before the join
    // and running through it) reaches home only after home joined them: the first hold ends
    // where the second begins on both clients.
    match_pair pair(nullptr, nullptr, true);
    pair.start_play();
    c_fb_match& home = pair.home.match.match;
    c_fb_match& away = pair.away.match.match;
    const float now = pair.now();
    const float first_join = now + 0.1f;
    const float second_join = now + 0.5f;
    const int first_id = home.get_team(0)->get_player(7)->get_id();
    c_fb_player& second = *away.get_team(1)->get_player(7);
    for (c_fb_match* m : {&home, &away})
        REQUIRE(m->ball().add_command_set_player(first_join, first_id, false) == 0);
    pair.run_until(first_join + 0.05f);
    for (c_fb_match* m : {&home, &away})
        REQUIRE(m->ball().add_command_set_player(second_join, second.get_id(), false) == 0);
    const NiPoint3 from = second.get_position_at(now);
    REQUIRE(second.add_command(pcmdRun, second_join - 0.2f, second_join + 1.0f, 0.0f, from,
                               from + NiPoint3(0.0f, 8.0f, 0.0f), true) == 0);
    pair.away.network.flush();
    pair.home.match.run_until(second_join + 0.1f);
    pair.away.match.run_until(second_join + 0.1f);
    fb_deliver(pair.away.out, pair.home.network);
    pair.run_until(second_join + 0.5f);
    for (c_fb_match* m : {&home, &away})
        REQUIRE(m->ball().get_owner_at(second_join + 0.1f) == second.get_id());
    CHECK(ball_positions_hash(home, second_join + 0.5f) == ball_positions_hash(away, second_join + 0.5f));
}

TEST_CASE("match pair: a card's boost from before a state that cleared the conditions ends at it, whichever came first")
{
    // Home applied the card and then entered the state (which clears every condition); away
    // entered the state first and had the card, from an earlier time, only then.
    match_pair pair;
    pair.start_play();
    const float t = pair.now() + 0.1f;
    const float s = t + 0.02f;
    c_fb_player& home_player = *pair.home.match.match.get_team(0)->get_player(3);
    c_fb_player& away_player = *pair.away.match.match.get_team(0)->get_player(3);
    REQUIRE(home_player.set_conditions(t, 3.0f, COND_BOOST_STAMINA) == 0);
    REQUIRE(home_player.clear_condition(s, COND_ALL) == 0);
    REQUIRE(away_player.clear_condition(s, COND_ALL) == 0);
    REQUIRE(away_player.set_conditions(t, 3.0f, COND_BOOST_STAMINA) == 0);
    c_game_var& mine = home_player.condition_timeline(COND_BOOST_STAMINA);
    c_game_var& theirs = away_player.condition_timeline(COND_BOOST_STAMINA);
    check_same_records(mine, theirs);
    for (int i = 0; i < mine.count() && i < theirs.count(); ++i)
        CHECK(static_cast<const kf_state_t*>(mine.get(i))->value ==
              static_cast<const kf_state_t*>(theirs.get(i))->value);
    for (c_fb_player* p : {&home_player, &away_player})
    {
        CHECK(p->has_condition_at(t + 0.01f, COND_BOOST_STAMINA));
        CHECK_FALSE(p->has_condition_at(s + 0.5f, COND_BOOST_STAMINA));
    }
}

TEST_CASE("match pair: the conditions a state's entry cleared come back once a state from before it takes its place")
{
    // Away entered a stop of its own (clearing every condition) and then had a duel's stun
    // from before it and a stop from before both, which takes the first stop's place; home
    // only ever had the stun and the earlier stop.
    match_pair pair;
    pair.start_play();
    c_fb_match& home = pair.home.match.match;
    c_fb_match& away = pair.away.match.match;
    const int id = home.get_team(0)->get_player(9)->get_id();
    const float later = pair.now() + 0.3f;
    const float earlier = later - 0.05f;
    REQUIRE(away.set_state(later, 3.0f, MATCH_STATE_OFF_FIELD) == 0);
    pair.away.match.run_until(later + 0.05f);
    for (c_fb_match* m : {&home, &away})
    {
        REQUIRE(m->get_player(id)->set_conditions(earlier, 1.5f, COND_STUNNED) == 0);
        REQUIRE(m->set_state(earlier, 5.0f, MATCH_STATE_OFFENCE) == 0);
    }
    pair.run_until(later + 0.5f);
    c_fb_player& mine = *home.get_player(id);
    c_fb_player& theirs = *away.get_player(id);
    check_same_records(mine.condition_timeline(COND_STUNNED), theirs.condition_timeline(COND_STUNNED));
    for (c_fb_player* p : {&mine, &theirs})
        CHECK(p->has_condition_at(later + 0.1f, COND_STUNNED));
}

TEST_CASE("match pair: a coach card's attack due after a stop's start holds on both clients, whether the card ran "
          "before the stop was entered or after")
{
    // Home's side plays the card that confuses the other side. Home finds the stop, from a
    // moment before the card, in the frame the card fell due, after running the card; away
    // enters the stop and has the card only afterwards.
    our_match_cards home_cards;
    our_match_cards away_cards;
    match_pair pair(home_cards.lists(), away_cards.lists());
    pair.start_play();
    c_fb_match& home = pair.home.match.match;
    c_fb_match& away = pair.away.match.match;
    REQUIRE(home.get_card(20005));
    REQUIRE(home.get_card(20005)->side_effect == COND_CONFUSED);
    REQUIRE(home.get_team(0)->add_coach_card(5) > 0);
    const float card = pair.now() + 0.2f;
    REQUIRE(home.get_team(0)->AddCardCommand(card, 20005, 0, -1, -1, false, true) == 0);
    pair.home.network.flush();
    pair.home.match.run_until(card + 0.01f);
    const float s = card - 0.03f;
    REQUIRE(away.set_state(s, 3.0f, MATCH_STATE_OFF_FIELD) == 0);
    pair.away.match.run_until(card + 0.01f);
    REQUIRE(home.set_state(s, 3.0f, MATCH_STATE_OFF_FIELD) == 0);
    fb_deliver(pair.home.out, pair.away.network);
    pair.frame();
    pair.run_until(card + 0.5f);
    for (int slot : {2, 7})
    {
        CAPTURE(slot);
        c_fb_player& mine = *home.get_team(1)->get_player(slot);
        c_fb_player& theirs = *away.get_team(1)->get_player(slot);
        check_same_records(mine.condition_timeline(COND_CONFUSED), theirs.condition_timeline(COND_CONFUSED));
        for (c_fb_player* p : {&mine, &theirs})
        {
            CHECK_FALSE(p->has_condition_at(s + 0.01f, COND_CONFUSED));
            CHECK(p->has_condition_at(card + 0.3f, COND_CONFUSED));
        }
    }
}

TEST_CASE("match pair: a move card's bonus and a later coach card's show the same on both clients, whichever ran "
          "first")
{
    // Home ran the move card and then the coach card a moment later; away had both due within
    // one frame and ran the side's card first.
    match_pair pair;
    pair.start_play();
    c_fb_card move(25);
    move.power_level = 1;
    move.bonus[FB_CARD_DURATION] = 10.0f;
    c_fb_card coach(20004);
    coach.power_level = 3;
    coach.bonus[FB_CARD_DURATION] = 5.0f;
    const float t = pair.now() + 0.1f;
    const float s = t + 0.035f;
    c_fb_player& home_player = *pair.home.match.match.get_team(1)->get_player(9);
    c_fb_player& away_player = *pair.away.match.match.get_team(1)->get_player(9);
    fb_apply_card_bonus(move, home_player, t, false, nullptr);
    fb_apply_card_bonus(coach, home_player, s, false, nullptr);
    fb_apply_card_bonus(coach, away_player, s, false, nullptr);
    fb_apply_card_bonus(move, away_player, t, false, nullptr);
    check_same_records(home_player.bonus_timeline(), away_player.bonus_timeline());
    for (c_fb_player* p : {&home_player, &away_player})
    {
        c_game_var& bonus = p->bonus_timeline();
        CHECK(bonus.count() == 2);
        const kf_base_t* first = bonus.get_keyframe_at(t + 0.01f);
        const kf_base_t* second = bonus.get_keyframe_at(s + 1.0f);
        REQUIRE(first);
        REQUIRE(second);
        CHECK(static_cast<const kf_state_t*>(first)->value == 1);
        CHECK(static_cast<const kf_state_t*>(second)->value == 3);
        CHECK(second->end == s + 5.0f);
    }
}

TEST_CASE("match pair: a move card one client ran before it heard of a stop from before it leaves no effect, and "
          "what was written on the player after it stays")
{
    // Home, the card's client, prepares the stop before the card falls due; away runs the card
    // and has the stop only afterwards, and between them a duel's effect on the player from the
    // stop's instant (written on both).
    carded_pair carded({25, "defend", 9.0f, 0.0f, 20.0f}, 4);
    match_pair& pair = carded.pair;
    c_fb_match& home = carded.home();
    c_fb_match& away = carded.away();
    const int id = carded.id;
    for (c_fb_match* m : {&home, &away})
    {
        c_fb_player_card* held = m->get_player(id)->find_card(25);
        REQUIRE(held);
        c_fb_card& card = *held->get_card();
        card.power_level = 2;
        card.side_effect = COND_BOOST_SPEED;
        card.bonus[FB_CARD_DURATION] = 3.0f;
        card.bonus[PROP_SPEED] = 20.0f;
        card.malus[FB_CARD_DURATION] = 2.0f;
        card.malus[PROP_SPEED] = -5.0f;
    }
    const float played = pair.now() + 0.3f;
    const float s = played - 0.05f;
    REQUIRE(home.get_player(id)->AddCardCommand(played, 25, -1, false, true) == 0);
    pair.home.network.flush();
    REQUIRE(home.set_state(s, 3.0f, MATCH_STATE_OFF_FIELD) == 0);
    REQUIRE(home.get_player(id)->add_property_effect(s, PROP_SPEED, 1.5f, -10.0f, -10.0f) == 0);
    fb_deliver(pair.home.out, pair.away.network);
    pair.away.match.run_until(played + 0.01f);
    REQUIRE(away.get_player(id)->bonus_timeline().count() > 0);
    REQUIRE(away.get_player(id)->add_property_effect(s, PROP_SPEED, 1.5f, -10.0f, -10.0f) == 0);
    REQUIRE(away.set_state(s, 3.0f, MATCH_STATE_OFF_FIELD) == 0);
    pair.run_until(played + 0.5f);

    c_fb_player& mine = *home.get_player(id);
    c_fb_player& theirs = *away.get_player(id);
    for (c_fb_player* p : {&mine, &theirs})
    {
        CHECK(p->bonus_timeline().count() == 0);
        CHECK_FALSE(p->has_condition_at(played + 0.1f, COND_BOOST_SPEED));
        CHECK(p->get_property_effect_at(played, PROP_SPEED) == -10.0f);
    }
    check_same_records(mine.condition_timeline(COND_BOOST_SPEED), theirs.condition_timeline(COND_BOOST_SPEED));
    c_game_var& speed = mine.property_timeline(PROP_SPEED);
    c_game_var& their_speed = theirs.property_timeline(PROP_SPEED);
    check_same_records(speed, their_speed);
    for (int i = 0; i < speed.count() && i < their_speed.count(); ++i)
    {
        CAPTURE(i);
        CHECK(static_cast<const kf_float_t*>(speed.get(i))->value_start ==
              static_cast<const kf_float_t*>(their_speed.get(i))->value_start);
        CHECK(static_cast<const kf_float_t*>(speed.get(i))->value_end ==
              static_cast<const kf_float_t*>(their_speed.get(i))->value_end);
    }
}

TEST_CASE("match pair: a shove's side follows its target on both clients, wherever each holds the victim")
{
    // The victim's place at the shove's start differs between the clients while an outcome or
    // a command of his from before it still travels; the target the shove was written with
    // does not.
    match_pair pair(nullptr, nullptr, true);
    // The two sides of a shove last differently long.
    for (paired_client* c : {&pair.home, &pair.away})
        c->match.animations.add("shoveL", 0.8f);
    pair.start_play();
    pair.run_until(pair.now() + 1.0f);
    c_fb_match& home = pair.home.match.match;
    c_fb_match& away = pair.away.match.match;
    c_fb_player& shover = *away.get_team(1)->get_player(6);
    const int shover_id = shover.get_id();
    const float victim_id = static_cast<float>(home.get_team(0)->get_player(4)->get_id());
    std::vector<int> sides;
    for (float side : {3.0f, -3.0f})
    {
        const float s = pair.now() + 0.3f;
        const NiPoint3 at = shover.get_position_at(s);
        const NiPoint3 f = shover.get_facing_vector_at(s);
        const NiPoint3 target = at + NiPoint3(f.y * side, -f.x * side, 0.0f);
        REQUIRE(shover.add_command(pcmdShove, s, s + 0.8f, victim_id, at, target, true) == 0);
        pair.exchange();
        pair.run_until(s + 1.0f);
        c_fb_player* a = home.get_player(shover_id);
        c_fb_player* b = away.get_player(shover_id);
        REQUIRE(a->get_command_at(s) == pcmdShove);
        REQUIRE(b->get_command_at(s) == pcmdShove);
        for (float u : {s + 0.05f, s + 0.7f})
        {
            CAPTURE(u);
            CHECK(a->get_gfx_node()->get_animation_id_at(u) == b->get_gfx_node()->get_animation_id_at(u));
            CHECK(a->get_position_at(u) == b->get_position_at(u));
        }
        sides.push_back(b->get_gfx_node()->get_animation_id_at(s + 0.05f));
    }
    CHECK(sides[0] != sides[1]);
}

TEST_CASE("match pair: a keeper's catch plays from where the deciding client had him, whatever the other holds of "
          "him then")
{
    // The other client holds a step of the keeper's from before the decision that the deciding
    // client had not received when it decided (a command of his that crossed the decision).
    match_pair pair;
    pair.start_play();
    const float t0 = pair.now() + 0.2f;
    const float kick = t0 + 0.5f;
    c_fb_match& home = pair.home.match.match;
    c_fb_match& away = pair.away.match.match;
    const int keeper_id = away.get_team(0)->get_player(0)->get_id();
    shoot_at_keeper(pair, t0, kick, 0.0f);
    away.random().set_seed(saving_seed());
    home.get_player(keeper_id)->get_gfx_node()->add_move(kick - 0.2f, 0.2f, NiPoint3(0.0f, 49.0f, 0.0f),
                                                         NiPoint3(0.5f, 46.0f, 0.0f));
    for (int guard = 0; guard < 200 && blend_command_start(home) < 0.0f; ++guard)
        pair.frame();
    REQUIRE(away.conflict_timeline().count() == 1);
    const kf_cr_cmd_t decided = *static_cast<const kf_cr_cmd_t*>(away.conflict_timeline().get(0));
    REQUIRE(decided.outcome == FB_KEEPER_CAUGHT);
    REQUIRE_FALSE(home.get_player(keeper_id)->get_position_at(decided.start) ==
                  away.get_player(keeper_id)->get_position_at(decided.start));
    CHECK(decided.point_b == away.get_player(keeper_id)->get_position_at(decided.start));
    pair.run_until(decided.extra_time() + 1.0f);
    const auto blend_target = [](c_fb_match& m) {
        c_game_var& commands = m.ball().commands();
        for (int i = 0; i < commands.count(); ++i)
            if (static_cast<const kf_ball_cmd_base_t*>(commands.get(i))->command == FB_BALL_CMD_BLEND)
                return static_cast<const kf_ball_cmd_set_blend_t*>(commands.get(i))->to;
        FAIL("no blend into the keeper's hands");
        return NiPoint3(0.0f, 0.0f, 0.0f);
    };
    CHECK(blend_target(home) == blend_target(away));
    const auto& home_ai = *static_cast<c_fb_keeper_ai*>(home.get_player(keeper_id)->get_ai());
    const auto& away_ai = *static_cast<c_fb_keeper_ai*>(away.get_player(keeper_id)->get_ai());
    CHECK(home_ai.get_target_point() == away_ai.get_target_point());
    CHECK(home_ai.get_catch_kind() == away_ai.get_catch_kind());
}

TEST_CASE("match pair: a free kick holds the ball to its own end, whether or not a later command of the taker "
          "has cut it there yet")
{
    // The taker's client writes a later command for him before its frame runs the kick; the
    // other client runs the kick before that command arrives. The ball held as kicked from
    // the kick on is what lets it leave the team mate who holds it at the kick.
    match_pair pair(nullptr, nullptr, true);
    pair.start_play();
    pair.run_until(pair.now() + 0.5f);
    c_fb_match& home = pair.home.match.match;
    c_fb_match& away = pair.away.match.match;
    const int id = home.get_team(0)->get_player(5)->get_id();
    const int mate = home.get_team(0)->get_player(6)->get_id();
    const float s = pair.now() + 0.1f;
    // By their own goal, out of the other side's reach.
    const NiPoint3 at(0.0f, -44.0f, 0.0f);
    for (c_fb_match* m : {&home, &away})
    {
        m->get_player(id)->get_gfx_node()->add_move(s - 0.1f, 100.0f, at, at);
        m->get_player(mate)->get_gfx_node()->add_move(s - 0.1f, 100.0f, at + NiPoint3(1.0f, 0.0f, 0.0f),
                                                      at + NiPoint3(1.0f, 0.0f, 0.0f));
    }
    REQUIRE(home.ball().add_command_set_player(s - 0.05f, mate, true) == 0);
    // Past the run-up's contact.
    const float end = s + 1.5f;
    c_fb_player* taker = home.get_player(id);
    REQUIRE(taker->add_targeted_command(pcmdFreeKick, s, end, 0.0f, at, at + NiPoint3(0.0f, 25.0f, 1.0f), 20.0f,
                                        true) == 0);
    pair.exchange();
    const float cut = s + 0.3f;
    REQUIRE(taker->add_command(pcmdAwaitBall, cut, cut + 2.0f, 0.0f, at, at, true) == 0);
    pair.deliver_home_late(s + 0.1f);
    REQUIRE(away.get_player(id)->command_timeline().get_keyframe_at(s)->end == cut);
    pair.run_until(end + 0.5f);
    const auto launch_start = [&](c_fb_match& m) {
        for (int i = 0; i < m.ball().commands().count(); ++i)
        {
            const auto* c = static_cast<const kf_ball_cmd_base_t*>(m.ball().commands().get(i));
            if (c->command == FB_BALL_CMD_LAUNCH && c->start > s)
                return c->start;
        }
        return -1.0f;
    };
    const float kick = launch_start(home);
    REQUIRE(kick > s);
    REQUIRE(kick < end);
    CHECK(launch_start(away) == kick);
    check_same_records(home.ball().owners(), away.ball().owners());
    for (float t = kick; t < end + 0.5f; t += 0.1f)
    {
        CAPTURE(t);
        CHECK(home.ball().get_position_at(t) == away.ball().get_position_at(t));
    }
}

namespace
{
// The receiver, selected, awaits a pass to `at`; after the kick-off's pass the ball lies free
// by him on both clients, and his receive for s is written on his own client (not yet sent).
void free_ball_by_receiver(match_pair& pair, c_fb_team& team, c_fb_player& receiver, const NiPoint3& at, float now,
                           float s)
{
    team.set_selected_player(now, 300.0f, receiver.get_id());
    REQUIRE(receiver.add_command(pcmdAwaitBall, now + 0.2f, s, 0.0f, at, at, true) == 0);
    pair.exchange();
    pair.run_until(now + 0.35f);
    for (c_fb_match* m : {&pair.home.match.match, &pair.away.match.match})
    {
        REQUIRE(m->ball().attach_to_player(now + 0.4f, FB_BALL_FREE, 2.0f) == 0);
        REQUIRE(m->ball().add_command_set_position(now + 0.4f, at + NiPoint3(1.3f, 0.0f, 0.0f)) == 0);
    }
    pair.run_until(now + 0.45f);
    REQUIRE(receiver.add_command(pcmdReceive, s, s + 0.6f, 0.0f, at, at, true) == 0);
}
} // namespace

TEST_CASE("match pair: a receive of this client's player that ran before the ball's new owner arrived turns where "
          "the owner holds it, as on the client that decided him")
{
    // Away decides that a player of home's takes the ball from away's holder a moment before
    // home's receiver receives; home hears of it only after running the receive.
    match_pair pair(nullptr, nullptr, true);
    pair.start_play();
    c_fb_match& home = pair.home.match.match;
    c_fb_match& away = pair.away.match.match;
    c_fb_player& receiver = *home.get_team(0)->get_player(6);
    const int id = receiver.get_id();
    const int holder = home.get_team(1)->get_player(9)->get_id();
    const int taker = home.get_team(0)->get_player(2)->get_id();
    const float now = pair.now();
    const NiPoint3 at = receiver.get_position_at(now);
    const float s = now + 0.6f;
    REQUIRE(home.ball().set_owner(now + 0.1f, holder, true) == 0);
    REQUIRE(receiver.add_command(pcmdAwaitBall, now + 0.2f, s, 0.0f, at, at, true) == 0);
    REQUIRE(receiver.add_command(pcmdReceive, s, s + 0.6f, 0.0f, at, at, true) == 0);
    pair.exchange();
    pair.run_until(now + 0.3f);
    REQUIRE(away.ball().get_owner_at(now + 0.3f) == holder);
    REQUIRE(away.ball().set_owner(now + 0.4f, taker, true) == 0);
    pair.away.network.flush();
    pair.home.match.run_until(s + 0.05f);
    pair.away.match.run_until(s + 0.05f);
    fb_deliver(pair.away.out, pair.home.network);
    pair.frame();
    pair.run_until(s + 1.0f);
    REQUIRE(home.ball().get_owner_at(s) == taker);
    for (const float t : {s + 0.3f, s + 0.6f, s + 0.8f})
    {
        CAPTURE(t);
        CHECK(home.get_player(id)->get_rotation_at(t) == away.get_player(id)->get_rotation_at(t));
    }
    // The stand after the receive faces where the receive left him, on both.
    check_same_record(home.get_player(id)->command_timeline().get_keyframe_at(s + 0.7f),
                      away.get_player(id)->command_timeline().get_keyframe_at(s + 0.7f));
}

TEST_CASE("match pair: a receive meets a ball kept from the players as it passes, whether it ran before or after "
          "the state that follows")
{
    // The ball lies by the receiver but is on its way into a keeper's hands: nobody may take it
    // until he holds it, with the state of his catch. The receiver's client runs the receive
    // before that state; the other client only after it.
    match_pair pair(nullptr, nullptr, true);
    pair.start_play();
    c_fb_match& home = pair.home.match.match;
    c_fb_match& away = pair.away.match.match;
    const float now = pair.now();
    c_fb_player* taker = home.get_team(0)->get_player(5);
    const int keeper_id = home.get_team(1)->get_player(0)->get_id();
    const NiPoint3 at(15.0f, 15.0f, 0.0f);
    const float s = now + 0.6f;
    const float held = s + 0.15f;
    free_ball_by_receiver(pair, *home.get_team(0), *taker, at, now, s);
    pair.home.network.flush();
    for (c_fb_match* m : {&home, &away})
    {
        REQUIRE(m->ball().keep_from_players(now + 0.5f, held - (now + 0.5f)) == 0);
        REQUIRE(m->ball().add_command_set_player(held, keeper_id, false) == 0);
        REQUIRE(m->set_state(held, 3.0f, MATCH_STATE_KEEPER_CATCHES_BALL) == 0);
    }
    pair.home.match.run_until(s + 0.01f);
    REQUIRE(pair.home.match.now() < held);
    const NiPoint3 lies = home.ball().get_position_at(s);
    REQUIRE(std::fabs(lies.x - at.x) + std::fabs(lies.y - at.y) < 1.6f);
    pair.deliver_home_late(held + 0.05f);
    pair.run_until(held + 0.5f);
    for (c_fb_match* m : {&home, &away})
        CHECK(m->ball().get_owner_at(held + 0.1f) == keeper_id);
    check_same_records(home.ball().positions(), away.ball().positions());
    check_same_records(home.ball().commands(), away.ball().commands());
}

TEST_CASE("match pair: a receive that met a free ball lets it be once an owner from before it arrives, as on the "
          "client that had the owner first")
{
    // The ball lies free by away's receiver; a player of home's side takes it a moment before
    // the receive. Away has that owner before its receive runs; home has the receive ahead and
    // runs it before it hears of the owner.
    match_pair pair(nullptr, nullptr, true);
    pair.start_play();
    c_fb_match& home = pair.home.match.match;
    c_fb_match& away = pair.away.match.match;
    const float now = pair.now();
    c_fb_player* receiver = away.get_team(1)->get_player(5);
    const int other_id = away.get_team(0)->get_player(3)->get_id();
    const NiPoint3 at(15.0f, 15.0f, 0.0f);
    const float s = now + 0.6f;
    const float taken = s - 0.1f;
    free_ball_by_receiver(pair, *away.get_team(1), *receiver, at, now, s);
    pair.exchange();
    REQUIRE(away.ball().add_command_set_player(taken, other_id, false) == 0);
    pair.run_until(s + 0.05f);
    REQUIRE(has_blend_segment(home));
    REQUIRE_FALSE(has_blend_segment(away));
    REQUIRE(home.ball().add_command_set_player(taken, other_id, false) == 0);
    pair.run_until(s + 0.8f);
    for (c_fb_match* m : {&home, &away})
    {
        CHECK_FALSE(has_blend_segment(*m));
        CHECK(m->ball().get_owner_at(s + 0.01f) == other_id);
    }
    check_same_records(home.ball().positions(), away.ball().positions());
    check_same_records(home.ball().commands(), away.ball().commands());
    check_same_records(home.ball().owners(), away.ball().owners());
}

TEST_CASE("match pair: the ball joined to a player before a command of his for an earlier time ran joins him "
          "where that command puts him, as on the client that ran it first")
{
    // A command written on both clients for a time already passed (a duel's effect on him)
    // moves him from before the ball joins him: one client's frame had joined the ball when the
    // command came, the other's not yet.
    match_pair pair(nullptr, nullptr, true);
    pair.start_play();
    c_fb_match& home = pair.home.match.match;
    c_fb_match& away = pair.away.match.match;
    const int id = home.get_team(0)->get_player(5)->get_id();
    // The user steers him: no AI of his client writes over the command.
    home.get_team(0)->set_selected_player(pair.now(), 300.0f, id);
    const float join = pair.now() + 0.3f;
    for (c_fb_match* m : {&home, &away})
        REQUIRE(m->ball().add_command_set_player(join, id, false) == 0);
    const float c = join - 0.05f;
    const NiPoint3 at = away.get_player(id)->get_position_at(c) + NiPoint3(1.5f, 0.0f, 0.0f);
    const auto write_effect = [&](c_fb_match& m) {
        REQUIRE(m.get_player(id)->add_effect_command(pcmdStunned, c, c + 1.0f, 0.0f, at, at) == 0);
    };
    write_effect(away);
    pair.home.match.run_until(join + 0.05f);
    REQUIRE(home.ball().get_owner_at(join + 0.01f) == id);
    write_effect(home);
    pair.run_until(join + 0.5f);
    c_game_var& mine = home.ball().positions();
    c_game_var& theirs = away.ball().positions();
    check_same_records(mine, theirs);
    for (int i = 0; i < mine.count(); ++i)
    {
        CAPTURE(i);
        CHECK(static_cast<const kf_ball_nipoint3_base_t*>(mine.get(i))->start_point ==
              static_cast<const kf_ball_nipoint3_base_t*>(theirs.get(i))->start_point);
        CHECK(static_cast<const kf_ball_nipoint3_base_t*>(mine.get(i))->end_point ==
              static_cast<const kf_ball_nipoint3_base_t*>(theirs.get(i))->end_point);
    }
}

TEST_CASE("match pair: a duel's effect keeps the commands sent for after it, whichever client wrote the effect first")
{
    // A failed steal's fall reaches the stealer's client after it sent his tackle: the approach
    // within the fall and the tackle after it. The other client wrote the fall first and
    // refuses the approach when it arrives.
    match_pair pair(nullptr, nullptr, true);
    pair.start_play();
    c_fb_match& home = pair.home.match.match;
    c_fb_match& away = pair.away.match.match;
    c_fb_player* stealer = home.get_team(0)->get_player(7);
    const int id = stealer->get_id();
    // The user steers him: no AI of his client writes over the commands.
    home.get_team(0)->set_selected_player(pair.now(), 300.0f, id);
    const float now = pair.now();
    const float fall = now + 0.1f;
    const float up = fall + 1.0f;
    const NiPoint3 at = stealer->get_position_at(fall);
    const auto write_fall = [&](c_fb_match& m)
    { REQUIRE(m.get_player(id)->add_effect_command(pcmdStunned, fall, up, 0.0f, at, at) == 0); };
    write_fall(away);
    REQUIRE(stealer->add_command(pcmdRun, now + 0.2f, now + 0.8f, 0.0f, at, at + NiPoint3(0.0f, 4.0f, 0.0f), true) ==
            0);
    const float tackle = up + 0.2f;
    REQUIRE(stealer->add_command(pcmdRun, tackle, tackle + 0.6f, 0.0f, at, at + NiPoint3(4.0f, 0.0f, 0.0f), true) ==
            0);
    pair.exchange();
    write_fall(home);
    pair.run_until(tackle + 1.0f);
    for (c_fb_match* m : {&home, &away})
        CHECK(m->get_player(id)->get_command_at(tackle + 0.1f) == pcmdRun);
    for (float t : {fall + 0.5f, up + 0.1f, tackle + 0.1f})
        check_same_record(home.get_player(id)->command_timeline().get_keyframe_at(t),
                          away.get_player(id)->command_timeline().get_keyframe_at(t));
}

TEST_CASE("match pair: a throw-in stands the others facing as their commands due before it left them, whichever "
          "frame ran those commands")
{
    // An away player's run begins just before a throw-in and turns him. Away's frames fall
    // between the run's start and the throw-in's; home's one frame passes both, preparing the
    // throw-in before its players' update ran the run.
    match_pair pair(nullptr, nullptr, true);
    pair.start_play();
    c_fb_match& home = pair.home.match.match;
    c_fb_match& away = pair.away.match.match;
    const int id = away.get_team(1)->get_player(5)->get_id();
    // The user steers him: no AI of his client writes over the run.
    away.get_team(1)->set_selected_player(pair.now(), 300.0f, id);
    const float s = pair.now() + 0.3f;
    const float run = s - 0.02f;
    for (c_fb_match* m : {&home, &away})
    {
        m->event_team = 0;
        m->event_position = NiPoint3(-35.0f, 10.0f, 0.0f);
        REQUIRE(m->set_state(s, 10.0f, MATCH_STATE_THROW_IN) == 0);
    }
    c_fb_player& runner = *away.get_player(id);
    const NiPoint3 from = runner.get_position_at(run);
    // Square to where he faces: the run turns him.
    const float facing = runner.get_rotation_at(run) + 90.0f;
    const NiPoint3 to = from + c_fb_player::direction_from_angle(facing) * 5.0f;
    REQUIRE(runner.add_command(pcmdRun, run, run + 1.0f, facing, from, to, true) == 0);
    pair.exchange();
    REQUIRE(pair.home.match.now() < run);
    pair.home.match.frame(s + 0.01f - pair.home.match.now());
    pair.away.match.run_until(s + 0.01f, 0.01f);
    pair.run_until(s + 0.5f);
    for (c_fb_match* m : {&home, &away})
        REQUIRE(m->get_current_state() == MATCH_STATE_THROW_IN);
    CHECK(home.get_player(id)->get_rotation_at(s) == away.get_player(id)->get_rotation_at(s));
    const auto* mine = static_cast<const kf_cmd_t*>(home.get_player(id)->command_timeline().get_keyframe_at(s));
    const auto* theirs = static_cast<const kf_cmd_t*>(away.get_player(id)->command_timeline().get_keyframe_at(s));
    REQUIRE(mine);
    REQUIRE(theirs);
    CHECK(mine->start == s);
    CHECK(pcmd_float(*mine, PCMD_WORD_FACING) == pcmd_float(*theirs, PCMD_WORD_FACING));
}

TEST_CASE("match pair: a medic card that lifts a low form to 70 lifts it on both clients and its client alone sends "
          "the form text")
{
    our_match_cards home_cards;
    our_match_cards away_cards;
    match_pair pair(home_cards.lists(), away_cards.lists());
    pair.start_play();
    c_fb_match& home = pair.home.match.match;
    c_fb_match& away = pair.away.match.match;
    // Our "Club Doctor" lifts the form.
    REQUIRE(home.get_card(10001));
    REQUIRE(home.get_card(10001)->bonus[PROP_VORM] != 0.0f);
    REQUIRE(home.get_team(0)->add_medic_card(1, 1) == 0);
    c_fb_team_card* medic = home.get_team(0)->get_medic_cards().back().get();
    REQUIRE(medic);
    const int slot = 4;
    for (c_fb_match* m : {&home, &away})
    {
        c_fb_player* p = m->get_team(0)->get_player(slot);
        p->add_base_property(PROP_VORM, 55.0f - p->get_base_property(PROP_VORM));
    }
    c_fb_player* treated = home.get_team(0)->get_player(slot);
    REQUIRE(medic->activate(pair.now(), treated, nullptr) == 0);
    const std::string expected = "id=" + std::to_string(home.squad_player_id(treated->get_id())) + ";vorm=70;";
    std::vector<std::string> home_forms, away_forms;
    const float until = pair.now() + 1.0f;
    for (int guard = 0; guard < 2000 && pair.now() < until; ++guard)
    {
        pair.home.match.frame();
        pair.away.match.frame();
        pair.home.network.flush();
        pair.away.network.flush();
        for (const fb_relayed_message& m : pair.home.out.queue)
            if (m.type == MSG_TEXT_FORM)
                home_forms.push_back(m.body);
        for (const fb_relayed_message& m : pair.away.out.queue)
            if (m.type == MSG_TEXT_FORM)
                away_forms.push_back(m.body);
        fb_deliver(pair.home.out, pair.away.network);
        fb_deliver(pair.away.out, pair.home.network);
    }
    CHECK(home_forms == std::vector<std::string>{expected});
    CHECK(away_forms.empty());
    CHECK(home.get_team(0)->get_player(slot)->get_base_property(PROP_VORM) == 70.0f);
    CHECK(away.get_team(0)->get_player(slot)->get_base_property(PROP_VORM) == 70.0f);
}
