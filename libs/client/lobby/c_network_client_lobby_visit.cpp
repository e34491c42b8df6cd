// The lobby visit: connection events, the log-in and loading replies, the log-off reply
// and the game results.
#include "libs/client/lobby/c_network_client_lobby.h"

#include "libs/client/lobby/lobby_text_values.h"
#include "libs/gamedata/lobby/c_lobby_entry.h"
#include "libs/gamedata/lobby/model/LobbyLimits.h"
#include "libs/gamedata/settings/c_settings_manager.h"
#include "libs/network/network_scramble.h"
#include "libs/network/network_server_text.h"

#include <climits>
#include <vector>

namespace
{
// The prize values of a log-in reply: prize type 0 to 12, a percentage up to 100.
const int kMaxPrizeType = 12;
const float kMaxPercentage = 100.0f;
} // namespace

// Sends the log-in as soon as the connection stands. Name and password go through
// lobby_text_value, so neither can close its pair early, and mState moves on only if the request
// was accepted for sending.
void c_network_client_lobby::on_connected(int aResult)
{
    if (aResult != 0)
    {
        finish(kConnectFailed, aResult);
        return;
    }
    // One to three filler zeros, so that equal log-ins do not scramble to equal bytes.
    mLoginSeed = mLoginSeed * 1103515245u + 12345u + static_cast<unsigned int>(mClock() * 1000.0f);
    // The upper half of the seed is used because the low bits of such a generator repeat after
    // short cycles. An upper half of 5 gives 5 % 3 = 2, so three zeros.
    const int zeros = 1 + static_cast<int>((mLoginSeed >> 16) % 3u);
    QNVString text = "dmy=";
    for (int i = 0; i < zeros; ++i)
        text += "0";
    text += ";name=" + lobby_text_value(mLoginName) + ";pwd=" + lobby_text_value(mPassword) + ";";
    // Scrambling changes the bytes in place, so it works on a copy. The copy has no terminating
    // zero, and its length is passed along instead.
    std::vector<char> body(text.c_str(), text.c_str() + text.Length());
    scramble_text(body.data(), static_cast<int>(body.size()));
    if (mClient.send_request(0, body.data(), static_cast<int>(body.size()), kReplyTimeoutMs, 1))
        mState = kLoginSent;
    else
        finish(kNotSent, 0);
}

// A loss after kIdleSeconds or more without activity is reported as idleness, a sooner one as a
// broken connection. The error code is handed on in both cases.
void c_network_client_lobby::on_lost(int aError)
{
    const int idle = static_cast<int>(mClock()) - mLastActivity;
    finish(idle >= kIdleSeconds ? kIdleLost : kConnectionLost, aError);
}

// The common gate of the loading replies. On false the visit has already been finished with the
// right code, so the caller just returns. The time-out is tested first because such a message has
// no body, and its missing error key would read as 600.
bool c_network_client_lobby::reply_ok(const c_network_message* aMessage, const QNVString& aText)
{
    if (aMessage->timed_out)
    {
        finish(kTimedOut, 0);
        return false;
    }
    const int error = lobby_read_error(aText);
    if (error != 0)
    {
        finish(error, 0);
        return false;
    }
    return true;
}

// Does its own checks in place of reply_ok, because a refused log-in can carry a ban date and
// reason that must reach the club before the visit is finished.
void c_network_client_lobby::on_login_reply(const c_network_message* aMessage, const QNVString& aText)
{
    if (aMessage->timed_out)
    {
        finish(kTimedOut, 0);
        return;
    }
    const int error = lobby_read_error(aText);
    if (error != 0)
    {
        QNVString ban_date;
        QNVString ban_reason;
        if (own_club() && lobby_read_name(aText, "bandate", ban_date) &&
            lobby_read_name(aText, "banreason", ban_reason))
        {
            own_club()->ban_date = ban_date;
            own_club()->ban_reason = ban_reason;
        }
        if ((error == 5 || error == 7) && mLobby)
            mLobby->seconds_first = 0;
        finish(error, 0);
        return;
    }
    if (mLobby)
    {
        int prize_type = 0;
        int prize = 0;
        int fixed = 0;
        const float percentage = get_key_value(aText, "pprc").ToFloat(0.0f);
        // The four values are checked before the first is stored, so a bad reply leaves the
        // lobby's prizes alone. The negated comparison also refuses a percentage that is not a
        // number, which a plain test for less than zero would let pass.
        if (!lobby_read_int(aText, "pricetype", 0, 0, kMaxPrizeType, prize_type) ||
            !lobby_read_int(aText, "price", 0, 0, INT_MAX, prize) ||
            !lobby_read_int(aText, "pfix", 0, 0, INT_MAX, fixed) || !(percentage >= 0.0f) ||
            percentage > kMaxPercentage)
        {
            finish(kNotApplied, 0);
            return;
        }
        mLobby->prize_type = prize_type;
        mLobby->prize_value = prize;
        mLobby->prize_percentage = percentage;
        mLobby->fixed_prize = fixed;
    }
    if (own_club())
        own_club()->update_credits(aText);
    if (send_request_text(100, QNVString(), 101))
        mState = kLoading;
    else
        finish(kNotSent, 0);
}

// Second step of loading: the players must be in the model before the next request goes out, and
// which request that is depends on the lobby kind.
void c_network_client_lobby::on_players_reply(const c_network_message* aMessage, const QNVString& aText)
{
    if (!reply_ok(aMessage, aText))
        return;
    LobbyBase* lobby = model();
    if (!lobby || !lobby->SetPlayers(get_key_value(aText, "list"), database(), own_club()))
    {
        finish(kNotApplied, 0);
        return;
    }
    // The lobby kind is the index, so it must lie within 0..3 and a new kind needs a row here.
    // Tournaments and competitions ask for their schedule first and get to request 110 through
    // on_schedule_reply.
    static const int requests[4][2] = {{110, 111}, {120, 121}, {130, 131}, {970, 913}};
    const int* request = requests[get_lobby_kind()];
    if (!send_request_text(request[0], QNVString(), request[1]))
    {
        finish(kNotSent, 0);
        return;
    }
    refresh_activity();
}

// The reply type has to match the lobby kind: a 121 in a competition lobby applies nothing and
// ends the visit. After a good schedule the games are requested.
void c_network_client_lobby::on_schedule_reply(const c_network_message* aMessage, const QNVString& aText)
{
    if (!reply_ok(aMessage, aText))
        return;
    const int kind = get_lobby_kind();
    bool applied = false;
    if (aMessage->type == 121 && kind == kTournament)
        applied = tournament.SetSchedule(aText, own_club());
    else if (aMessage->type == 131 && kind == kCompetition)
        applied = competition.SetSchedule(aText, own_club());
    if (!applied)
    {
        finish(kNotApplied, 0);
        return;
    }
    if (!send_request_text(110, QNVString(), 111))
    {
        finish(kNotSent, 0);
        return;
    }
    refresh_activity();
}

void c_network_client_lobby::on_games_reply(const c_network_message* aMessage, const QNVString& aText)
{
    if (!reply_ok(aMessage, aText))
        return;
    const int kind = get_lobby_kind();
    // The kind is tested before model() is used, so SetGames is reached only in the lobby kinds
    // that hold games. This is their last loading step, and the lobby becomes ready after it.
    if (kind < kFreePlay || kind > kCompetition || !model()->SetGames(get_key_value(aText, "list")))
    {
        finish(kNotApplied, 0);
        return;
    }
    mState = kReady;
}

void c_network_client_lobby::on_trading_reply(const c_network_message* aMessage, const QNVString& aText)
{
    if (!reply_ok(aMessage, aText))
        return;
    if (get_lobby_kind() != kTrade || !trade.SetTradingPlayers(aText))
    {
        finish(kNotApplied, 0);
        return;
    }
    mState = kReady;
}

void c_network_client_lobby::on_logoff_reply(const QNVString& aText)
{
    const int error = lobby_read_error(aText);
    if (error != 0)
    {
        finish(error, 0);
        return;
    }
    if (c_account_data* club = own_club())
    {
        // The reply is applied to the club first, so that the open lobbies are filtered by the
        // rank as it stands afterwards.
        club->update_rank_scores(aText);
        mSettings->m_lobby_lists.filter_open(club->rank, club->ecrdcnt);
    }
    mState = kLoggedOff;
}

void c_network_client_lobby::on_game_result(const QNVString& aText)
{
    const int error = lobby_read_error(aText);
    if (error != 0)
    {
        finish(error, 0);
        return;
    }
    c_account_data* club = own_club();
    // Without an own club there is no record to take the result, which counts as not applied and
    // ends the visit.
    if (!club || !club->update_account_result(aText, get_lobby_kind(), get_prize_type(), get_prize_value(),
                                              get_lobby_text()))
        finish(kNotApplied, 0);
}
