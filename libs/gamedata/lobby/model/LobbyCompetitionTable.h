// The standings of a competition (LobbyCompetitionTable, one LobbyTableEntry per player)
// and the valid finished games of each matchday (LobbyCompetitionResults).
//
// Standings text: entries separated by ",", each "name:won:lost:drawn:order value".
#pragma once

#include "libs/foundation/containers/QNVList.h"
#include "libs/foundation/text/QNVString.h"
#include "libs/foundation/text/QNVStringList.h"

class LobbyEvents;
class LobbyGameList;
struct LobbyGame;

struct LobbyTableEntry
{
    int order = -1; // -1 until the server sends one
    QNVString name;
    int lost = 0;
    int won = 0;
    int drawn = 0;
};

class LobbyCompetitionTable
{
public:
    LobbyCompetitionTable();
    ~LobbyCompetitionTable();
    LobbyCompetitionTable(const LobbyCompetitionTable&) = delete;
    LobbyCompetitionTable& operator=(const LobbyCompetitionTable&) = delete;

    // Standings order: more points (3 per win, 1 per draw), more won, more games played,
    // smaller order value.
    static int CompareEntries(const LobbyTableEntry* aFirst, const LobbyTableEntry* aSecond);
    // True when every entry of the text has 5 fields, counts in 0..kLobbyMaxCount and an
    // order value of at least -1 (an empty text is fine).
    static bool CheckList(const QNVString& aList);

    LobbyTableEntry* Find(const QNVString& aName, int* aIndex = nullptr) const;
    // The line at that place of the standings order; null outside the table.
    LobbyTableEntry* GetEntry(int aIndex) const;
    int Count() const { return mOrder.Count(); }
    bool Add(const QNVString& aName, LobbyEvents* aEvents);
    bool Remove(const QNVString& aName, LobbyEvents* aEvents);
    // New numbers for the lines named in the text (lines are not added here), then the
    // order is sorted again. A text that CheckList refuses changes nothing.
    bool Update(const QNVString& aList, LobbyEvents* aEvents);
    void ResetScores();
    void Clear();

    unsigned char changed;

private:
    void SortOrder();

    QNVStringList mByName; // values: owned LobbyTableEntry*
    QNVList mOrder;        // the same records in standings order
};

class LobbyCompetitionResults
{
public:
    LobbyCompetitionResults();
    ~LobbyCompetitionResults();
    LobbyCompetitionResults(const LobbyCompetitionResults&) = delete;
    LobbyCompetitionResults& operator=(const LobbyCompetitionResults&) = delete;

    bool AddGame(int aMatchday, const LobbyGame* aGame);
    LobbyGameList* FindMatchday(int aMatchday) const;
    // The games of the matchday at that place of the matchday order; null outside it.
    LobbyGameList* GetMatchday(int aIndex) const;
    int Count() const { return mMatchdays.Count(); }
    void ClearChangedFlags();
    void Clear();

    unsigned char changed;

private:
    QNVStringList mMatchdays; // keys: matchday numbers; values: owned LobbyGameList*
};
