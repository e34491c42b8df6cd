// Club requests that put cards to use: squad players joining, stacking, taking move and
// bonus cards, renaming and leaving; doctors, trainers, coaches and sponsors. Each changes
// the stored club the way the client changes its copy, so a fresh log-in shows it.
#include "libs/gamedata/club/c_squad_player.h"
#include "libs/network/network_server_text.h"
#include "tests/gameserver/gameserver_test_support.h"
#include "tests/libs/client/lobby/lobby_client_support.h"
#include "tools/gameserver/club_edit.h"
#include "tools/gameserver/game_requests.h"

namespace
{
// One row of a case table: the request number, its "key=value;" pairs without the log-in, and the
// expected reply code, where 0 means the request was carried out.
struct request_case
{
    int id;
    // Has to end with a semicolon, because SendCases appends the log-in text directly behind it.
    std::string pairs;
    int code;
};

// Sends every case for aName (password aPassword) and checks its code.
void SendCases(c_network_client_request& aRequest, int aPort, const std::string& aLogin,
               std::initializer_list<request_case> aCases)
{
    // The cases run in order against the same stored club, so a row may rely on what earlier rows
    // changed. CHECK lets the table go on after a mismatch; one wrong row can therefore make later
    // rows fail as well.
    for (const auto& c : aCases)
    {
        CAPTURE(c.id);
        CAPTURE(c.pairs);
        CHECK(GameRequest(aRequest, aPort, c.id, c.pairs + aLogin) == c.code);
    }
}

// The club as the client reads it after a new log-in.
void LogIn(c_network_client_request& aRequest, game_server& aServer, const char* aName, const char* aPassword,
           LobbyClientSide& aSide)
{
    // The log-in goes to the account port, unlike the squad and staff requests. REQUIRE ends the
    // test here on failure, since the caller's checks would otherwise look at a club that was not
    // read.
    REQUIRE(GameRequest(aRequest, aServer.ports().account, 1002,
                        std::string("version=57;name=") + aName + ";pwd=" + aPassword + ";") == 0);
    // Parses the text of the reply just received, so no other request may be sent through aRequest
    // between the two steps.
    REQUIRE(aSide.own().parse_account_reply(aRequest.get_reply_text()));
}
} // namespace

// The steps build on each other: refusals first, compared with a snapshot, then player 117 joins,
// is equipped and leaves. Results are checked twice, in the stored record and in the club parsed
// from a log-in reply.
TEST_CASE("Game server: squad requests change the stored players and cards")
{
    game_server server;
    std::string error;
    REQUIRE_MESSAGE(server.start(GameServerSetup("squad.db", true), error), error);
    const int port = server.ports().club;
    // Alder's squad: players 101 to 116 with player cards 1 to 12, then 1 to 4; player 102
    // stands in the line-up. Two each of move cards 1 and 2, one bonus card 1.
    REQUIRE(server.store().change_club("Alder",
                                       [](club_record& c)
                                       {
                                           // Puts player 102 in the first place of the line-up,
                                           // which is what makes the request for 102 to leave fail
                                           // below.
                                           c["formation"] = "102,,,,,,,,,,,,,";
                                           // Card counts are strings of two digits per card,
                                           // starting with card 1: "0202" is two of card 1 and two
                                           // of card 2.
                                           c["mcards"] = "0202";
                                           c["bcards"] = "01";
                                           return true;
                                       }) == game_store::ok);
    // Snapshot taken after the set-up edit, so that the comparison below shows just the effect of
    // the refused requests.
    club_record before;
    REQUIRE(server.store().club("Alder", before));
    c_network_client_request request;
    REQUIRE(request.init() == 0);
    const std::string login = "version=57;name=Alder;pwd=alder1;";

    // Refusals change nothing.
    SendCases(request, port, login,
              {
                  {3000, "cardid=99;", game_store::bad_request},         // no such player card
                  {2002, "playerid=999;cardid=1;", game_store::refused},   // no such player
                  {2002, "playerid=101;cardid=2;", game_store::refused},   // not the player's card
                  {2001, "cardtype=3;playerid=101;slotid=0;cardid=1;", game_store::bad_request},
                  {2001, "cardtype=1;playerid=101;slotid=10;cardid=1;", game_store::bad_request},
                  {2001, "cardtype=2;playerid=101;slotid=5;cardid=1;", game_store::bad_request},
                  {2001, "cardtype=1;playerid=101;slotid=0;cardid=3;", game_store::refused}, // not owned
                  {2003, "cardtype=1;playerid=101;slotid=0;cardid=1;price=30;", game_store::refused}, // empty
                  {3002, "slotid=102;price=50;", game_store::refused},     // in the line-up
                  {3002, "slotid=999;price=50;", game_store::refused},
                  {3005, "list=999::;", game_store::refused},
                  {3005, "list=101:a:b:c;", game_store::refused},
                  {3005, "list=101::0102;", game_store::bad_request},       // a move code of 2 slots
              });
    // Sent outside the table because SendCases would append the correct password.
    CHECK(GameRequest(request, port, 3000, "cardid=5;version=57;name=Alder;pwd=wrong;") == game_store::wrong_login);
    club_record club;
    REQUIRE(server.store().club("Alder", club));
    // Compares whole records, so a refusal that touched a field not named in its request would
    // show up too.
    CHECK(club == before);

    // A new player from card 5 (league 2), stacked once, with move cards in attack slot 0
    // and defence slot 0 and a bonus card in slot 4.
    REQUIRE(GameRequest(request, port, 3000, "cardid=5;" + login) == 0);
    // The squad ends at 116, so the next id is 117. The requests and look-ups below use that
    // number directly.
    CHECK(get_key_value(request.get_reply_text(), "id") == "117");
    // Ten move slots of two digits each, all empty: slots 0 to 4 are attack, 5 to 9 defence.
    CHECK(get_key_value(request.get_reply_text(), "mcards") == "00000000000000000000");
    REQUIRE(GameRequest(request, port, 2002, "playerid=117;cardid=5;" + login) == 0);
    // Move slot 5 is defence slot 0. The request for the taken slot still has a second copy of
    // card 1 to draw on, so it is the slot that refuses it. In the lists, "00000000000100000002"
    // would put card 1 in slot 5, a defence slot, while "00000100000200000000" moves it from
    // attack slot 0 to attack slot 2 and leaves card 2 in slot 5.
    SendCases(request, port, login,
              {
                  {2002, "playerid=117;cardid=5;", game_store::refused}, // no copy left
                  {2001, "cardtype=1;playerid=117;slotid=0;cardid=1;", 0},
                  {2001, "cardtype=1;playerid=117;slotid=5;cardid=2;", 0},
                  {2001, "cardtype=1;playerid=117;slotid=0;cardid=1;", game_store::refused}, // taken
                  {2001, "cardtype=2;playerid=117;slotid=4;cardid=1;", 0},
                  // A move card may not change its group; reorder inside it and rename.
                  {3005, "list=117::00000000000100000002;", game_store::refused},
                  {3005, "list=117:Rook:00000100000200000000,101:Ash:;", 0},
              });
    LobbyClientSide alder("Alder", c_network_client_lobby::kFreePlay, server.ports().lobby);
    LogIn(request, server, "Alder", "alder1", alder);
    // Points into the squad held by alder. The second log-in below parses a new club into the same
    // object, so rook must not be used after it.
    const c_squad_player* rook = alder.own().squad.find_by_id(117);
    REQUIRE(rook);
    CHECK(rook->name == "Rook");
    // Rank 1 from joining plus one stacked card.
    CHECK(rook->rank == 2);
    REQUIRE(rook->get_attack_move(2));
    CHECK(rook->get_attack_move(2)->card_id == 1);
    // The reorder has to empty the old slot as well as fill the new one; otherwise the card would
    // exist twice.
    CHECK_FALSE(rook->get_attack_move(0));
    REQUIRE(rook->get_defense_move(0));
    CHECK(rook->get_defense_move(0)->card_id == 2);
    REQUIRE(rook->get_bonus_card(4));
    CHECK(rook->get_bonus_card(4)->card_id == 1);
    REQUIRE(alder.own().squad.find_by_id(101));
    CHECK(alder.own().squad.find_by_id(101)->name == "Ash");
    REQUIRE(server.store().club("Alder", club));
    // Cards in use are no longer counted as owned: card 5 went 2 to 0, move card 1 went 2 to 1 and
    // bonus card 1 went 1 to 0.
    CHECK(club_count(club, "pcards", 5) == 0);
    CHECK(club_count(club, "mcards", 1) == 1);
    CHECK(club_count(club, "bcards", 1) == 0);

    // Taking a move card out records it as removed; a leaving player records its cards,
    // and its player card once per rank, except a card of league 0.
    REQUIRE(GameRequest(request, port, 2003, "cardtype=1;playerid=117;slotid=2;cardid=1;price=30;" + login) == 0);
    // Player 117 still carries move card 2 and bonus card 1 and has rank 2, which gives the counts
    // of 1, 1 and 2 checked below.
    REQUIRE(GameRequest(request, port, 3002, "slotid=117;price=90;" + login) == 0);
    // Player 101 was made from card 1, the league 0 case, so its leaving must add nothing to the
    // removed player cards.
    REQUIRE(GameRequest(request, port, 3002, "slotid=101;price=50;" + login) == 0);
    REQUIRE(server.store().club("Alder", club));
    CHECK(club_count(club, "mrmv", 1) == 1);
    CHECK(club_count(club, "mrmv", 2) == 1);
    CHECK(club_count(club, "brmv", 1) == 1);
    CHECK(club_count(club, "prmv", 5) == 2);
    CHECK(club_count(club, "prmv", 1) == 0);
    LogIn(request, server, "Alder", "alder1", alder);
    // One joined and two left: 16 + 1 - 2 = 15. The count also shows that a second log-in into the
    // same object replaces the squad instead of adding to it.
    CHECK(alder.own().squad.count() == starting_squad_size - 1);
    CHECK_FALSE(alder.own().squad.find_by_id(117));
    CHECK_FALSE(alder.own().squad.find_by_id(101));

    // A full squad takes no one.
    REQUIRE(server.store().change_club("Alder",
                                       [](club_record& c)
                                       {
                                           // Exactly the 15 players that remain, so the squad is
                                           // full without being over the limit. A change to the
                                           // starting squad size or to the steps above needs a new
                                           // value here.
                                           c["pmax"] = "15";
                                           return true;
                                       }) == game_store::ok);
    CHECK(GameRequest(request, port, 3000, "cardid=6;" + login) == game_store::refused);
    request.release(1);
}

// Places are filled, rearranged and emptied in one sequence, so the item ids and coach slots in
// later rows follow from the earlier ones.
TEST_CASE("Game server: staff and sponsor requests fill and empty the stored places")
{
    game_server server;
    std::string error;
    REQUIRE_MESSAGE(server.start(GameServerSetup("staff.db", true), error), error);
    const int port = server.ports().club;
    REQUIRE(server.store().change_club("Birch",
                                       [](club_record& c)
                                       {
                                           c["dcards"] = "01";
                                           c["tcards"] = "0101";
                                           c["ccards"] = "010101";
                                           // None of sponsor card 1 and one of card 2, which is
                                           // why the last row of the table is refused.
                                           c["scards"] = "0001";
                                           // Two trainer places and two usable coach slots; the
                                           // rows that exceed them depend on these values.
                                           c["tmax"] = "2";
                                           c["cmax"] = "2";
                                           return true;
                                       }) == game_store::ok);
    c_network_client_request request;
    REQUIRE(request.init() == 0);
    const std::string login = "version=57;name=Birch;pwd=birch1;";
    REQUIRE(GameRequest(request, port, 5000, "cardid=1;" + login) == 0);
    CHECK(get_key_value(request.get_reply_text(), "id") == "1");
    // Doctors and trainers share one run of item ids: the doctor got 1, so the first trainer gets
    // 2 and the next one 3. Requests that remove staff name this id, not the card.
    REQUIRE(GameRequest(request, port, 5100, "cardid=2;" + login) == 0);
    CHECK(get_key_value(request.get_reply_text(), "id") == "2");
    // Coach lists hold three slots of two digits. With coaches 1 and 2 placed as "010200", the
    // list "020100" swaps them, while "000102" needs the third slot and "030100" brings in a coach
    // who was not placed. After the swap slot 0 has to be emptied with card 2, leaving coach 1 in
    // slot 1.
    SendCases(request, port, login,
              {
                  {5000, "cardid=1;", game_store::refused},  // one doctor place, no card left
                  {5000, "cardid=3;", game_store::bad_request}, // no such doctor card
                  {5100, "cardid=1;", 0},
                  {5100, "cardid=1;", game_store::refused},  // both trainer places taken
                  {5101, "slotid=1;price=50;", game_store::refused}, // item 1 is a doctor
                  {5101, "slotid=3;price=50;", 0},           // the trainer of card 1
                  {5001, "slotid=1;price=60;", 0},
                  {5001, "slotid=1;price=60;", game_store::refused},
                  {5200, "slotid=0;cardid=1;", 0},
                  {5200, "slotid=1;cardid=2;", 0},
                  {5200, "slotid=2;cardid=3;", game_store::refused}, // two coach slots usable
                  {5200, "slotid=0;cardid=3;", game_store::refused}, // taken
                  {5200, "slotid=3;cardid=3;", game_store::bad_request},
                  {5202, "cards=000102;", game_store::refused},      // a coach in slot 2
                  {5202, "cards=030100;", game_store::refused},      // another coach
                  {5202, "cards=0201;", game_store::bad_request},
                  {5202, "cards=020100;", 0},
                  {5201, "slotid=0;cardid=1;price=80;", game_store::refused}, // slot 0 holds coach 2 now
                  {5201, "slotid=0;cardid=2;price=200;", 0},
                  {5300, "slotid=3;cardid=2;", 0},
                  {5300, "slotid=4;cardid=2;", game_store::bad_request},
                  {5300, "slotid=0;cardid=1;", game_store::refused}, // not owned
              });
    club_record club;
    REQUIRE(server.store().club("Birch", club));
    // Stays at 1 although the removal was sent twice: the refused repeat records nothing.
    CHECK(club_count(club, "drmv", 1) == 1);
    CHECK(club_count(club, "trmv", 1) == 1);
    CHECK(club_count(club, "crmv", 2) == 1);
    // Coach card 3 was asked for in several refused requests and must still be owned.
    CHECK(club_count(club, "ccards", 3) == 1);
    CHECK(club_count(club, "scards", 2) == 0);
    // Four sponsor places of two digits; slot 3 is the last pair.
    CHECK(club["sponsors"] == "00000002");

    LobbyClientSide birch("Birch", c_network_client_lobby::kFreePlay, server.ports().lobby);
    LogIn(request, server, "Birch", "birch1", birch);
    CHECK(birch.own().doctors.count() == 0);
    REQUIRE(birch.own().trainers.count() == 1);
    // get takes a position, not an id. The trainer left over keeps item id 2 after item 3 has
    // gone.
    CHECK(birch.own().trainers.get(0)->item_id == 2);
    CHECK(birch.own().trainers.get(0)->card_id == 2);
    CHECK_FALSE(birch.own().coaches.get_slot(0));
    REQUIRE(birch.own().coaches.get_slot(1));
    CHECK(birch.own().coaches.get_slot(1)->card_id == 1);

    REQUIRE(GameRequest(request, port, 5301, "slotid=3;cardid=2;price=140;" + login) == 0);
    REQUIRE(server.store().club("Birch", club));
    // A sponsor taken out goes to the removed count, in the same way as staff and players' cards.
    CHECK(club_count(club, "srmv", 2) == 1);
    CHECK(club["sponsors"] == "00000000");
    request.release(1);
}

// The form value decides which item may be used, so the rows follow one path: 60 is too low for
// the trainer, the doctor brings it to 100, and the trainer then to 110.
TEST_CASE("Game server: doctor and trainer items change a player's form and patches")
{
    game_server server;
    std::string error;
    REQUIRE_MESSAGE(server.start(GameServerSetup("items.db", true), error), error);
    // Cedar's player 101 has form 60 and experience 50 (room for two patches); doctor item
    // 1 has two uses, trainer item 2 one form use and one patch use.
    REQUIRE(server.store().change_club("Cedar",
                                       [](club_record& c)
                                       {
                                           // The players field is split into rows of text fields,
                                           // edited and joined again. Row 0 is player 101; field
                                           // 11 is experience and field 12 form.
                                           auto players = club_read_entries(c["players"]);
                                           players[0][11] = "50";
                                           players[0][12] = "60";
                                           c["players"] = club_write_entries(players);
                                           // The first field is the item id that requests pass as
                                           // sid; the last one counts the remaining uses.
                                           c["doctors"] = "1:1:0:0:0:2";
                                           // The last two fields are the separate form and patch
                                           // uses, so spending one must leave the other available.
                                           c["trainers"] = "2:1:0:0:1:1";
                                           return true;
                                       }) == game_store::ok);
    c_network_client_request request;
    REQUIRE(request.init() == 0);
    // Swapping rows changes the results. The doctor's second use is refused because of the form,
    // not for lack of uses, and the second patch fails for lack of a use, since experience 50
    // would leave room for it.
    SendCases(request, server.ports().club, "version=57;name=Cedar;pwd=cedar1;",
              {
                  {3009, "sid=2;ptype=0;playerid=101;pid=0;", game_store::refused}, // form below 70
                  {3009, "sid=2;pid=0;ptype=1;playerid=101;", game_store::refused}, // not a doctor
                  {3009, "sid=1;pid=0;ptype=1;playerid=999;", game_store::refused},
                  {3009, "sid=1;pid=0;ptype=3;playerid=101;", game_store::bad_request},
                  {3009, "sid=1;pid=0;ptype=1;playerid=101;", 0},                    // form 100
                  {3009, "sid=1;pid=0;ptype=1;playerid=101;", game_store::refused}, // form above 70
                  {3009, "sid=2;ptype=0;playerid=101;pid=0;", 0},                    // form 110
                  {3009, "sid=2;ptype=0;playerid=101;pid=0;", game_store::refused}, // no use left
                  {3009, "sid=2;ptype=2;pid=0;playerid=101;", game_store::bad_request},
                  {3009, "sid=2;ptype=2;pid=3;playerid=101;", 0},
                  {3009, "sid=2;ptype=2;pid=3;playerid=101;", game_store::refused}, // no use left
              });
    club_record club;
    REQUIRE(server.store().club("Cedar", club));
    // One of two uses is spent: the refused requests must not cost any.
    CHECK(club["doctors"] == "1:1:0:0:0:1");
    CHECK(club["trainers"] == "2:1:0:0:0:0");
    const auto player = club_read_entries(club["players"])[0];
    // Guards the index below: the patches are field 15, the last of 16.
    REQUIRE(player.size() == 16);
    // Patch 3 went into the first two-digit place; the others stay empty.
    CHECK(player[15] == "03000000000000000000");

    LobbyClientSide cedar("Cedar", c_network_client_lobby::kFreePlay, server.ports().lobby);
    LogIn(request, server, "Cedar", "cedar1", cedar);
    REQUIRE(cedar.own().squad.find_by_id(101));
    CHECK(cedar.own().squad.find_by_id(101)->form == 110);
    request.release(1);
}

// Covers both ways a club comes into being: Alder is there from the seeded start, Dana registers
// while the server runs.
TEST_CASE(
    "Game server: with the match cards every new club's players carry the move cards and its first coach slot "
    "the coach card")
{
    game_server_setup setup = GameServerSetup("match_cards.db", true);
    setup.match_cards = true;
    game_server server;
    std::string error;
    REQUIRE_MESSAGE(server.start(setup, error), error);
    c_network_client_request request;
    REQUIRE(request.init() == 0);
    REQUIRE(GameRequest(request, server.ports().account, 1000,
                        "version=57;name=Dana;pwd=dana11;email=dana@example.org;") == 0);
    for (const char* name : {"Alder", "Dana"})
    {
        CAPTURE(name);
        LobbyClientSide side(name, c_network_client_lobby::kFreePlay, server.ports().lobby);
        // The std::string makes this a comparison of text; two const char pointers would compare
        // addresses.
        LogIn(request, server, name, name == std::string("Alder") ? "alder1" : "dana11", side);
        REQUIRE(side.own().squad.count() == starting_squad_size);
        for (int i = 0; i < side.own().squad.count(); ++i)
        {
            const c_squad_player* player = side.own().squad.player_at(i);
            CAPTURE(player->player_id);
            for (int slot = 0; slot < 5; ++slot)
            {
                const c_card_slot_entry* attack = player->get_attack_move(slot);
                const c_card_slot_entry* defence = player->get_defense_move(slot);
                const std::vector<int>& cards = game_store::match_move_cards();
                // Card i of the list belongs in slot i, for attack and defence alike. Slots past
                // the end of the list must be empty: with three cards, slots 3 and 4 expect 0.
                const int expected = static_cast<size_t>(slot) < cards.size() ? cards[static_cast<size_t>(slot)] : 0;
                // An empty slot comes back as a null pointer, which counts as card 0 here so that
                // one comparison covers filled and empty slots.
                CHECK((attack ? attack->card_id : 0) == expected);
                CHECK((defence ? defence->card_id : 0) == expected);
            }
        }
        REQUIRE(side.own().coaches.get_slot(0));
        CHECK(side.own().coaches.get_slot(0)->card_id == game_store::match_coach_card());
        CHECK_FALSE(side.own().coaches.get_slot(1));
    }
    request.release(1);
    // The second server below starts from the same setup, including the database name, so the
    // first one is stopped beforehand.
    server.stop();

    // Without the option a new club has none of them; tables without the cards stop the start.
    const club_record plain = game_store::starting_club({1, 2, 3});
    CHECK(plain.at("coaches").empty());
    // Field 14 holds the ten move slots, here all empty.
    CHECK(club_read_entries(plain.at("players"))[0][14] == "00000000000000000000");
    // Removing the coach card's buyback entry is enough to make the table incomplete. The setup
    // still has match_cards switched on, which the refusal depends on.
    setup.cards.buyback["coach"].erase(game_store::match_coach_card());
    game_server refused;
    CHECK_FALSE(refused.start(setup, error));
    // Checks the text too, so that a start failing for another reason, such as the database, does
    // not pass for this refusal.
    CHECK(error == "the match cards are not in the card tables");
}
