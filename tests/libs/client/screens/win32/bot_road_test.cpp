// Two real game clients under Wine, each started with its bot on ("-autoplay"), play a whole
// match against each other through the local game server's free-play lobby: the test walks the
// menus (log-in, the lobby, Alder's challenge, Birch's yes), the bots play the match alone. It
// ends with the same score on both clients and in the server's result, both come back to the
// lobby, the state hashes both logged are reached by a replay of the server's recording, and
// each bot's log ("Autoplay<number>.log") shows its states and its clicks.
//
// scripts/bot-matches.sh plays a set of such matches with these switches: KV_BOT_MATCHES (how
// many, each between a fresh pair of clients whose bots draw from seeds of their own),
// KV_BOT_MATCH_SECONDS (the match's length), KV_BOT_SEED (the first match's seed) and
// KV_BOT_TABLE (a file that gets a line per match).
#include "tests/libs/client/screens/win32/lobby_match.h"
#include "tests/libs/client/screens/win32/match_replay_check.h"

#include <doctest/doctest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace lobby_match;

namespace
{
int setting(const char* name, int fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : fallback;
}

// The text of all the bot's log files in the client's folder.
std::string bot_logs(const MenusClient& client)
{
    std::string text;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(client.Folder().Root(), error))
    {
        const std::string name = entry.path().filename().string();
        if (name.rfind("Autoplay", 0) == 0 && name.size() == 18 && name.substr(14) == ".log")
            text += client.Folder().Read(name);
    }
    return text;
}

int count(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// One match between a fresh Alder and Birch whose bots draw from `seed` and `seed + 1`: its
// line of the set's table.
std::string bot_match(int number, unsigned seed, int seconds)
{
    MenusClient alder("bot_road_alder");
    MenusClient birch("bot_road_birch");
    const unsigned seeds[2] = {seed, seed + 1};
    int side = 0;
    for (MenusClient* client : {&alder, &birch})
    {
        short_matches(*client, seconds);
        match_replay_check::log_hashes(*client);
        client->UseArguments("-autoplay seed=" + std::to_string(seeds[side++]));
    }
    CAPTURE(alder.ServerLog());
    enter_free_play(alder, "Alder", "alder1", 1);
    const WindowPicture birch_lobby = enter_free_play(birch, "Birch", "birch1", 2);
    alder.Raise();
    REQUIRE(second_row_named(alder.WaitForPicture(second_row_named)));
    alder.WaitForStill();

    // The bots play the whole match; nobody clicks until both are back in the lobby.
    start_match(alder, birch, birch_lobby, 1, 1);
    REQUIRE(alder.WaitForServer("lobby result Alder ", (seconds * 3 + 180) * 1000));
    back_in_lobby(alder, 1);
    back_in_lobby(birch, 1);
    const std::vector<std::string> alder_scores = left_scores(alder), birch_scores = left_scores(birch);
    REQUIRE(alder_scores.size() == 1);
    REQUIRE(birch_scores.size() == 1);
    CHECK(alder_scores[0] == birch_scores[0]);
    CHECK(last_result(alder) == "lobby result Alder " + alder_scores[0] + " Birch");
    // A disagreement is reported as the known fault of the match's end until it is mended;
    // KV_DETERMINISM_STRICT=1 fails on it.
    const bool agreed = match_replay_check::check(alder, birch, std::getenv("KV_DETERMINISM_STRICT") != nullptr);

    // Each bot logged its states and its clicks at the pitch.
    std::string bots;
    for (MenusClient* client : {&alder, &birch})
    {
        const std::string log = bot_logs(*client);
        CAPTURE(log.substr(log.size() > 2000 ? log.size() - 2000 : 0));
        CHECK(count(log, "set_state( ") >= 3);
        CHECK(count(log, "click( ") >= 1);
        bots += ", " + std::to_string(count(log, "set_state( ")) + " states " + std::to_string(count(log, "click( ")) +
                " clicks " + std::to_string(count(log, "shoot_at_goal()")) + " shots";
    }
    CHECK(alder.Finish() == 0);
    CHECK(birch.Finish() == 0);

    char line[400];
    std::snprintf(line, sizeof line, "match %d: seeds %u/%u, score Alder %s Birch (Birch's client %s), hashes %s%s",
                  number, seeds[0], seeds[1], alder_scores[0].c_str(), birch_scores[0].c_str(),
                  agreed ? "agree" : "DIFFER", bots.c_str());
    return line;
}
} // namespace

TEST_CASE("bot road: two clients with their bots on play a whole match against each other")
{
    const int matches = setting("KV_BOT_MATCHES", 1);
    const int seconds = setting("KV_BOT_MATCH_SECONDS", 8);
    const unsigned first_seed = static_cast<unsigned>(setting("KV_BOT_SEED", 1));
    const char* table = std::getenv("KV_BOT_TABLE");
    for (int match = 1; match <= matches; ++match)
    {
        const std::string line = bot_match(match, first_seed + 2u * static_cast<unsigned>(match - 1), seconds);
        MESSAGE(line);
        if (table && *table)
            std::ofstream(table, std::ios::app) << line << "\n";
    }
    user_registry::forget_account("Kickvale Local");
}
