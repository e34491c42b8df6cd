// LobbyCompetition: the competition lobby, a league over several matchdays. The model
// keeps the standings, the valid finished games of every matchday, the phase and
// countdown, every player's competition status, opponent and place, the winner and prize,
// and posts notices about the own player.
#pragma once

#include "libs/gamedata/lobby/model/LobbyBase.h"
#include "libs/gamedata/lobby/model/LobbyCompetitionTable.h"

class LobbyCompetition : public LobbyBase
{
public:
    LobbyCompetition();
    ~LobbyCompetition() override;

    // Each refuses a text with a missing or out-of-range "time" or a standings list that
    // does not parse, and then changes nothing.
    bool SetSchedule(const QNVString& aText, c_account_data* aOwnClub);
    bool SetRound(const QNVString& aText, bool aStarted, c_account_data* aOwnClub, int aMinimumPlayers);
    bool SetIdle(const QNVString& aText, c_account_data* aOwnClub);
    bool RefreshStandings(const QNVString& aText, c_account_data* aOwnClub);
    bool SetWinner(const QNVString& aText, c_account_data* aOwnClub);
    bool OnChallengeEvent(const QNVString& aText, c_account_data* aOwnClub);
    bool OnOpponentAssigned(const QNVString& aText, c_account_data* aOwnClub);
    // The own pairing kept by the client opens now; false, with no change, for seconds
    // outside 0..kLobbyMaxSeconds.
    bool StartPendingRound(c_account_data* aOwnClub, const QNVString& aOpponent, int aSeconds);

    // A notice with the player's opponent and the winner.
    void PostNotice(const QNVString& aText, const LobbyPlayer* aPlayer);
    // Every listed player's place from the standings (-1 without games).
    void UpdatePositions();

    void OnPlayerChanged(LobbyPlayer* aPlayer) override;
    void OnPlayerRemoved(LobbyPlayer* aPlayer) override;
    void OnGameEnd(LobbyGame* aGame) override;
    void OnProgress(c_account_data* aOwnClub) override;
    void Update(c_account_data* aOwnClub) override;
    void Reset() override;

    int phase;
    int countdown;
    QNVString winner;
    int prize_won;
    int prize_type;
    int prize;
    LobbyCompetitionTable standings;
    LobbyCompetitionResults results;
    int last_step;
    int matchday;

private:
    void SetOwnPairing(LobbyPlayer* aOwn, const QNVString& aOpponent, bool aByClient);
};
