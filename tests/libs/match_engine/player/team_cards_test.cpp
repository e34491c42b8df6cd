// Coach and medic cards played on a side: who gets what for how long, on the client that
// plays the card and on the other one.
#include "tests/libs/match_engine/support/ai_test_support.h"
#include "tests/libs/match_engine/support/team_test_support.h"

#include "libs/match_engine/player/c_fb_team_card.h"
#include "libs/match_engine/player/kf_team_cmd.h"

#include "doctest/doctest.h"

namespace
{
// A card the match knows, with a bonus and a malus on speed and the given side effect.
c_fb_card* add_card(team_match& match, int id, int type, int side_effect)
{
    c_fb_card* card = new c_fb_card(id);
    card->add_ref();
    card->type = type;
    card->power_level = 4;
    card->side_effect = side_effect;
    // Played at 1, the bonus part runs from 1 to 11 and the malus part follows it from 11 to 16,
    // so a speed sample at 5 gives 8, at 13 gives -4 and at 17 gives 0.
    card->bonus[FB_CARD_DURATION] = 10.0f;
    card->bonus[PROP_SPEED] = 8.0f;
    card->malus[FB_CARD_DURATION] = 5.0f;
    card->malus[PROP_SPEED] = -4.0f;
    // The attack part has a length of its own, counted from the play and not from the end of the
    // bonus: played at 1 it is over by 8, while the bonus still runs to 11.
    card->attack[FB_CARD_DURATION] = 6.0f;
    card->attack[PROP_DEFENSE] = -9.0f;
    card->duration_ready = 10.0f;
    card->duration_active = 2.0f;
    match.cards[id] = card;
    return card;
}

// The sample times fit a card played at 1. A caller that plays at another time must take its own
// samples, as the test with a play at 2 does.
bool has_bonus(c_fb_player* p)
{
    return p->get_property_effect_at(5.0f, PROP_SPEED) == 8.0f &&
           p->get_property_effect_at(13.0f, PROP_SPEED) == -4.0f &&
           p->get_property_effect_at(17.0f, PROP_SPEED) == 0.0f;
}

// This looks at speed alone, so it detects a card whose parts change speed, as those from add_card
// do, but not a condition or a raised form.
bool untouched(c_fb_player* p)
{
    return p->get_property_effect_at(5.0f, PROP_SPEED) == 0.0f &&
           p->get_property_effect_at(13.0f, PROP_SPEED) == 0.0f;
}
} // namespace

TEST_CASE("team cards: a medic card played on a player lifts a low form and adds bonus then malus")
{
    team_match match;
    match.set_up();
    c_fb_card* card = add_card(match, 10002, 8, 0);
    card->bonus[PROP_VORM] = 5.0f;
    c_fb_team& home = match.teams[0];
    home.add_medic_card(2, 3);
    REQUIRE(home.get_medic_cards().size() == 1);
    c_fb_team_card* medic = home.get_medic_cards()[0].get();
    REQUIRE(medic);
    CHECK(medic->get_uses() == 3);
    c_fb_player* p = home.get_player(4);
    // The seeded default form may be anything from 50 up to 90 and add_base_property adds, so the
    // difference to 55 is what brings the base to 55.
    p->add_base_property(PROP_VORM, 55.0f - p->get_base_property(PROP_VORM));

    // activate writes and sends a command rather than applying the card: it returns 0, the state
    // becomes requested, and the player stays as he is until a frame reaches the command's time.
    REQUIRE(medic->activate(1.0f, p, nullptr) == 0);
    CHECK(medic->get_state() == TEAM_CARD_REQUESTED);
    CHECK(medic->use(1.0f, p, nullptr) == 10000); // not ready while requested
    REQUIRE(match.net.team_cards.size() == 1);
    CHECK(match.net.team_cards[0].card_id == 10002);
    CHECK(match.net.team_cards[0].first_id == p->get_id());

    match.frame(1.0f);
    // The form is raised to a level, not by an amount: 55 becomes 70 here, and 40 becomes 70 in
    // the test of the receiving client. The card's own 5 comes on top as a timed effect.
    CHECK(p->get_base_property(PROP_VORM) == 70.0f);
    // The owner's client reports the lifted form, once.
    REQUIRE(match.forms.size() == 1);
    CHECK(match.forms[0] == std::make_pair(p->get_id(), 70));
    CHECK(p->get_property_effect_at(5.0f, PROP_VORM) == 5.0f);
    CHECK(p->get_property_effect_at(5.0f, PROP_SPEED) == 8.0f);
    CHECK(p->get_property_effect_at(12.0f, PROP_SPEED) == -4.0f);
    CHECK(p->get_property_effect_at(17.0f, PROP_SPEED) == 0.0f);
    CHECK(untouched(home.get_player(5)));
    CHECK(medic->get_state() == TEAM_CARD_RUNNING);

    // Ready again once its ready time has run, at the first update at or after it.
    CHECK(medic->get_progress_at(6.0f) == 50);
    // The ready time of 10 counts from the play at 1, so 6 is half way and 11 is the end; at 10.9
    // the card must still be running.
    match.frame(10.9f);
    CHECK(medic->get_state() == TEAM_CARD_RUNNING);
    match.frame(11.0f);
    CHECK(medic->get_state() == TEAM_CARD_READY);
    // Playing the card has not taken a use by itself: the three are still there for consume, which
    // returns what is left and stops at 0 when asked for more than remain.
    CHECK(medic->consume(1) == 2);
    CHECK(medic->consume(3) == 0);
}

TEST_CASE("team cards: a card the user plays is scheduled a lead ahead and acts from there")
{
    team_match match;
    match.match_context.g_command_lead_time = 0.25f;
    match.set_up();
    add_card(match, 10002, 8, 0);
    c_fb_team& home = match.teams[0];
    home.add_medic_card(2, 1);
    c_fb_team_card* medic = home.get_medic_cards()[0].get();
    REQUIRE(medic);
    c_fb_player* p = home.get_player(4);
    REQUIRE(medic->activate(1.0f, p, nullptr) == 0);
    REQUIRE(match.net.team_cards.size() == 1);
    // 1 and 0.25 have exact float values, so the sum 1.25 can be compared with ==. A lead such as
    // 0.1 would need Approx.
    CHECK(match.net.team_cards[0].t == 1.25f);
    match.frame(1.0f);
    CHECK(p->get_property_effect_at(5.0f, PROP_SPEED) == 0.0f);
    match.frame(1.25f);
    CHECK(p->get_property_effect_at(1.2f, PROP_SPEED) == 0.0f);
    CHECK(p->get_property_effect_at(1.25f, PROP_SPEED) == 8.0f);
}

TEST_CASE("team cards: the side's players by card id when no player is named")
{
    team_match match;
    match.set_up();
    c_fb_team& home = match.teams[0];

    // doctest runs the test body afresh for each subcase, so the removed player and the pending
    // bonus do not carry over from one to the next.
    SUBCASE("20003: the two highest occupied field slots")
    {
        add_card(match, 20003, 8, 0);
        home.add_coach_card(3);
        home.remove_player(home.get_player(10)->get_id());
        c_fb_player* nine = home.get_player(9);
        c_fb_player* eight = home.get_player(8);
        c_fb_player* seven = home.get_player(7);
        // apply acts at once, without a command or a frame. With no player given the card id picks
        // the targets: slot 10 is empty, so 9 and 8 are the two highest.
        REQUIRE(home.get_coach_cards()[0]->apply(1.0f, nullptr) == 0);
        CHECK(has_bonus(nine));
        CHECK(has_bonus(eight));
        CHECK(untouched(seven));
    }
    SUBCASE("20004: intimidation and every field player")
    {
        add_card(match, 20004, 8, 0);
        home.add_coach_card(4);
        REQUIRE(home.get_coach_cards()[0]->apply(1.0f, nullptr) == 0);
        // The intimidation belongs to the side, not to its players, and goes with the bonus part:
        // there at 5, gone at 11.5, after the bonus ended at 11.
        CHECK(home.is_intimidated_at(5.0f));
        CHECK_FALSE(home.is_intimidated_at(11.5f));
        for (int slot = 0; slot < c_fb_team::kFieldSlots; ++slot)
            CHECK(has_bonus(home.get_player(slot)));
        CHECK(untouched(home.get_reserve(0)));
    }
    SUBCASE("20006: nobody now, the next newcomer later")
    {
        add_card(match, 20006, 8, 0);
        home.add_coach_card(6);
        REQUIRE(home.get_coach_cards()[0]->apply(1.0f, nullptr) == 0);
        for (int slot = 0; slot < c_fb_team::kFieldSlots; ++slot)
            CHECK(untouched(home.get_player(slot)));
        c_fb_player* incoming = home.get_reserve(0);
        REQUIRE(home.substitute(1.0f, home.get_player(3)->get_id(), incoming->get_id()));
        CHECK(incoming->get_property_effect_at(5.0f, PROP_SPEED) == 8.0f);
    }
}

TEST_CASE("team cards: boosts come with the bonus, harm with the malus and the attack part")
{
    team_match match;
    match.set_up();
    c_fb_team& home = match.teams[0];
    c_fb_team& away = match.teams[1];

    SUBCASE("boost")
    {
        // The side effect decides which part carries it: a boost holds from 1 to 11 with the
        // bonus, a stun waits for the malus from 11 to 16, hence the samples at 5 and 12.
        add_card(match, 20001, 8, COND_BOOST_ATTACK);
        home.add_coach_card(1);
        home.get_coach_cards()[0]->apply(1.0f, home.get_player(2));
        CHECK(home.get_player(2)->has_condition_at(5.0f, COND_BOOST_ATTACK));
        CHECK_FALSE(home.get_player(2)->has_condition_at(12.0f, COND_BOOST_ATTACK));
    }
    SUBCASE("stun through the malus")
    {
        add_card(match, 20001, 8, COND_STUNNED);
        home.add_coach_card(1);
        home.get_coach_cards()[0]->apply(1.0f, home.get_player(2));
        CHECK_FALSE(home.get_player(2)->has_condition_at(5.0f, COND_STUNNED));
        CHECK(home.get_player(2)->has_condition_at(12.0f, COND_STUNNED));
    }
    SUBCASE("an attack card without player hits the other side first")
    {
        add_card(match, 20002, 9, COND_STUNNED);
        home.add_coach_card(2);
        // The arguments after the card id are the team index, the two player ids with -1 for none,
        // the quiet flag and the send flag. The frame at the same time then runs the command.
        REQUIRE(home.AddCardCommand(1.0f, 20002, 0, -1, -1, false, true) == 0);
        match.frame(1.0f);
        for (int slot = 0; slot < c_fb_team::kFieldSlots; ++slot)
        {
            CHECK(away.get_player(slot)->has_condition_at(3.0f, COND_STUNNED));
            CHECK(away.get_player(slot)->get_property_effect_at(3.0f, PROP_DEFENSE) == -9.0f);
            CHECK(away.get_player(slot)->get_property_effect_at(8.0f, PROP_DEFENSE) == 0.0f);
            CHECK(has_bonus(home.get_player(slot)));
        }
    }
}

TEST_CASE("team cards: the other client applies the same effects with a card of its own making")
{
    team_match match;
    match.set_up();
    match.net.local_team = 1; // this client plays the away side
    add_card(match, 10001, 8, 0)->bonus[PROP_VORM] = 5.0f;
    c_fb_team& home = match.teams[0];
    c_fb_player* p = home.get_player(6);
    p->add_base_property(PROP_VORM, 40.0f - p->get_base_property(PROP_VORM));
    // The home client's command arrives.
    REQUIRE(home.AddCardCommand(2.0f, 10001, 0, p->get_id(), -1, false, false) == 0);
    // The home side holds no medic card object here; finding card 10001 in match.cards is enough
    // for the effects. Played at 2, the bonus lasts to 12 and the malus to 17.
    match.frame(2.0f);
    CHECK(p->get_property_effect_at(5.0f, PROP_SPEED) == 8.0f);
    CHECK(p->get_property_effect_at(13.0f, PROP_SPEED) == -4.0f);
    CHECK(match.net.team_cards.empty());
    // The form is lifted here too, but only the owner's client reports it.
    CHECK(p->get_base_property(PROP_VORM) == 70.0f);
    CHECK(match.forms.empty());

    // A card the lists do not know changes nothing.
    c_fb_player* q = home.get_player(7);
    REQUIRE(home.AddCardCommand(3.0f, 10009, 0, q->get_id(), -1, false, false) == 0);
    match.frame(3.0f);
    CHECK(untouched(q));
}

TEST_CASE("team cards: the substitution card swaps the players and is never applied as an effect")
{
    team_match match;
    match.set_up();
    match.place_players(0);
    c_fb_card* wissel = add_card(match, FB_CARD_SUBSTITUTION, 14, 0);
    wissel->bonus[PROP_SPEED] = 8.0f;
    c_fb_team& home = match.teams[0];
    home.add_coach_card(7);
    REQUIRE(home.get_coach_cards().size() == 1);
    c_fb_team_card* card = home.get_coach_cards()[0].get();
    c_fb_player* outgoing = home.get_player(3);
    c_fb_player* incoming = home.get_reserve(0);
    REQUIRE(card->activate(2.0f, outgoing, incoming) == 0);
    REQUIRE(match.net.team_cards.size() == 1);
    CHECK(match.net.team_cards[0].second_id == incoming->get_id());
    match.frame(2.0f);
    CHECK(home.get_player(3) == incoming);
    CHECK(untouched(incoming));
    CHECK(untouched(home.get_player(4)));
}

TEST_CASE("team cards: a command that is not quiet is shown once, written here or received; a quiet one is not")
{
    team_match match;
    match.set_up();
    c_fb_team& home = match.teams[0];
    c_fb_team& away = match.teams[1];
    const int p = home.get_player(6)->get_id();
    REQUIRE(home.AddCardCommand(1.0f, 10001, 0, p, -1, false, true) == 0);
    REQUIRE(home.AddCardCommand(1.0f, 10001, 0, p, -1, false, true) == 0); // the same twice: dropped
    REQUIRE(away.AddCardCommand(2.0f, 20002, 1, -1, -1, false, false) == 0); // the other client's
    REQUIRE(home.AddCardCommand(3.0f, 10001, 0, p, -1, true, false) == 0); // quiet
    // All four calls return 0, the dropped duplicate too, so the return value does not tell a
    // caller whether the command was new.
    REQUIRE(match.shown.size() == 2);
    CHECK(match.shown[0] == "team 0 card 10001 " + std::to_string(p) + " -1 at 1.000000");
    CHECK(match.shown[1] == "team 1 card 20002 -1 -1 at 2.000000");
}
