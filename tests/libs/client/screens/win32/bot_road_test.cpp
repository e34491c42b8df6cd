// Two real game clients under Wine, each started with its bot on ("-autoplay"), play a whole
// match against each other through the local game server's free-play lobby: the test walks the
// menus (log-in, the lobby, Alder's challenge, Birch's yes), the bots play the match alone. It
// ends with the same score on both clients and in the server's result, both come back to the
// lobby, the state hashes both logged are reached by a replay of the server's recording, and
// each bot's log ("Autoplay<number>.log") shows its states and its clicks, and neither client's
// match watchdog found its frames stuck for 30 s.
//
// scripts/bot-matches.sh plays a set of such matches in a row with these switches:
// KV_BOT_MATCHES (how many), KV_BOT_MATCH_SECONDS (the match's length), KV_BOT_SEED (the seed of
// Alder's bot; Birch's draws from the next) and KV_BOT_KEEP (a folder that gets a line per match
// in "table.txt" and, at the end, both clients' debug logs and their bots' logs); KV_BOT_VERBOSE=1
// has the bots log every decision step.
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

// The bot log's counts of a client: states, clicks, shots.
struct bot_counts
{
    int states = 0, clicks = 0, shots = 0;
};
bot_counts counts_of(const std::string& log)
{
    return {count(log, "set_state( "), count(log, "click( "), count(log, "shoot_at_goal()")};
}

// Copies the client's debug log and its bot's logs into the folder (Windows path), each name
// led by the club's.
void keep_logs(const MenusClient& client, const std::string& club, const std::string& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (const auto& entry : std::filesystem::directory_iterator(client.Folder().Root(), error))
    {
        const std::string name = entry.path().filename().string();
        if (name == "xni_debug.txt" || (name.rfind("Autoplay", 0) == 0 && name.size() == 18))
            std::filesystem::copy_file(entry.path(), std::filesystem::path(folder) / (club + "-" + name),
                                       std::filesystem::copy_options::overwrite_existing, error);
    }
}
} // namespace

TEST_CASE("bot road: two clients with their bots on play a whole match against each other")
{
    const int matches = setting("KV_BOT_MATCHES", 1);
    const int seconds = setting("KV_BOT_MATCH_SECONDS", 8);
    const unsigned seeds[2] = {static_cast<unsigned>(setting("KV_BOT_SEED", 1)),
                               static_cast<unsigned>(setting("KV_BOT_SEED", 1)) + 1u};
    const char* keep = std::getenv("KV_BOT_KEEP");
    MenusClient alder("bot_road_alder");
    MenusClient birch("bot_road_birch");
    int side = 0;
    for (MenusClient* client : {&alder, &birch})
    {
        short_matches(*client, seconds);
        match_replay_check::log_hashes(*client);
        client->UseArguments(std::string(setting("KV_BOT_VERBOSE", 0) ? "-autoplay verbose" : "-autoplay") +
                             " seed=" + std::to_string(seeds[side++]));
    }
    CAPTURE(alder.ServerLogTail());
    const WindowPicture birch_lobby = enter_both(alder, birch);

    bot_counts before[2];
    for (int match = 1; match <= matches; ++match)
    {
        // The bots play the whole match; nobody clicks until both are back in the lobby.
        const size_t logged[2] = {alder.Folder().ReadText("xni_debug.txt").size(),
                                  birch.Folder().ReadText("xni_debug.txt").size()};
        start_match(alder, birch, birch_lobby, match, match);
        const bool ended = MenusClient::WaitFor(
            [&] { return count(alder.ServerLog(), "lobby result Alder ") == match; }, (seconds * 3 + 180) * 1000);
        // A match that never ends (a frozen client) leaves its logs, the watchdog's lines among them.
        if (!ended && keep && *keep)
        {
            keep_logs(alder, "alder", keep);
            keep_logs(birch, "birch", keep);
        }
        REQUIRE(ended);
        // Neither client's frames stood still on the way (a match time that stood while a slow
        // other client loaded is told too, but is no fault of this one).
        int which = 0;
        for (MenusClient* client : {&alder, &birch})
        {
            const std::string log = client->Folder().ReadText("xni_debug.txt");
            const size_t from = logged[which++];
            const std::string match_log = log.substr(from < log.size() ? from : 0);
            CHECK(count(match_log, "match watchdog: a match frame has not ended") == 0);
            CHECK(count(match_log, "match watchdog: no match frame has run") == 0);
        }
        back_in_lobby(alder, 1);
        back_in_lobby(birch, 1);
        const std::vector<std::string> alder_scores = left_scores(alder), birch_scores = left_scores(birch);
        REQUIRE(alder_scores.size() == static_cast<size_t>(match));
        REQUIRE(birch_scores.size() == static_cast<size_t>(match));
        const std::string score = alder_scores.back();
        CHECK(score == birch_scores.back());
        CHECK(last_result(alder) == "lobby result Alder " + score + " Birch");
        const bool agreed =
            match_replay_check::check(alder, birch, match_replay_check::strict_requested(), logged[0], logged[1]);

        // Each bot logged its states and its clicks at the pitch in this match.
        std::string bots;
        int index = 0;
        for (MenusClient* client : {&alder, &birch})
        {
            const std::string log = bot_logs(*client);
            CAPTURE(log.substr(log.size() > 2000 ? log.size() - 2000 : 0));
            const bot_counts now = counts_of(log), was = before[index];
            CHECK(now.states - was.states >= 3);
            CHECK(now.clicks - was.clicks >= 1);
            bots += ", " + std::string(index ? "Birch's bot " : "Alder's bot ") +
                    std::to_string(now.states - was.states) + " states " +
                    std::to_string(now.clicks - was.clicks) + " clicks " +
                    std::to_string(now.shots - was.shots) + " shots";
            before[index++] = now;
        }
        char line[400];
        std::snprintf(line, sizeof line,
                      "match %d (bots' seeds %u/%u): Alder %s Birch (Birch's client %s), hashes %s%s", match,
                      seeds[0], seeds[1], score.c_str(), birch_scores.back().c_str(),
                      agreed ? "agree" : "DIFFER", bots.c_str());
        MESSAGE(line);
        if (keep && *keep)
            std::ofstream(std::string(keep) + "/table.txt", std::ios::app) << line << "\n";
    }
    if (keep && *keep)
    {
        keep_logs(alder, "alder", keep);
        keep_logs(birch, "birch", keep);
    }
    CHECK(alder.Finish() == 0);
    CHECK(birch.Finish() == 0);
    user_registry::forget_account("Kickvale Local");
}
