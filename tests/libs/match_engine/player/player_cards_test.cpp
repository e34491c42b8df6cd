// Move cards carried by footballers: arming, targets and range, what a played card does to
// its player and who acts, its progress, and the commands that reach the other client.
#include "tests/libs/match_engine/support/ai_test_support.h"
#include "tests/libs/match_engine/support/team_test_support.h"

#include "libs/match_engine/player/c_fb_player_card.h"
#include "libs/match_engine/player/fb_player_commands.h"

#include "libs/gamedata/cards/MoveCardDef.h"
#include "libs/gamedata/cards/PlayerCardDef.h"
#include "libs/gamedata/club/c_squad_player.h"

#include "doctest/doctest.h"

namespace
{
c_fb_card* make_card(team_match& match, int id, int type, int target)
{
    c_fb_card* card = new c_fb_card(id);
    card->add_ref();
    card->type = type;
    card->target = target;
    card->power_level = 1;
    card->side_effect = COND_BOOST_SPEED;
    card->bonus[FB_CARD_DURATION] = 4.0f;
    card->bonus[PROP_SPEED] = 10.0f;
    card->malus[FB_CARD_DURATION] = 3.0f;
    card->malus[PROP_SPEED] = -5.0f;
    card->duration_active = 10.0f;
    card->duration_ready = 6.0f;
    card->action_radius = 30.0f;
    card->minimum_action_radius = 0.5f;
    match.cards[id] = card;
    return card;
}

// The holder from `from` on (an instant owner record when `to` is `from`).
void give_ball(team_match& match, c_fb_player* holder, float from = 0.0f, float to = 100.0f)
{
    kf_int_state_t* holds = new kf_int_state_t(holder->get_id());
    holds->start = from;
    holds->end = to;
    REQUIRE(match.match_ball.owners().add_keyframe(holds) == 0);
}

// A card carried by the player, armed by the local user.
CAppRCPtr<c_fb_player_card> carried(c_fb_card* card, c_fb_player* owner)
{
    CAppRCPtr<c_fb_player_card> player_card(fb_make_player_card(card));
    REQUIRE(player_card);
    player_card->set_owner(owner);
    player_card->in_use = true;
    return player_card;
}

bool has_bonus_then_malus(c_fb_player* p, float t)
{
    return p->get_property_effect_at(t + 1.0f, PROP_SPEED) == 10.0f &&
           p->has_condition_at(t + 1.0f, COND_BOOST_SPEED) &&
           p->get_property_effect_at(t + 5.0f, PROP_SPEED) == -5.0f &&
           p->get_property_effect_at(t + 8.0f, PROP_SPEED) == 0.0f;
}
} // namespace

TEST_CASE("player cards: progress of a record and of a countdown")
{
    fb_card_progress progress;
    progress.set(2.0f, 4.0f, 0.0f, 100.0f);
    CHECK(progress.at(1.0f) == 0);
    CHECK(progress.at(3.0f) == 50);
    CHECK(progress.at(4.0f) == 100);
    progress.set(0.0f, 10.0f, 100.0f, 0.0f);
    CHECK(progress.at(9.85f) == 1);
    CHECK(progress.at(9.95f) == 0);
    CHECK(progress.at(10.5f) == 100);
}

TEST_CASE("player cards: the factory by type and same types")
{
    team_match match;
    const int types[] = {-1, 14};
    for (int type : types)
    {
        c_fb_card* card = make_card(match, 90 + type, type, 0);
        CHECK(fb_make_player_card(card) == nullptr);
    }
    CHECK(fb_make_player_card(nullptr) == nullptr);
    CAppRCPtr<c_fb_player_card> a(fb_make_player_card(make_card(match, 2, 9, 1)));
    CAppRCPtr<c_fb_player_card> b(fb_make_player_card(make_card(match, 3, 9, 2)));
    CAppRCPtr<c_fb_player_card> c(fb_make_player_card(make_card(match, 4, 4, 0)));
    CHECK(a->same_type_as(*b));
    CHECK_FALSE(a->same_type_as(*c));
    CHECK(c->is_fixed());
    CHECK_FALSE(a->is_fixed());
}

TEST_CASE("player cards: a card without countdown sends its command at once")
{
    team_match match;
    match.set_up();
    c_fb_card* card = make_card(match, 41, 10, 0);
    card->duration_active = 0.0f;
    c_fb_player* owner = match.teams[0].get_player(5);
    CAppRCPtr<c_fb_player_card> move = carried(card, owner);
    REQUIRE(move->activate(1.0f, false) == 0);
    CHECK(move->get_state() == PLAYER_CARD_ARMED);
    REQUIRE(match.net.cards.size() == 1);
    CHECK(match.net.cards[0].card_id == 41);
    CHECK(match.net.cards[0].player_id == owner->get_id());
    CHECK(match.net.cards[0].target_id == -1);
    CHECK(move->activate(1.0f, false) == 10000); // not idle
}

TEST_CASE("player cards: an attack card on the ball owner waits for range and spares the keeper")
{
    team_match match;
    match.set_up_placed();
    c_fb_player* owner = match.teams[0].get_player(5);
    CAppRCPtr<c_fb_player_card> move = carried(make_card(match, 2, 9, 2), owner);
    REQUIRE(move->activate(1.0f, false) == 0);
    CHECK(match.net.cards.empty());

    SUBCASE("the other keeper holds the ball")
    {
        give_ball(match, match.teams[1].get_player(0));
        move->update(2.0f);
        CHECK(match.net.cards.empty());
    }
    SUBCASE("a field player holds it within range")
    {
        c_fb_player* holder = match.teams[1].get_player(6);
        give_ball(match, holder);
        move->update(2.0f);
        REQUIRE(match.net.cards.size() == 1);
        CHECK(match.net.cards[0].target_id == holder->get_id());
    }
    SUBCASE("out of range the card stays armed until a stoppage ends it")
    {
        match.cards[2]->action_radius = 5.0f;
        give_ball(match, match.teams[1].get_player(10));
        move->update(2.0f);
        CHECK(match.net.cards.empty());
        CHECK(move->get_state() == PLAYER_CARD_ARMED);
        move->update(10.96f); // countdown seen at 0
        CHECK(move->get_state() == PLAYER_CARD_ENDED);
    }
}

TEST_CASE("player cards: a played card acts for its own side and gives bonus then malus")
{
    team_match match;
    match.set_up_placed();
    c_fb_player* owner = match.teams[0].get_player(5);
    c_fb_player* x = match.teams[1].get_player(5);
    CAppRCPtr<c_fb_player_card> move = carried(make_card(match, 2, 9, 2), owner);
    REQUIRE(move->activate(1.0f, false) == 0);

    // A duel's record: the card judges its condition here when it falls due.
    SUBCASE("the condition holds: an elbow on X")
    {
        give_ball(match, x);
        move->play(2.0f, x, PCARD_DUEL);
        CHECK(move->get_state() == PLAYER_CARD_ACTIVE);
        // An elbow from a distance starts with the approach run.
        const int command = owner->get_command_at(2.5f);
        CHECK((command == pcmdApproach || command == pcmdElbow));
        CHECK(has_bonus_then_malus(owner, 2.0f));
        CHECK(move->get_progress_at(5.0f) == 50);
        CHECK(move->finish());
        CHECK_FALSE(move->finish());
    }
    SUBCASE("the condition fails: nothing at all")
    {
        move->play(2.0f, x, PCARD_DUEL);
        CHECK(move->get_state() == PLAYER_CARD_ENDED);
        CHECK(owner->get_command_at(2.5f) != pcmdElbow);
        CHECK(owner->get_command_at(2.5f) != pcmdApproach);
        CHECK(owner->get_property_effect_at(3.0f, PROP_SPEED) == 0.0f);
    }
}

TEST_CASE("player cards: the other side's card issues nothing here and gives the bonus as its own client judged")
{
    // The card's client judged the elbow's condition when it wrote the record; the holder here
    // may differ by then (a steal for an earlier time reached one client late): the record's
    // judgement decides. Only a duel's record, which both clients wrote, is judged here.
    struct row
    {
        int judged;
        bool x_holds_here;
        bool bonus;
    };
    const row rows[] = {
        {PCARD_PLAYED, true, true}, {PCARD_PLAYED, false, true}, {PCARD_MISSED, true, false},
        {PCARD_MISSED, false, false}, {PCARD_DUEL, true, true}, {PCARD_DUEL, false, false},
    };
    for (const row& r : rows)
    {
        CAPTURE(r.judged);
        CAPTURE(r.x_holds_here);
        team_match match;
        match.set_up_placed();
        c_fb_player* foreign = match.teams[1].get_player(4);
        c_fb_player* x = match.teams[0].get_player(4);
        // The card as the other client holds it: never in use here.
        CAppRCPtr<c_fb_player_card> move(fb_make_player_card(make_card(match, 2, 9, 2)));
        REQUIRE(move);
        move->set_owner(foreign);
        const size_t sent = match.net.targeted.size() + match.net.plain.size();
        if (r.x_holds_here)
            give_ball(match, x);
        move->play(2.0f, x, r.judged);
        CHECK(has_bonus_then_malus(foreign, 2.0f) == r.bonus);
        if (!r.bonus)
        {
            CHECK(foreign->get_property_effect_at(3.0f, PROP_SPEED) == 0.0f);
            CHECK_FALSE(foreign->has_condition_at(3.0f, COND_BOOST_SPEED));
        }
        CHECK(foreign->get_command_at(2.5f) != pcmdElbow);
        CHECK(foreign->get_command_at(2.5f) != pcmdApproach);
        CHECK(match.net.targeted.size() + match.net.plain.size() == sent);
        CHECK(move->get_state() == PLAYER_CARD_ENDED);
    }
}

TEST_CASE("player cards: an owner given the ball at the card's own time comes after the card")
{
    // A duel decided in the frame that wrote the card gives the ball at the card's time; its
    // writer plays the card first, the other client may have the new owner before the card.
    // (A duel's record, judged where it runs.)
    struct row
    {
        bool x_held_before;
        bool bonus;
    };
    const row rows[] = {{true, true}, {false, false}};
    for (const row& r : rows)
    {
        CAPTURE(r.x_held_before);
        team_match match;
        match.set_up_placed();
        c_fb_player* foreign = match.teams[1].get_player(4);
        c_fb_player* x = match.teams[0].get_player(4);
        c_fb_player* other = match.teams[0].get_player(6);
        CAppRCPtr<c_fb_player_card> move(fb_make_player_card(make_card(match, 2, 9, 2)));
        REQUIRE(move);
        move->set_owner(foreign);
        give_ball(match, r.x_held_before ? x : other);
        give_ball(match, r.x_held_before ? other : x, 2.0f, 2.0f);
        move->play(2.0f, x, PCARD_DUEL);
        CHECK(has_bonus_then_malus(foreign, 2.0f) == r.bonus);
    }
}

TEST_CASE("player cards: a shot at a goal narrower than half a metre draws no division by zero")
{
    team_match match;
    match.set_up();
    match.place_players(0);
    c_fb_goal& goal0 = match.pitch.goal(0);
    c_fb_goal& goal1 = match.pitch.goal(1);
    goal0.right_x = goal0.left_x + 0.2f;
    goal1.right_x = goal1.left_x + 0.2f;
    c_fb_player* owner = match.teams[0].get_player(9);
    CAppRCPtr<c_fb_player_card> shot = carried(make_card(match, 30, 12, 0), owner);
    REQUIRE(shot->activate(1.0f, true) == 0);
    shot->play_untargeted(2.0f);
    CHECK(owner->get_command_at(2.1f) == pcmdKickCurl);
    CHECK(shot->get_state() == PLAYER_CARD_ENDED);
    CHECK(has_bonus_then_malus(owner, 2.0f));
}

TEST_CASE("player cards: a special shot asks for the ball's trail on the playing client; every untargeted play "
          "withdraws it first")
{
    struct row
    {
        int card_id;
        bool trail;
    };
    // 24..29 only set the flag, 30 and 71..73 shoot as well; the rest of the untargeted cards
    // and the neighbours of the ranges leave it off.
    const row rows[] = {{24, true}, {29, true}, {30, true}, {71, true}, {73, true},
                        {23, false}, {31, false}, {70, false}, {74, false}, {41, false}};
    for (const row& r : rows)
    {
        CAPTURE(r.card_id);
        team_match match;
        match.set_up_placed();
        c_fb_player* owner = match.teams[0].get_player(9);
        CAppRCPtr<c_fb_player_card> shot = carried(make_card(match, r.card_id, 12, 0), owner);
        REQUIRE(shot->activate(1.0f, true) == 0);
        shot->play_untargeted(2.0f);
        const std::vector<bool> expected = r.trail ? std::vector<bool>{false, true} : std::vector<bool>{false};
        CHECK(match.special_shots == expected);
    }

    // The other client's copy of the card (never in use there) withdraws it and asks nothing.
    team_match match;
    match.set_up_placed();
    CAppRCPtr<c_fb_player_card> foreign(fb_make_player_card(make_card(match, 71, 12, 0)));
    REQUIRE(foreign);
    foreign->set_owner(match.teams[1].get_player(9));
    foreign->play_untargeted(2.0f);
    CHECK(match.special_shots == std::vector<bool>{false});
}

TEST_CASE("player cards: move cards from the squad record play through the card commands on both clients")
{
    team_match match;
    match.set_up_placed();
    make_card(match, 11, 10, 0);
    make_card(match, 12, 9, 1);
    PlayerCardDef definition;
    definition.ID = 7;
    definition.Type = "M";
    MoveCardDef both;
    both.ID = 11;
    both.Werking = "B";
    MoveCardDef attack_only;
    attack_only.ID = 12;
    attack_only.Werking = "A";
    c_squad_player records[2];
    for (c_squad_player& record : records)
    {
        record.card = &definition;
        REQUIRE(record.set_attack_move(&both, 0));
        REQUIRE(record.set_attack_move(&attack_only, 1));
        REQUIRE(record.set_defense_move(&both, 0));
    }
    c_fb_player* own = match.teams[0].get_player(6);
    c_fb_player* foreign = match.teams[1].get_player(6);
    own->setup_from_squad(&records[0], nullptr, 1.0f);
    foreign->setup_from_squad(&records[1], nullptr, 1.0f);
    REQUIRE(own->get_attack_moves().size() == 2);
    REQUIRE(own->get_defense_moves().size() == 1);
    CHECK(own->get_attack_moves()[0].get() == own->get_defense_moves()[0].get());

    // The local user plays card 11 of his own player: it acts here on the nearest opponent.
    c_fb_player_card* card = own->find_card(11);
    REQUIRE(card);
    card->in_use = true;
    REQUIRE(card->activate(1.0f, true) == 0);
    match.frame(1.0f);
    CHECK(card->get_state() == PLAYER_CARD_ACTIVE);
    CHECK(own->get_command_at(1.1f) == pcmdShout2);
    CHECK(has_bonus_then_malus(own, 1.0f));

    // The other client's card: its info arms it on a target, its command runs it without
    // issuing anything here, and its player still gets the bonus.
    c_fb_player_card* mirrored = foreign->find_card(11);
    REQUIRE(mirrored);
    REQUIRE(foreign->AddSendInfoCommand(1.5f, 11, own->get_id(), false) == 0);
    match.frame(1.5f);
    CHECK(mirrored->get_state() == PLAYER_CARD_ARMED);
    CHECK(mirrored->get_target() == own);
    REQUIRE(foreign->AddCardCommand(2.0f, 11, -1, false, false) == 0);
    const int before = foreign->get_command_at(2.1f);
    match.frame(2.0f);
    CHECK(foreign->get_command_at(2.1f) == before);
    CHECK(mirrored->get_state() == PLAYER_CARD_ACTIVE);
    CHECK(mirrored->get_mirrored_card_id() == 11);
    CHECK(has_bonus_then_malus(foreign, 2.0f));
    // A stop ends it.
    REQUIRE(foreign->AddCardCommand(3.0f, 11, -1, true, false) == 0);
    match.frame(3.0f);
    CHECK(mirrored->get_state() == PLAYER_CARD_ENDED);
}

TEST_CASE(
    "player cards: a card the user plays falls due a command lead after its frame, its move sent with it")
{
    // Played at once, a state the other client decided for before its start would cancel a card
    // that had already given its bonus here; a lead ahead, the state's preparation deletes it
    // before it falls due, as on the other client, which refuses it.
    team_match match;
    match.match_context.g_command_lead_time = 0.25f;
    match.set_up_placed();
    make_card(match, 11, 10, 0)->duration_active = 0.0f;
    PlayerCardDef definition;
    definition.ID = 7;
    definition.Type = "M";
    MoveCardDef shout;
    shout.ID = 11;
    shout.Werking = "A";
    c_squad_player record;
    record.card = &definition;
    REQUIRE(record.set_attack_move(&shout, 0));
    c_fb_player* own = match.teams[0].get_player(6);
    own->setup_from_squad(&record, nullptr, 1.0f);
    c_fb_player_card* card = own->find_card(11);
    REQUIRE(card);
    card->in_use = true;
    REQUIRE(card->activate(1.0f, false) == 0);
    REQUIRE(match.net.cards.size() == 1);
    CHECK(match.net.cards[0].t == 1.25f);
    // The shout on the nearest opponent starts with it and is sent now.
    CHECK(own->get_command_start_at(1.3f) == 1.25f);
    CHECK(own->get_command_at(1.3f) == pcmdShout2);
    const size_t sent = match.net.targeted.size() + match.net.plain.size();
    CHECK(sent > 0);
    match.frame(1.1f);
    CHECK(card->get_state() == PLAYER_CARD_ARMED);
    CHECK(match.net.cards.size() == 1);

    SUBCASE("it falls due: the bonus, no second shout")
    {
        match.frame(1.25f);
        CHECK(card->get_state() == PLAYER_CARD_ACTIVE);
        CHECK(has_bonus_then_malus(own, 1.25f));
        CHECK(match.net.targeted.size() + match.net.plain.size() == sent);
    }
    SUBCASE("a state's preparation deletes it first: no bonus, and the card recovers")
    {
        own->delete_commands_after(1.15f);
        match.frame(1.2f);
        CHECK(card->get_state() == PLAYER_CARD_ENDED);
        match.frame(1.3f);
        CHECK(own->get_property_effect_at(2.0f, PROP_SPEED) == 0.0f);
        CHECK_FALSE(own->has_condition_at(2.0f, COND_BOOST_SPEED));
    }
}

TEST_CASE("player cards: the user's card is judged when written; a holder record arriving later changes nothing")
{
    // An elbow on the other side's ball owner X, played ahead of its time: its client judges the
    // holder then and the record carries the judgement. A holder record for before the card's
    // time that reaches this client only later (a steal, or X's receive, decided on the other
    // client) leaves the card as judged, as the other client, which had that record when the
    // card arrived, plays it by the same judgement.
    struct row
    {
        const char* name;
        bool x_holds_at_card_time;
        int judged;
        bool bonus;
    };
    const row rows[] = {
        {"X holds it: played, and a late steal from him keeps the bonus", true, PCARD_PLAYED, true},
        {"X passes before the card's time: missed, and a late record giving it back to him gives nothing",
         false, PCARD_MISSED, false},
    };
    for (const row& r : rows)
    {
        INFO(r.name);
        team_match match;
        match.match_context.g_command_lead_time = 0.25f;
        match.set_up_placed();
        make_card(match, 2, 9, 2);
        PlayerCardDef definition;
        definition.ID = 7;
        definition.Type = "M";
        MoveCardDef elbow;
        elbow.ID = 2;
        elbow.Werking = "A";
        c_squad_player record;
        record.card = &definition;
        REQUIRE(record.set_attack_move(&elbow, 0));
        c_fb_player* own = match.teams[0].get_player(5);
        own->setup_from_squad(&record, nullptr, 1.0f);
        c_fb_player* x = match.teams[1].get_player(5);
        c_fb_player* mate = match.teams[1].get_player(6);
        give_ball(match, x, 0.0f, r.x_holds_at_card_time ? 100.0f : 2.1f);
        if (!r.x_holds_at_card_time)
            give_ball(match, mate, 2.1f, 100.0f);
        c_fb_player_card* card = own->find_card(2);
        REQUIRE(card);
        card->in_use = true;
        REQUIRE(card->activate(1.0f, false) == 0);
        match.frame(2.0f);
        REQUIRE(match.net.cards.size() == 1);
        CHECK(match.net.cards[0].t == 2.25f);
        CHECK(match.net.cards[0].target_id == x->get_id());
        CHECK(match.net.cards[0].play == r.judged);

        // The late record: from 2.1 on, the other holds the ball.
        give_ball(match, r.x_holds_at_card_time ? mate : x, 2.1f, 100.0f);
        match.frame(2.3f);
        CHECK(has_bonus_then_malus(own, 2.25f) == r.bonus);
        CHECK(card->get_state() == (r.bonus ? PLAYER_CARD_ACTIVE : PLAYER_CARD_ENDED));
    }
}

TEST_CASE("player cards: a defence card on the assistant follows the ball owner's armed assist card")
{
    team_match match;
    match.set_up_placed();
    make_card(match, 12, 10, 8);
    make_card(match, 22, 11, 7);
    PlayerCardDef definition;
    definition.ID = 7;
    definition.Type = "M";
    MoveCardDef assist;
    assist.ID = 22;
    assist.Werking = "A";
    c_squad_player record;
    record.card = &definition;
    REQUIRE(record.set_attack_move(&assist, 0));
    // The away ball owner arms his assist card (through the other client's info command).
    c_fb_player* holder = match.teams[1].get_player(6);
    holder->setup_from_squad(&record, nullptr, 1.0f);
    give_ball(match, holder);
    c_fb_player* assistant = match.teams[1].get_player(8);
    REQUIRE(holder->AddSendInfoCommand(0.5f, 22, assistant->get_id(), false) == 0);
    match.frame(0.5f);
    REQUIRE(holder->find_card(22)->get_state() == PLAYER_CARD_ARMED);

    c_fb_player* defender = match.teams[0].get_player(7);
    CAppRCPtr<c_fb_player_card> move = carried(match.cards[12], defender);
    REQUIRE(move->activate(1.0f, false) == 0);
    move->update(1.5f);
    CHECK(move->get_target() == assistant);
    REQUIRE(match.net.cards.size() == 1);
    CHECK(match.net.cards[0].target_id == assistant->get_id());
}

TEST_CASE("player cards: two card records written in either order leave the same timeline")
{
    // A duel's card at 1.0 decided on one client and a card played at 1.2 on the other: each
    // client writes its own first and the other's when it arrives.
    std::vector<std::vector<std::pair<float, float>>> lines;
    for (bool earlier_first : {true, false})
    {
        CAPTURE(earlier_first);
        team_match match;
        match.set_up();
        c_fb_player* p = match.teams[1].get_player(2);
        if (earlier_first)
            REQUIRE(p->AddCardCommand(1.0f, 1000, 3, false, false) == 0);
        REQUIRE(p->AddCardCommand(1.2f, 60, 3, false, false) == 0);
        if (!earlier_first)
            REQUIRE(p->AddCardCommand(1.0f, 1000, 3, false, false) == 0);
        std::vector<std::pair<float, float>> line;
        c_game_var& cards = p->card_command_timeline();
        for (int i = 0; i < cards.count(); ++i)
            line.push_back({cards.get(i)->start, cards.get(i)->end});
        lines.push_back(line);
    }
    CHECK(lines[0] == lines[1]);
    REQUIRE(lines[0].size() == 2);
    CHECK(lines[0][0].second == doctest::Approx(1.2f));
    CHECK(lines[0][1].second == doctest::Approx(1.7f));
}
