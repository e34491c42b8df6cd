// The HUD over our script and a staged headless match: the script binds, the clock and score
// follow the match, a card played by a click reaches the match's card records, a substitution
// through the window happens, and the end result shows the score and the statistics record.
#include "tests/libs/client/match_app/hud/hud_test_support.h"

#include "libs/client/match_app/hud/hud_controls.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/match_engine/match/c_fb_match.h"
#include "libs/match_engine/player/c_fb_player_card.h"
#include "tests/libs/client/menus/bar_layout_check.h"

#include <doctest/doctest.h>

#include <array>

TEST_CASE("HUD: our script binds every control; a script missing one is refused by its name")
{
    {
        hud_rig rig(false);
        MenuFixture::TakeErrors();
        CHECK(rig.init(hud_script()) == 0);
        const std::string errors = MenuFixture::TakeErrors();
        CAPTURE(errors);
        // The fixture lacks our pictures and fonts; the HUD itself reports nothing.
        CHECK(errors.find("<c_game_menu_hud>") == std::string::npos);
        CHECK(rig.hud.is_initialized());
        CHECK(rig.hud.team_names().size() == 2);
        CHECK(rig.hud.marker_mode() == 1);
    }
    struct row
    {
        const char* control; // its id is changed to an unknown one
        const char* changed;
        const char* error;
    };
    const row rows[] = {
        {"type=group id=500 ", "type=group id=5000 ", "control[GRP_CARDS] is not a group control"},
        {"type=panel id=2260 ", "type=group id=2260 ", "control(TIMER) is not a panel control"},
        {"type=text id=260 ", "type=text id=9260 ", "control(TC_MATCH_TIMER) is not a text control"},
        {"type=image id=271 ", "type=image id=9271 ", "control(IMG_GAMESTATE_MSG ) is not an image control"},
        {"type=group id=707 ", "type=group id=9707 ", "control[707] is not an user group control"},
        {"type=checkbox id=801 ", "type=checkbox id=9801 ", "control[801] is not a checkbox control"},
    };
    for (const row& r : rows)
    {
        CAPTURE(r.control);
        hud_rig rig(false);
        MenuFixture::TakeErrors();
        CHECK(rig.init(hud_script(r.control, r.changed)) == 10000);
        CHECK(MenuFixture::TakeErrors().find(r.error) != std::string::npos);
        CHECK(!rig.hud.is_initialized());
    }
}

TEST_CASE("HUD: the clock text and the rating stars")
{
    CHECK(format_match_time(-0.1f) == "--:--");
    CHECK(format_match_time(125.9f) == "02:05");
    CHECK(format_match_time(0.0f) == "00:00");
    struct row
    {
        float rating;
        int stars[5];
    };
    const row rows[] = {{100.0f, {2, 2, 2, 2, 2}}, {49.6f, {2, 2, 1, 0, 0}}, {9.4f, {0, 0, 0, 0, 0}}, {-5.0f, {0, 0, 0, 0, 0}}};
    for (const row& r : rows)
    {
        CAPTURE(r.rating);
        int stars[5];
        hud_rating_stars(r.rating, stars);
        for (int i = 0; i < 5; ++i)
            CHECK(stars[i] == r.stars[i]);
    }
}

TEST_CASE("HUD: clock and score follow the match; a clicked card reaches the match's card records")
{
    hud_rig rig;
    REQUIRE(rig.init(hud_script()) == 0);
    rig.hud.open();
    rig.run_until(5.0f);
    REQUIRE(rig.m.match.get_state_at(rig.m.now()) == MATCH_STATE_PLAY);
    for (float at : {5.0f, 8.0f, 12.0f})
    {
        CAPTURE(at);
        rig.run_until(at);
        const float t = rig.m.now();
        CHECK(rig.text_of(HUD_TC_MATCH_TIMER) == format_match_time(rig.m.match.get_time_left_at(t) + 0.5f).c_str());
        CHECK(rig.visible(HUD_TIMER));
    }
    CHECK(rig.text_of(251) == "Kickvale Reds");
    CHECK(rig.text_of(253) == "0");
    CHECK(rig.text_of(255) == "0");

    // The steered player's defence card sits in the first slot and is played by its button.
    CHECK(rig.hud.steered_player() == rig.selected);
    c_fb_player_card* card = rig.selected->find_card(hud_rig::kMoveCard);
    REQUIRE(card);
    REQUIRE(card->get_state() == PLAYER_CARD_IDLE);
    rig.click(HUD_FIRST_MOVE_BUTTON);
    CHECK(card->get_state() != PLAYER_CARD_IDLE);
    CHECK(card->in_use);
    for (int i = 0; i < 60 && rig.statistics.event_count() == 0; ++i)
        rig.frame();
    REQUIRE(rig.statistics.event_count() >= 1);
    const fb_match_event played = rig.statistics.get_event(0);
    CHECK(played.type == fb_match_event::CARD_PLAYED);
    CHECK(played.card_id == hud_rig::kMoveCard);
    CHECK(played.player_id == rig.selected->get_id());
    CHECK(rig.statistics.get_card_plays(hud_rig::kMoveCard, 0) == 1);
    // Its animation runs in the user's first slot.
    rig.frame();
    CHECK(rig.hud.cards_hud().card(0, 0)->get_card_id() == hud_rig::kMoveCard);

    // The steered player's property bars and the card slots' bars stay inside their controls.
    for (int row = 1; row <= 7; ++row)
    {
        CAPTURE(row);
        check_bar_inside(rig.hud.control(HUD_GRP_STATS)->find_control(row, false)->find_control(1, false));
    }
    for (int slot = 0; slot < 5; ++slot)
    {
        CAPTURE(slot);
        check_bar_inside(rig.hud.control(HUD_GRP_CARDS)->find_control(slot, false)->find_control(0, false));
    }
    // The action player's title shows only with the action player (none in open play).
    CHECK_FALSE(rig.visible(HUD_ACTION_PLAYER_TITLE));

    // A goal of team 0: the score text follows when the state begins.
    const float t = rig.m.now() + 0.1f;
    REQUIRE(rig.m.match.add_command_goal(t, 0, rig.selected->get_id(), 1, 0, false) == 0);
    rig.run_until(t + 0.3f);
    CHECK(rig.m.match.get_team(0)->get_score_at(rig.m.now()) == 1);
    CHECK(rig.text_of(253) == "1");
    // The scorer is the action player, with his title; both go with the goal's state.
    CHECK(rig.visible(HUD_ACTION_PLAYER_INFO));
    CHECK(rig.visible(HUD_ACTION_PLAYER_TITLE));
    while (rig.m.match.get_state_at(rig.m.now()) == MATCH_STATE_GOAL && rig.m.now() < t + 20.0f)
        rig.frame();
    rig.frame();
    CHECK_FALSE(rig.visible(HUD_ACTION_PLAYER_INFO));
    CHECK_FALSE(rig.visible(HUD_ACTION_PLAYER_TITLE));
}

TEST_CASE("HUD: a substitution through the window; the end result shows the score and the statistics")
{
    hud_rig rig;
    REQUIRE(rig.init(hud_script()) == 0);
    rig.hud.open();
    rig.run_until(5.0f);
    c_fb_team& own = *rig.m.match.get_team(0);
    c_fb_player* reserve = own.get_reserve(0);
    REQUIRE(reserve);
    // Run to the second half's kick-off, where the window may open.
    while (rig.m.match.get_state_at(rig.m.now()) != MATCH_STATE_KICK_OFF_SECOND_HALF && rig.m.now() < 40.0f)
        rig.frame();
    REQUIRE(rig.m.match.get_state_at(rig.m.now()) == MATCH_STATE_KICK_OFF_SECOND_HALF);
    rig.frame();
    CHECK(rig.visible(HUD_WISSEL_BTN));
    CHECK(rig.text_of(HUD_TC_CHANGE_BTN) == "x1");
    rig.click(HUD_WISSEL_CLICK);
    REQUIRE(rig.hud.substitution_open());
    CHECK(rig.visible(HUD_WISSEL_WINDOW));
    CHECK(rig.text_of(HUD_TC_CHANGE_TITLE) == "Substitution");
    // Closed (the steered player with it) and opened again for a player with the substitute
    // bonus of a coach card pending: the golden one.
    rig.click(HUD_CHANGE_CLOSE);
    CHECK(!rig.hud.substitution_open());
    CHECK(rig.hud.steered_player() == nullptr);
    own.set_substitute_bonus_pending(true);
    rig.hud.set_steered_player(rig.m.now(), own.get_player(2));
    rig.click(HUD_WISSEL_CLICK);
    REQUIRE(rig.hud.substitution_open());
    CHECK(rig.text_of(HUD_TC_CHANGE_TITLE) == "Golden substitution");
    rig.click(HUD_FIRST_FIELD_BOX + 6);
    CHECK(rig.hud.steered_player() == own.get_player(6));
    const int outgoing = own.get_player(6)->get_id();
    rig.click(HUD_FIRST_RESERVE_BUTTON);
    CHECK(!rig.hud.substitution_open());
    CHECK(own.get_substitutions_left() == 0);
    // The match tells the application of the substitution card, which the HUD animates on the
    // side of the team it names.
    REQUIRE(rig.m.app.team_cards.size() == 1);
    CHECK(rig.m.app.team_cards[0] == std::array<int, 4>{FB_CARD_SUBSTITUTION, 0, outgoing, reserve->get_id()});
    rig.hud.on_team_card(FB_CARD_SUBSTITUTION, 1, -1, -1);
    rig.frame();
    CHECK(rig.hud.cards_hud().card(1, 0)->get_card_id() == FB_CARD_SUBSTITUTION);
    for (int i = 0; i < 40; ++i)
        rig.frame();
    CHECK(own.get_player(6)->get_id() == reserve->get_id());
    CHECK(own.find_player_index(outgoing) < 0);

    // The match to its end: the end result with the record's counters.
    rig.statistics.add_corner(1);
    rig.statistics.add_free_kick(0);
    while (!rig.visible(HUD_END_RESULT) && rig.m.now() < 90.0f)
        rig.frame();
    REQUIRE(rig.visible(HUD_END_RESULT));
    CHECK(rig.m.match.get_state_at(rig.m.now()) == MATCH_STATE_END_MATCH);
    const float t = rig.m.now();
    CHECK(rig.text_of(111005) == std::to_string(own.get_score_at(t)));
    CHECK(rig.text_of(111006) == std::to_string(rig.m.match.get_team(1)->get_score_at(t)));
    CHECK(rig.text_of(111001) == "Kickvale Reds");
    CHECK(rig.text_of(111008) == std::to_string(rig.statistics.get_goal_attempts(0)));
    CHECK(rig.text_of(111014) == std::to_string(rig.statistics.get_corners(0)));
    CHECK(rig.text_of(111015) == std::to_string(rig.statistics.get_corners(1)));
    CHECK(rig.text_of(111016) == std::to_string(rig.statistics.get_free_kicks(0)));
    CHECK(rig.text_of(111012) == std::to_string(rig.statistics.get_penalties(0)));
    CHECK(rig.statistics.get_corners(1) >= 1);
    // Each statistics row names what it counts, between the two sides' values.
    const struct
    {
        int label;
        const char* text;
    } labels[] = {{111030, "Goals"},     {111031, "Goal attempts"}, {111032, "Ball control"},
                  {111033, "Penalties"}, {111034, "Corners"},       {111035, "Free kicks"},
                  {111036, "Move cards"}, {111037, "Cards"}};
    for (int row = 0; row < 8; ++row)
    {
        CAPTURE(labels[row].text);
        REQUIRE(rig.hud.control(labels[row].label));
        CHECK(rig.text_of(labels[row].label) == labels[row].text);
        CHECK(rig.visible(labels[row].label));
        const ctrl_rect& label = rig.hud.control(labels[row].label)->get_screen_rect();
        const ctrl_rect& own_value = rig.hud.control(kHudStatTexts[0][row + 1])->get_screen_rect();
        const ctrl_rect& other_value = rig.hud.control(kHudStatTexts[1][row + 1])->get_screen_rect();
        CHECK(label.top == own_value.top);
        CHECK(label.top == other_value.top);
        CHECK(label.left >= own_value.right);
        CHECK(label.right <= other_value.left);
    }
}

TEST_CASE("HUD: the score bar's badges show each side's club class as its shirt picture")
{
    for (int club_class = 0; club_class < 3; ++club_class)
    {
        CAPTURE(club_class);
        hud_rig rig;
        rig.m.match.get_team(0)->club_class = static_cast<short>(club_class);
        rig.m.match.get_team(1)->club_class = static_cast<short>((club_class + 1) % 3);
        REQUIRE(rig.init(hud_script()) == 0);
        MenuFixture::TakeErrors();
        rig.hud.open();
        // The fixture has no such pictures: the look-ups show in the log by the names asked.
        const std::string asked = MenuFixture::TakeErrors();
        for (int shirt = 0; shirt < 3; ++shirt)
        {
            CAPTURE(shirt);
            const bool worn = shirt == club_class || shirt == (club_class + 1) % 3;
            const std::string name = "icon_shirt_" + std::to_string(shirt) + ".tga>";
            CHECK((asked.find(name) != std::string::npos) == worn);
        }
    }
}

TEST_CASE("HUD: the class icons show each side's club type by tens")
{
    hud_rig rig;
    rig.m.match.get_team(0)->club_type = 47;
    rig.m.match.get_team(1)->club_type = 51;
    REQUIRE(rig.init(hud_script()) == 0);
    MenuFixture::TakeErrors();
    rig.hud.open();
    // The fixture has no such pictures: the look-ups show in the log by the names asked.
    const std::string asked = MenuFixture::TakeErrors();
    CHECK(asked.find("icon_class_4.tga>") != std::string::npos);
    CHECK(asked.find("icon_class_5.tga>") != std::string::npos);
}

TEST_CASE("HUD: a press on a footballer's marker goes through to the pitch")
{
    // The markers hang over the footballers, where a user clicks to pass, run or shoot (the
    // opposing keeper's over the goal mouth): the menus must not take those presses.
    hud_rig rig;
    REQUIRE(rig.init(hud_script()) == 0);
    rig.hud.open();
    rig.run_until(5.0f);
    REQUIRE(rig.m.match.get_state_at(rig.m.now()) == MATCH_STATE_PLAY);
    int shown = 0;
    for (int first : {HUD_FIRST_MARKER_1, HUD_FIRST_MARKER_2})
        for (int slot = 0; slot <= 10; ++slot)
        {
            c_control* marker = rig.hud.control(first + slot);
            REQUIRE(marker);
            if (!marker->is_visible())
                continue;
            ++shown;
            CAPTURE(first + slot);
            const ctrl_rect& r = marker->get_screen_rect();
            for (const auto& at : {std::make_pair((r.left + r.right) / 2, (r.top + r.bottom) / 2),
                                   std::make_pair(r.left + 2, r.top + 2), std::make_pair(r.right - 2, r.bottom - 2)})
            {
                c_control* hit = rig.hud.find_control_at(&rig.hud, at.first, at.second);
                for (c_control* c = hit; c; c = c->get_parent())
                    CHECK(c != marker);
            }
        }
    CHECK(shown == 22);
    // Both sides' footballers carry their numbers (field slot + 1); neither keeper does.
    for (int first : {HUD_FIRST_MARKER_1, HUD_FIRST_MARKER_2})
        for (int slot = 0; slot <= 10; ++slot)
        {
            CAPTURE(first + slot);
            c_ctrl_text* number = dynamic_cast<c_ctrl_text*>(rig.hud.control(first + slot)->get_control(0));
            REQUIRE(number);
            CHECK(std::string(number->get_text().c_str()) == (slot == 0 ? "" : std::to_string(slot + 1)));
        }
}

TEST_CASE(
    "HUD: which cards and substitutions each match state allows, for the side taking the restart and the other")
{
    hud_rig rig;
    REQUIRE(rig.init(hud_script()) == 0);
    rig.hud.open();
    rig.run_until(5.0f);
    REQUIRE(rig.hud.steered_player() == rig.selected);
    const int own_team = rig.selected->get_team()->get_index();
    struct card_case
    {
        int state;
        bool own; // the steered player's side takes the restart
        int card;
        bool allowed;
    };
    const card_case cases[] = {
        {MATCH_STATE_CORNER, true, 21, true},
        {MATCH_STATE_CORNER, true, 41, false},
        {MATCH_STATE_CORNER, false, 41, true},
        {MATCH_STATE_CORNER, false, 21, false},
        {MATCH_STATE_GOAL_KICK, true, 82, true},
        {MATCH_STATE_THROW_IN, true, 24, true},
        {MATCH_STATE_THROW_IN, true, 27, false},
        {MATCH_STATE_THROW_IN, false, 65, true},
        {MATCH_STATE_PENALTY_TAKE_SHOT, true, 27, true},
        {MATCH_STATE_PENALTY_TAKE_SHOT, false, 27, false},
        {MATCH_STATE_PENALTY_AWAIT_SHOT, true, 70, true},
        {MATCH_STATE_PENALTY_AWAIT_SHOT, false, 41, false},
        {MATCH_STATE_KEEPER_HAS_BALL, false, 41, false},
        {MATCH_STATE_GOAL, false, 41, false},
        {MATCH_STATE_OFFENCE, true, 21, false},
    };
    float start = 30.0f;
    for (const card_case& c : cases)
    {
        CAPTURE(c.state);
        CAPTURE(c.own);
        CAPTURE(c.card);
        REQUIRE(rig.m.match.set_state(start, 1.0f, c.state) == 0);
        rig.m.match.event_team = c.own ? own_team : 1 - own_team;
        CHECK(rig.hud.can_play_card(start + 0.5f, c.card, rig.selected) == c.allowed);
        start += 2.0f;
    }

    struct substitution_case
    {
        int state;
        bool own;
        bool allowed;
    };
    const substitution_case substitutions[] = {
        {MATCH_STATE_KICK_OFF_AFTER_GOAL, true, true},
        {MATCH_STATE_KICK_OFF_SECOND_HALF, false, true},
        {MATCH_STATE_KICK_OFF, false, false},
        {MATCH_STATE_FREE_KICK, false, true},
        {MATCH_STATE_FREE_KICK, true, false},
        {MATCH_STATE_KEEPER_HAS_BALL, false, true},
        {MATCH_STATE_PLAY, false, false},
        {MATCH_STATE_PENALTY_TAKE_SHOT, false, false},
    };
    for (const substitution_case& c : substitutions)
    {
        CAPTURE(c.state);
        CAPTURE(c.own);
        REQUIRE(rig.m.match.set_state(start, 1.0f, c.state) == 0);
        rig.m.match.event_team = c.own ? own_team : 1 - own_team;
        CHECK(rig.hud.can_substitute(start + 0.5f) == c.allowed);
        start += 2.0f;
    }
}
