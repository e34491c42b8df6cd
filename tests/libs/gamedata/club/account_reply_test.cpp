/*
 * Parses the server's log-in reply and the shorter game replies into one club record and checks
 * what is filled, what is refused and what a failure leaves behind. The tests start from a fixture
 * text and replace single keys in it with WithKey, so a changed result comes from that key. A
 * reply is read in a fixed order and is not rolled back: fields read before a bad one stay, and
 * later ones are not reached. The line-up refers to players of the squad, so it must not outlive
 * them.
 */
#include "libs/gamedata/cards/PlayerCardDef.h"
#include "libs/gamedata/club/c_account_data.h"
#include "libs/gamedata/club/c_squad_player.h"
#include "tests/libs/gamedata/club/club_test_data.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

TEST_CASE("log-in reply fills the club record")
{
    ClubOnGameData data;
    c_account_data& club = data.club;
    REQUIRE(data.ParseFixture());

    // Card lists: pair i is the count of card ID i.
    CHECK(club.cards[c_account_data::kMove].get_count(1) == 2);
    CHECK(club.cards[c_account_data::kMove].get_count(4) == 1);
    CHECK(club.cards[c_account_data::kPlayer].size() == 12);
    CHECK(club.cards[c_account_data::kPlayer].get_count(3) == 2);
    CHECK(club.cards[c_account_data::kSponsor].get_count(2) == 2);
    // The lists of removed cards follow the normal ones at a fixed offset, so the kind is added to
    // kRemoved. Number 1 below gives -1 because the list has no pair for it.
    CHECK(club.cards[c_account_data::kRemoved + c_account_data::kPlayer].get_count(2) == 1);
    CHECK(club.cards[c_account_data::kRemoved + c_account_data::kPlayer].get_count(1) == -1);
    CHECK(club.cards[c_account_data::kBuildingsInUse].get_count(1) == 1);

    CHECK(club.gmwon == 12);
    CHECK(club.rank == 23);
    CHECK(club.credits == 1500);
    CHECK(club.tactic == "4-4-2");
    CHECK(club.score_at_full == 150);
    CHECK(club.credits_at_full == 1500);
    CHECK(club.pmax == 24);
    CHECK(club.ztrib == 0);
    CHECK(club.new_elite_notice == 0);

    // Squad of 15 and a full line-up.
    REQUIRE(club.squad.count() == 15);
    // The link is checked both ways: place 0 finds player 101, and that player knows it stands at
    // place 0.
    for (int place = 0; place < 14; ++place)
    {
        c_squad_player* player = club.get_lineup_player(place);
        REQUIRE(player);
        CHECK(player->player_id == 101 + place);
        CHECK(player->lineup_position == place);
    }
    // The squad's fifteenth player has no place among the 14, which is stored as -1.
    CHECK(club.squad.find_by_id(115)->lineup_position == -1);
    CHECK(club.lineup.to_text() == "101,102,103,104,105,106,107,108,109,110,111,112,113,114");

    const c_squad_player* keeper = club.squad.find_by_id(101);
    CHECK(keeper->name == data.cards.db.GetPlayerCard(1)->Name);
    CHECK(keeper->form == 95);
    CHECK(keeper->xp_patch_count() == 1);
    CHECK(keeper->get_bonus_card(4)->card_id == 5);
    CHECK(keeper->get_defense_move(0)->card_id == 4);
    const c_squad_player* injured = club.squad.find_by_id(103);
    CHECK(injured->status_flag == 1);
    CHECK(injured->status_date[0] == 2006);
    CHECK(injured->status_date[2] == 14);
    CHECK(injured->status_value == 3);
    CHECK(injured->build_move_code() == "01030000000000000000");
    CHECK(club.squad.find_by_id(102)->form == 100); // 0 reads as 100
    CHECK(club.squad.find_by_id(102)->name == "Bram");

    // Staff, slots and tickets.
    CHECK(club.coaches.build_code() == "020000");
    CHECK(club.trainers.count() == 2);
    CHECK(club.doctors.get(1)->injury_uses_left() == 1);
    CHECK(club.sponsors.count() == 4);
    CHECK(club.sponsors.get(1)->card_id == 2);
    CHECK(club.sponsors.get(1)->slot_index == 1);
    CHECK(club.fooddrinks.count() == 3);
    CHECK(club.ticket_count("cup final") == 2);
    CHECK(club.ticket_count("Spring Cup") == 1);
    CHECK(club.ticket_count("Winter Cup") == 0);
}

TEST_CASE("log-in reply: defaults, failures and what stays")
{
    // doctest runs the whole test case again for each subcase, so every subcase begins with a new
    // club and no parsed reply.
    ClubOnGameData data;
    c_account_data& club = data.club;
    const std::string fixture = ReadClubFixture("login_reply.txt");

    SUBCASE("no card database")
    {
        // This club was given no card database, so both calls must refuse before changing
        // anything.
        c_account_data bare;
        CHECK_FALSE(bare.parse_account_reply(fixture.c_str()));
        CHECK_FALSE(bare.update_rank_scores("rank=5"));
        CHECK(bare.rank == 0);
    }
    SUBCASE("card-count values")
    {
        struct Case
        {
            const char* value;
            int id;
            int count;
            int size;
        };
        // Two hex digits give the count of one card, and their position gives its ID. In "00000A"
        // the first two pairs are zero and store nothing, while the third gives card 3 a count of
        // 10. The odd last digit of "012" is dropped, which leaves one card.
        const Case cases[] = {{"0102", 2, 2, 2}, {"00000A", 3, 10, 1}, {"012", 1, 1, 1}, {"", 1, -1, 0}};
        for (const Case& c : cases)
        {
            CAPTURE(c.value);
            // The list is emptied on each parse; otherwise the sizes would include cards from the
            // case before.
            REQUIRE(club.parse_account_reply(WithKey(fixture, "pcards", c.value).c_str()));
            CHECK(club.cards[c_account_data::kPlayer].get_count(c.id) == c.count);
            CHECK(club.cards[c_account_data::kPlayer].size() == c.size);
        }
    }
    SUBCASE("an unknown card clears its list and fails")
    {
        // The value claims one food-and-drinks card with ID 1, which the card database does not
        // have.
        CHECK_FALSE(club.parse_account_reply(WithKey(fixture, "fdcards", "01").c_str()));
        CHECK(club.cards[c_account_data::kFoodDrinks].size() == 0);
        CHECK(club.cards[c_account_data::kPlayer].size() == 12); // read before stays
        CHECK(club.gmwon == 0);                                  // not reached
        CHECK_FALSE(club.parse_account_reply(WithKey(fixture, "frmv", "0001").c_str()));
        // Zero pairs need no matching card, so it is the final pair that fails, as its position
        // lies beyond the pack's last player card.
        CHECK_FALSE(
            club.parse_account_reply(WithKey(fixture, "pcards", "00000000000000000000000001").c_str()));
    }
    SUBCASE("tactic, capacities and the elite notice")
    {
        // With no value given for these keys, the checks below see the defaults: tactic 4-3-3, a
        // pmax of 22, and 1 for both wtrib and otrib.
        std::string text = WithKey(WithKey(fixture, "tactic", nullptr), "pmax", nullptr);
        text = WithKey(WithKey(text, "wtrib", nullptr), "otrib", nullptr);
        REQUIRE(club.parse_account_reply(text.c_str()));
        CHECK(club.tactic == "4-3-3");
        CHECK(club.pmax == 22);
        CHECK(club.wtrib == 1);
        CHECK(club.otrib == 1);
        REQUIRE(club.parse_account_reply(WithKey(fixture, "tactic", "").c_str()));
        CHECK(club.tactic == "4-3-3");
        club.reset();
        // The default tactic comes from parsing, not from reset, which leaves it empty.
        CHECK(club.tactic.IsEmpty());

        struct Case
        {
            const char* ecrdcnt;
            const char* ecrdnew;
            int notice;
        };
        // The notice needs both a count of 3 and an ecrdnew of 1. A count of 2, a missing ecrdnew
        // and one of -1 each leave it at 0.
        const Case cases[] = {{"2", "1", 0}, {"3", "1", 1}, {"3", nullptr, 0}, {"3", "-1", 0}};
        for (const Case& c : cases)
        {
            // Cleared before each case, so a notice from the case before cannot pass for a new
            // one.
            club.new_elite_notice = 0;
            std::string elite = WithKey(fixture, "ecrdcnt", c.ecrdcnt);
            if (c.ecrdnew)
                elite += std::string(";ecrdnew=") + c.ecrdnew;
            REQUIRE(club.parse_account_reply(elite.c_str()));
            CHECK(club.new_elite_notice == c.notice);
        }
    }
    SUBCASE("tickets add up across replies")
    {
        REQUIRE(club.parse_account_reply(WithKey(fixture, "utickets", "A,A").c_str()));
        REQUIRE(club.parse_account_reply(WithKey(fixture, "utickets", "A,A").c_str()));
        // Each reply names ticket A twice and the second does not replace the first, so 2 + 2 = 4.
        // The lower-case name finds them too.
        CHECK(club.ticket_count("a") == 4);
    }
    SUBCASE("a bad squad entry clears the squad")
    {
        // The entry stops after five fields, far short of a full player.
        CHECK_FALSE(club.parse_account_reply(WithKey(fixture, "players", "101::1:1:0").c_str()));
        CHECK(club.squad.count() == 0);
        // Credits are read before the squad, so they keep their new value although the parse
        // fails.
        CHECK(club.credits == 1500);
        // Two entries of one player id: refused the same way, whichever comes first.
        const char* const entry = "::1:1:0:::0:0:0:0:0:0:0000000000:00000000000000000000";
        // The repeated id stands once apart from its twin and once right beside it, so the check
        // cannot depend on neighbours only.
        const std::vector<std::vector<const char*>> id_lists = {{"101", "102", "101"}, {"102", "101", "101"}};
        for (const std::vector<const char*>& ids : id_lists)
        {
            // A good reply first fills the squad and line-up, so the empty results below come from
            // the refused reply and not from the start state.
            REQUIRE(club.parse_account_reply(fixture.c_str()));
            std::string players;
            for (const char* id : ids)
                players += (players.empty() ? "" : ",") + std::string(id) + entry;
            CAPTURE(players);
            CHECK_FALSE(club.parse_account_reply(WithKey(fixture, "players", players.c_str()).c_str()));
            CHECK(club.squad.count() == 0);
            CHECK(club.get_lineup_player(0) == nullptr);
        }
        // A bad doctor entry ends the parse after the trainers were read.
        CHECK_FALSE(club.parse_account_reply(WithKey(fixture, "doctors", "601:1:0:0:2").c_str()));
        CHECK(club.trainers.count() == 2);
    }
    SUBCASE("a squad below 14 players gets no line-up")
    {
        // The squad is whole here, but the line-up names three players, and none of the ids 1 to 3
        // is in it. The next check has the opposite fault: one valid player, too few for 14
        // places.
        CHECK_FALSE(club.parse_account_reply(WithKey(fixture, "formation", "1,2,3").c_str()));
        CHECK_FALSE(club.parse_account_reply(
            WithKey(fixture, "players", "101::1:1:0:::0:0:0:0:0:0:0000000000:00000000000000000000").c_str()));
    }
}

TEST_CASE("club record: rank, credits and game results")
{
    ClubOnGameData data;
    c_account_data& club = data.club;
    REQUIRE(data.ParseFixture());

    struct RankCase
    {
        const char* text;
        int league;
        int star;
        int rank;
    };
    // Starting from rank 23, a step to 31 reports a new league and not also a new star, 25 reports
    // a star, and 24 reports nothing. The last text has no rank, so 23 stays.
    const RankCase ranks[] = {
        {"rank=31", 1, 0, 31}, {"rank=25", 0, 1, 25}, {"rank=24", 0, 0, 24}, {"tscore=9", 0, 0, 23}};
    for (const RankCase& r : ranks)
    {
        CAPTURE(r.text);
        // Put back each time, because a notice depends on the rank held before the update.
        club.rank = 23;
        REQUIRE(club.update_rank_scores(r.text));
        CHECK(club.new_league_notice == r.league);
        CHECK(club.new_star_notice == r.star);
        CHECK(club.rank == r.rank);
    }
    CHECK(club.tscore == 9);
    // The count of 3 is enough here, while the log-in reply above also needed ecrdnew=1.
    REQUIRE(club.update_rank_scores("ecrdcnt=3"));
    CHECK(club.new_elite_notice == 1);

    REQUIRE(club.update_credits("credits=1600"));
    // The gain is the difference from the credits held before: 1600 - 1500 = 100. Spending 40
    // afterwards lowers the credits and leaves the gain as it was.
    CHECK(club.credits_gained == 100);
    club.spend_credits(40);
    CHECK(club.credits == 1560);
    CHECK(club.credits_gained == 100);

    SUBCASE("credits prize")
    {
        // The reply sets 1700 credits and two prizes of 50 are added, giving 1800. The win count
        // goes from 12 to 13, a gain of 1, and the two tickets already held become 4.
        REQUIRE(club.update_account_result("won=13;credits=1700;pricecnt=2", 0, 2, 50, "Cup Final"));
        CHECK(club.credits == 1800);
        CHECK(club.won_gained == 1);
        CHECK(club.ticket_count("Cup Final") == 4);
    }
    SUBCASE("card prize, player and staff updates")
    {
        // Player 999 is not in the squad and is skipped without failing the reply. The prize is
        // card 7, won twice, so its count becomes 2.
        const std::string result = "pricecnt=2;players=103:7:8:9:120:50:11:0102,999:1:1:1:1:1:1;"
                                   "doctors=601:5:1:6:0;trainers=502:7:0:8:1;tactic=5-3-2";
        REQUIRE(club.update_account_result(result.c_str(), 0, 5, 7, ""));
        CHECK(club.cards[c_account_data::kMove].get_count(7) == 2);
        // The fields after the id do not follow the member numbers: 7, 8 and 9 go to the first,
        // third and fourth statistic, then come form and experience, and 11 goes to the second
        // statistic. The text 0102 holds two patches.
        const c_squad_player* player = club.squad.find_by_id(103);
        CHECK(player->statistic1 == 7);
        CHECK(player->statistic3 == 8);
        CHECK(player->statistic4 == 9);
        CHECK(player->form == 120);
        CHECK(player->experience == 50);
        CHECK(player->statistic2 == 11);
        CHECK(player->xp_patch_count() == 2);
        CHECK(club.doctors.find(601)->boost_uses_left() == 1);
        CHECK(club.doctors.find(601)->injury_uses_left() == 0);
        CHECK(club.trainers.find(502)->form_progress() == 7);
        CHECK(club.tactic == "5-3-2");
    }
    SUBCASE("tournament score and wrong field counts")
    {
        REQUIRE(club.update_account_result("pricecnt=1", 1, 1, 30, ""));
        // The score total includes the prize of 30, while score_gained holds only what this result
        // brought.
        CHECK(club.tmscore == 70);
        CHECK(club.score_gained == 30);
        // An entry with three fields is refused, but the credits in front of it are already set to
        // 1 and stay.
        CHECK_FALSE(club.update_account_result("credits=1;players=103:1:2", 0, 0, 0, ""));
        CHECK(club.credits == 1);
        // A staff entry needs five fields, as in the valid update above; this one has four.
        CHECK_FALSE(club.update_account_result("doctors=601:1:1:1", 0, 0, 0, ""));
    }
}

TEST_CASE("log-in reply cut or garbled anywhere parses without harm")
{
    ClubOnGameData data;
    const std::string fixture = ReadClubFixture("login_reply.txt");
    // The results are ignored on purpose, since a cut text may pass or fail. What counts is that
    // parsing comes back, at lengths from 0 upwards in steps of 7.
    for (size_t cut = 0; cut <= fixture.size(); cut += 7)
        data.club.parse_account_reply(QNVString(fixture.data(), static_cast<int>(cut)));
    std::string garbled = fixture;
    const char noise[] = {':', ',', ';', '=', '-', 'F', '9', ' '};
    // The damage adds up, as each replaced character stays for the following rounds. Steps of 5
    // over eight noise characters reach each of them in turn.
    for (size_t at = 0; at < garbled.size(); at += 5)
    {
        garbled[at] = noise[at % sizeof noise];
        data.club.parse_account_reply(garbled.c_str());
        // The third argument runs through values from 1 to 12, so the garbled replies meet
        // different prize kinds.
        data.club.update_account_result(garbled.c_str(), 1, 1 + static_cast<int>(at % 12), 3, "T");
    }
    // The record stays usable after all of it.
    REQUIRE(data.ParseFixture());
    CHECK(data.club.squad.count() == 15);
}

TEST_CASE("a failed reply leaves no line-up place to a deleted player")
{
    ClubOnGameData data;
    REQUIRE(data.ParseFixture());
    // Makes sure a line-up exists before the failure; otherwise the null checks at the end would
    // prove nothing.
    REQUIRE(data.club.get_lineup_player(0));
    const std::string fixture = ReadClubFixture("login_reply.txt");
    // The trainers come after the players, so the old squad has been replaced by the time this
    // short entry stops the parse and no new line-up is set.
    CHECK_FALSE(data.club.parse_account_reply(WithKey(fixture, "trainers", "1:1").c_str()));
    CHECK(data.club.squad.count() == 15); // the new squad was read
    // Each place must be empty, because a pointer kept from the old line-up would lead to a player
    // that was deleted with the old squad.
    for (int place = 0; place < 14; ++place)
        CHECK(data.club.get_lineup_player(place) == nullptr);
}
