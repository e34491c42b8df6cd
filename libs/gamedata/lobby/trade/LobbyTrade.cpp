/*
 * Ties the lobby's player list, the trade chat and the offer into one state that runs from
 * StartTrade through counter offers to restart. Cards and credits are left to the offer, while the
 * flags are set here beside it. An accepted counter offer raises trade_active; a refused one
 * leaves the flags alone.
 */
#include "libs/gamedata/lobby/trade/LobbyTrade.h"

#include "libs/network/network_server_text.h"

LobbyTrade::LobbyTrade()
    : trade_active(0)
    , trade_changed(0)
    , partner_confirmed(0)
    , trade_phase(0)
    , trade_result(0)
{
}

LobbyTrade::~LobbyTrade()
{
    trade_chat.Clear();
}

bool LobbyTrade::AddTradeChat(const QNVString& aText, c_account_data* aOwnClub, bool aSystem)
{
    return trade_chat.AddFromText(aText, aOwnClub, aSystem);
}

bool LobbyTrade::SetPairTrading(const QNVString& aPlayer1, const QNVString& aPlayer2, bool aTrading)
{
    if (LobbyPlayer* player = players.Find(aPlayer1))
        player->trading = aTrading ? 1 : 0;
    if (LobbyPlayer* player = players.Find(aPlayer2))
        player->trading = aTrading ? 1 : 0;
    // Raised even when neither name was found in the list.
    players.changed = 1;
    return true;
}

bool LobbyTrade::SetTradingPlayers(const QNVString& aText)
{
    QNVStringList names;
    names.Split(get_key_value(aText, "list"), ',');
    for (int i = 0; i < names.Count(); ++i)
        if (LobbyPlayer* player = players.Find(names.Key(i).Trim()))
            player->trading = 1;
    return true;
}

void LobbyTrade::StartTrade(c_account_data* aOwnClub, c_account_data* aPartnerClub, const QNVString& aFilter,
                            float aPercentage, int aFixed)
{
    offer.start(aOwnClub, aPartnerClub, aFilter, aPercentage, aFixed);
    trade_active = 1;
    trade_chat.Clear();
    trade_phase = 0;
    trade_result = 0;
    partner_confirmed = 0;
    trade_changed = 1;
}

void LobbyTrade::restart(c_account_data* aOwnClub, c_account_data* aPartnerClub, const QNVString& aFilter)
{
    // Must run before start, which resets the offer: the agreed cards and credits would be lost
    // before they reached the own club. The trade chat is kept, unlike in StartTrade.
    offer.complete();
    offer.start(aOwnClub, aPartnerClub, aFilter, 0.0f, 0);
    trade_active = 1;
    trade_phase = 0;
    trade_result = 0;
    partner_confirmed = 0;
}

bool LobbyTrade::ApplyCounterOffer(const QNVString& aText, c_account_data*)
{
    if (!offer.apply_counter_offer(aText))
        return false;
    trade_active = 1;
    return true;
}

void LobbyTrade::Reset()
{
    LobbyBase::Reset();
    trade_chat.Clear();
    trade_active = 0;
    trade_phase = 0;
    partner_confirmed = 0;
}
