// The coach and medic cards a side brings into a match come from its club record: one coach
// entry per coach slot (the coaches also count the substitutions), one medic card per doctor
// item with the item's boost uses.
#include <doctest/doctest.h>

#include "tests/libs/match_engine/support/team_test_support.h"

#include "libs/match_engine/player/c_fb_team_card.h"
#include "libs/match_engine/player/fb_team_setup.h"

#include "libs/gamedata/cards/StaffCardDefs.h"
#include "libs/gamedata/club/c_account_data.h"
#include "libs/gamedata/tactics/c_tactics_table.h"

#include <vector>

namespace
{
// The match knows coach cards 1-6 and medic cards 1-4.
void add_match_cards(team_match& match)
{
    for (int number = 1; number <= 6; ++number)
        for (int base : {FB_CARD_COACH_BASE, FB_CARD_MEDIC_BASE})
        {
            if (base == FB_CARD_MEDIC_BASE && number > 4)
                continue;
            c_fb_card* card = new c_fb_card(base + number);
            card->add_ref();
            match.cards[base + number] = card;
        }
}

// The card ids of the entries, 0 for an empty one.
std::vector<int> ids(const std::vector<CAppRCPtr<c_fb_team_card>>& cards)
{
    std::vector<int> out;
    for (const auto& card : cards)
        out.push_back(card ? card->get_card()->id : 0);
    return out;
}

std::vector<int> uses(const std::vector<CAppRCPtr<c_fb_team_card>>& cards)
{
    std::vector<int> out;
    for (const auto& card : cards)
        out.push_back(card ? card->get_uses() : -1);
    return out;
}

struct staff
{
    CoachCardDef coaches[3];
    DoctorCardDef doctors[3];
    c_tactic tactic;
    c_account_data club;

    staff()
    {
        for (int i = 0; i < 3; ++i)
        {
            coaches[i].ID = 2 * i + 1; // 1, 3, 5
            doctors[i].ID = i + 2;     // 2, 3, 4
        }
    }
    void add_doctor(int which, int item_id, int boost_uses, int injury_uses)
    {
        REQUIRE(club.doctors.add_item(&doctors[which], QNVString::Format("error=0;id=%d", item_id)));
        c_doctor_item* item = club.doctors.get(club.doctors.count() - 1);
        item->boost_uses_left() = boost_uses;
        item->injury_uses_left() = injury_uses;
    }
};
} // namespace

TEST_CASE("club cards: coach slots and doctor items of the club record become the side's team cards")
{
    team_match match;
    match.set_up();
    add_match_cards(match);
    c_fb_team& home = match.teams[0];
    // Left over from an earlier match: emptied by the set-up.
    home.add_coach_card(6);
    home.add_medic_card(1, 9);

    staff record;
    REQUIRE(record.club.coaches.set_slot(0, &record.coaches[1]));
    REQUIRE(record.club.coaches.set_slot(2, &record.coaches[2]));
    record.add_doctor(0, 11, 3, 1);
    record.add_doctor(2, 12, 70000, 2); // 16 bits: 4464
    record.add_doctor(1, 13, -4, 2);    // no uses
    REQUIRE(fb_set_up_team(&home, &record.club, &record.tactic) == 0);

    CHECK(ids(home.get_coach_cards()) == std::vector<int>{20003, 0, 20005});
    CHECK(uses(home.get_coach_cards()) == std::vector<int>{1, -1, 1});
    CHECK(home.get_substitutions_left() == 2);
    CHECK(ids(home.get_medic_cards()) == std::vector<int>{10002, 10004, 10003});
    CHECK(uses(home.get_medic_cards()) == std::vector<int>{3, 4464, 0});
    for (const auto& card : home.get_medic_cards())
        CHECK(card->get_team() == &home);
    CHECK(home.find_team_card(20005)->get_team() == &home);
}

TEST_CASE("club cards: a club without staff brings three empty coach entries and no medic card")
{
    team_match match;
    match.set_up();
    add_match_cards(match);
    c_fb_team& away = match.teams[1];
    away.add_medic_card(2, 1);
    staff record;
    REQUIRE(fb_set_up_team(&away, &record.club, &record.tactic) == 0);
    CHECK(ids(away.get_coach_cards()) == std::vector<int>{0, 0, 0});
    CHECK(away.get_medic_cards().empty());
    CHECK(away.get_substitutions_left() == 0);
    CHECK(away.use_substitution() == 0);
}
