// A whole user's day against the game server, through the game's own network clients:
// world list, registration, log-in, a line-up change, a lobby with chat, a challenge that
// starts a match, in-match packages both ways, the match's result in both clubs, a log-off
// that keeps its line-up, a trade between the two clubs, then a restart that keeps
// everything.
#include "libs/gamedata/club/c_squad_player.h"
#include "libs/gamedata/cards/PlayerCardDef.h"
#include "libs/gamedata/lobby/c_world_list.h"
#include "libs/gamedata/lobby/trade/c_trade_offer.h"
#include "libs/network/c_network_message.h"
#include "libs/network/c_network_message_list.h"
#include "libs/network/network_server_text.h"
#include "tests/gameserver/gameserver_test_support.h"
#include "tests/libs/client/lobby/lobby_client_support.h"

#include <algorithm>
#include <vector>

namespace
{
// Frames of the clients with a margin for loaded machines (the sanitizers, parallel tests).
bool RunFramesSlow(std::initializer_list<LobbyClientSide*> aSides, const std::function<bool()>& aDone)
{
    return RunFrames(aSides, aDone, 30000);
}

const char* const reversed_lineup = "116,115,114,113,112,111,110,109,108,107,106,105,104,103";

// The bodies of the messages of aType in the last poll of aSide.
std::vector<std::string> Polled(LobbyClientSide& aSide, int aType)
{
    std::vector<std::string> bodies;
    c_network_message_list* list = aSide.client.get_messages();
    for (int i = 0; list && i < list->count(); ++i)
        if (list->get(i)->type == aType)
            bodies.emplace_back(list->get(i)->body, static_cast<size_t>(list->get(i)->length));
    return bodies;
}

// Sends the packages from one side and collects them on the other, in arrival order.
std::vector<std::string> Relay(LobbyClientSide& aFrom, LobbyClientSide& aTo, const std::vector<std::string>& aBodies)
{
    for (const std::string& body : aBodies)
        REQUIRE(aFrom.client.get_message_client().send(-60, body.data(), static_cast<int>(body.size())));
    std::vector<std::string> got;
    RunFramesSlow({&aFrom, &aTo},
              [&]
              {
                  for (const std::string& body : Polled(aTo, -60))
                      got.push_back(body);
                  return got.size() >= aBodies.size();
              });
    return got;
}
} // namespace

TEST_CASE("Game server: a user's day survives a restart")
{
    game_server server;
    std::string error;
    REQUIRE_MESSAGE(server.start(GameServerSetup("day.db", true), error), error);
    REQUIRE(server.ports().trade_lobby != 0);
    const game_ports ports = server.ports();
    c_network_client_request request;
    REQUIRE(request.init() == 0);

    // The world list: one world to play in, one closed with its message.
    REQUIRE(GameRequest(request, ports.master, 1000, "version=57;lng=EN;") == 0);
    c_world_list worlds;
    worlds.parse(get_key_value(request.get_reply_text(), "list"));
    REQUIRE(worlds.count() == 2);
    const c_world_record* closed = worlds.get(0);
    const c_world_record* open = worlds.get(1);
    CHECK(closed->online == 0);
    CHECK(closed->message == "Closed for the night.\r\nBack tomorrow.");
    CHECK(open->online == 1);
    CHECK(open->servers[0].port == ports.account);
    CHECK(open->servers[1].port == ports.club);
    CHECK(open->servers[4].port == ports.lobby_list);
    CHECK(open->servers[5].port == ports.friends);

    // Registration: a name is taken once; "admin" names are refused.
    const struct
    {
        const char* text;
        int code;
    } registrations[] = {
        {"pwd=secret;version=57;name=Dana;email=dana@example.org;", 0},
        {"pwd=secret;version=57;name=Evert;email=evert@example.org;", 0},
        {"pwd=other;version=57;name=dana;email=d2@example.org;", game_store::name_taken},
        {"pwd=secret;version=57;name=xAdMiNx;email=a@example.org;", 25},
        {"pwd=se cret;version=57;name=Finn;email=f@example.org;", game_store::bad_request},
        {"pwd=secret;version=57;name=Finn;email=f@.org;", game_store::bad_request},
    };
    for (const auto& r : registrations)
    {
        CAPTURE(r.text);
        CHECK(GameRequest(request, ports.account, 1000, r.text) == r.code);
    }

    // Log-in: the whole club record, which the client's club record accepts.
    CHECK(GameRequest(request, ports.account, 1002, "name=Dana;version=57;pwd=wrong;") == game_store::wrong_login);
    REQUIRE(GameRequest(request, ports.account, 1002, "name=Dana;version=57;pwd=secret;") == 0);
    LobbyClientSide dana("Dana", c_network_client_lobby::kFreePlay, ports.lobby);
    LobbyClientSide evert("Evert", c_network_client_lobby::kFreePlay, ports.lobby);
    REQUIRE(dana.own().parse_account_reply(request.get_reply_text()));
    CHECK(dana.own().squad.count() == starting_squad_size);
    CHECK(get_key_value(request.get_reply_text(), "motdh") == "Welcome");

    // The line-up: saved only for the right password and a line-up of 14 places.
    CHECK(GameRequest(request, ports.account, 1005,
                      std::string("formation=") + reversed_lineup + ";version=57;name=Dana;pwd=bad;tactic=4-4-2;") ==
          game_store::wrong_login);
    CHECK(GameRequest(request, ports.club, 1005, "formation=101,102;version=57;name=Dana;pwd=secret;tactic=4-4-2;") ==
          game_store::bad_request);
    REQUIRE(GameRequest(request, ports.account, 1005,
                        std::string("formation=") + reversed_lineup + ";version=57;name=Dana;pwd=secret;tactic=4-4-2;") ==
            0);

    // The lobby: both clubs in, chat lines arrive in order, with the true sender.
    REQUIRE(LogIn(dana));
    REQUIRE(LogIn(evert));
    for (const char* line : {"hello", "anyone for a match?", "third"})
        REQUIRE(dana.client.send_chat(line));
    LobbyChatList* chat = evert.client.get_chat();
    REQUIRE(RunFramesSlow({&dana, &evert}, [&] { return chat->Count() >= 3; }));
    CHECK(chat->Get(0)->sender == "Dana");
    CHECK(chat->Get(0)->text == "hello");
    CHECK(chat->Get(2)->text == "third");

    // A challenge accepted: both get the match start with the other's whole club.
    REQUIRE(dana.client.challenge_player("Evert"));
    REQUIRE(RunFramesSlow({&dana, &evert},
                      [&] { return evert.client.get_challenge()->state == c_lobby_challenge::kReceived; }));
    REQUIRE(evert.client.answer_challenge("4-4-2", ""));
    REQUIRE(RunFramesSlow({&dana, &evert},
                      [&]
                      { return dana.client.get_challenge()->accepted == 1 && evert.client.get_challenge()->accepted == 1; }));
    for (LobbyClientSide* side : {&dana, &evert})
    {
        CHECK(side->client.get_state() == c_network_client_lobby::kReady);
        CHECK(side->opponent().squad.count() == starting_squad_size);
    }
    CHECK(dana.own().team_side == 1);
    CHECK(evert.own().team_side == 2);
    // Dana's saved line-up reached Evert's side.
    REQUIRE(evert.opponent().get_lineup_player(0) != nullptr);
    CHECK(evert.opponent().get_lineup_player(0)->player_id == 116);

    // In-match packages pass unchanged and in order, both ways; binary bytes included.
    const std::vector<std::string> fromDana = {std::string("\xf6\x01\x02", 3), std::string(1, '\0'), "third"};
    const std::vector<std::string> fromEvert = {std::string("\x80\x7f", 2), std::string(300, 'x')};
    CHECK(Relay(dana, evert, fromDana) == fromDana);
    CHECK(Relay(evert, dana, fromEvert) == fromEvert);
    // The result texts: Dana scores twice, Evert once (each goal reported by either side or
    // both), then both sides' ends. Both clubs' figures change and both clients get them
    // (202).
    const auto report = [](LobbyClientSide& aSide, int aType, const std::string& aText)
    { REQUIRE(aSide.client.get_message_client().send(aType, aText.data(), static_cast<int>(aText.size()))); };
    // A form text (a medic card's) is kept with the match's results and is the server's
    // alone: the other client reaches that form from the card's command in a package.
    report(dana, 603, "id=101;vorm=70;");
    {
        const std::string after = "after the form";
        REQUIRE(dana.client.get_message_client().send(-60, after.data(), static_cast<int>(after.size())));
        std::vector<std::string> packages, forms;
        REQUIRE(RunFramesSlow({&dana, &evert},
                              [&]
                              {
                                  for (const std::string& body : Polled(evert, -60))
                                      packages.push_back(body);
                                  for (const std::string& body : Polled(evert, 603))
                                      forms.push_back(body);
                                  return !packages.empty();
                              }));
        CHECK(packages == std::vector<std::string>{after});
        CHECK(forms.empty());
        CHECK(server.store().result_count() == 1);
    }
    report(dana, 600, "id=101;team=1;");
    report(evert, 600, "id=101;team=1;");
    report(dana, 600, "id=103;team=1;");
    report(evert, 600, "id=110;team=2;");
    // The first end ends the match: each side's goals must have reached the server by then. A
    // package relayed after them arrives only once the server has read what came before it.
    CHECK(Relay(dana, evert, {"after the goals"}) == std::vector<std::string>{"after the goals"});
    CHECK(Relay(evert, dana, {"after the goals"}) == std::vector<std::string>{"after the goals"});
    report(evert, 602, "reason=0;");
    report(dana, 602, "reason=0;");
    REQUIRE(RunFramesSlow({&dana, &evert}, [&] { return dana.own().gmwon == 1 && evert.own().gmlost == 1; }));
    CHECK(dana.own().credits == 1600);
    CHECK(dana.own().gmscore == 3);
    CHECK(evert.own().credits == 1500);
    CHECK(server.store().result_count() == 7);
    // Both lobbies' chats tell the score as it changed, the final score and the club's own
    // earnings, with every number in place.
    const auto chat_lines = [](LobbyClientSide& aSide)
    {
        std::vector<std::string> lines;
        LobbyChatList* list = aSide.client.get_chat();
        for (int i = 0; i < list->Count(); ++i)
            lines.emplace_back(list->Get(i)->text.c_str());
        return lines;
    };
    const auto has_line = [](const std::vector<std::string>& aLines, const std::string& aLine)
    { return std::find(aLines.begin(), aLines.end(), aLine) != aLines.end(); };
    const std::string dana_earned = "Dana earned 100 credits and 3 points in the match against Evert (2-1).";
    const std::string evert_earned = "Evert earned 0 credits and 0 points in the match against Dana (1-2).";
    REQUIRE(RunFramesSlow({&dana, &evert},
                          [&] {
                              return has_line(chat_lines(dana), dana_earned) &&
                                     has_line(chat_lines(evert), evert_earned);
                          }));
    for (LobbyClientSide* side : {&dana, &evert})
    {
        const std::vector<std::string> lines = chat_lines(*side);
        CAPTURE(side->own().account_name.c_str());
        for (const char* line : {"Match started: Dana against Evert.", "Score: Dana 1 - 0 Evert.",
                                 "Score: Dana 2 - 1 Evert.", "Final score: Dana 2 - 1 Evert."})
        {
            CAPTURE(line);
            CHECK(has_line(lines, line));
        }
        CHECK_FALSE(has_line(lines, side == &dana ? evert_earned : dana_earned));
        CHECK(side->client.get_games()->Count() == 0);
    }
    report(dana, 602, "reason=0;"); // a later end changes nothing more

    // Evert logs off with another line-up and tactic: both are kept.
    const std::string evert_lineup = "101,102,103,104,105,106,107,108,109,110,111,,,";
    REQUIRE(evert.client.logoff("3-5-2", evert_lineup.c_str()));
    REQUIRE(RunFramesSlow({&evert}, [&] { return evert.client.get_state() == c_network_client_lobby::kLoggedOff; }));
    club_record evertAfterMatch;
    REQUIRE(server.store().club("Evert", evertAfterMatch));
    CHECK(evertAfterMatch["formation"] == evert_lineup);
    CHECK(evertAfterMatch["tactic"] == "3-5-2");
    CHECK(evertAfterMatch["gmlost"] == "1");
    club_record danaAfterMatch;
    REQUIRE(server.store().club("Dana", danaAfterMatch));
    CHECK(danaAfterMatch["gmwon"] == "1");
    CHECK(danaAfterMatch["credits"] == "1600");

    dana.client.finish(0, 0);
    evert.client.finish(0, 0);

    // A trade in the trade lobby: Dana gives card 3 and 200 credits, Evert card 5; both
    // stored clubs change as both clients reckon.
    LobbyClientSide danaTrades("Dana", c_network_client_lobby::kTrade, ports.trade_lobby);
    LobbyClientSide evertTrades("Evert", c_network_client_lobby::kTrade, ports.trade_lobby);
    for (LobbyClientSide* side : {&danaTrades, &evertTrades})
    {
        const std::string login = "name=" + std::string(side->own().account_name.c_str()) + ";pwd=secret;";
        REQUIRE(GameRequest(request, ports.account, 1002, login) == 0);
        REQUIRE(side->own().parse_account_reply(request.get_reply_text()));
        REQUIRE(LogIn(*side));
    }
    REQUIRE(danaTrades.client.request_trade("Evert"));
    REQUIRE(RunFramesSlow({&danaTrades, &evertTrades},
                      [&] { return evertTrades.client.get_challenge()->state == c_lobby_challenge::kTradeReceived; }));
    REQUIRE(evertTrades.client.accept_trade());
    REQUIRE(RunFramesSlow({&danaTrades, &evertTrades},
                      [&] { return danaTrades.client.trade.trade_active && evertTrades.client.trade.trade_active; }));
    c_trade_offer& mine = danaTrades.client.trade.offer;
    c_trade_offer& his = evertTrades.client.trade.offer;
    REQUIRE(mine.add_my_item(mine.get_my_inventory().find_entry(danaTrades.data.db.GetPlayerCard(3))));
    REQUIRE(mine.set_my_credits(200));
    REQUIRE(danaTrades.client.send_trade_offer());
    REQUIRE(his.add_my_item(his.get_my_inventory().find_entry(evertTrades.data.db.GetPlayerCard(5))));
    REQUIRE(evertTrades.client.send_trade_offer());
    REQUIRE(RunFramesSlow({&danaTrades, &evertTrades},
                      [&] { return mine.get_his_items().count() == 1 && his.get_his_items().count() == 1; }));
    REQUIRE(danaTrades.client.confirm_trade(mine.get_his_items().trade_id));
    REQUIRE(evertTrades.client.confirm_trade(his.get_his_items().trade_id));
    REQUIRE(RunFramesSlow({&danaTrades, &evertTrades},
                      [&]
                      { return danaTrades.client.trade.trade_phase == 4 && evertTrades.client.trade.trade_phase == 4; }));
    mine.complete();
    his.complete();
    club_record danaClub;
    club_record evertClub;
    REQUIRE(server.store().club("Dana", danaClub));
    REQUIRE(server.store().club("Evert", evertClub));
    CHECK(danaClub["credits"] == std::to_string(danaTrades.own().credits));
    CHECK(evertClub["credits"] == std::to_string(evertTrades.own().credits));
    CHECK(danaTrades.own().credits < 1600 - 200);
    // Owned player cards 1 to 5: the squad's (1 to 4 twice, 5 once) and one spare each.
    CHECK(danaClub["pcards"].substr(0, 10) == "0303020303");
    CHECK(evertClub["pcards"].substr(0, 10) == "0303040301");
    danaTrades.client.finish(0, 0);
    evertTrades.client.finish(0, 0);

    // A restart keeps the clubs, the changed line-up and the results.
    const int results = server.store().result_count();
    server.stop();
    REQUIRE_MESSAGE(server.start(GameServerSetup("day.db", false), error), error);
    REQUIRE(GameRequest(request, server.ports().account, 1002, "name=Dana;version=57;pwd=secret;") == 0);
    CHECK(get_key_value(request.get_reply_text(), "formation") == reversed_lineup);
    CHECK(get_key_value(request.get_reply_text(), "tactic") == "4-4-2");
    CHECK(get_key_value(request.get_reply_text(), "credits") == std::to_string(danaTrades.own().credits).c_str());
    CHECK(server.store().result_count() == results);
    CHECK(GameRequest(request, server.ports().account, 1002, "name=Evert;version=57;pwd=secret;") == 0);
    request.release(1);
}
