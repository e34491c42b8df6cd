// The local game server for the run command and the screens' tests:
//   kv_game_server [--db file] [--fresh] [--no-seed] [--match-cards] [--seed-ranks R,R,R] [--quiet]
//                  [--relay-record folder]
//                  [--master N] [--account N] [--club N] [--lobby-list N] [--lobby N]
//                  [--trade-lobby N] [--friends N]
// See README.md. Runs until it is ended (SIGINT or SIGTERM).
#include "tools/gameserver/event_record.h"
#include "tools/gameserver/game_cards.h"
#include "tools/gameserver/game_server.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// Set by the signal handler and polled by main's wait loop. sig_atomic_t is a type a handler may
// write safely, and volatile makes the loop read it anew on each pass.
volatile std::sig_atomic_t ending = 0;

// Does nothing but set the flag: stopping the server or printing from a handler could deadlock on
// a lock the interrupted code holds.
void on_signal(int)
{
    ending = 1;
}

void usage(std::FILE* aOut)
{
    // The stream is the caller's choice: stdout when the help was asked for, stderr when the
    // command line was wrong.
    std::fprintf(aOut,
                 "usage: kv_game_server [options]\n"
                 "Every server the game client talks to (master, account, club, lobby list, lobby\n"
                 "with the match relay, friends), on 127.0.0.1 only, with its state in one SQLite file.\n"
                 "  --db FILE        the store (default gameserver.db)\n"
                 "  --fresh          start with an empty store\n"
                 "  --cards FOLDER   our card tables: new squads and trade fees come from them\n"
                 "                   (default data/gamedata/data)\n"
                 "  --no-seed        do not add the seed accounts to an empty store\n"
                 "  --match-cards    new clubs' players carry a few move cards, their first coach\n"
                 "                   slot a coach card (to play them in a match)\n"
                 "  --seed-ranks R,R,R  the seed clubs' ranks (Alder, Birch, Cedar; 1 to 99)\n"
                 "  --quiet          no log lines\n"
                 "  --master N       master server port (default 6002)\n"
                 "  --account N      account server port (default 6003)\n"
                 "  --club N         club server port (default 6004)\n"
                 "  --lobby-list N   lobby-list server port (default 6005)\n"
                 "  --lobby N        free-play lobby port (default 6006)\n"
                 "  --trade-lobby N  trade lobby port (default 6007)\n"
                 "  --friends N      friends server port (default 6008)\n"
                 "  --tournament-lobby N   tournament lobby port (default 6009)\n"
                 "  --competition-lobby N  competition lobby port (default 6010)\n"
                 "  --min-version N  older clients get error 12 and leave for their update\n"
                 "                   (default 0: every version is served)\n"
                 "  --event-clubs N  clubs in a tournament or competition lobby that start the\n"
                 "                   countdown to its event, 2 to 8 (default 2)\n"
                 "  --event-countdown S  seconds from then to the event's start (default 60)\n"
                 "  --event-pause S  seconds after an event before the next starts (default 120)\n"
                 "  --event-answer S seconds a pairing has to send its line-ups (default 120)\n"
                 "  --event-rounds N the prize needs 2^N clubs, N 0 to 3 (default 3)\n"
                 "  --relay-record FOLDER  records every match's in-match messages at the relay,\n"
                 "                   one file match-<n>-<club>-<club>.relay each (default: none)\n"
                 "  (a port of 0 takes a free one; the chosen ports are logged)\n"
                 "  --help           this text\n");
}

// "R,R,R": up to three ranks 1 to 99.
bool seed_ranks(const char* aText, std::vector<int>& aOut)
{
    // Takes one part per pass. For "5,20" the first pass reads "5" and moves to index 2, the
    // second reads "20", finds no comma and returns true with both ranks. On failure the ranks
    // read so far stay in aOut, so a caller must not use it after false.
    aOut.clear();
    std::string text = aText;
    size_t at = 0;
    while (aOut.size() < 3)
    {
        const size_t comma = text.find(',', at);
        const std::string part = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        char* end = nullptr;
        const long rank = std::strtol(part.c_str(), &end, 10);
        // The empty test is needed on its own: strtol leaves end at the terminator for an empty
        // part too, as in "5,,7" or "5,". A number too large for long is clamped by strtol and so
        // fails the upper limit.
        if (part.empty() || *end != '\0' || rank < 1 || rank > 99)
            return false;
        aOut.push_back(static_cast<int>(rank));
        if (comma == std::string::npos)
            return true;
        at = comma + 1;
    }
    // Reached only when a comma follows the third rank, so "1,2,3,4" and "1,2,3," are both
    // refused.
    return false;
}

// Reads a whole decimal number from 0 to aMax and writes aOut only on success, so a refused value
// leaves the default in place. aMax must itself fit an int, or the cast below could lose digits.
bool bounded_value(const char* aText, long aMax, int& aOut)
{
    char* end = nullptr;
    const long value = std::strtol(aText, &end, 10);
    // Trailing text such as "60s" stops strtol before the terminator and is refused.
    if (*aText == '\0' || *end != '\0' || value < 0 || value > aMax)
        return false;
    aOut = static_cast<int>(value);
    return true;
}

bool port_value(const char* aText, int& aPort)
{
    // 65535 is the highest TCP port; 0 passes on purpose, as it asks for a free port.
    return bounded_value(aText, 65535, aPort);
}

// Seconds of an event setting, stored as milliseconds.
bool seconds_value(const char* aText, int& aMs)
{
    int seconds = 0;
    // The limit is one day. It also keeps the product below within an int: 86400 * 1000 is
    // 86,400,000.
    if (!bounded_value(aText, 86400, seconds))
        return false;
    aMs = seconds * 1000;
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    // The defaults go in before the arguments are read, so each option simply overwrites its own
    // and a repeated option's last value wins.
    game_server_setup setup;
    std::string cards = "data/gamedata/data";
    setup.database = "gameserver.db";
    setup.ports.master = 6002;
    setup.ports.account = 6003;
    setup.ports.club = 6004;
    setup.ports.lobby_list = 6005;
    setup.ports.lobby = 6006;
    setup.ports.trade_lobby = 6007;
    setup.ports.friends = 6008;
    setup.ports.tournament_lobby = 6009;
    setup.ports.competition_lobby = 6010;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        // Points at the setting a port option fills, or is null for any other argument. The last
        // option branch below parses straight through it.
        int* port = arg == "--master"       ? &setup.ports.master
                    : arg == "--account"    ? &setup.ports.account
                    : arg == "--club"       ? &setup.ports.club
                    : arg == "--lobby-list" ? &setup.ports.lobby_list
                    : arg == "--lobby"      ? &setup.ports.lobby
                    : arg == "--trade-lobby" ? &setup.ports.trade_lobby
                    : arg == "--friends"    ? &setup.ports.friends
                    : arg == "--tournament-lobby" ? &setup.ports.tournament_lobby
                    : arg == "--competition-lobby" ? &setup.ports.competition_lobby
                                            : nullptr;
        // Answered at once, so arguments after it are not checked; a bad one before it has already
        // ended the program.
        if (arg == "--help")
        {
            usage(stdout);
            return 0;
        }
        // An option with a value matches only if another argument follows and, where it is
        // checked, the value parses. Otherwise it falls through the chain to the usage text. The
        // checked branches look at argv[i + 1] first and step over it only after success.
        if (arg == "--fresh")
            setup.fresh = true;
        else if (arg == "--no-seed")
            setup.seed = false;
        else if (arg == "--quiet")
            setup.quiet = true;
        else if (arg == "--match-cards")
            setup.match_cards = true;
        else if (arg == "--seed-ranks" && i + 1 < argc && seed_ranks(argv[i + 1], setup.seed_ranks))
            ++i;
        else if (arg == "--cards" && i + 1 < argc)
            cards = argv[++i];
        else if (arg == "--min-version" && i + 1 < argc)
            setup.min_version = std::atoi(argv[++i]);
        else if (arg == "--event-countdown" && i + 1 < argc && seconds_value(argv[i + 1], setup.events.start_ms))
            ++i;
        else if (arg == "--event-clubs" && i + 1 < argc && bounded_value(argv[i + 1], event_capacity, setup.events.clubs) &&
                 setup.events.clubs >= 2)
            ++i;
        else if (arg == "--event-pause" && i + 1 < argc && seconds_value(argv[i + 1], setup.events.pause_ms))
            ++i;
        else if (arg == "--event-answer" && i + 1 < argc && seconds_value(argv[i + 1], setup.events.answer_ms))
            ++i;
        else if (arg == "--event-rounds" && i + 1 < argc && bounded_value(argv[i + 1], 3, setup.events.rounds))
            ++i;
        else if (arg == "--relay-record" && i + 1 < argc)
            setup.relay_record = argv[++i];
        else if (arg == "--db" && i + 1 < argc)
            setup.database = argv[++i];
        else if (port && i + 1 < argc && port_value(argv[i + 1], *port))
            ++i;
        else
        {
            // Exit code 2 means a bad command line; 1 is kept for a failed start and 0 for help or
            // a normal end.
            usage(stderr);
            return 2;
        }
    }
    // Installed before the server starts, so a signal during the start only sets the flag: the
    // loop below then ends at once and the server is still stopped in order.
    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);
    // Without this, writing to a socket whose client has gone could kill the whole process; now
    // the write fails with an error instead.
    std::signal(SIGPIPE, SIG_IGN);
    game_server server;
    std::string error;
    // Must come before the start, which receives the tables inside setup. It runs after the
    // arguments because --cards may have changed the folder.
    if (!game_read_card_tables(cards, setup.cards, error))
    {
        std::fprintf(stderr, "kv_game_server: %s\n", error.c_str());
        return 1;
    }
    if (!server.start(setup, error))
    {
        std::fprintf(stderr, "kv_game_server: %s\n", error.c_str());
        return 1;
    }
    // Prints the ports the server reports, not those in setup, where a requested 0 would say
    // nothing about the port taken.
    std::printf("game server ready: master %d, account %d, club %d, lobby list %d, lobby %d, trade lobby %d, "
                "friends %d, tournament lobby %d, competition lobby %d\n",
                server.ports().master, server.ports().account, server.ports().club, server.ports().lobby_list,
                server.ports().lobby, server.ports().trade_lobby, server.ports().friends,
                server.ports().tournament_lobby, server.ports().competition_lobby);
    // Stdout is usually fully buffered when it is a pipe or a file, so without the flush a program
    // waiting for this line might not see it while the loop runs.
    std::fflush(stdout);
    // Wakes every 100 ms, so the stop begins about a tenth of a second after the signal at the
    // latest, whichever thread received it.
    while (!ending)
        usleep(100000);
    // Called here in normal code, outside the handler, while the server object is still alive.
    server.stop();
    return 0;
}
