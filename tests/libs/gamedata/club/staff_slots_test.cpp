/*
 * Checks the slot and list classes for staff and club cards: coaches, sponsors, food-and-drinks
 * stalls, doctors and trainers. Slot classes read a code of two hex digits per slot and treat an
 * unknown card as an empty slot, while the doctor and trainer lists read comma-separated entries
 * and refuse an unknown card. Coach slots also have a changed state: a swap stays pending until
 * store_code() accepts it or reparse() restores an earlier code.
 */
#include "libs/gamedata/cards/ClubCardDefs.h"
#include "libs/gamedata/cards/SoccerDatabase.h"
#include "libs/gamedata/cards/StaffCardDefs.h"
#include "libs/gamedata/club/c_staff_slots.h"
#include "tests/libs/gamedata/club/club_test_data.h"

#include <doctest/doctest.h>

TEST_CASE("coach slots: codes and the changed state")
{
    GameDataOnPack cards;
    const SoccerDatabase* db = &cards.db;
    c_coach_slots coaches;
    CHECK(coaches.build_code() == "000000");

    // One pair for three slots: the other two read as empty, and the code is written back at full
    // length.
    REQUIRE(coaches.parse_code("02", db));
    CHECK(coaches.get_slot(0)->card_id == 2);
    CHECK(coaches.get_slot(1) == nullptr);
    CHECK(coaches.get_code() == "020000");
    REQUIRE(coaches.parse_code("0A0201", db)); // unknown ID 10 leaves slot 1 empty
    CHECK(coaches.get_code() == "000201");
    CHECK(coaches.slot_count() == 3);
    CHECK(coaches.get_slot(3) == nullptr);

    CHECK_FALSE(coaches.is_free(db->GetCoachCard(2)));
    // Turns 000201 into 000102 as a pending change. Until it is settled, slots can be neither set
    // nor cleared, though card 1 still counts as placed.
    coaches.swap_slots(1, 2);
    CHECK(coaches.is_changed());
    CHECK_FALSE(coaches.set_slot(0, db->GetCoachCard(1)));
    CHECK_FALSE(coaches.clear_slot(1));
    CHECK_FALSE(coaches.is_free(db->GetCoachCard(1)));
    // The caller supplies the code to go back to, here the one from before the swap.
    coaches.reparse("000201", db); // undo
    CHECK_FALSE(coaches.is_changed());
    coaches.swap_slots(1, 2);
    coaches.store_code(); // accept
    CHECK(coaches.get_code() == "000102");
    // From 000102, clearing slot 1 gives 000002 and frees card 1, which then goes into slot 0 for
    // 010002. No store_code() is needed after set or clear.
    REQUIRE(coaches.clear_slot(1));
    REQUIRE(coaches.set_slot(0, db->GetCoachCard(1)));
    CHECK(coaches.get_code() == "010002");
    coaches.clear_all();
    CHECK(coaches.get_code() == "000000");
}

TEST_CASE("food-and-drinks, fan-shop and sponsor slots")
{
    GameDataOnPack cards;
    const SoccerDatabase* db = &cards.db;
    c_card_slots sponsors(4);
    // The slot count comes from the constructor, not from the text, so an empty text still gives
    // four empty slots.
    REQUIRE(sponsors.parse_sponsors("", db));
    CHECK(sponsors.count() == 4);
    for (int i = 0; i < 4; ++i)
        CHECK(sponsors.get(i) == nullptr);
    REQUIRE(sponsors.parse_sponsors("000201", db));
    CHECK(sponsors.get(1)->card_id == 2);
    CHECK(sponsors.get(2)->slot_index == 2);
    CHECK_FALSE(sponsors.holds_no_card(db->GetSponsorCard(1)));
    // Card 1 already sits in slot 2, so sponsor slots accept the same card twice. Slot 4 below is
    // refused because the slots run from 0 to 3.
    REQUIRE(sponsors.set_sponsor(3, db->GetSponsorCard(1)));
    CHECK(sponsors.get(3)->slot_index == 3);
    CHECK_FALSE(sponsors.set_sponsor(4, db->GetSponsorCard(1)));
    sponsors.clear_slot(1);
    CHECK(sponsors.holds_no_card(db->GetSponsorCard(2)));
    sponsors.clear_all();
    CHECK(sponsors.get(3) == nullptr);

    // No food-and-drinks cards in the database: every slot reads empty.
    c_card_slots stalls(3);
    REQUIRE(stalls.parse_fooddrinks("010203", db));
    CHECK(stalls.count() == 3);
    CHECK(stalls.get(0) == nullptr);
}

TEST_CASE("doctor and trainer items")
{
    GameDataOnPack cards;
    const SoccerDatabase* db = &cards.db;
    c_doctor_list doctors;
    // Fields are item ID, card ID, boost progress, injury progress, boost uses left and injury
    // uses left.
    REQUIRE(doctors.parse("601:1:5:6:2:3,602:2:0:0:1:1", db));
    CHECK(doctors.count() == 2);
    c_doctor_item* first = doctors.find(601);
    CHECK(first->boost_progress() == 5);
    CHECK(first->injury_progress() == 6);
    CHECK(first->boost_uses_left() == 2);
    CHECK(first->injury_uses_left() == 3);
    CHECK(first->doctor_card() == db->GetDoctorCard(1));

    // The first entry is valid in each text; the second lacks a field, has item ID 0, names
    // unknown card 9 or has card ID 0.
    const char* const bad[] = {"601:1:0:0:2:2,602:2:0:0:1", "601:1:0:0:2:2,0:2:0:0:1:1",
                               "601:1:0:0:2:2,602:9:0:0:1:1", "601:1:0:0:2:2,602:0:0:0:1:1"};
    for (const char* text : bad)
    {
        CAPTURE(text);
        CHECK_FALSE(doctors.parse(text, db));
        // Two entries were held before the loop, so a count of 1 also shows that parse() drops the
        // old list first.
        CHECK(doctors.count() == 1); // the entries before stay
    }
    REQUIRE(doctors.parse("", db));
    CHECK(doctors.count() == 0);

    // Each refusal has one cause: an ID of 0, an error other than 0, or no card. Only the call
    // after them meets all three conditions.
    CHECK_FALSE(doctors.add_item(db->GetDoctorCard(1), "error=0;id=0"));
    CHECK_FALSE(doctors.add_item(db->GetDoctorCard(1), "error=3;id=7"));
    CHECK_FALSE(doctors.add_item(nullptr, "error=0;id=7"));
    REQUIRE(doctors.add_item(db->GetDoctorCard(1), "error=0;id=7"));
    c_doctor_item* added = doctors.find(7);
    REQUIRE(added);
    CHECK(added->uses_a + added->uses_b + added->progress_a + added->progress_b == 0);
    CHECK_FALSE(doctors.holds_no_card(db->GetDoctorCard(1)));
    // The list holds just the item added above, so index 0 is item 7 and its card is no longer
    // held.
    doctors.remove_at(0);
    CHECK(doctors.holds_no_card(db->GetDoctorCard(1)));

    c_trainer_list trainers;
    REQUIRE(trainers.parse("501:3:10:20:3:2", db));
    CHECK(trainers.get(0)->trainer_card()->XPPatchID == 3);
    CHECK(trainers.get(0)->xp_uses_left() == 2);
    CHECK_FALSE(trainers.parse("501:4:0:0:0:0", db)); // no trainer card 4
}
