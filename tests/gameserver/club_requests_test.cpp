// Club requests that change the stored club (buying back a removed card, one more
// building level) and the version check, through the game's request client.
#include "tests/gameserver/gameserver_test_support.h"
#include "tools/gameserver/game_requests.h"

namespace
{
// Buyback of the move card 1 in our table.
int MoveBuyback(game_server& aServer)
{
    return aServer.store().card_tables().buyback.at("move").at(1);
}
} // namespace

TEST_CASE("Game server: buying back removed cards and building levels change the stored club")
{
    game_server server;
    std::string error;
    REQUIRE_MESSAGE(server.start(GameServerSetup("club.db", true), error), error);
    const int port = server.ports().club;
    // Alder has removed two of move card 1 and one of move card 2, and owns building card 1.
    REQUIRE(server.store().change_club("Alder",
                                       [](club_record& c)
                                       {
                                           c["mrmv"] = "0201";
                                           c["bdcards"] = "01";
                                           c["credits"] = "1000";
                                           return true;
                                       }) == game_store::ok);
    const int price = MoveBuyback(server);
    REQUIRE(price > 0);
    REQUIRE(price <= 1000);
    c_network_client_request request;
    REQUIRE(request.init() == 0);
    const std::string login = "version=57;name=Alder;pwd=alder1;";
    const auto buyback = [&](const std::string& aPairs)
    { return GameRequest(request, port, 2004, aPairs + login); };

    const struct
    {
        std::string pairs;
        int code;
    } refused[] = {
        {"cardtype=1;price=" + std::to_string(price + 1) + ";cardcnt=1;cardid=1;", game_store::refused}, // not its price
        {"cardtype=1;price=" + std::to_string(price) + ";cardcnt=2;cardid=1;", game_store::bad_request},
        {"cardtype=10;price=0;cardcnt=1;cardid=1;", game_store::bad_request},
        {"cardtype=0;price=0;cardcnt=1;cardid=1;", game_store::refused}, // no removed player card
        {"cardtype=1;price=5;cardcnt=1;cardid=4097;", game_store::refused},
        {"cardtype=8;price=0;cardcnt=1;cardid=1;", game_store::refused}, // a kind without a table
    };
    for (const auto& r : refused)
    {
        CAPTURE(r.pairs);
        CHECK(buyback(r.pairs) == r.code);
    }
    CHECK(GameRequest(request, port, 2004, "cardtype=1;price=" + std::to_string(price) +
                                               ";cardcnt=1;cardid=1;version=57;name=Alder;pwd=wrong;") ==
          game_store::wrong_login);
    club_record club;
    REQUIRE(server.store().club("Alder", club));
    CHECK(club["mrmv"] == "0201");
    CHECK(club["credits"] == "1000");

    // Twice the same card: the removed count falls to 0, the owned one rises, credits go.
    const std::string good = "cardtype=1;price=" + std::to_string(price) + ";cardcnt=1;cardid=1;";
    REQUIRE(buyback(good) == 0);
    REQUIRE(buyback(good) == 0);
    CHECK(buyback(good) == game_store::refused); // none left
    REQUIRE(server.store().club("Alder", club));
    CHECK(club["mrmv"] == "0001");
    CHECK(club["mcards"] == "02");
    CHECK(club["credits"] == std::to_string(1000 - 2 * price));

    // Building levels: player places with credits at the slot-cost table's price, a stand with
    // its expansion card (which goes into use); the staff buildings end at level 3. A price
    // other than the table's, or an expansion card made for another building, is refused.
    const auto& costs = server.store().card_tables().slot_price;
    const int place = costs.at("PLAYER").at(23);
    const int doctor_1 = costs.at("DOCTOR").at(2);
    const int doctor_2 = costs.at("DOCTOR").at(3);
    const int credits = 10000;
    REQUIRE(place + doctor_1 + doctor_2 <= credits);
    const auto upgrade = [&](const std::string& aPairs)
    { return GameRequest(request, port, 4000, "version=57;" + aPairs + "name=Alder;pwd=alder1;"); };
    // West stand card 13, doctors' card 4; Alder owns 13 and 1 (a card of no building).
    REQUIRE(server.store().card_tables().build_slot.at(13) == "TRIB_W");
    REQUIRE(server.store().change_club("Alder",
                                       [](club_record& c)
                                       {
                                           c["bdcards"] = "01000000000000000000000001";
                                           c["credits"] = "10000";
                                           return true;
                                       }) == game_store::ok);
    const struct
    {
        std::string pairs;
        int code;
    } refusals[] = {
        {"cid=0;bid=0;price=" + std::to_string(place + 1) + ";", game_store::refused},
        {"cid=0;bid=0;price=" + std::to_string(place - 1) + ";", game_store::refused},
        {"bid=7;cid=13;price=0;", game_store::refused}, // the west stand's card for the east stand
        {"bid=6;cid=1;price=0;", game_store::refused},  // a card of no building
        {"bid=1;cid=4;price=0;", game_store::refused},  // a card not owned
        {"cid=0;bid=10;price=0;", game_store::bad_request},
    };
    for (const auto& r : refusals)
    {
        CAPTURE(r.pairs);
        CHECK(upgrade(r.pairs) == r.code);
    }
    REQUIRE(upgrade("cid=0;bid=0;price=" + std::to_string(place) + ";") == 0);
    REQUIRE(upgrade("bid=6;cid=13;price=0;") == 0);
    CHECK(upgrade("bid=6;cid=13;price=0;") == game_store::refused); // the card is in use now
    REQUIRE(upgrade("cid=0;bid=1;price=" + std::to_string(doctor_1) + ";") == 0);
    REQUIRE(upgrade("cid=0;bid=1;price=" + std::to_string(doctor_2) + ";") == 0);
    CHECK(upgrade("cid=0;bid=1;price=" + std::to_string(doctor_2) + ";") == game_store::refused);
    REQUIRE(server.store().club("Alder", club));
    CHECK(club["pmax"] == "23");
    CHECK(club["wtrib"] == "2");
    CHECK(club["dmax"] == "3");
    CHECK(game_read_counts(club["bdcards"])[12] == 0);
    CHECK(game_read_counts(club["bused"])[12] == 1);
    CHECK(club["credits"] == std::to_string(credits - place - doctor_1 - doctor_2));
    request.release(1);
}

TEST_CASE("Game server: a client below the minimum version gets error 12 from every request server")
{
    game_server server;
    std::string error;
    game_server_setup setup = GameServerSetup("versions.db", true);
    setup.min_version = 58;
    REQUIRE_MESSAGE(server.start(setup, error), error);
    c_network_client_request request;
    REQUIRE(request.init() == 0);
    const struct
    {
        int port;
        int id;
        const char* text;
        int code;
    } cases[] = {
        {server.ports().master, 1000, "version=57;lng=EN;", game_error_outdated},
        {server.ports().master, 1000, "version=58;lng=EN;", 0},
        {server.ports().account, 1002, "name=Alder;version=57;pwd=alder1;", game_error_outdated},
        {server.ports().account, 1002, "name=Alder;pwd=alder1;", game_error_outdated}, // no version
        {server.ports().account, 1002, "name=Alder;version=59;pwd=alder1;", 0},
        {server.ports().account, 1004, "shirt=3;name=Alder;version=1;pwd=alder1;", game_error_outdated},
        {server.ports().account, 1004, "shirt=3;name=Alder;version=58;pwd=alder1;", 0},
        {server.ports().club, 4000, "cid=0;version=1;bid=0;name=Alder;pwd=alder1;price=0;", game_error_outdated},
    };
    for (const auto& c : cases)
    {
        CAPTURE(c.text);
        CHECK(GameRequest(request, c.port, c.id, c.text) == c.code);
    }
    request.release(1);
}

TEST_CASE("Game server: each request server answers only the requests the client sends to it")
{
    game_server server;
    std::string error;
    REQUIRE_MESSAGE(server.start(GameServerSetup("owners.db", true), error), error);
    c_network_client_request request;
    REQUIRE(request.init() == 0);
    const std::string login = "version=57;name=Alder;pwd=alder1;";
    const struct
    {
        int port;
        int id;
        std::string text;
    } wrong[] = {
        // The account server's: log-in, the profile and formation saves.
        {server.ports().club, 1002, login},
        {server.ports().club, 1004, "shirt=3;" + login},
        {server.ports().club, 1005, "tactic=442;formation=;" + login},
        // The club server's: buy-back, the squad's and the staff's requests.
        {server.ports().account, 2004, "cardtype=1;cardid=1;price=1;" + login},
        {server.ports().account, 3005, login},
        {server.ports().account, 5000, "cardid=1;" + login},
        {server.ports().master, 4000, "cid=0;bid=0;price=1;" + login},
    };
    for (const auto& c : wrong)
    {
        CAPTURE(c.id);
        CAPTURE(c.port);
        CHECK(GameRequest(request, c.port, c.id, c.text) == 1);
    }
    // Both take a level of the player places: the team screen sends it to the club server,
    // the staff and building screens theirs to the account server.
    REQUIRE(server.store().change_club("Alder",
                                       [](club_record& c)
                                       {
                                           c["credits"] = "100000";
                                           return true;
                                       }) == game_store::ok);
    for (const int port : {server.ports().club, server.ports().account})
    {
        CAPTURE(port);
        CHECK(GameRequest(request, port, 4000, "cid=0;version=57;bid=1;name=Alder;pwd=alder1;price=0;") != 1);
    }
    request.release(1);
}

TEST_CASE("Game server: seed ranks go to the seed clubs in order; a club without one keeps a new club's")
{
    game_store store;
    std::string error;
    REQUIRE_MESSAGE(store.open("ranks.db", true, error), error);
    REQUIRE(store.seed({25, 41}));
    const char* const expected[][2] = {{"Alder", "25"}, {"Birch", "41"}, {"Cedar", "1"}};
    for (const auto& row : expected)
    {
        CAPTURE(row[0]);
        club_record club;
        REQUIRE(store.club(row[0], club));
        CHECK(club["rank"] == row[1]);
    }
}
