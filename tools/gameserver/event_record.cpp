/*
 * Turns an event's state into text and back, and answers lookups on its open round and its table.
 * The text nests three levels: named values, ',' between the entries of a list and ':' between the
 * fields of an entry. Reading undoes them in the same field order, so a change to the writing side
 * needs the same change to the reading side. Both parsers fill a local object and assign it as
 * their last step, so a refused text changes nothing. Standings order is worked out on a copy when
 * asked for; the table itself stays in its stored order.
 */
#include "tools/gameserver/event_record.h"

#include "tools/gameserver/game_text.h"

#include <algorithm>
#include <cstdlib>

namespace
{
// Rounds an event can have: a knock-out of event_capacity entrants has 3, a competition
// of them 8 matchdays (an odd count plays one more).
const size_t max_rounds = event_capacity + 1;
// Numbers stored: ids, goals and table counts stay far below this.
const int max_number = 1000000;

// Empty fields are kept, because the entry parsers go by position: "2::0" gives "2", "" and "0".
// An empty text gives no parts at all, so an empty list reads back as empty and not as one
// nameless entry.
std::vector<std::string> split(const std::string& aText, char aSeparator)
{
    std::vector<std::string> parts;
    if (aText.empty())
        return parts;
    size_t at = 0;
    for (;;)
    {
        const size_t end = aText.find(aSeparator, at);
        parts.push_back(aText.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos)
            return parts;
        at = end + 1;
    }
}

// A decimal number in aMin..max_number; "" reads as aEmpty when aEmpty is not below aMin.
bool read_number(const std::string& aText, int aMin, int aEmpty, int& aOut)
{
    // With aMin 0 and aEmpty -1 an empty field is refused; with both at -1 it is accepted and
    // reads as -1, a score not played.
    if (aText.empty())
    {
        aOut = aEmpty;
        return aEmpty >= aMin;
    }
    // Seven characters are just enough for max_number and keep strtol far from overflow.
    if (aText.size() > 7 || aText.find_first_not_of("-0123456789") != std::string::npos)
        return false;
    char* end = nullptr;
    const long n = std::strtol(aText.c_str(), &end, 10);
    // The character check lets a misplaced '-' through. strtol stops at the '-' of "1-2" and
    // converts nothing of a lone "-", so the end test refuses both.
    if (*end != '\0' || n < aMin || n > max_number)
        return false;
    aOut = static_cast<int>(n);
    return true;
}

bool plain_name(const std::string& aName)
{
    return game_text_is_plain(aName, event_name_max);
}

std::string number_field(int aValue)
{
    return aValue < 0 ? std::string() : std::to_string(aValue);
}

std::string join(const std::vector<std::string>& aParts)
{
    std::string text;
    for (const std::string& part : aParts)
        text += (text.empty() ? "" : ",") + part;
    return text;
}
} // namespace

bool event_pairing::has(const std::string& aName) const
{
    // Without the test for an empty name, "" would match the missing second side of a bye.
    return !aName.empty() && (side[0] == aName || side[1] == aName);
}

std::string event_pairing::entry() const
{
    // A 2-1 win of A over B without penalties, id 7, becomes "7:A:2::0:B:1::0:A:1".
    std::string text = std::to_string(id);
    for (int s = 0; s < 2; ++s)
        text += ":" + side[s] + ":" + number_field(goals[s]) + ":" + number_field(penalties[s]) + ":" +
                (gave_up[s] ? "1" : "0");
    return text + ":" + winner + ":" + (finished ? "1" : "0");
}

bool event_pairing::parse_entry(const std::string& aEntry)
{
    const std::vector<std::string> f = split(aEntry, ':');
    event_pairing read;
    int flags[3] = {0, 0, 0};
    // Fields 1, 5 and 9 are the two sides and the winner. Only the first side must be named: an
    // empty field 5 is a bye, an empty field 9 means no winner yet.
    if (f.size() != 11 || !read_number(f[0], 0, -1, read.id) || !plain_name(f[1]) || !plain_name(f[5]) ||
        !plain_name(f[9]) || f[1].empty())
        return false;
    for (int s = 0; s < 2; ++s)
    {
        // Each side takes four fields, so side 0 reads 1 to 4 and side 1 reads 5 to 8.
        read.side[s] = f[1 + 4 * s];
        if (!read_number(f[2 + 4 * s], -1, -1, read.goals[s]) ||
            !read_number(f[3 + 4 * s], -1, -1, read.penalties[s]) ||
            !read_number(f[4 + 4 * s], 0, -1, flags[s]) || flags[s] > 1)
            return false;
        read.gave_up[s] = flags[s] == 1;
    }
    // The winner must be one of the two sides, so this test has to come after the loop that fills
    // them.
    if (!read_number(f[10], 0, -1, flags[2]) || flags[2] > 1 || (!f[9].empty() && !read.has(f[9])))
        return false;
    read.winner = f[9];
    read.finished = flags[2] == 1;
    *this = read;
    return true;
}

std::vector<event_pairing>* event_record::current()
{
    // round counts from 1 and the vector from 0. The pointer goes into rounds, so adding a round
    // can invalidate it.
    return round >= 1 && static_cast<size_t>(round) <= rounds.size() ? &rounds[static_cast<size_t>(round) - 1]
                                                                     : nullptr;
}

std::string event_record::round_list(const std::vector<event_pairing>& aRound)
{
    std::vector<std::string> entries;
    for (const event_pairing& pairing : aRound)
        entries.push_back(pairing.entry());
    return join(entries);
}

std::vector<event_standing> event_record::sorted_table() const
{
    std::vector<event_standing> sorted = table;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const event_standing& a, const event_standing& b)
                     {
                         // Two wins and one win with three draws both make 6 points; the two wins
                         // then rank first.
                         if (a.points() != b.points())
                             return a.points() > b.points();
                         if (a.won != b.won)
                             return a.won > b.won;
                         if (a.played() != b.played())
                             return a.played() > b.played();
                         return a.order < b.order;
                     });
    return sorted;
}

std::string event_record::table_list() const
{
    std::vector<std::string> entries;
    for (const event_standing& line : sorted_table())
        entries.push_back(line.name + ":" + std::to_string(line.won) + ":" + std::to_string(line.lost) + ":" +
                          std::to_string(line.drawn) + ":" + std::to_string(line.order));
    return join(entries);
}

event_standing* event_record::standing(const std::string& aName)
{
    // The result points into table and is good only until lines are added or removed.
    for (event_standing& line : table)
        if (line.name == aName)
            return &line;
    return nullptr;
}

std::string event_record::text() const
{
    std::vector<std::string> lines;
    // Written in stored order, unlike table_list(), so a reload gives the same sequence of lines.
    for (const event_standing& line : table)
        lines.push_back(line.name + ":" + std::to_string(line.won) + ":" + std::to_string(line.lost) + ":" +
                        std::to_string(line.drawn) + ":" + std::to_string(line.order));
    game_reply reply;
    reply.add("running", running ? 1 : 0)
        .add("round", round)
        .add("next", next_id)
        .add("entrants", join(entrants))
        .add("table", join(lines))
        .add("winners", join(winners))
        .add("rounds", static_cast<int>(rounds.size()));
    // Keys run from "r1" up to the count stored under "rounds", which tells parse() how many to
    // read.
    for (size_t r = 0; r < rounds.size(); ++r)
        reply.add("r" + std::to_string(r + 1), round_list(rounds[r]));
    return reply.text();
}

bool event_record::parse(const std::string& aText)
{
    game_text text;
    if (!text.parse(aText))
        return false;
    event_record read;
    int running_flag = 0;
    int round_count = 0;
    // round may not exceed the number of stored rounds, so right after a load current() is null
    // only when round is 0.
    if (!read_number(text.get("running"), 0, -1, running_flag) || running_flag > 1 ||
        !read_number(text.get("round"), 0, -1, read.round) ||
        !read_number(text.get("next"), 1, -1, read.next_id) ||
        !read_number(text.get("rounds"), 0, -1, round_count) ||
        static_cast<size_t>(round_count) > max_rounds || read.round > round_count)
        return false;
    read.running = running_flag == 1;
    read.entrants = split(text.get("entrants"), ',');
    read.winners = split(text.get("winners"), ',');
    if (read.entrants.size() > static_cast<size_t>(event_capacity) ||
        read.winners.size() > static_cast<size_t>(event_winners_kept))
        return false;
    for (const std::vector<std::string>* names : {&read.entrants, &read.winners})
        for (const std::string& name : *names)
            if (name.empty() || !plain_name(name))
                return false;
    const std::vector<std::string> lines = split(text.get("table"), ',');
    if (lines.size() > static_cast<size_t>(event_capacity))
        return false;
    for (const std::string& line : lines)
    {
        const std::vector<std::string> f = split(line, ':');
        event_standing standing;
        if (f.size() != 5 || f[0].empty() || !plain_name(f[0]) || !read_number(f[1], 0, -1, standing.won) ||
            !read_number(f[2], 0, -1, standing.lost) || !read_number(f[3], 0, -1, standing.drawn) ||
            !read_number(f[4], 0, -1, standing.order))
            return false;
        standing.name = f[0];
        read.table.push_back(standing);
    }
    for (int r = 1; r <= round_count; ++r)
    {
        const std::vector<std::string> entries = split(text.get("r" + std::to_string(r)), ',');
        // A counted round with no pairings is refused, as is one with more than event_capacity.
        if (entries.empty() || entries.size() > static_cast<size_t>(event_capacity))
            return false;
        std::vector<event_pairing> pairings(entries.size());
        for (size_t e = 0; e < entries.size(); ++e)
            if (!pairings[e].parse_entry(entries[e]))
                return false;
        read.rounds.push_back(pairings);
    }
    *this = read;
    return true;
}
