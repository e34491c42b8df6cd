/*
 * Keeps a league table as two views of the same records, and files finished games by matchday. Add
 * makes a table line, mByName finds it by name and mOrder ranks it; mByName owns it, so mOrder has
 * to let go of a line that is deleted. Update fills in lines that Add has already made and checks
 * the whole text before its first change. Changes raise a changed flag, which the results can
 * lower again for their matchdays in one call.
 */
#include "libs/gamedata/lobby/model/LobbyCompetitionTable.h"

#include "libs/gamedata/lobby/model/LobbyEvents.h"
#include "libs/gamedata/lobby/model/LobbyGame.h"
#include "libs/gamedata/lobby/model/LobbyLimits.h"
#include "libs/gamedata/lobby/server_list_fields.h"

#include <climits>

namespace
{
const int kTableFields = 5;

// Reads one standings entry; false when it is not well-formed.
bool ReadLine(const QNVString& aEntry, QNVStringList& aFields, LobbyTableEntry& aLine)
{
    // The name stays in aFields for the caller. A count that is empty or no number reads as 0 and
    // such an order value as -1, so "a:2:x:1:-" gives 2 won, 0 lost, 1 drawn and order -1. A
    // number out of range refuses the entry.
    return split_entry_fields(aEntry, aFields, kTableFields, kTableFields) &&
           lobby_int_field(aFields.Key(1), 0, 0, kLobbyMaxCount, aLine.won) &&
           lobby_int_field(aFields.Key(2), 0, 0, kLobbyMaxCount, aLine.lost) &&
           lobby_int_field(aFields.Key(3), 0, 0, kLobbyMaxCount, aLine.drawn) &&
           lobby_int_field(aFields.Key(4), -1, -1, INT_MAX, aLine.order);
}

int CompareOrder(const void* aItem, const void* aKey)
{
    return LobbyCompetitionTable::CompareEntries(static_cast<const LobbyTableEntry*>(aItem),
                                                 static_cast<const LobbyTableEntry*>(aKey));
}

// Matchday keys sort as numbers.
QNVString MatchdayKey(int aMatchday)
{
    // Keys are compared as text, where a plain "10" would come before "2"; the padding to a common
    // width prevents that.
    return QNVString::FromIntPadded(aMatchday, 10);
}
} // namespace

LobbyCompetitionTable::LobbyCompetitionTable()
    : changed(0)
{
    // Names that differ only in case share one line, in Add and Remove as well as in Update.
    mByName.SetCaseInsensitive(true);
    mByName.SetSorted(true);
}

LobbyCompetitionTable::~LobbyCompetitionTable()
{
    Clear();
}

// A result of -1 places aFirst higher. With 3 won and 1 drawn against 2 won and 4 drawn both have
// 10 points, so the larger number won decides for the first. 0 is left for lines equal in points,
// wins, games played and order value.
int LobbyCompetitionTable::CompareEntries(const LobbyTableEntry* aFirst, const LobbyTableEntry* aSecond)
{
    // Counts are bounded when read, so none of these sums overflows.
    const int points1 = 3 * aFirst->won + aFirst->drawn;
    const int points2 = 3 * aSecond->won + aSecond->drawn;
    if (points1 != points2)
        return points1 > points2 ? -1 : 1;
    if (aFirst->won != aSecond->won)
        return aFirst->won > aSecond->won ? -1 : 1;
    const int played1 = aFirst->won + aFirst->lost + aFirst->drawn;
    const int played2 = aSecond->won + aSecond->lost + aSecond->drawn;
    if (played1 != played2)
        return played1 > played2 ? -1 : 1;
    if (aFirst->order != aSecond->order)
        return aFirst->order < aSecond->order ? -1 : 1;
    return 0;
}

bool LobbyCompetitionTable::CheckList(const QNVString& aList)
{
    QNVStringList entries;
    entries.Split(aList, ',');
    QNVStringList fields;
    for (int e = 0; e < entries.Count(); ++e)
    {
        LobbyTableEntry line;
        if (!ReadLine(entries.Key(e), fields, line))
            return false;
    }
    return true;
}

LobbyTableEntry* LobbyCompetitionTable::Find(const QNVString& aName, int* aIndex) const
{
    int position = 0;
    if (!mByName.Find(aName, position))
        return nullptr;
    if (aIndex)
        *aIndex = position;
    return static_cast<LobbyTableEntry*>(mByName.Value(position));
}

LobbyTableEntry* LobbyCompetitionTable::GetEntry(int aIndex) const
{
    return static_cast<LobbyTableEntry*>(mOrder.Get(aIndex));
}

// A name already in the table keeps its line and numbers, and the call still gives true and raises
// the flag.
bool LobbyCompetitionTable::Add(const QNVString& aName, LobbyEvents* aEvents)
{
    if (!Find(aName))
    {
        LobbyTableEntry* line = new LobbyTableEntry;
        line->name = aName;
        // The handler runs before the line is in either list, so Find does not give it yet; the
        // sorted place is chosen after the handler returns.
        if (aEvents)
            aEvents->OnTableEntryAdded(line);
        mByName.AddWithValue(aName, line);
        mOrder.AddSorted(CompareOrder, line);
    }
    changed = 1;
    return true;
}

bool LobbyCompetitionTable::Remove(const QNVString& aName, LobbyEvents* aEvents)
{
    int index = 0;
    if (LobbyTableEntry* line = Find(aName, &index))
    {
        if (aEvents)
            aEvents->OnTableEntryRemoved(line);
        // index is the place by name, not the place in the standings, so the line is looked up
        // again here by its pointer. Both lists drop it before it is freed.
        mOrder.Delete(mOrder.IndexOf(line));
        mByName.Delete(index);
        delete line;
    }
    changed = 1;
    return true;
}

bool LobbyCompetitionTable::Update(const QNVString& aList, LobbyEvents* aEvents)
{
    if (aList.IsEmpty())
        return true;
    if (!CheckList(aList))
        return false;
    QNVStringList entries;
    entries.Split(aList, ',');
    QNVStringList fields;
    for (int e = 0; e < entries.Count(); ++e)
    {
        LobbyTableEntry read;
        // The result can be ignored because CheckList has already accepted this same entry.
        ReadLine(entries.Key(e), fields, read);
        LobbyTableEntry* line = Find(fields.Key(0));
        if (!line)
            continue;
        line->order = read.order;
        line->won = read.won;
        line->lost = read.lost;
        line->drawn = read.drawn;
        // The order is sorted only after the loop, so during this call GetEntry still follows the
        // old order.
        if (aEvents)
            aEvents->OnTableEntryChanged(line);
    }
    SortOrder();
    changed = 1;
    return true;
}

void LobbyCompetitionTable::ResetScores()
{
    for (int i = 0; i < mOrder.Count(); ++i)
    {
        LobbyTableEntry* line = GetEntry(i);
        line->won = 0;
        line->lost = 0;
        line->drawn = 0;
    }
    // With every count at 0 the order value alone now ranks the lines.
    SortOrder();
    changed = 1;
}

void LobbyCompetitionTable::Clear()
{
    // These pointers are borrowed, so they are dropped before the loop frees the records through
    // mByName.
    mOrder.Clear();
    for (int i = 0; i < mByName.Count(); ++i)
        delete static_cast<LobbyTableEntry*>(mByName.Value(i));
    mByName.Clear();
    changed = 1;
}

void LobbyCompetitionTable::SortOrder()
{
    mOrder.Sort(CompareOrder);
}

LobbyCompetitionResults::LobbyCompetitionResults()
    : changed(0)
{
    mMatchdays.SetSorted(true);
}

LobbyCompetitionResults::~LobbyCompetitionResults()
{
    Clear();
}

// The matchday's list is made with its first game. The game is copied, so the caller keeps its own
// record and may delete it afterwards.
bool LobbyCompetitionResults::AddGame(int aMatchday, const LobbyGame* aGame)
{
    LobbyGameList* games = FindMatchday(aMatchday);
    if (!games)
    {
        games = new LobbyGameList;
        mMatchdays.AddWithValue(MatchdayKey(aMatchday), games);
    }
    games->AddCopy(aGame);
    changed = 1;
    return true;
}

LobbyGameList* LobbyCompetitionResults::FindMatchday(int aMatchday) const
{
    int position = 0;
    if (!mMatchdays.Find(MatchdayKey(aMatchday), position))
        return nullptr;
    return static_cast<LobbyGameList*>(mMatchdays.Value(position));
}

LobbyGameList* LobbyCompetitionResults::GetMatchday(int aIndex) const
{
    return static_cast<LobbyGameList*>(mMatchdays.Value(aIndex));
}

// Each matchday has a flag of its own besides the shared one, and both levels are lowered
// together.
void LobbyCompetitionResults::ClearChangedFlags()
{
    for (int i = 0; i < mMatchdays.Count(); ++i)
        static_cast<LobbyGameList*>(mMatchdays.Value(i))->changed = 0;
    changed = 0;
}

void LobbyCompetitionResults::Clear()
{
    // The string list holds plain pointers, so the game lists are deleted here, and each of them
    // frees its games.
    for (int i = 0; i < mMatchdays.Count(); ++i)
        delete static_cast<LobbyGameList*>(mMatchdays.Value(i));
    mMatchdays.Clear();
    changed = 1;
}
