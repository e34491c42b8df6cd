// LobbyGame: one game running in a lobby; LobbyGameList: the games sorted by game id.
//
// Game list text: entries separated by ",", each "id:player 1:score 1:player 2:score 2:
// seconds already played". Scores, credits and points stay texts as sent.
#pragma once

#include "libs/foundation/text/QNVString.h"
#include "libs/foundation/text/QNVStringList.h"

class LobbyEvents;

// The seconds clock the lobby model counts with (the engine clock unless a test sets one).
typedef float (*LobbyClock)();

struct LobbyGame
{
    QNVString id;
    QNVString player1;
    QNVString player2;
    QNVString score1;
    QNVString score2;
    QNVString credits1 = "0";
    QNVString credits2 = "0";
    QNVString points1 = "0";
    QNVString points2 = "0";
    QNVString winner;
    int elapsed = 0;
    int left = 0;
    int valid = 0;
    float start_clock = 0.0f;
    int start_offset = 0;
};

class LobbyGameList
{
public:
    LobbyGameList();
    ~LobbyGameList();
    LobbyGameList(const LobbyGameList&) = delete;
    LobbyGameList& operator=(const LobbyGameList&) = delete;

    void SetClock(LobbyClock aClock) { mClock = aClock; }

    // Clear, then Parse (an empty list is accepted, nobody is told of a start).
    bool Set(const QNVString& aText, LobbyEvents* aEvents);
    // Adds one game per entry, raising OnGameStart before each add. The whole text is
    // checked first: no entry (unless aAcceptEmpty), an entry of other than 6 fields, an
    // overlong field or a start offset outside 0..kLobbyMaxSeconds changes nothing and
    // gives false. A game id already listed is replaced.
    bool Parse(const QNVString& aText, LobbyEvents* aEvents, bool aAcceptEmpty, bool aNotify);
    // New scores for listed games (OnGameUpdate each); unknown ids are skipped. Checked
    // whole first like Parse.
    bool ApplyUpdate(const QNVString& aText, LobbyEvents* aEvents);
    // The result text of one game ("gid", "p1credits", "p2credits", "p1points",
    // "p2points", "valid", "left", "winner"): OnGameEnd, then the game is removed. True
    // also when no game has that id.
    bool ApplyResult(const QNVString& aText, LobbyEvents* aEvents);
    bool AddCopy(const LobbyGame* aGame);
    LobbyGame* Find(const QNVString& aId, int* aIndex = nullptr) const;
    void RefreshElapsed();
    void Clear();

    int Count() const { return mGames.Count(); }
    LobbyGame* Get(int aIndex) const; // null outside the list

    unsigned char changed;

private:
    void Put(LobbyGame* aGame);

    QNVStringList mGames; // values: owned LobbyGame*
    LobbyClock mClock;
};
