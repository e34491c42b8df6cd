// A match between the two clubs of the menus road (Alder and Birch, both in the free-play
// lobby): its start by Alder's challenge and Birch's yes, the scores the clients log when they
// leave a match, and their way back to the lobby.
#pragma once

#include "tests/libs/client/screens/win32/menus_road.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace lobby_match
{
using namespace menus_road;

// The scores of the client's debug log's "match left at T with the score a:b" lines, in order
// (a: the challenger's side, Alder's).
inline std::vector<std::string> left_scores(const MenusClient& client)
{
    std::vector<std::string> scores;
    const std::string log = client.Folder().ReadText("xni_debug.txt");
    const std::string mark = "with the score ";
    for (size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1))
    {
        const size_t end = log.find_first_of("\r\n", at);
        scores.push_back(log.substr(at + mark.size(),
                                    end == std::string::npos ? std::string::npos : end - at - mark.size()));
    }
    return scores;
}

// Alder's challenge, Birch's yes: the server starts the match and both clients draw the pitch.
inline void start_match(MenusClient& alder, MenusClient& birch, const WindowPicture& birch_lobby,
                        int challenges, int matches)
{
    challenge_birch(alder, birch, birch_lobby, challenges);
    const auto started = [&] { return count_lines(alder.ServerLog(), "lobby match Alder v Birch") == matches; };
    // Birch's yes, clicked again while the dialog stays: on a loaded machine a click that comes
    // before the dialog takes input is lost.
    for (int tries = 0; tries < 5 && !started(); ++tries)
    {
        if (tries > 0 && !(changed_in_dialog(birch_lobby, birch.Picture()) > DIALOG_SHOWN))
            break;
        birch.Click(CHALLENGE_LEFT_BUTTON_X, CHALLENGE_BUTTONS_Y);
        MenusClient::WaitFor(started, 8000);
    }
    REQUIRE(MenusClient::WaitFor(started));
    for (MenusClient* client : {&alder, &birch})
    {
        client->Raise();
        const WindowPicture pitch =
            client->WaitForPicture([](const WindowPicture& p) { return grass(p) > PITCH_SHOWN; }, 120000);
        REQUIRE(grass(pitch) > PITCH_SHOWN);
    }
}

// Whether the lobby's players list shows a club in its second row (the lobby lists its clubs by
// name: Alder, then Birch; the own row may be lit in the selection's amber).
inline bool second_row_named(const WindowPicture& p)
{
    return bright(p, PLAYER_NAME_LEFT, PLAYERS_TOP + PLAYER_ROW, PLAYER_NAME_RIGHT,
                  PLAYERS_TOP + 2 * PLAYER_ROW) > 20;
}

// Alder and then Birch into the free-play lobby, Alder's list showing Birch and still: Birch's
// lobby picture (where the challenge's dialog comes in).
inline WindowPicture enter_both(MenusClient& alder, MenusClient& birch)
{
    enter_free_play(alder, "Alder", "alder1", 1);
    const WindowPicture birch_lobby = enter_free_play(birch, "Birch", "birch1", 2);
    alder.Raise();
    REQUIRE(second_row_named(alder.WaitForPicture(second_row_named)));
    alder.WaitForStill();
    return birch_lobby;
}

// From the server's result to the lobby drawn again: the end result and statistics panel
// stands its own time, then the lobby loads; two clients sharing two processors under
// Wine take minutes for it.
const int BACK_FROM_MATCH_MS = 180000;

// The client's lobby, back from a match: no pitch, its players list drawn with at least the
// given number of other clubs named in white (the own row, chosen after a match, is amber), and
// with Birch's row empty when Birch is gone.
inline void back_in_lobby(MenusClient& client, int others, bool birch_gone = false)
{
    client.Raise();
    const auto back_with = [&](const WindowPicture& p)
    {
        return grass(p) < PITCH_SHOWN / 2 &&
               drawn(p, PLAYERS_LEFT, PLAYERS_TOP, PLAYERS_RIGHT, PLAYERS_TOP + 14 * PLAYER_ROW) > 10000 &&
               named_rows(p) >= others && !(birch_gone && second_row_named(p));
    };
    const WindowPicture back = client.WaitForPicture(back_with, BACK_FROM_MATCH_MS);
    MESSAGE("back: grass ", grass(back), ", named rows ", named_rows(back), ", second row ",
            second_row_named(back));
    CHECK(back_with(back));
    CHECK(client.Running());
    client.WaitForStill();
}

// The server's line of the result of Alder's and Birch's last match ("lobby result Alder a:b
// Birch"), empty without one.
inline std::string last_result(const MenusClient& client)
{
    const std::string log = client.ServerLog();
    const size_t result = log.rfind("lobby result Alder ");
    if (result == std::string::npos)
        return std::string();
    const size_t end = log.find_first_of("\r\n", result);
    return log.substr(result, end == std::string::npos ? std::string::npos : end - result);
}
} // namespace lobby_match
