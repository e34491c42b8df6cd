// LobbyTrade: the trade lobby. Besides the common lists it keeps which players are
// trading, the chat of the trade in progress and the trade's flags, which the lobby client
// writes.
#pragma once

#include "gamedata/lobby/model/LobbyBase.h"

class LobbyTrade : public LobbyBase
{
public:
    LobbyTrade();
    ~LobbyTrade() override;

    // A line of the trade chat ("from", "txt").
    bool AddTradeChat(const QNVString& aText, c_account_data* aOwnClub, bool aSystem);
    // The trading flag of both players (those listed).
    bool SetPairTrading(const QNVString& aPlayer1, const QNVString& aPlayer2, bool aTrading);
    // Sets the trading flag of every listed player named in "list" (names trimmed); no
    // flag is cleared.
    bool SetTradingPlayers(const QNVString& aText);

    void Reset() override;

    LobbyChatList trade_chat;
    unsigned char trade_active;
    unsigned char trade_changed;
    unsigned char partner_confirmed;
    int trade_phase;
    int trade_result;
};
