/*
 * Runs one visit to a lobby server from connecting to the end and spreads the server's messages
 * over the handlers. select_lobby and set_login come first, connect opens the visit, update then
 * advances the chosen model and polls once per frame, and finish ends the visit from wherever it
 * is called. The chosen entry, mLobby, decides which of the four models is in use; finish clears
 * it, so a new visit needs select_lobby again.
 */
#include "libs/client/lobby/c_network_client_lobby.h"

#include "libs/client/lobby/lobby_text_values.h"
#include "libs/foundation/log/c_xni_log.h"
#include "libs/foundation/platform/NiSystem.h"
#include "libs/foundation/system/QNVResult.h"
#include "libs/gamedata/lobby/c_lobby_entry.h"
#include "libs/gamedata/settings/c_settings_manager.h"

c_network_client_lobby::c_network_client_lobby()
    : mMessages(nullptr)
    , mPendingStart(0)
    , mStartPending(false)
    , mState(kClosed)
    , mResultCode(0)
    , mResultDetail(0)
    , mLastActivity(0)
    , mLobby(nullptr)
    , mBanned(0)
    , mFinishedInPoll(false)
    , mLoginSeed(0x2545F491u)
    , mSettings(nullptr)
    , mClock(ClockSeconds)
{
    name = "c_network_client_lobby";
}

c_network_client_lobby::~c_network_client_lobby()
{
    release(0);
}

int c_network_client_lobby::init()
{
    if (mClient.init(kMessageCapacity) != 0)
    {
        xni_error_msg(" %s(%d) : error : init network class\r\n", __FILE__, __LINE__);
        return kFailure;
    }
    // The text tables are taken from the settings here, so set_settings has to come before init;
    // without settings the models are given null.
    const QNVLanguages* texts = mSettings ? &mSettings->m_main_texts : nullptr;
    trade.SetTextTable(texts, "lobby_msg_trade");
    free_play.SetTextTable(texts, "lobby_msg_freeplay");
    competition.SetTextTable(texts, "lobby_msg_competition");
    tournament.SetTextTable(texts, "lobby_msg_tournament");
    state = 1;
    return 0;
}

bool c_network_client_lobby::release(int aForce)
{
    if (!aForce && !is_initialized())
        return false;
    mClient.release(0);
    // The list belongs to the last poll of the client just released, so the pointer must not
    // outlive it.
    mMessages = nullptr;
    trade.Reset();
    free_play.Reset();
    tournament.Reset();
    competition.Reset();
    state = 0;
    return true;
}

c_account_data* c_network_client_lobby::own_club() const
{
    return mSettings ? &mSettings->m_own_club : nullptr;
}

c_account_data* c_network_client_lobby::opponent_club() const
{
    return mSettings ? &mSettings->m_opponent_club : nullptr;
}

SoccerDatabase* c_network_client_lobby::database() const
{
    return mSettings ? &mSettings->m_database : nullptr;
}

// Picks the model by the kind of the selected lobby. Without a lobby the kind is -1, which matches
// no case and gives null, so callers test the result unless they have already checked the kind.
// The casts are needed because a const method hands out a model that may be changed.
LobbyBase* c_network_client_lobby::model() const
{
    switch (get_lobby_kind())
    {
        case kFreePlay: return const_cast<LobbyFreePlay*>(&free_play);
        case kTournament: return const_cast<LobbyTournament*>(&tournament);
        case kCompetition: return const_cast<LobbyCompetition*>(&competition);
        case kTrade: return const_cast<LobbyTrade*>(&trade);
        default: return nullptr;
    }
}

void c_network_client_lobby::refresh_activity()
{
    mLastActivity = static_cast<int>(mClock());
}

bool c_network_client_lobby::send_text(int aType, const QNVString& aText)
{
    return mClient.send(aType, aText.c_str(), aText.Length());
}

// The reply comes back through dispatch under aReplyType. When none arrives in 300000 ms, five
// minutes, the handler sees a message with timed_out set instead.
bool c_network_client_lobby::send_request_text(int aType, const QNVString& aText, int aReplyType)
{
    return mClient.send_request(aType, aText.c_str(), aText.Length(), kReplyTimeoutMs, aReplyType);
}

// The lobby visit.

void c_network_client_lobby::select_lobby(c_lobby_entry* aEntry)
{
    // Only the pointer is kept, so the entry must live as long as the visit. The opening and
    // closing times are copied and stay readable after finish has dropped the entry.
    mLobby = aEntry;
    if (aEntry)
    {
        mOpenTime = aEntry->opening_time;
        mCloseTime = aEntry->closing_time;
    }
}

void c_network_client_lobby::set_login(const QNVString& aName, const QNVString& aPassword)
{
    mLoginName = aName;
    mPassword = aPassword;
}

void c_network_client_lobby::connect()
{
    // Leftovers of the previous visit go before anything can fail, so the screens never see an old
    // challenge or request beside the new result code.
    mChallenge.clear();
    mRequest = c_lobby_request_status();
    mPendingOpponent = QNVString();
    mPendingStart = 0;
    mStartPending = false;
    free_play.Reset();
    tournament.Reset();
    competition.Reset();
    trade.Reset();
    if (!mLobby)
    {
        finish(kNoLobby, 0);
        return;
    }
    // Success here only means the attempt has started; its outcome arrives later as a
    // type_connected message.
    if (mClient.connect(mLobby->host, mLobby->port, true))
        mState = kConnecting;
    else
        finish(kNotStarted, 0);
}

// Ends the visit with a reason. Code 0 gives kClosed and any other code kFailed: finish(kNoLobby,
// 0) leaves state 10 with result 505. As mLobby becomes null, model() returns null and
// get_lobby_kind() -1 from here on, so a handler must not count on either after calling it.
void c_network_client_lobby::finish(int aCode, int aDetail)
{
    mResultCode = aCode;
    mResultDetail = aDetail;
    mLobby = nullptr;
    mBanned = 0;
    mState = aCode != 0 ? kFailed : kClosed;
    mClient.disconnect();
    tournament.Reset();
    // Tells a running poll to leave the rest of its messages unread.
    mFinishedInPoll = true;
}

bool c_network_client_lobby::logoff(const QNVString& aTactic, const QNVString& aFormation)
{
    const QNVString text =
        "formation=" + lobby_text_value(aFormation) + ";tactic=" + lobby_text_value(aTactic) + ";";
    if (!send_request_text(10, text, 11))
        return false;
    // From now on dispatch passes only connection events and messages 11 and 12; the other lobby
    // traffic is dropped.
    mState = kLoggingOff;
    refresh_activity();
    return true;
}

bool c_network_client_lobby::check_banned(bool aFinish)
{
    // Read before finish, which sets mBanned back to 0; testing it afterwards would report false
    // for a banned user.
    const bool banned = mBanned != 0;
    if (banned && aFinish)
        finish(kBanned, 0);
    return banned;
}

bool c_network_client_lobby::send_request(int aId, const QNVString& aText, int aTimeoutMs)
{
    // One free request at a time: a second is refused until complete_request clears waiting, and
    // the record of the first stays as it is.
    if (mRequest.waiting)
        return false;
    // The id serves as message type and as reply type, which is how dispatch recognizes the
    // answer. The record changes only once the send has worked.
    if (!mClient.send_request(aId, aText.c_str(), aText.Length(), aTimeoutMs, aId))
        return false;
    mRequest.id = aId;
    mRequest.waiting = 1;
    mRequest.done = 0;
    mRequest.result = 0;
    mRequest.reply = QNVString();
    return true;
}

bool c_network_client_lobby::inspect_player(const QNVString& aName)
{
    LobbyBase* lobby = model();
    LobbyPlayer* player = lobby ? lobby->players.Find(aName) : nullptr;
    if (!player)
        return false;
    // The result of the method tells whether the player is listed. Whether the query went out
    // shows in inspect_state: 1 when sent, 4 when not.
    const bool sent = send_request_text(700, "name=" + lobby_text_value(player->name) + ";", 701);
    player->inspect_state = sent ? 1 : 4;
    mInspected = player->name;
    refresh_activity();
    return true;
}

void c_network_client_lobby::set_own_player_status(unsigned char aValue)
{
    const int kind = get_lobby_kind();
    if (kind == kFreePlay)
        free_play.notices = aValue;
    // These three kinds exist only with a lobby selected, so model() cannot be null here.
    if (kind == kFreePlay || kind == kTournament || kind == kCompetition)
        if (LobbyPlayer* player = model()->players.Find(mLoginName))
            player->notices = aValue;
}

// Queries.

int c_network_client_lobby::get_lobby_kind() const
{
    return mLobby ? mLobby->kind : -1;
}

QNVString c_network_client_lobby::get_lobby_name() const
{
    return mLobby ? mLobby->name : QNVString();
}

int c_network_client_lobby::get_needed_rank() const
{
    return mLobby ? mLobby->min_rank : -1;
}

int c_network_client_lobby::get_needed_rank_level() const
{
    return mLobby ? mLobby->min_exclusive_count : 0;
}

int c_network_client_lobby::get_prize_type() const
{
    return mLobby ? mLobby->prize_type : 0;
}

int c_network_client_lobby::get_prize_value() const
{
    return mLobby ? mLobby->prize_value : 0;
}

int c_network_client_lobby::get_price_minimum() const
{
    return mLobby ? mLobby->further_value : 0;
}

float c_network_client_lobby::get_price_percentage() const
{
    return mLobby ? mLobby->prize_percentage : 0.0f;
}

QNVString c_network_client_lobby::get_lobby_match_text() const
{
    return mLobby ? mLobby->event_name : QNVString();
}

QNVString c_network_client_lobby::get_lobby_text() const
{
    return mLobby ? mLobby->award_ticket : QNVString();
}

LobbyPlayerList* c_network_client_lobby::get_players()
{
    LobbyBase* lobby = model();
    return lobby ? &lobby->players : nullptr;
}

LobbyGameList* c_network_client_lobby::get_games()
{
    const int kind = get_lobby_kind();
    // A trade lobby gives null here although it has a model, as does having no lobby.
    return kind == kFreePlay || kind == kTournament || kind == kCompetition ? &model()->games : nullptr;
}

LobbyChatList* c_network_client_lobby::get_chat()
{
    LobbyBase* lobby = model();
    return lobby ? &lobby->chat : nullptr;
}

LobbyPriceList* c_network_client_lobby::get_prices()
{
    const int kind = get_lobby_kind();
    return kind == kTournament || kind == kCompetition ? &model()->prices : nullptr;
}

// Per frame.

void c_network_client_lobby::update()
{
    if (mState == kFailed || mState == kClosed)
        return;
    if (LobbyBase* lobby = model())
        lobby->Update(own_club());
    // A pending competition round is held back until the state is kReady, then started once with
    // the opponent and start value stored for it.
    if (get_lobby_kind() == kCompetition && mState == kReady && mStartPending)
    {
        competition.StartPendingRound(own_club(), mPendingOpponent, mPendingStart);
        mStartPending = false;
    }
    poll();
}

void c_network_client_lobby::poll()
{
    mMessages = mClient.collect();
    // A finish called outside a poll, such as after a failed chat send, leaves the flag set;
    // without this reset the next visit's first poll would stop after one message.
    mFinishedInPoll = false;
    for (int i = 0; mMessages && i < mMessages->count(); ++i)
    {
        dispatch(mMessages->get(i));
        // A finish ends the visit: what followed it in this frame would only overwrite
        // the reason with a consequence, so it is left unread.
        if (mFinishedInPoll)
            break;
    }
}

void c_network_client_lobby::handle_message(c_network_message* aMessage)
{
    mFinishedInPoll = false;
    dispatch(aMessage);
}

void c_network_client_lobby::dispatch(c_network_message* aMessage)
{
    if (!aMessage)
        return;
    const int type = aMessage->type;
    switch (type)
    {
        // Connection events are handled before any state test, so a lost connection is noticed
        // during log-off too.
        case c_network_message_client::type_connected: on_connected(aMessage->get_int(-1)); return;
        case c_network_message_client::type_lost: on_lost(aMessage->get_int(0)); return;
        case c_network_message_client::type_closed:
        case c_network_message_client::type_clock: return;
        default: break;
    }
    // A timed-out request carries no reply, so its text is empty; handlers of replies get the
    // message as well, to tell a time-out from an empty answer.
    const QNVString text = aMessage->timed_out ? QNVString() : aMessage->get_text(false);
    // Types 11 and 12 come before the log-off test below because they are still wanted once
    // log-off has begun.
    if (type == 11)
    {
        on_logoff_reply(text);
        return;
    }
    if (type == 12)
    {
        on_game_result(text);
        return;
    }
    if (mState == kLoggingOff || mState == kLoggedOff)
        return;
    // A waiting free request takes its reply ahead of the fixed types: with id 501 pending, a 501
    // message completes the request and never reaches the challenge handler.
    if (mRequest.id != -1 && type == mRequest.id)
    {
        complete_request(aMessage, text);
        return;
    }
    switch (type)
    {
        case 1: on_login_reply(aMessage, text); return;
        case 101: on_players_reply(aMessage, text); return;
        case 121:
        case 131: on_schedule_reply(aMessage, text); return;
        case 111: on_games_reply(aMessage, text); return;
        case 913: on_trading_reply(aMessage, text); return;
        case 701: on_inspect_reply(aMessage, text); return;
        default: break;
    }
    // True means the type belongs to the exchanges, even when the message was refused or changed
    // nothing; the rest goes to the model messages.
    if (on_exchange_message(type, aMessage, text))
        return;
    on_lobby_message(type, text);
}

void c_network_client_lobby::complete_request(c_network_message* aMessage, const QNVString& aText)
{
    mRequest.waiting = 0;
    mRequest.done = 1;
    // With the id back at -1, a later message of the same type is treated as an ordinary one.
    mRequest.id = -1;
    if (aMessage->timed_out)
    {
        mRequest.result = kTimedOut;
        return;
    }
    // A reply with a non-zero error leaves the reply text empty and gives only the code.
    const int error = lobby_read_error(aText);
    mRequest.result = error;
    if (error == 0)
        mRequest.reply = aText;
}
