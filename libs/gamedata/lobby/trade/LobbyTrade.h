// LobbyTrade: the trade lobby. Besides the common lists it keeps which players are
// trading, the chat of the trade in progress and the trade's flags, which the lobby client
// writes.
#pragma once

#include "libs/gamedata/lobby/model/LobbyBase.h"
#include "libs/gamedata/lobby/trade/c_trade_offer.h"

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
    // A trade begins: the offer starts over with both clubs, the inventories' card filter
    // and the lobby's price terms; the trade chat is emptied and the flags start afresh.
    void StartTrade(c_account_data* aOwnClub, c_account_data* aPartnerClub, const QNVString& aFilter,
                    float aPercentage, int aFixed);
    // After a made exchange: the exchange applied to the own club, then a fresh offer
    // between the same clubs without a fee (price percentage and base 0); the trade started
    // flag set, the phase, the result and the partner's confirmation cleared.
    void restart(c_account_data* aOwnClub, c_account_data* aPartnerClub, const QNVString& aFilter);
    // The partner's offer; a refused offer changes nothing.
    bool ApplyCounterOffer(const QNVString& aText, c_account_data* aOwnClub);

    void Reset() override;

    c_trade_offer offer; // the model's reset leaves it alone
    LobbyChatList trade_chat;
    unsigned char trade_active;
    unsigned char trade_changed;
    unsigned char partner_confirmed;
    int trade_phase;
    int trade_result;
};
