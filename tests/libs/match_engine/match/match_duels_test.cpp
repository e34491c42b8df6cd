#include <doctest/doctest.h>

#include "tests/libs/match_engine/support/ai_test_support.h"
#include "tests/libs/match_engine/support/match_test_cards.h"
#include "tests/libs/match_engine/support/match_test_fakes.h"

#include "libs/match_engine/cards/c_fb_card.h"
#include "libs/match_engine/player/fb_player_commands.h"
#include "libs/match_engine/player/kf_player_cmd.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
// A match in PLAY from 0 with every field player far from the centre spot, where the ball
// lies free. Players are then placed by the test.
struct duel_scene
{
    explicit duel_scene(int user_team)
        : m(user_team)
    {
        REQUIRE(m.match.start(0.0f) == 0);
        m.match.set_state(0.0f, 100.0f, MATCH_STATE_PLAY);
        for (int team = 0; team < 2; ++team)
            for (int slot = 0; slot < c_fb_team::kFieldSlots; ++slot)
            {
                c_fb_player* p = player(team, slot);
                place(p,
                      NiPoint3(-30.0f + 5.0f * static_cast<float>(slot), team == 0 ? 30.0f : -30.0f, 0.0f));
                set_skill(p, PROP_STAMINA, 100.0f);
            }
        m.match.ball().add_command_set_position(0.0f, NiPoint3(0.0f, 0.0f, 0.11f));
        m.match.ball().update(0.01f);
    }

    c_fb_player* player(int team, int slot) { return m.match.get_team(team)->get_player(slot); }
    static void place(c_fb_player* p, const NiPoint3& at)
    {
        p->get_gfx_node()->add_move(0.0f, 100.0f, at, at);
    }
    static void set_skill(c_fb_player* p, int property, float value)
    {
        p->add_base_property(property, -200.0f);
        p->add_base_property(property, value);
    }
    // The ball's holder after the ball ran its commands up to t.
    int owner_after(float t)
    {
        m.match.ball().update(t);
        return m.match.ball().get_owner_at(t);
    }
    // P starts a shove in passing at t against the holder, whose id travels in the facing word.
    void shove(c_fb_player* p, float t, c_fb_player* target)
    {
        const NiPoint3 at = p->get_position_at(t);
        REQUIRE(p->add_command(pcmdShoveInPassing, t, t + 1.0f, static_cast<float>(target->get_id()), at, at,
                               false) == 0);
        REQUIRE(p->get_command_at(t) == pcmdShoveInPassing);
    }

    headless_match m;
};

bool has_command(c_fb_player* p, int command)
{
    c_game_var& line = p->command_timeline();
    for (int i = 0; i < line.count(); ++i)
        if (static_cast<kf_cmd_t*>(line.get(i))->command == command)
            return true;
    return false;
}

int count_prefix(const std::vector<std::string>& sent, const std::string& prefix)
{
    return static_cast<int>(std::count_if(sent.begin(), sent.end(),
                                          [&](const std::string& s)
                                          { return s.compare(0, prefix.size(), prefix) == 0; }));
}
} // namespace

TEST_CASE("duels: the draw's chance follows the curve and stays within 3 to 97 percent")
{
    struct row
    {
        float d;
        int chance;
    };
    const row rows[] = {{0.0f, 50}, {10.0f, 60}, {-10.0f, 39}, {50.0f, 97}, {500.0f, 97}, {-500.0f, 3}};
    for (const row& r : rows)
    {
        CAPTURE(r.d);
        CHECK(c_fb_match::duel_chance(r.d) == r.chance);
    }
}

TEST_CASE("duels: a free ball goes to the nearer player within reach and a tie to the other side")
{
    struct row
    {
        int user_team;
        float mine;   // distance of the local side's nearest player
        float theirs; // distance of the other side's nearest player
        int taker;    // 0 the local side's player, 1 the other's, -1 nobody
    };
    const row rows[] = {
        {0, 0.5f, 0.5f, 1},
        {0, 0.4f, 0.6f, 0},
        {0, 0.6f, 0.4f, 1},
        {0, 1.2f, 1.5f, -1},
        {0, 0.4f, 1.2f, 0},
        {0, 1.2f, 0.4f, 1},
        // Nobody has held the ball yet: the client of team 0 decides, the other does nothing.
        {1, 0.4f, 0.6f, -1},
    };
    for (const row& r : rows)
    {
        CAPTURE(r.user_team);
        CAPTURE(r.mine);
        CAPTURE(r.theirs);
        duel_scene s(r.user_team);
        c_fb_player* mine = s.player(r.user_team, 5);
        c_fb_player* theirs = s.player(1 - r.user_team, 5);
        // Along x, so that the ball's height adds the same to both distances.
        duel_scene::place(mine, NiPoint3(r.mine, 0.0f, 0.0f));
        duel_scene::place(theirs, NiPoint3(-r.theirs, 0.0f, 0.0f));
        s.m.match.detect_ball_contact(1.0f);
        const int owner = s.owner_after(1.05f);
        if (r.taker < 0)
            CHECK(owner < 0);
        else
            CHECK(owner == (r.taker == 0 ? mine : theirs)->get_id());
    }
}

namespace
{
// The holder has the ball from 0.5 s; at 1 s the defender stands 0.3 m beside it.
void holder_with_defender_beside(duel_scene& s, c_fb_player* holder, c_fb_player* defender)
{
    duel_scene::place(holder, NiPoint3(0.0f, 0.0f, 0.0f));
    s.m.match.ball().add_command_set_player(0.5f, holder->get_id(), false);
    REQUIRE(s.owner_after(0.6f) == holder->get_id());
    const NiPoint3 ball = s.m.match.ball().get_position_at(1.0f);
    duel_scene::place(defender, NiPoint3(ball.x + 0.3f, ball.y, 0.0f));
}
} // namespace

TEST_CASE("duels: the automatic steal is tried unless the holder's attack beats the defence by more than 50")
{
    struct row
    {
        float attack;  // the holder's
        float defence; // the local defender's
        bool tried;
    };
    const row rows[] = {{100.0f, 10.0f, false}, {60.0f, 10.0f, true}, {40.0f, 60.0f, true}};
    for (const row& r : rows)
    {
        CAPTURE(r.attack);
        CAPTURE(r.defence);
        duel_scene s(0);
        c_fb_player* holder = s.player(1, 5);
        c_fb_player* defender = s.player(0, 5);
        duel_scene::set_skill(holder, PROP_ATTACK, r.attack);
        duel_scene::set_skill(defender, PROP_DEFENSE, r.defence);
        holder_with_defender_beside(s, holder, defender);
        const int sent_before = s.m.player_net.sent;
        s.m.match.detect_ball_contact(1.0f);
        CHECK(has_command(defender, pcmdShoveInPassing) == r.tried);
        CHECK((s.m.player_net.sent > sent_before) == r.tried);
        // The holder's side is never ordered by this client.
        CHECK_FALSE(has_command(holder, pcmdShoveInPassing));
    }
}

TEST_CASE("duels: the automatic steal starts the command lead after its frame and is written once")
{
    // Sent like any command: it must reach the other client before it falls due there.
    duel_scene s(0);
    s.m.context.g_command_lead_time = 0.12f;
    c_fb_player* holder = s.player(1, 5);
    c_fb_player* defender = s.player(0, 5);
    holder_with_defender_beside(s, holder, defender);
    const int sent_before = s.m.player_net.sent;
    s.m.match.detect_ball_contact(1.0f);
    CHECK(defender->get_command_at(1.0f) != pcmdShoveInPassing);
    CHECK(defender->get_command_at(1.12f) == pcmdShoveInPassing);
    CHECK(defender->get_command_start_at(1.12f) == doctest::Approx(1.12f));
    const int sent_once = s.m.player_net.sent;
    CHECK(sent_once > sent_before);
    // The next frame finds the steal already on its way.
    s.m.match.detect_ball_contact(1.04f);
    CHECK(s.m.player_net.sent == sent_once);
}

TEST_CASE("duels: a tackle on the holder is drawn by the holder's client and applied from its record")
{
    struct row
    {
        float defence; // the tackler's
        float attack;  // the holder's
    };
    const row rows[] = {{100.0f, 0.0f}, {0.0f, 100.0f}, {50.0f, 50.0f}, {70.0f, 40.0f}};
    int wins = 0;
    for (const row& r : rows)
    {
        CAPTURE(r.defence);
        CAPTURE(r.attack);
        for (int user = 0; user < 2; ++user)
        {
            CAPTURE(user);
            // The holder plays for team 1: only the client of team 1 decides.
            duel_scene s(user);
            c_fb_player* holder = s.player(1, 5);
            c_fb_player* tackler = s.player(0, 5);
            duel_scene::set_skill(holder, PROP_ATTACK, r.attack);
            duel_scene::set_skill(tackler, PROP_DEFENSE, r.defence);
            duel_scene::place(holder, NiPoint3(0.0f, 0.0f, 0.0f));
            duel_scene::place(tackler, NiPoint3(0.5f, 0.0f, 0.0f));
            s.m.match.ball().add_command_set_player(0.5f, holder->get_id(), false);
            REQUIRE(s.owner_after(0.6f) == holder->get_id());
            s.shove(tackler, 0.9f, holder);

            c_fb_random draws = s.m.match.random();
            const uint64_t state_before = s.m.match.random().get_state();
            s.m.match.resolve_conflicts(1.0f);
            c_game_var& records = s.m.match.conflict_timeline();
            if (user == 0)
            {
                CHECK(s.m.match.random().get_state() == state_before);
                CHECK(records.count() == 0);
                CHECK(count_prefix(s.m.net.sent, "conflict") == 0);
                continue;
            }
            const float d = tackler->get_defense_at(1.0f) + 20.0f - holder->get_attack_at(1.0f);
            const bool won = draws.next_below(100) < c_fb_match::duel_chance(d);
            wins += won;
            CHECK(s.m.match.random().get_state() == draws.get_state());
            // A failed shove in passing is written too.
            REQUIRE(records.count() == 1);
            const kf_cr_cmd_t* k = static_cast<const kf_cr_cmd_t*>(records.get(0));
            CHECK(k->start == 1.0f);
            CHECK(k->end == doctest::Approx(1.1f));
            CHECK(k->command == MATCH_CMD_CONFLICT_RESOLVED);
            CHECK(k->conflict_type == FB_CONFLICT_CARD);
            CHECK(k->card_id == FB_CARD_AUTO_STEAL);
            CHECK(k->acting_player_id == tackler->get_id());
            CHECK(k->other_player_id == holder->get_id());
            CHECK(k->outcome == (won ? 1 : 0));
            CHECK(count_prefix(s.m.net.sent, "conflict") == 1);

            // Applied once at its start: the tackler is busy with the duel, a winner has the ball.
            s.m.match.apply_conflict_result(1.05f);
            CHECK(k->executed == 1);
            CHECK(tackler->get_conflict_state_at(1.5f) == 1);
            CHECK(s.owner_after(1.1f) == (won ? tackler : holder)->get_id());
            // The tackler is in a resolved duel now: no second draw.
            const uint64_t after = s.m.match.random().get_state();
            s.m.match.resolve_conflicts(1.2f);
            CHECK(s.m.match.random().get_state() == after);
        }
    }
    // The first rows are all but certain either way.
    CHECK(wins >= 1);
    CHECK(wins <= 3);
}

TEST_CASE("duels: a second identical conflict record at the same time is refused and not sent")
{
    duel_scene s(0);
    const NiPoint3 none(0.0f, 0.0f, 0.0f);
    CHECK(s.m.match.add_command_conflict_resolved(2.0f, 1, 5, 3, 20, none, none, 1, 0, true) == 0);
    clear_error_log();
    CHECK(s.m.match.add_command_conflict_resolved(2.0f, 1, 5, 4, 20, none, none, 0, 0, true) == 10000);
    CHECK(error_log_has_line_ending("conflict command already given.\n"));
    CHECK(count_prefix(s.m.net.sent, "conflict") == 1);
    CHECK(s.m.match.conflict_timeline().count() == 1);
    // Another card or another player at that time is a record of its own.
    CHECK(s.m.match.add_command_conflict_resolved(2.0f, 1, 6, 3, 20, none, none, 1, 0, true) == 0);
    CHECK(count_prefix(s.m.net.sent, "conflict") == 2);
    // A record of an unknown type is logged when it falls due.
    clear_error_log();
    CHECK(s.m.match.add_command_conflict_resolved(3.0f, 7, 5, 3, 20, none, none, 1, 0, false) == 0);
    s.m.match.apply_conflict_result(3.05f);
    CHECK(error_log_has_line_ending("Unknown conflict type 7 given\n"));
}

TEST_CASE("duels: two results at one instant are both applied, by their decider as by the other client")
{
    for (const bool decider : {true, false})
    {
        CAPTURE(decider);
        duel_scene s(1);
        // Failed automatic steals on two holders: each leaves its acting player busy with the duel.
        c_fb_player* acting[2] = {s.player(0, 2), s.player(0, 3)};
        c_fb_player* holders[2] = {s.player(1, 2), s.player(1, 3)};
        for (c_fb_player* p : acting)
        {
            const NiPoint3 at = p->get_position_at(0.9f);
            REQUIRE(p->add_command(pcmdRun, 0.9f, 1.9f, 0.0f, at, at, false) == 0);
        }
        const NiPoint3 none(0.0f, 0.0f, 0.0f);
        for (int i = 0; i < 2; ++i)
        {
            CHECK(s.m.match.add_command_conflict_resolved(1.0f, FB_CONFLICT_CARD, FB_CARD_AUTO_STEAL,
                                                          acting[i]->get_id(), holders[i]->get_id(), none,
                                                          none, 0, 0, decider) == 0);
            // The other client applies each as it arrives, due already.
            if (!decider)
                s.m.match.apply_conflict_result(1.05f);
        }
        s.m.match.apply_conflict_result(1.05f);
        CHECK(acting[0]->get_conflict_state_at(1.5f) == 1);
        CHECK(acting[1]->get_conflict_state_at(1.5f) == 1);
    }
}

TEST_CASE("duels: a foul is drawn from the stealth of both players and booked by the card's side effect")
{
    struct row
    {
        int card_id;
        int side_effect;
        float offender_stealth;
        float other_stealth;
        bool booked;       // the offender already has a yellow card
        float foul_chance; // percent, from the curve by hand
        float card_chance; // percent
    };
    const row rows[] = {
        // o = 50 + 40 - 50: the curve is capped, 28 %; equal stealth: 30.015 % for a card.
        {3, COND_KO, 50.0f, 50.0f, false, 28.0f, 30.015f},
        {3, COND_KO, 50.0f, 50.0f, true, 28.0f, 30.015f},
        // o = 20 + 5 - 80: 12 %; a stun is never booked.
        {20, COND_STUNNED, 80.0f, 20.0f, false, 12.0f, 0.0f},
        // A card that never fouls draws nothing.
        {13, COND_KO, 50.0f, 50.0f, false, -1.0f, 0.0f},
    };
    for (const row& r : rows)
    {
        CAPTURE(r.card_id);
        CAPTURE(r.booked);
        for (int seed = 1; seed <= 12; ++seed)
        {
            CAPTURE(seed);
            duel_scene s(0);
            s.m.match.random().set_seed(static_cast<uint32_t>(seed));
            c_fb_player* offender = s.player(0, 4);
            c_fb_player* other = s.player(1, 4);
            duel_scene::set_skill(offender, PROP_STEALTH, r.offender_stealth);
            duel_scene::set_skill(other, PROP_STEALTH, r.other_stealth);
            if (r.booked)
                offender->add_offence_count(1);
            c_fb_card card(r.card_id);
            card.type = FB_CARD_TYPE_ATTACK;
            card.side_effect = r.side_effect;
            c_fb_random draws = s.m.match.random();
            s.m.match.decide_offence(1.0f, card, NiPoint3(1.0f, 2.0f, 0.0f), *offender, *other);
            int expected = -1; // no offence
            if (r.foul_chance >= 0.0f && static_cast<float>(draws.next_below(100)) <= r.foul_chance)
            {
                expected = 0;
                if (static_cast<float>(draws.next_below(100)) <= r.card_chance && r.side_effect == COND_KO)
                    expected =
                        r.booked ? 2 : (r.card_chance <= static_cast<float>(draws.next_below(100)) ? 1 : 2);
            }
            CHECK(s.m.match.random().get_state() == draws.get_state());
            if (expected < 0)
            {
                CHECK(s.m.net.count("offence") == 0);
                continue;
            }
            REQUIRE(s.m.net.count("offence") == 1);
            CHECK(s.m.net.sent.back() == "offence 1 " + std::to_string(expected));
        }
    }
}

TEST_CASE("duels: a card that is not an attack card never fouls")
{
    duel_scene s(0);
    c_fb_card card(3);
    card.type = FB_CARD_TYPE_DEFEND;
    card.side_effect = COND_KO;
    const uint64_t before = s.m.match.random().get_state();
    s.m.match.decide_offence(1.0f, card, NiPoint3(0.0f, 0.0f, 0.0f), *s.player(0, 3), *s.player(1, 3));
    CHECK(s.m.match.random().get_state() == before);
    CHECK(s.m.net.count("offence") == 0);
}

TEST_CASE("duels: a stunning card makes its target fall for its duration less his stun resistance")
{
    struct row
    {
        int card_id;
        float stun_resist;
        float fall_start; // after t
        float fall_end;
    };
    // Duration 4: resistance 50 leaves 2 s, 10 is held at 25 and leaves 3 s. Card 14 falls at
    // once, other cards after half a second's stagger.
    const row rows[] = {{20, 50.0f, 0.5f, 2.5f}, {20, 10.0f, 0.5f, 3.5f}, {14, 50.0f, 0.0f, 2.0f}};
    for (const row& r : rows)
    {
        CAPTURE(r.card_id);
        CAPTURE(r.stun_resist);
        duel_scene s(0);
        c_fb_player* target = s.player(1, 6);
        duel_scene::set_skill(target, PROP_STUN_RESIST, r.stun_resist);
        c_fb_card card(r.card_id);
        card.side_effect = COND_STUNNED;
        card.attack[FB_CARD_DURATION] = 4.0f;
        card.attack[PROP_SPEED] = -10.0f;
        const float t = 2.0f;
        s.m.match.apply_card_to_player(t, card, s.player(0, 6), *target);
        const float mid = t + (r.fall_start + r.fall_end) * 0.5f;
        CHECK(target->get_command_at(mid) == pcmdStunned);
        CHECK(target->get_command_start_at(mid) == doctest::Approx(t + r.fall_start));
        CHECK(target->get_command_end_at(mid) == doctest::Approx(t + r.fall_end));
        CHECK(target->get_command_at(t + 0.25f) == (r.fall_start > 0.0f ? pcmdRun : pcmdStunned));
        CHECK(target->has_condition_at(t + r.fall_end - 0.05f, COND_STUNNED));
        CHECK_FALSE(target->has_condition_at(t + r.fall_end + 0.05f, COND_STUNNED));
        CHECK(target->get_property_effect_at(mid, PROP_SPEED) == doctest::Approx(-10.0f));
        CHECK(target->get_property_effect_at(t + r.fall_end + 0.05f, PROP_SPEED) == doctest::Approx(0.0f));
    }
}

TEST_CASE("duels: a stunned target falls where his stagger ends, facing its way, whatever he had planned")
{
    duel_scene s(0);
    c_fb_player* target = s.player(1, 6);
    const float t = 2.0f;
    const NiPoint3 at = target->get_position_at(t);
    target->get_gfx_node()->add_rotation(0.0f, 100.0f, 90.0f, 90.0f);
    const NiPoint3 stagger_end = at + target->get_facing_vector_at(t) * 1.5f;
    // A run and a turn he had planned beyond t: the stagger replaces them once it runs, so
    // where he is at the fall must not be read from them.
    target->get_gfx_node()->add_move(t + 0.1f, 2.0f, at, at + NiPoint3(10.0f, 0.0f, 0.0f));
    target->get_gfx_node()->add_rotation(t + 0.1f, 0.3f, 90.0f, 180.0f);
    c_fb_card card(20);
    card.side_effect = COND_STUNNED;
    card.attack[FB_CARD_DURATION] = 4.0f;
    s.m.match.apply_card_to_player(t, card, s.player(0, 6), *target);
    const kf_cmd_t* fall = static_cast<const kf_cmd_t*>(target->command_timeline().get_keyframe_at(t + 1.0f));
    REQUIRE(fall != nullptr);
    REQUIRE(fall->command == pcmdStunned);
    CHECK(fall->start == doctest::Approx(t + 0.5f));
    const NiPoint3 down = pcmd_point(*fall, PCMD_WORD_FROM);
    CHECK(down.x == doctest::Approx(stagger_end.x));
    CHECK(down.y == doctest::Approx(stagger_end.y));
    CHECK(pcmd_float(*fall, PCMD_WORD_FACING) == doctest::Approx(90.0f));
}

TEST_CASE("duels: a stun reads the resistance the target's own card played at the same time gives him")
{
    // His card at 2 lowers his stun resistance for 4 s. One client has run the card's record
    // when the stun arrives, the other applies the stun first: both fall for the same time.
    const int kOwnCard = 7;
    float falls[2] = {};
    for (int card_first = 0; card_first < 2; ++card_first)
    {
        CAPTURE(card_first);
        match_test_cards cards({{kOwnCard, "defend", 10.0f, 0.0f, 20.0f}});
        headless_match m(0, "", nullptr, nullptr, false);
        m.setup.cards = cards.lists();
        m.init();
        REQUIRE(m.match.start(0.0f) == 0);
        m.match.set_state(0.0f, 100.0f, MATCH_STATE_PLAY);
        c_fb_player* target = m.match.get_team(1)->get_player(6);
        cards.carry(*target, {kOwnCard});
        c_fb_card& own = const_cast<c_fb_card&>(*m.match.get_card(kOwnCard));
        own.bonus[FB_CARD_DURATION] = 4.0f;
        own.bonus[PROP_STUN_RESIST] = -30.0f;
        duel_scene::set_skill(target, PROP_STUN_RESIST, 80.0f);
        const float t = 2.0f;
        REQUIRE(target->AddCardCommand(t, kOwnCard, -1, false, false) == 0);
        if (card_first)
            target->process_card_commands(t);
        c_fb_card stun(14);
        stun.side_effect = COND_STUNNED;
        stun.attack[FB_CARD_DURATION] = 4.0f;
        m.match.apply_card_to_player(t, stun, m.match.get_team(0)->get_player(6), *target);
        falls[card_first] = target->get_command_end_at(t + 0.1f);
    }
    CHECK(falls[0] == falls[1]);
    // About 50 (80 less the card's 30) leaves about half the duration; his 80 alone, a fifth.
    CHECK(falls[1] > 3.5f);
}

TEST_CASE("duels: a card that changes the form changes the base at once and only team 0's client reports it")
{
    for (int user = 0; user < 2; ++user)
    {
        CAPTURE(user);
        duel_scene s(user);
        c_fb_player* target = s.player(1, 2);
        duel_scene::set_skill(target, PROP_VORM, 80.0f);
        c_fb_card card(2);
        card.attack[FB_CARD_DURATION] = 5.0f;
        card.attack[PROP_VORM] = -5.0f;
        s.m.match.apply_card_to_player(1.0f, card, s.player(0, 2), *target);
        CHECK(target->get_base_property(PROP_VORM) == 75.0f);
        CHECK(target->get_property_effect_at(2.0f, PROP_VORM) == 0.0f);
        CHECK(s.m.net.count("form") == (user == 0 ? 1 : 0));
        if (user == 0)
            CHECK(s.m.net.sent.back() == "form 0 " + std::to_string(target->get_id()) + " 75");
    }
}

TEST_CASE("keeper shots: the save chance falls as the keeper outclasses the shooter")
{
    struct row
    {
        float diff; // keeper's defence - shot strength
        int chance; // the draw must exceed it for a save
    };
    const row rows[] = {{0.0f, 37}, {200.0f, 22}, {-200.0f, 52}, {10.0f, 34}};
    for (const row& r : rows)
    {
        CAPTURE(r.diff);
        CHECK(c_fb_match::keeper_save_chance(r.diff) == r.chance);
    }
}

TEST_CASE("keeper shots: the dive past a missed shot ends before the line and inside the posts")
{
    struct row
    {
        int state;
        int turn_team;
        float shot_x;   // the shot runs straight along y at this x
        float expected; // where the dive ends across the goal
    };
    // Goal 0 has its line at y = 50 and its posts at x = -3.66 and 3.66.
    const row rows[] = {
        {MATCH_STATE_PLAY, 0, -10.0f, -2.66f},
        {MATCH_STATE_PLAY, 0, 1.0f, 1.0f},
        {MATCH_STATE_PLAY, 0, 10.0f, 2.66f},
        // In a penalty the keeper guessed wrong: the kick-taker's side sees the far side.
        {MATCH_STATE_PENALTY_TAKE_SHOT, 0, 2.0f, -2.0f},
        {MATCH_STATE_PENALTY_TAKE_SHOT, 1, 2.0f, 2.0f},
        {MATCH_STATE_PENALTY_TAKE_SHOT, 1, -2.0f, 2.0f},
    };
    for (const row& r : rows)
    {
        CAPTURE(r.state);
        CAPTURE(r.turn_team);
        CAPTURE(r.shot_x);
        duel_scene s(0);
        s.m.match.set_state(0.0f, 100.0f, r.state);
        s.m.match.set_turn_team(0.0f, r.turn_team, false);
        c_fb_player* shooter = s.player(1, 9);
        c_fb_player* keeper = s.player(0, 0);
        duel_scene::place(keeper, NiPoint3(0.0f, 49.0f, 0.0f));
        shooter->set_kick_outputs(2.0f, NiPoint3(r.shot_x, 30.0f, 0.11f), NiPoint3(0.0f, 30.0f, 0.0f),
                                  NiPoint3(0.0f, 0.0f, 0.0f));
        NiPoint3 point;
        float time = 0.0f;
        s.m.match.plan_keeper_miss(*shooter, *keeper, 0, point, time);
        CHECK(point.x == doctest::Approx(r.expected));
        CHECK(point.y < 50.0f);
        CHECK(point.y > 45.0f);
        CHECK(time > 2.0f);
    }
}

TEST_CASE("keeper shots: a saved shot meets the keeper short of him and nobody takes the ball on its way")
{
    duel_scene s(0);
    c_fb_player* shooter = s.player(1, 9);
    c_fb_player* keeper = s.player(0, 0);
    duel_scene::place(keeper, NiPoint3(0.0f, 45.0f, 0.0f));
    shooter->set_kick_outputs(2.0f, NiPoint3(0.0f, 30.0f, 0.11f), NiPoint3(0.0f, 30.0f, 0.0f),
                              NiPoint3(0.0f, 0.0f, 0.0f));
    NiPoint3 point;
    float time = 0.0f;
    s.m.match.plan_keeper_intercept(*shooter, *keeper, 0, point, time);
    // The ball's height makes the 3-D distance to the keeper reach just past him: the meeting
    // point is held 0.2 m in front of him, and the ball is met 0.1 m before it.
    CHECK(point.x == doctest::Approx(0.0f));
    CHECK(point.y == doctest::Approx(44.7f).epsilon(0.0005));
    CHECK(time > 2.0f);
    CHECK(time < 3.0f);
    // The ball is nobody's from the kick on once the save's record is applied, which both
    // clients do; planning alone (on the deciding client) leaves the owners alone.
    const float midway = 2.0f + (time - 2.0f) * 0.5f;
    CHECK(s.m.match.ball().get_owner_at(midway) != FB_BALL_KICKED);
    uint32_t extra;
    std::memcpy(&extra, &time, sizeof extra);
    REQUIRE(s.m.match.add_command_conflict_resolved(2.0f, FB_CONFLICT_SHOT_ON_KEEPER, -1, shooter->get_id(),
                                                    keeper->get_id(), point, NiPoint3(0.0f, 45.0f, 0.0f),
                                                    FB_KEEPER_CAUGHT, extra, false) == 0);
    s.m.match.apply_conflict_result(2.0f);
    s.m.match.ball().update(midway);
    CHECK(s.m.match.ball().get_owner_at(midway) == FB_BALL_KICKED);
}
