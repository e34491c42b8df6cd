/*
 * Checks how lobby text becomes five sorted lists, and who may enter a lobby. parse() splits the
 * text into entries of 25 fields, picks a list by kind or event, adds up the players, and marks
 * each lobby as open or not for the given rank and exclusive value. check_entry() then combines
 * that lobby with a club's credits and tickets into a code, where 0 means entry is allowed.
 * LobbyEntry() builds a valid entry in which a test changes just the fields it cares about, and
 * Names() reads a list back in its sorted order.
 */
#include "libs/gamedata/club/c_account_data.h"
#include "libs/gamedata/lobby/c_lobby_list.h"
#include "libs/gamedata/lobby/c_ticket_list.h"
#include "tests/libs/gamedata/lobby/lobby_test_fixtures.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace
{
// A 25-field entry: the fixture's free-play lobby with some fields replaced (1-based).
std::string LobbyEntry(const std::vector<std::pair<int, std::string>>& aFields)
{
    std::vector<std::string> fields = {"Plain", "0", "h", "1", "10", "2", "0", "0", "-1", "0", "0", "1", "10",
                                       "0",     "",  "0", "",  "",   "",  "",  "",  "0",  "0", "0", "0"};
    // Field numbers must lie in 1 to 25, as they index the vector directly. Replacements run in
    // order, so when a field is named twice the later value wins; the entry check test relies on
    // this.
    for (const auto& field : aFields)
        fields[static_cast<size_t>(field.first - 1)] = field.second;
    std::string entry;
    for (size_t i = 0; i < fields.size(); ++i)
        entry += (i ? ":" : "") + fields[i];
    return entry;
}

// Returns the names in list order, so one comparison covers both which lobbies a list holds and
// how they are sorted.
std::vector<std::string> Names(const c_lobby_list& aLobbies, int aList)
{
    std::vector<std::string> names;
    for (int i = 0; i < aLobbies.count(aList); ++i)
        names.push_back(aLobbies.get(aList, i)->name.c_str());
    return names;
}
} // namespace

TEST_CASE("lobby list: the fixture fills five lists")
{
    c_ticket_list tickets;
    tickets.parse(ListFixture("tickets.txt"));
    c_lobby_list lobbies;
    // Starts with a stale text to show that a parse without errors clears it.
    QNVString error = "old";
    lobbies.parse(ListFixture("lobbies.txt"), -1, -1, &tickets, error);
    CHECK(error.IsEmpty());
    // The total counts players, not lobbies: one term for each of the six lobbies listed below.
    CHECK(lobbies.total() == 12 + 30 + 4 + 40 + 8 + 10);
    // Lists 0 to 2 start in mode 3 (open first, then minimum rank), 3 and 4 by name.
    CHECK(Names(lobbies, c_lobby_list::kFreePlay) == std::vector<std::string>{"Green Park", "Harbour"});
    CHECK(Names(lobbies, c_lobby_list::kTournament) == std::vector<std::string>{"Stars"});
    CHECK(Names(lobbies, c_lobby_list::kCompetition) == std::vector<std::string>{"League One"});
    CHECK(Names(lobbies, c_lobby_list::kTrade) == std::vector<std::string>{"Market"});
    CHECK(Names(lobbies, c_lobby_list::kEvents) == std::vector<std::string>{"Winter Cup"});

    const c_lobby_entry* cup = lobbies.get(c_lobby_list::kEvents, 0);
    REQUIRE(cup != nullptr);
    // Its kind is 1, yet it sits in the events list: having an event decides the list before the
    // kind does.
    CHECK(cup->kind == 1);
    CHECK(cup->host == "lobby4.test");
    CHECK(cup->port == 8005);
    CHECK(cup->further_value == 3);
    CHECK(cup->event_tickets_left == 5);
    CHECK(cup->award_ticket == "gold");
    CHECK(cup->required_ticket == "silver");
    REQUIRE(cup->excluded_tickets.Count() == 2);
    CHECK(cup->excluded_tickets.Key(0) == "bronze");
    CHECK(cup->opening_time == "2026:12:12 18:00");
    CHECK(cup->closing_time == "2026:12:12 20:00");
    CHECK(cup->open == 1);
    CHECK(lobbies.get(c_lobby_list::kTrade, 0)->min_rank == -1);
    CHECK(lobbies.get(c_lobby_list::kEvents, 1) == nullptr);
    CHECK(lobbies.get(5, 0) == nullptr);
    CHECK(lobbies.find_by_name(c_lobby_list::kFreePlay, "Harbour") == 1);
    // The lookup is case-sensitive, unlike the sorting by name.
    CHECK(lobbies.find_by_name(c_lobby_list::kFreePlay, "harbour") == -1);

    lobbies.clear();
    CHECK(lobbies.total() == 0);
    CHECK(lobbies.count(c_lobby_list::kEvents) == 0);
}

TEST_CASE("lobby list: rejected entries and their texts")
{
    c_ticket_list tickets;
    tickets.parse(ListFixture("tickets.txt"));
    c_lobby_list lobbies;
    QNVString error;

    std::string short_entry = LobbyEntry({{1, "Short"}});
    // Cuts the last field off, leaving 24; the "Long" entry below gets an extra one and has 26.
    // Both are dropped, and neither adds its 2 players to the total.
    short_entry.erase(short_entry.rfind(':'));
    lobbies.parse((short_entry + "," + LobbyEntry({{1, "Long"}}) + ":0," + LobbyEntry({})).c_str(), -1, -1,
                  nullptr, error);
    // The error stays set although a valid entry follows the two bad ones.
    CHECK(error == "Invalid numbers of parameters");
    CHECK(Names(lobbies, 0) == std::vector<std::string>{"Plain"});
    CHECK(lobbies.total() == 2);

    // The award ticket must name a known ticket; without a ticket list any is accepted.
    const std::string event = LobbyEntry({{1, "Ev"}, {6, "5"}, {15, "Cup"}, {17, "unknown"}});
    lobbies.parse(event.c_str(), -1, -1, &tickets, error);
    CHECK(error == "Invalid Event");
    CHECK(lobbies.count(c_lobby_list::kEvents) == 0);
    // The refused event's 5 players are not counted, whereas the same text parsed without a ticket
    // list gives a total of 5.
    CHECK(lobbies.total() == 0);
    lobbies.parse(event.c_str(), -1, -1, nullptr, error);
    CHECK(error.IsEmpty());
    CHECK(lobbies.count(c_lobby_list::kEvents) == 1);
    CHECK(lobbies.total() == 5);

    // Kind 4 without an event is counted but listed nowhere.
    lobbies.parse(LobbyEntry({{2, "4"}, {6, "7"}}).c_str(), -1, -1, nullptr, error);
    CHECK(error.IsEmpty());
    CHECK(lobbies.total() == 7);
    for (int list = 0; list < c_lobby_list::kListCount; ++list)
        CHECK(lobbies.count(list) == 0);
}

TEST_CASE("lobby list: open filter bounds")
{
    struct Case
    {
        const char* min_rank;
        const char* max_rank;
        const char* min_exclusive;
        int rank;
        int exclusive;
        int open;
    };
    // An empty or non-numeric minimum sets no lower bound. Both rank bounds are inclusive: rank 5
    // passes a minimum of 5, and rank 10 passes a maximum of 10 but 11 does not. A maximum of 0
    // means no upper bound, or rank 5 would be closed in the fourth case. The last two cases
    // compare the exclusive value with a minimum of 3.
    const Case cases[] = {
        {"", "0", "0", 0, 0, 1},    {"x", "0", "0", 0, 0, 1},   {"5", "0", "0", 4, 0, 0},
        {"5", "0", "0", 5, 0, 1},   {"1", "10", "0", 10, 0, 1}, {"1", "10", "0", 11, 0, 0},
        {"-1", "0", "3", 50, 2, 0}, {"-1", "0", "3", 50, 3, 1},
    };
    for (const Case& c : cases)
    {
        CAPTURE(c.min_rank);
        CAPTURE(c.rank);
        c_lobby_list lobbies;
        QNVString error;
        lobbies.parse(LobbyEntry({{9, c.min_rank}, {10, c.max_rank}, {25, c.min_exclusive}}).c_str(), c.rank,
                      c.exclusive, nullptr, error);
        REQUIRE(lobbies.count(0) == 1);
        CHECK(lobbies.get(0, 0)->open == c.open);
    }
    // Both -1: no filter at all.
    c_lobby_list lobbies;
    QNVString error;
    lobbies.parse(LobbyEntry({{9, "5"}}).c_str(), -1, -1, nullptr, error);
    CHECK(lobbies.get(0, 0)->open == 1);
    // Applies the filter again to lobbies already parsed: with a minimum of 5, rank 4 closes the
    // lobby that was open without a filter.
    lobbies.filter_open(4, 0);
    CHECK(lobbies.get(0, 0)->open == 0);
}

TEST_CASE("lobby list: entry check codes")
{
    struct Case
    {
        std::vector<std::pair<int, std::string>> fields;
        int credits;
        int code;
    };
    const std::vector<std::pair<int, std::string>> event = {{15, "Cup"}, {16, "3"}, {22, "1"}};
    // Puts the extra fields after the event's own, so that they override them: {16, "0"} replaces
    // the "3" from above.
    auto with = [&](std::vector<std::pair<int, std::string>> aMore)
    {
        std::vector<std::pair<int, std::string>> all = event;
        all.insert(all.end(), aMore.begin(), aMore.end());
        return all;
    };
    // Code 1 is a closed lobby (minimum rank 50 against rank 10), 2 a missing required ticket, 3
    // an excluded ticket that the club holds, 4 no event tickets left, 5 an event whose field 22
    // is 0, and 6 too few credits. Fields 23 and 24 are added: 100 + 50 needs 150 credits, so 149
    // fails. Two values of 2147483647 must not wrap to a negative sum, which any club could pay.
    // Where two reasons apply, 5 comes before 4 and 2 before 3.
    const Case cases[] = {
        {{}, 0, 0},
        {{{3, "h"}, {9, "50"}}, 0, 1},
        {{{23, "100"}}, 99, 6},
        {{{24, "100"}}, 99, 6},
        {{{23, "100"}, {24, "50"}}, 150, 0},
        {{{23, "100"}, {24, "50"}}, 149, 6},
        {{{23, "2147483647"}, {24, "2147483647"}}, 2147483647, 6},
        {{{23, "-100"}}, 0, 0},
        {event, 0, 0},
        {with({{18, "silver"}}), 0, 2},
        {with({{18, "gold"}}), 0, 0},
        {with({{19, "copper&GOLD"}}), 0, 3},
        {with({{19, "copper&bronze"}}), 0, 0},
        {with({{22, "0"}, {16, "0"}}), 0, 5},
        {with({{16, "0"}}), 0, 4},
        {with({{18, "silver"}, {19, "gold"}}), 0, 2},
    };
    c_account_data club;
    // Stored as "Gold" while the cases ask for "gold" and exclude "copper&GOLD": ticket names
    // match without regard to case, and "&" separates excluded ones.
    club.add_tickets("Gold", 1);
    for (const Case& c : cases)
    {
        c_lobby_list lobbies;
        QNVString error;
        const std::string entry = LobbyEntry(c.fields);
        CAPTURE(entry);
        lobbies.parse(entry.c_str(), 10, 0, nullptr, error);
        // Entries with an event land in the events list and the others in list 0, so the single
        // lobby is looked for in both.
        const c_lobby_entry* lobby =
            lobbies.get(0, 0) ? lobbies.get(0, 0) : lobbies.get(c_lobby_list::kEvents, 0);
        REQUIRE(lobby != nullptr);
        club.credits = c.credits;
        CHECK(c_lobby_list::check_entry(*lobby, club) == c.code);
    }
}

TEST_CASE("lobby list: sort modes")
{
    const std::string value =
        LobbyEntry({{1, "bravo"}, {5, "10"}, {6, "3"}, {7, "50"}, {12, "2"}, {13, "5"}}) + "," +
        LobbyEntry({{1, "Alpha"}, {5, "20"}, {6, "3"}, {7, "90"}, {12, "1"}, {13, "9"}}) + "," +
        LobbyEntry({{1, "charlie"}, {5, "10"}, {6, "8"}, {7, "10"}, {9, "4"}, {12, "2"}, {13, "1"}}) + "," +
        LobbyEntry({{1, "delta"}, {5, "5"}, {6, "3"}, {7, "50"}, {9, "20"}});
    c_lobby_list lobbies;
    QNVString error;
    lobbies.parse(value.c_str(), 10, 0, nullptr, error);
    // Mode 3: open first (delta needs rank 20), then minimum rank, then name without case.
    CHECK(Names(lobbies, 0) == std::vector<std::string>{"Alpha", "bravo", "charlie", "delta"});
    // Mode 0 sorts by name. Mode 1 sorts by field 7: charlie 10, bravo and delta 50, Alpha 90,
    // with the name settling the tie. Mode 2 takes field 12, then 13: Alpha 1 and 9, delta 1 and
    // 10, charlie 2 and 1, bravo 2 and 5. Mode 4 matches players over field 5, highest first: 0.8,
    // 0.6, 0.3, 0.15. Mode 5 puts the fewest players first, so charlie with 8 comes last.
    const std::vector<std::string> orders[6] = {
        {"Alpha", "bravo", "charlie", "delta"}, {"charlie", "bravo", "delta", "Alpha"},
        {"Alpha", "delta", "charlie", "bravo"}, {"Alpha", "bravo", "charlie", "delta"},
        {"charlie", "delta", "bravo", "Alpha"}, {"Alpha", "bravo", "delta", "charlie"}};
    for (int mode = 0; mode < 6; ++mode)
    {
        CAPTURE(mode);
        // Each mode sorts the order the previous one left behind, so the expected order must not
        // depend on where the entries stood before.
        lobbies.set_sort_mode(0, mode);
        CHECK(lobbies.sort_mode(0) == mode);
        CHECK(Names(lobbies, 0) == orders[mode]);
    }
    // An unknown mode is kept and leaves the order; an unknown list is ignored.
    lobbies.set_sort_mode(0, 9);
    CHECK(lobbies.sort_mode(0) == 9);
    CHECK(Names(lobbies, 0) == orders[5]);
    // Valid lists are 0 to 4; these two calls lie beyond either end and must not touch memory
    // outside them.
    lobbies.set_sort_mode(7, 1);
    lobbies.set_sort_mode(-1, 1);
}
