// Two real game clients under Wine whose users only watch their match: Alder challenges, Birch
// says yes, then nobody touches the mouse or the keys while the match (a minute long here) runs
// to its end. Back in the lobby, each client takes its users for gone: the log-off dialog comes
// at once and, the server confirming, both leave the lobby for their club hub.
#include "tests/libs/client/screens/win32/lobby_match.h"

#include <doctest/doctest.h>

#include <string>

using namespace lobby_match;

namespace
{
// Long enough that the match's idle test (45 s without more than five inputs) takes hold.
const int IDLE_MATCH_SECONDS = 60;

int lobbies_closed(const MenusClient& client)
{
    const std::string log = client.ServerLog();
    int count = 0;
    for (size_t at = log.find("lobby #"); at != std::string::npos; at = log.find("lobby #", at + 1))
    {
        const size_t end = log.find_first_of("\r\n", at);
        if (log.substr(at, end == std::string::npos ? std::string::npos : end - at).find(" closed") != std::string::npos)
            ++count;
    }
    return count;
}
} // namespace

TEST_CASE("match road: two clubs that only watched their match are logged off the lobby after it")
{
    MenusClient alder("idle_road_alder");
    MenusClient birch("idle_road_birch");
    for (MenusClient* client : {&alder, &birch})
        short_matches(*client, IDLE_MATCH_SECONDS);
    CAPTURE(alder.ServerLogTail());
    const WindowPicture birch_lobby = enter_both(alder, birch);
    const int closed = lobbies_closed(alder);

    start_match(alder, birch, birch_lobby, 1, 1);
    REQUIRE(alder.WaitForServer("lobby result Alder ", (IDLE_MATCH_SECONDS * 3 + 180) * 1000));
    // Both leave the lobby through the log-off dialog, which asks nothing when the server
    // confirms: each lobby connection closes, and both clients are back in the menus.
    REQUIRE(MenusClient::WaitFor([&] { return lobbies_closed(alder) >= closed + 2; }, 90000));
    for (MenusClient* client : {&alder, &birch})
    {
        client->Raise();
        const WindowPicture left =
            client->WaitForPicture([](const WindowPicture& p) { return grass(p) < PITCH_SHOWN / 2; }, 60000);
        CHECK(grass(left) < PITCH_SHOWN / 2);
        CHECK(client->Running());
    }
    alder.Finish();
    birch.Finish();
}
