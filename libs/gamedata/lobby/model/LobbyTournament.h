// LobbyTournament: the tournament lobby. The server opens knock-out rounds with a
// countdown, pairs the players and reports each pairing's result; at the end it names a
// winner and a prize. The model keeps the bracket, the phase and countdown, every
// player's tournament status and opponent, and posts notices about the own player.
#pragma once

#include "libs/gamedata/lobby/model/LobbyBase.h"
#include "libs/gamedata/lobby/model/LobbyTournamentSchedule.h"

class LobbyTournament : public LobbyBase
{
public:
    LobbyTournament();
    ~LobbyTournament() override;

    // Each refuses a text with a missing or out-of-range "round" or "time", or a round list
    // that does not parse, and then changes nothing.
    bool SetSchedule(const QNVString& aText, c_account_data* aOwnClub);
    bool SetRound(const QNVString& aText, bool aStarted, c_account_data* aOwnClub, int aMinimumPlayers,
                  int aPrizeType, bool aTicket);
    bool SetIdle(const QNVString& aText, c_account_data* aOwnClub);
    bool UpdateRound(const QNVString& aText, c_account_data* aOwnClub);
    bool ChangeRound(const QNVString& aText, c_account_data* aOwnClub);
    bool SetWinner(const QNVString& aText, c_account_data* aOwnClub);
    bool OnChallengeEvent(const QNVString& aText, c_account_data* aOwnClub);
    bool OnOpponentAssigned(const QNVString& aText, c_account_data* aOwnClub);
    // The server shortened the countdown; the notice when the own club wants lobby notices.
    // False, with no change, outside 0..kLobbyMaxSeconds.
    bool Quicken(int aSeconds, const c_account_data* aOwnClub);

    // A notice with the player's opponent, the winner and the current round's label.
    void PostNotice(const QNVString& aText, const LobbyPlayer* aPlayer);
    QNVString GetRoundText() const;
    QNVString GetRoundText(int aRound) const;

    void OnPlayerChanged(LobbyPlayer* aPlayer) override;
    void OnRoundEntryAdded(int aRound, LobbyRoundEntry* aEntry) override;
    void OnRoundEntryResult(int aRound, LobbyRoundEntry* aEntry) override;
    void OnRoundEntryChanged(int aRound, LobbyRoundEntry* aEntry) override;
    void OnProgress(c_account_data* aOwnClub) override;
    void Update(c_account_data* aOwnClub) override;
    void Reset() override;

    int phase;
    int countdown;
    int current_round;
    QNVString winner;
    int prize_won;
    int prize_type;
    int prize;
    unsigned char quickened;
    LobbyTournamentSchedule schedule;
    int last_step;

private:
    void SetPairing(int aRound, LobbyRoundEntry* aEntry, bool aChanged);
    void SetAllStatuses(int aStatus, bool aKeepPrevious);
};
