/*
 * Feeds malformed and extreme text to the parsers of worlds, events, tickets, lobbies and
 * rankings. The first test parses valid fixtures with one bad entry appended and compares all
 * counts with those of the fixtures alone, so a bad entry may neither be added nor disturb its
 * valid neighbours. The second looks at single numbers at and beyond their limits: ports, lobby
 * kinds, player totals and ranking positions.
 */
#include "libs/gamedata/club/c_account_data.h"
#include "libs/gamedata/lobby/c_event_list.h"
#include "libs/gamedata/lobby/c_lobby_list.h"
#include "libs/gamedata/lobby/c_ranking_list.h"
#include "libs/gamedata/lobby/c_ticket_list.h"
#include "libs/gamedata/lobby/c_world_list.h"
#include "tests/libs/gamedata/lobby/lobby_test_fixtures.h"

#include <doctest/doctest.h>

#include <climits>
#include <iterator>
#include <string>
#include <vector>

namespace
{
const std::string kLongName(5000, 'N');

// Hostile entries appended to a valid list: each must add nothing and crash nothing.
const char* const kHostileEntries[] = {
    "",
    ":",
    "::::::::::::::::::::::::::::::::::::::::::::::::::::::::::::::",
    ";;;;",
    "a;b;c;d",
    "a|b|c|d",
    "-1",
    "99999999999999999999",
    "\xff\xfe\x01",
};

// One set of the four lists, made anew for each hostile entry so that nothing carries over from
// the one before.
struct Lists
{
    c_world_list worlds;
    c_event_list events;
    c_ticket_list tickets;
    c_lobby_list lobbies;
    QNVString error;

    // The suffix follows the fixture text directly, so a caller that adds an entry must bring the
    // separating comma. Tickets are parsed before lobbies because the lobby parser is given the
    // ticket list to look names up in.
    void Parse(const std::string& aSuffix)
    {
        worlds.parse((ReadListFixture("worlds.txt") + aSuffix).c_str());
        events.parse((ReadListFixture("events.txt") + aSuffix).c_str());
        tickets.parse((ReadListFixture("tickets.txt") + aSuffix).c_str());
        lobbies.parse((ReadListFixture("lobbies.txt") + aSuffix).c_str(), 10, 0, &tickets, error);
    }
};
} // namespace

TEST_CASE("server lists: hostile entries add nothing")
{
    Lists clean;
    clean.Parse("");
    const std::string long_fields = kLongName + ":" + kLongName + ":" + kLongName + ":" + kLongName;
    // Has the 25 fields of a real lobby, so the field count cannot be what rejects it; the
    // fifteenth field, the event name, is the overlong one.
    std::string long_lobby = "Long";
    for (int i = 1; i < 25; ++i)
        long_lobby += ":" + (i == 14 ? kLongName : std::string("1"));
    // Likewise 14 fields, the length of a world entry: name, number and six pairs of host and
    // port.
    std::string long_world = kLongName;
    for (int i = 1; i < 14; ++i)
        long_world += ":1";

    std::vector<std::string> hostile(std::begin(kHostileEntries), std::end(kHostileEntries));
    hostile.push_back(long_fields);
    hostile.push_back(long_lobby);
    hostile.push_back(long_world);
    hostile.push_back(std::string(3000, ','));
    hostile.push_back(std::string(3000, ':'));
    for (const std::string& entry : hostile)
    {
        // Some entries are thousands of characters long, so a failure message shows only the first
        // 40.
        CAPTURE(entry.substr(0, 40));
        Lists lists;
        lists.Parse("," + entry);
        CHECK(lists.worlds.count() == clean.worlds.count());
        CHECK(lists.events.count() == clean.events.count());
        CHECK(lists.tickets.count() == clean.tickets.count());
        for (int list = 0; list < c_lobby_list::kListCount; ++list)
            CHECK(lists.lobbies.count(list) == clean.lobbies.count(list));
        CHECK(lists.lobbies.total() == clean.lobbies.total());
    }
}

TEST_CASE("server lists: hostile numbers stay in range")
{
    // Ports outside 0..65535 read as 0.
    c_world_list worlds;
    worlds.parse("W:1:a:-1:b:65536:c:99999999999:d:65535:e:x:f:0");
    REQUIRE(worlds.count() == 1);
    CHECK(worlds.get(0)->servers[0].port == 0);
    CHECK(worlds.get(0)->servers[1].port == 0);
    // The highest valid port is kept, while 65536 above and the text "x" below become 0.
    CHECK(worlds.get(0)->servers[3].port == 65535);
    CHECK(worlds.get(0)->servers[4].port == 0);

    // Negative and huge kinds index no list; negative players do not lower the total and
    // huge ones do not wrap it.
    std::string value;
    // Kind 5 is the first value past the last list, 4. The five entries with 2147483647 players
    // each would overflow an int sum, so the total stops at INT_MAX.
    const char* kinds[] = {"-1", "2147483647", "-2147483648", "5", "99999999999"};
    for (const char* kind : kinds)
        value += std::string(value.empty() ? "" : ",") + "K:" + kind +
                 ":h:70000:-5:2147483647:0:0:0:0:0:0:0:0::" + "0::::::0:0:0:0";
    value += ",N:0:h:1:1:-100:0:0:0:0:0:0:0:0::0::::::0:0:0:0";
    c_lobby_list lobbies;
    QNVString error;
    lobbies.parse(value.c_str(), 1, 0, nullptr, error);
    CHECK(lobbies.total() == INT_MAX);
    REQUIRE(lobbies.count(0) == 1);
    // The entry keeps its own -100; only the total leaves it out.
    CHECK(lobbies.get(0, 0)->players == -100);
    for (int list = 1; list < c_lobby_list::kListCount; ++list)
        CHECK(lobbies.count(list) == 0);

    // A hostile "top" keeps the positions inside the int range.
    c_ranking_list ranking;
    REQUIRE(ranking.parse_page("top=2147483647;page=A:1:2:3:4:5:6:7:8:9:10:11,B:1:2:3:4:5:6:7:8:9:10:11;", 0,
                               nullptr));
    // Positions count on from "top", so two rows after INT_MAX would wrap; the order of the rows
    // must survive. At the other end the first row is INT_MIN + 1, one after "top".
    CHECK(ranking.get_entry(0)->position < ranking.get_entry(1)->position);
    REQUIRE(ranking.parse_page("top=-2147483648;page=A:1:2:3:4:5:6:7:8:9:10:11;", 0, nullptr));
    CHECK(ranking.get_entry(0)->position == INT_MIN + 1);
    CHECK_FALSE(ranking.parse_page(("page=" + kLongName + ":1:2:3:4:5:6:7:8:9:10:11;").c_str(), 0, nullptr));
    // The page before had one entry, so a refused page also empties the list.
    CHECK(ranking.count() == 0);
    // Commas split the row into twelve entries of one field each; in the next text the first
    // semicolon ends the page after "A".
    CHECK_FALSE(ranking.parse_page("page=A,1,2,3,4,5,6,7,8,9,10,11;", 0, nullptr));
    CHECK_FALSE(ranking.parse_page("top=3;page=A;1;2;3;4;5;6;7;8;9;10;11;", 0, nullptr));
}
