// LobbyBase: the client's picture of one lobby, common to the four lobby kinds: its
// players, games, chat and recent prize winners, and the texts its notices are made of.
// The lobby client feeds it the lobby messages and calls Update once per frame; the lobby
// screens poll its lists and flags. The lists tell the model of every change through the
// LobbyEvents notifications, which the kinds override.
#pragma once

#include "libs/foundation/text/QNVString.h"
#include "libs/gamedata/lobby/model/LobbyChatList.h"
#include "libs/gamedata/lobby/model/LobbyEvents.h"
#include "libs/gamedata/lobby/model/LobbyGame.h"
#include "libs/gamedata/lobby/model/LobbyPlayer.h"

class QNVLanguages;
class SoccerDatabase;

class LobbyBase : public LobbyEvents
{
public:
    LobbyBase();
    ~LobbyBase() override;
    LobbyBase(const LobbyBase&) = delete;
    LobbyBase& operator=(const LobbyBase&) = delete;

    // The language table (not owned) and the kind's own section.
    virtual void SetTextTable(const QNVLanguages* aTable, const QNVString& aSection);
    // Per frame: clears the changed flags of players and games, refreshes the elapsed
    // seconds of the games.
    virtual void Update(c_account_data* aOwnClub);
    // Empties the prize winners, the chat, the games and the players.
    virtual void Reset();
    // A chat line (from_server false: "from" and "txt"; lines of blocked players are
    // dropped) or a server line (text "from_server_<txtid>" or "txt", with "#time" and
    // "#name" replaced).
    virtual bool OnTextMessage(const QNVString& aText, c_account_data* aOwnClub, bool aFromServer);
    virtual bool SetPlayers(const QNVString& aList, SoccerDatabase* aDatabase, c_account_data* aOwnClub);
    virtual bool UpdatePlayer(const QNVString& aList, SoccerDatabase* aDatabase, c_account_data* aOwnClub);
    virtual bool RemovePlayers(const QNVString& aNames);
    virtual bool SetGames(const QNVString& aList);
    virtual bool GameStarted(const QNVString& aGame);
    virtual bool GameResult(const QNVString& aText);
    virtual bool GameUpdated(const QNVString& aGame);

    // Sets the playing flag of both players.
    void OnGameStart(LobbyGame* aGame, bool aNotify) override;
    // Clears the playing flags; the earnings notice for the own player.
    void OnGameEnd(LobbyGame* aGame) override;

    // Texts of the kind's own section or of another; empty without a table.
    QNVString GetText(const QNVString& aToken) const;
    QNVString GetText(const QNVString& aSection, const QNVString& aToken) const;
    // A notice with the game's players, scores, credits and points put in.
    void PostGameNotice(const QNVString& aHeader, const QNVString& aText, const LobbyGame* aGame);

    // The seconds clock (the engine clock by default; tests set their own).
    void SetClock(LobbyClock aClock);
    // The clock truncated to a whole second.
    int ClockSecond() const;
    // The player of the own club, or null.
    LobbyPlayer* FindOwnPlayer(const c_account_data* aOwnClub) const;

    LobbyPlayerList players;
    LobbyGameList games;
    LobbyChatList chat;
    LobbyPriceList prices;

protected:
    // A notice line: the general header as sender, system 1, local 0.
    bool AddNotice(const QNVString& aText);
    // Countdown step shared by the kinds: the whole seconds since the last step come off,
    // the last step becomes now. Returns the new countdown, 0 at the least.
    int StepCountdown(int aCountdown, int& aLastStep) const;
    // The named winner of a tournament or competition: one more win in the player's counter
    // (aWins, capped at INT_MAX) and, when a prize was won, an entry in the prize winners.
    void CreditWinner(const QNVString& aWinner, bool aPrizeWon, int LobbyPlayer::*aWins);

    const QNVLanguages* mTextTable;
    QNVString mSection;
    LobbyClock mClock;
};
