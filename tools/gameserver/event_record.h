#pragma once

// What a tournament or competition lobby keeps of its events: the running event's
// entrants, its rounds (tournament rounds or competition matchdays) with their pairings,
// the competition table, and the last prize winners. It is stored as one text per lobby
// kind, written in one transaction with the clubs a change pays, and read back (checked)
// when the server starts.

#include <string>
#include <vector>

// Longest name an event takes (a club name as the account server allows it).
const size_t event_name_max = 32;
// Entrants of one event (the lobby's capacity) and past winners kept.
const int event_capacity = 8;
const int event_winners_kept = 9;
// The events' prize (credits, prize type 2): the lobby list and the log-in reply name it,
// the winner gets it when at least 2^rounds clubs took part.
const int event_prize_type = 2;
inline int event_prize(int aKind)
{
    return aKind == 1 ? 500 : 300;
}
// The games a full event plays, as the lobby list tells them: a tournament's knock-out
// rounds (8 clubs: 3), a competition's matchdays (every club meets every other once: 7).
inline int event_games(int aKind)
{
    int rounds = 0;
    while ((1 << rounds) < event_capacity)
        ++rounds;
    return aKind == 1 ? rounds : event_capacity - 1;
}

// One pairing: side[1] empty is a bye (side[0] goes on, stored as its winner). A score or
// penalty of -1 has not been played (sent as an empty field).
struct event_pairing
{
    int id = 0;
    std::string side[2];
    int goals[2] = {-1, -1};
    int penalties[2] = {-1, -1};
    bool gave_up[2] = {false, false};
    std::string winner;
    bool finished = false;

    bool is_bye() const { return side[1].empty(); }
    bool has(const std::string& aName) const;
    // The 11 fields the lobby's round lists carry: id, player 1, score 1, penalties 1,
    // gave up 1, player 2, score 2, penalties 2, gave up 2, winner, finished.
    std::string entry() const;
    bool parse_entry(const std::string& aEntry);
};

// One competition table line; order is the entrant's place in the entrant list.
struct event_standing
{
    std::string name;
    int won = 0;
    int lost = 0;
    int drawn = 0;
    int order = 0;

    int points() const { return 3 * won + drawn; }
    int played() const { return won + lost + drawn; }
};

struct event_record
{
    bool running = false;
    int round = 0;   // the open round or matchday, from 1; 0 before the first
    int next_id = 1; // the next pairing (and game) id
    std::vector<std::string> entrants;
    std::vector<std::vector<event_pairing>> rounds;
    std::vector<event_standing> table;
    std::vector<std::string> winners; // oldest first

    // The pairings of the open round (none when no round is open).
    std::vector<event_pairing>* current();
    // The round's list text ("," between entries).
    static std::string round_list(const std::vector<event_pairing>& aRound);
    // The table in standings order: points, won, games played (more first), then order.
    std::vector<event_standing> sorted_table() const;
    // "name:won:lost:drawn:order" entries in standings order.
    std::string table_list() const;
    event_standing* standing(const std::string& aName);

    std::string text() const;
    // False (and the record left as it was) for a text beyond its limits: more rounds,
    // entrants or winners than an event has, a name that is not plain, a pairing that is
    // not 11 fields of numbers and names.
    bool parse(const std::string& aText);
};
