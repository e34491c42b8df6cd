/*
 * Checks how a club record turns into a match side. A fixture builds a club of thirteen players
 * whose card values grow with their place, so that a value landing on the wrong player shows. The
 * set-up copies card values into base properties, adds bonuses for the formation and starts
 * stamina falling; the test then compares each place of the side with the squad player at the same
 * line-up place. A substitution follows on the same side and relies on the set-up having linked it
 * to the club's line-up. Formation names are tested by themselves as exact texts.
 */
#include <doctest/doctest.h>

#include "tests/libs/match_engine/support/team_test_support.h"

#include "libs/match_engine/player/fb_team_setup.h"

#include "libs/gamedata/cards/PlayerCardDef.h"
#include "libs/gamedata/cards/StaffCardDefs.h"
#include "libs/gamedata/club/c_account_data.h"
#include "libs/gamedata/club/c_squad_player.h"
#include "libs/gamedata/tactics/c_tactics_table.h"

#include <string>

namespace
{
// A club of thirteen squad players (the last bench place stays empty) with rank 2, form 90,
// a "5-3-2" formation and two of three coach slots filled.
struct club_record
{
    static const int kPlayers = 13;
    PlayerCardDef cards[kPlayers];
    CoachCardDef coaches[2];
    c_tactic tactic;
    c_account_data club;

    club_record()
    {
        club.account_name = "Ravenhorst";
        club.tactic = "5-3-2";
        tactic.name = "5-3-2";
        for (int i = 0; i < c_tactic::position_count; ++i)
            tactic.positions[i].type = i == 0 ? 'K' : i <= 5 ? 'V' : i <= 8 ? 'M' : 'A';
        for (int i = 0; i < kPlayers; ++i)
        {
            PlayerCardDef& card = cards[i];
            card.ID = 40 + i;
            card.Type = i == 0 || i == 11 ? "K" : i <= 5 ? "V" : i <= 8 ? "M" : "A";
            card.Conditie = 80;
            // Speed, attack and defence grow with the place: at place 12 the card gives 72, 62 and
            // 52.
            card.Snelheid = 60 + i;
            card.Aanval = 50 + i;
            card.Verdediging = 40 + i;
            card.Stealth = 55;
            card.Schot = 65;
            card.Accuracy = 45;
            card.Stunresistence = 35;
            c_squad_player* player = new c_squad_player();
            // The squad player points into this record's own card array, so the record must live
            // as long as its club is used; cards is declared before club and is thus destroyed
            // after it.
            player->card = &card;
            player->card_id = card.ID;
            player->player_id = 9000 + i;
            player->name = QNVString::Format("Player %02d", i);
            player->rank = 2;
            player->form = 90;
            REQUIRE(club.squad.add_player(player));
            club.lineup.place_player(i, player);
        }
        coaches[0].ID = 3;
        coaches[1].ID = 4;
        REQUIRE(club.coaches.set_slot(0, &coaches[0]));
        REQUIRE(club.coaches.set_slot(2, &coaches[1]));
    }
};

// Places 0 to 10 are the field slots and the rest count on into the reserves: place 12 is reserve
// 1.
c_fb_player* at_place(c_fb_team& team, int place)
{
    return place < c_fb_team::kFieldSlots ? team.get_player(place)
                                          : team.get_reserve(place - c_fb_team::kFieldSlots);
}
} // namespace

TEST_CASE("team set-up: a side of fourteen from a club record")
{
    team_match match;
    match.set_up();
    club_record record;
    record.club.shirt = 2;
    record.club.rank = 34;
    c_fb_team& home = match.teams[0];
    // Read before the set-up, because the check on the empty bench place needs the default that
    // the match's generator drew.
    const float reserve_speed = home.get_reserve(2)->get_base_property(PROP_SPEED);
    clear_error_log();
    REQUIRE(fb_set_up_team(&home, &record.club, &record.tactic) == 0);
    CHECK(error_log_has_line_ending("player(0) && player_record(1) && soccer_tactic(0)/n"));
    CHECK(home.club_name == "Ravenhorst");
    CHECK(home.club_class == 2);
    CHECK(home.club_type == 34); // the HUD's class and rank icons
    CHECK(home.get_tactic_at(0.0f) == 1);
    CHECK(home.get_tactic_at(44.0f) == 1);
    CHECK(home.get_substitutions_left() == 2);

    for (int place = 0; place < club_record::kPlayers; ++place)
    {
        CAPTURE(place);
        c_fb_player* player = at_place(home, place);
        const c_squad_player* squad = record.club.lineup.player_at(place);
        CHECK(player->get_squad() == squad);
        CHECK(player->get_squad_id() == 9000 + place);
        CHECK(player->get_player_card_id() == 40 + place);
        CHECK(player->get_name() == squad->name);
        CHECK(player->get_position_code() == (place == 0 || place == 11 ? 0
                                              : place <= 5              ? 1
                                              : place <= 8              ? 2
                                                                        : 3));
        // Base from the card, bonus up to the squad player's value in the formation.
        CHECK(player->get_base_property(PROP_SPEED) == 60.0f + place);
        CHECK(player->get_base_property(PROP_VORM) == 90.0f);
        // At time 0 stamina is 100 and takes nothing off, so the sum of base and bonus shows up
        // whole.
        CHECK(player->get_property_at(0.0f, PROP_SPEED) == doctest::Approx(squad->get_speed(&record.tactic)));
        CHECK(player->get_property_at(0.0f, PROP_ATTACK) ==
              doctest::Approx(squad->get_attack(&record.tactic)));
        CHECK(player->get_bonus_property(PROP_STUN_RESIST) == 0.0f);
        CHECK(player->get_property_at(0.0f, PROP_STUN_RESIST) == doctest::Approx(35.0f));
        // Stamina falls from 100 to the squad player's own over two periods and stays there.
        const float own_stamina = static_cast<float>(squad->get_stamina(nullptr));
        CHECK(player->get_stamina_at(0.0f) == 100.0f);
        CHECK(player->get_stamina_at(2.0f * 45.0f) == doctest::Approx(own_stamina));
        CHECK(player->get_stamina_at(600.0f) == doctest::Approx(own_stamina));
        // The fall is linear: at 45, half of the two periods, the value is the mean of 100 and his
        // own.
        CHECK(player->get_stamina_at(45.0f) == doctest::Approx((100.0f + own_stamina) * 0.5f));
        // Stamina scales a property to stamina * 0.5 + 50 per cent: 100 leaves it whole, while 80
        // leaves 90 per cent of it.
        CHECK(player->get_property_at(90.0f, PROP_SPEED) ==
              doctest::Approx(squad->get_speed(&record.tactic) * (own_stamina * 0.5f + 50.0f) * 0.01f));
    }
    // The empty bench place keeps the defaults.
    CHECK(home.get_reserve(2)->get_squad_id() == -255);
    CHECK(home.get_reserve(2)->get_base_property(PROP_SPEED) == reserve_speed);

    // A substitution swaps the club's line-up places and sets the newcomer up for the field
    // place from his own record.
    c_squad_player* bench = record.club.lineup.player_at(12);
    // Both pointers are taken before the substitution, which swaps what player_at(9) and
    // player_at(12) return.
    c_squad_player* field = record.club.lineup.player_at(9);
    c_fb_player* incoming = home.get_reserve(1);
    REQUIRE(home.substitute(10.0f, home.get_player(9)->get_id(), incoming->get_id()));
    CHECK(record.club.lineup.player_at(9) == bench);
    CHECK(record.club.lineup.player_at(12) == field);
    CHECK(home.get_player(9) == incoming);
    CHECK(incoming->get_base_property(PROP_SPEED) == 72.0f);
    // Base plus bonus is compared rather than the property at a time, because stamina would lower
    // the latter.
    CHECK(incoming->get_base_property(PROP_SPEED) + incoming->get_bonus_property(PROP_SPEED) ==
          static_cast<float>(bench->get_speed(&record.tactic)));
}

TEST_CASE("team set-up: formation names and a missing team or club")
{
    struct row
    {
        const char* text;
        int index;
    };
    // The text must match exactly: "5-2-3 " with a trailing space gives 0, the same index as
    // 4-4-2, so a caller cannot tell an unknown name from that formation.
    const row rows[] = {{"4-4-2", 0}, {"5-3-2", 1},  {"4-2-4", 2}, {"4-3-3", 3},
                        {"5-2-3", 4}, {"5-2-3 ", 0}, {"", 0},      {"3-5-2", 0}};
    for (const row& r : rows)
    {
        CAPTURE(r.text);
        CHECK(fb_formation_index(r.text) == r.index);
    }
    club_record record;
    clear_error_log();
    CHECK(fb_set_up_team(nullptr, &record.club, &record.tactic) == 10000);
    CHECK(error_log_has_line_ending("Invalid team or account given\n"));
}
