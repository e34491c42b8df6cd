/*
 * Loads the tab-separated card tables into a game_card_tables and converts card counts between
 * numbers and hex text. One list of kinds drives both the loading and the look-up of a club
 * record's key. The buyback tables are read first and the building tables last, and the first
 * error stops the load with a message. Header names locate the columns, so apart from a leading ID
 * their order is free.
 */
#include "tools/gameserver/game_cards.h"

#include "tools/gameserver/game_store.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace
{
// Each row needs its file: game_read_card_tables goes through all of them and fails if one cannot
// be read.
const struct
{
    const char* kind;   // the trade offer's key
    const char* club;   // the club record's owned counts
    const char* table;  // the file below the folder
} kinds[] = {{"player", "pcards", "playercards.dat"}, {"move", "mcards", "movecards.dat"},
             {"bonus", "bcards", "bonuscards.dat"},   {"doc", "dcards", "doctorcards.dat"},
             {"trainer", "tcards", "trainercards.dat"}, {"coach", "ccards", "coachcards.dat"},
             {"build", "bdcards", "buildcards.dat"},  {"sponsor", "scards", "sponsorcards.dat"}};

// Empty fields between tabs are kept, but one after a last tab is not: "a\t\tb" gives three fields
// and "a\t" only one. Callers must therefore check a column against the size.
std::vector<std::string> split_tabs(const std::string& aLine)
{
    std::vector<std::string> fields;
    std::stringstream in(aLine);
    std::string field;
    while (std::getline(in, field, '\t') && fields.size() < 256)
        fields.push_back(field);
    return fields;
}

// A decimal number of at most 9 digits, or -1.
int small_number(const std::string& aText)
{
    // Nine digits reach 999999999 at most, which fits a 32-bit int, so std::stoi cannot throw
    // here. The digit test also rules out signs and spaces.
    if (aText.empty() || aText.size() > 9 || aText.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return std::stoi(aText);
}

// A row: the card id, its buyback value and its league (-1 without a "League" column).
struct table_row
{
    int id;
    int buyback;
    int league;
};

bool read_table(const std::string& aPath, std::vector<table_row>& aRows, std::string& aError)
{
    std::ifstream in(aPath, std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line))
    {
        aError = "cannot read " + aPath;
        return false;
    }
    // The file is opened in binary mode, so a line ending in CR LF keeps its CR; left in place it
    // would spoil the last column's name or number.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    const std::vector<std::string> header = split_tabs(line);
    size_t buyback = 0;
    while (buyback < header.size() && header[buyback] != "Buyback")
        ++buyback;
    size_t league = 0;
    while (league < header.size() && header[league] != "League")
        ++league;
    // League may be missing, but ID must be the first column, because the rows below take their id
    // from fields[0].
    if (header.empty() || header[0] != "ID" || buyback == header.size())
    {
        aError = aPath + ": no ID or Buyback column";
        return false;
    }
    while (std::getline(in, line) && aRows.size() < 100000)
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        const std::vector<std::string> fields = split_tabs(line);
        // The line is not empty, so split_tabs gave at least one field and fields[0] exists.
        const int id = small_number(fields[0]);
        const int value = buyback < fields.size() ? small_number(fields[buyback]) : -1;
        // One bad row fails the whole table. A row too short to reach the buyback column has the
        // value -1 and ends here as well.
        if (id < 1 || id > max_card_id || value < 0)
        {
            aError = aPath + ": bad row \"" + line.substr(0, 40) + "\"";
            return false;
        }
        aRows.push_back({id, value, league < fields.size() ? small_number(fields[league]) : -1});
    }
    return true;
}
// The named columns of a table's rows (empty fields where a row is short); false when the
// table cannot be read or lacks one of the columns.
bool read_columns(const std::string& aPath, const std::vector<std::string>& aNames,
                  std::vector<std::vector<std::string>>& aRows, std::string& aError)
{
    std::ifstream in(aPath, std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line))
    {
        aError = "cannot read " + aPath;
        return false;
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    const std::vector<std::string> header = split_tabs(line);
    std::vector<size_t> columns;
    // Columns are gathered in the order of aNames, so a caller reads row[0] for its first name
    // wherever the file has it.
    for (const std::string& name : aNames)
    {
        size_t column = 0;
        while (column < header.size() && header[column] != name)
            ++column;
        if (column == header.size())
        {
            aError = aPath + ": no " + name + " column";
            return false;
        }
        columns.push_back(column);
    }
    while (std::getline(in, line) && aRows.size() < 100000)
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        const std::vector<std::string> fields = split_tabs(line);
        std::vector<std::string> row;
        // Short rows are padded, so each row has as many fields as aNames and callers may index it
        // without a check.
        for (size_t column : columns)
            row.push_back(column < fields.size() ? fields[column] : std::string());
        aRows.push_back(row);
    }
    return true;
}

bool read_buildings(const std::string& aFolder, game_card_tables& aTables, std::string& aError)
{
    std::vector<std::vector<std::string>> rows;
    if (!read_columns(aFolder + "/slotcosts.dat", {"BuildingName", "Fase", "Price"}, rows, aError))
        return false;
    for (const auto& row : rows)
    {
        const int phase = small_number(row[1]);
        const int price = small_number(row[2]);
        if (row[0].empty() || phase < 0 || price < 0)
        {
            aError = aFolder + "/slotcosts.dat: bad row for \"" + row[0].substr(0, 40) + "\"";
            return false;
        }
        // A row "DOCTOR", 2, 500 sets slot_price["DOCTOR"][2] to 500; a repeated pair keeps the
        // last price.
        aTables.slot_price[row[0]][phase] = price;
    }
    // read_columns appends, so without this the slot-cost rows would be taken for building cards
    // below.
    rows.clear();
    if (!read_columns(aFolder + "/buildcards.dat", {"ID", "BuildSlot"}, rows, aError))
        return false;
    for (const auto& row : rows)
        aTables.build_slot[small_number(row[0])] = row[1];
    return true;
}
} // namespace

std::string game_card_tables::club_key(const std::string& aKind)
{
    for (const auto& k : kinds)
        if (aKind == k.kind)
            return k.club;
    return std::string();
}

bool game_read_card_tables(const std::string& aFolder, game_card_tables& aTables, std::string& aError)
{
    // Starts from empty tables, so nothing of an earlier load remains. After a false result they
    // may be partly filled and should not be used.
    aTables = game_card_tables();
    for (const auto& k : kinds)
    {
        std::vector<table_row> rows;
        if (!read_table(aFolder + "/" + k.table, rows, aError))
            return false;
        for (const auto& row : rows)
        {
            aTables.buyback[k.kind][row.id] = row.buyback;
            if (std::string(k.kind) == "player")
            {
                aTables.player_ids.push_back(row.id);
                aTables.player_league[row.id] = row.league;
            }
        }
    }
    // A table with only its header loads without error, so the lack of players has to be caught
    // here.
    if (aTables.player_ids.empty())
    {
        aError = aFolder + ": no player cards";
        return false;
    }
    return read_buildings(aFolder, aTables, aError);
}

std::vector<int> game_read_counts(const std::string& aText)
{
    std::vector<int> counts;
    // Entry i belongs to card id i + 1: "000A03" gives 0, 10 and 3 for the ids 1 to 3. A single
    // digit left at the end is ignored.
    for (size_t i = 0; i + 1 < aText.size() && counts.size() < static_cast<size_t>(max_card_id); i += 2)
        counts.push_back(static_cast<int>(std::strtol(aText.substr(i, 2).c_str(), nullptr, 16)));
    return counts;
}

// Two digits hold 0 to 255, so counts must stay in that range: 10 becomes "0A" and 255 becomes
// "FF".
std::string game_write_counts(const std::vector<int>& aCounts)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (int n : aCounts)
    {
        text += digits[(n >> 4) & 15];
        text += digits[n & 15];
    }
    return text;
}
