// The bracket of a running tournament: LobbyRoundEntry (one pairing), LobbyTournamentRound
// (the pairings of one round) and LobbyTournamentSchedule (the rounds by number).
//
// Round list text: entries separated by ",", each of 11 ":"-fields: id, player 1, score 1,
// penalties 1, gave up 1, player 2 (empty for a bye), score 2, penalties 2, gave up 2,
// winner (empty when the game found no winner), finished.
#pragma once

#include "libs/foundation/text/QNVString.h"
#include "libs/foundation/text/QNVStringList.h"

class LobbyEvents;

struct LobbyRoundEntry
{
    QNVString id;
    QNVString player1;
    QNVString player2;
    QNVString score1;
    QNVString score2;
    QNVString penalties1;
    QNVString penalties2;
    unsigned char gave_up1 = 0;
    unsigned char gave_up2 = 0;
    QNVString winner;
    unsigned char finished = 0;
};

class LobbyTournamentRound
{
public:
    LobbyTournamentRound();
    ~LobbyTournamentRound();
    LobbyTournamentRound(const LobbyTournamentRound&) = delete;
    LobbyTournamentRound& operator=(const LobbyTournamentRound&) = delete;

    // True when the list has entries and every one is a well-formed pairing.
    static bool CheckList(const QNVString& aList);
    // The round's pairings from the list (OnRoundEntryAdded before each add). A list that
    // CheckList refuses changes nothing and gives false.
    bool Set(int aRound, const QNVString& aLabel, const QNVString& aList, LobbyEvents* aEvents);
    // Results for listed pairings (all but player 1 taken; OnRoundEntryResult each);
    // unknown ids are skipped. A list that CheckList refuses changes nothing.
    bool Update(const QNVString& aList, LobbyEvents* aEvents);
    bool DeleteEntry(int aId);
    bool ChangePlayers(int aId, const QNVString& aPlayer1, const QNVString& aPlayer2, LobbyEvents* aEvents);
    LobbyRoundEntry* Find(const QNVString& aId, int* aIndex = nullptr) const;
    LobbyRoundEntry* GetEntry(int aIndex) const; // null outside the list
    int Count() const { return mEntries.Count(); }
    void Clear();

    QNVString label;
    int number;
    unsigned char is_new;

private:
    QNVStringList mEntries; // values: owned LobbyRoundEntry*
};

class LobbyTournamentSchedule
{
public:
    LobbyTournamentSchedule();
    ~LobbyTournamentSchedule();
    LobbyTournamentSchedule(const LobbyTournamentSchedule&) = delete;
    LobbyTournamentSchedule& operator=(const LobbyTournamentSchedule&) = delete;

    // A round that is already there stays as it is (true).
    bool AddRound(int aRound, const QNVString& aLabel, const QNVString& aList, LobbyEvents* aEvents);
    bool UpdateEntries(int aRound, const QNVString& aList, LobbyEvents* aEvents);
    bool DeleteEntry(int aRound, int aId);
    bool ChangePlayers(int aRound, int aId, const QNVString& aPlayer1, const QNVString& aPlayer2,
                       LobbyEvents* aEvents);
    LobbyTournamentRound* FindRound(int aRound) const;
    // Rounds in the order of their numbers (round 2 before round 10).
    LobbyTournamentRound* GetRound(int aIndex) const; // null outside the list
    int Count() const { return mRounds.Count(); }
    void Clear();
    void ClearNewFlags();

    unsigned char changed;

private:
    QNVStringList mRounds; // keys: zero-padded round numbers; values: owned rounds
};
