// c_network_client_lobby: the connection with one lobby server. It logs in to the lobby
// chosen from the lobby list, loads its players, games and schedule, keeps the four lobby
// models up to date from the server's messages, and carries chat, challenges, trades,
// player inspection and free lobby requests for the lobby screens, which read its state,
// result code, challenge record and models every frame.
//
// Everything runs on the main thread; update polls the message client once per frame.
// Server texts are checked before they change anything: a value out of range, or a text
// the models refuse, ends the visit with code 506 and the dispatch of that frame stops,
// so the first cause stays readable.
#pragma once

#include "libs/client/lobby/c_lobby_challenge.h"
#include "libs/gamedata/lobby/model/LobbyCompetition.h"
#include "libs/gamedata/lobby/model/LobbyFreePlay.h"
#include "libs/gamedata/lobby/model/LobbyTournament.h"
#include "libs/gamedata/lobby/trade/LobbyTrade.h"
#include "libs/network/c_network_message_client.h"

class c_settings_manager;
struct c_lobby_entry;

class c_network_client_lobby : public c_xni_debug
{
public:
    enum State
    {
        kConnecting = 0,
        kLoginSent = 1,
        kLoading = 2,
        kReady = 3,
        kFailed = 10,
        kClosed = 11,
        kLoggingOff = 12,
        kLoggedOff = 13
    };
    enum Code
    {
        kNotStarted = 500,
        kConnectFailed = 501,
        kTimedOut = 502,
        kConnectionLost = 503,
        kNotSent = 504,
        kNoLobby = 505,
        kNotApplied = 506,
        kIdleLost = 510,
        kBanned = 511
    };
    enum Kind
    {
        kFreePlay = 0,
        kTournament = 1,
        kCompetition = 2,
        kTrade = 3
    };
    static const int kMessageCapacity = 8192;
    static const int kReplyTimeoutMs = 300000;
    // A connection lost this long after the user's last action is reported as idle.
    static const int kIdleSeconds = 1440;

    c_network_client_lobby();
    ~c_network_client_lobby();
    c_network_client_lobby(const c_network_client_lobby&) = delete;
    c_network_client_lobby& operator=(const c_network_client_lobby&) = delete;

    // The settings manager whose club records, card database, texts and lobby list the
    // client uses (none: no texts, records or lists).
    void set_settings(c_settings_manager* aSettings) { mSettings = aSettings; }
    // The seconds clock of the activity time (the engine clock unless set).
    void set_clock(float (*aClock)()) { mClock = aClock; }

    int init();
    bool release(int aForce);

    // The lobby visit.
    void select_lobby(c_lobby_entry* aEntry);
    void set_login(const QNVString& aName, const QNVString& aPassword);
    void connect();
    void finish(int aCode, int aDetail);
    void update();
    // One message as the poll hands it to the handlers (the fuzz target feeds it this way).
    void handle_message(c_network_message* aMessage);
    bool logoff(const QNVString& aTactic, const QNVString& aFormation);
    bool check_banned(bool aFinish);

    bool send_request(int aId, const QNVString& aText, int aTimeoutMs);
    c_lobby_request_status* get_request_status() { return &mRequest; }
    bool inspect_player(const QNVString& aName);
    void set_own_player_status(unsigned char aValue);

    // Chat, challenges and trades.
    bool send_chat(const QNVString& aText);
    bool challenge_player(const QNVString& aName);
    bool cancel_challenge();
    bool answer_challenge(const QNVString& aTactic, const QNVString& aFormation);
    bool auto_challenge(const QNVString& aTactic, const QNVString& aFormation);
    bool decline_challenge();
    bool request_trade(const QNVString& aName);
    bool cancel_trade();
    bool accept_trade();
    bool decline_trade();
    bool send_trade_chat(const QNVString& aText);
    bool send_trade_offer();
    bool confirm_trade(int aTradeId);
    bool stop_trade();

    // Queries.
    int get_state() const { return mState; }
    int get_result_code() const { return mResultCode; }
    int get_result_detail() const { return mResultDetail; }
    int get_lobby_kind() const;
    QNVString get_lobby_name() const;
    int get_needed_rank() const;
    int get_needed_rank_level() const;
    int get_prize_type() const;
    int get_prize_value() const;
    int get_price_minimum() const;
    float get_price_percentage() const;
    QNVString get_lobby_match_text() const;
    QNVString get_lobby_text() const;
    QNVString get_open_time() const { return mOpenTime; }
    QNVString get_close_time() const { return mCloseTime; }
    LobbyPlayerList* get_players();
    LobbyGameList* get_games();
    LobbyChatList* get_chat();
    LobbyPriceList* get_prices();
    c_lobby_challenge* get_challenge() { return &mChallenge; }
    void clear_challenge() { mChallenge.clear(); }
    // The messages of the last poll (valid until the next update); the match reads them.
    c_network_message_list* get_messages() { return mMessages; }
    c_network_message_client& get_message_client() { return mClient; }
    c_lobby_entry* get_lobby() const { return mLobby; }
    int get_last_activity() const { return mLastActivity; }

    LobbyTrade trade;
    LobbyFreePlay free_play;
    LobbyTournament tournament;
    LobbyCompetition competition;

private:
    // The model of the chosen kind, or none.
    LobbyBase* model() const;
    c_account_data* own_club() const;
    c_account_data* opponent_club() const;
    SoccerDatabase* database() const;
    void refresh_activity();
    bool send_text(int aType, const QNVString& aText);
    bool send_request_text(int aType, const QNVString& aText, int aReplyType);

    void poll();
    void dispatch(c_network_message* aMessage);
    void complete_request(c_network_message* aMessage, const QNVString& aText);

    // The visit (connection events, log-in and loading replies, log-off, results).
    void on_connected(int aResult);
    void on_lost(int aError);
    void on_login_reply(const c_network_message* aMessage, const QNVString& aText);
    void on_players_reply(const c_network_message* aMessage, const QNVString& aText);
    void on_schedule_reply(const c_network_message* aMessage, const QNVString& aText);
    void on_games_reply(const c_network_message* aMessage, const QNVString& aText);
    void on_trading_reply(const c_network_message* aMessage, const QNVString& aText);
    void on_logoff_reply(const QNVString& aText);
    void on_game_result(const QNVString& aText);
    // A reply's outcome: false after finishing for a time-out or a non-zero "error".
    bool reply_ok(const c_network_message* aMessage, const QNVString& aText);

    // Lobby messages of the models.
    void on_lobby_message(int aType, const QNVString& aText);
    void on_banned(const QNVString& aText);
    void on_round(const QNVString& aText);
    void on_tournament_end(const QNVString& aText);
    void on_inspect_reply(const c_network_message* aMessage, const QNVString& aText);

    // Chat, challenges and trades.
    bool on_exchange_message(int aType, const c_network_message* aMessage, const QNVString& aText);
    void on_challenge_reply(const c_network_message* aMessage, const QNVString& aText);
    void on_challenge_received(const QNVString& aText);
    void on_match_start(const QNVString& aText);
    void on_paired(const QNVString& aText);
    void on_trade_request(const QNVString& aText);
    void on_trade_reply(const c_network_message* aMessage, const QNVString& aText);
    void on_trade_start(const QNVString& aText);
    // Takes a listed player's name, rank and exclusive-card count into the opponent record.
    void take_opponent(const LobbyPlayer& aPlayer);
    // The challenge or pairing event of the tournament or competition model.
    void challenge_event(const QNVString& aText);

    c_network_message_client mClient;
    c_network_message_list* mMessages;
    c_lobby_challenge mChallenge;
    c_lobby_request_status mRequest;
    QNVString mPendingOpponent;
    int mPendingStart;
    bool mStartPending;
    int mState;
    int mResultCode;
    int mResultDetail;
    int mLastActivity;
    c_lobby_entry* mLobby;
    QNVString mLoginName;
    QNVString mPassword;
    QNVString mOpenTime;
    QNVString mCloseTime;
    unsigned char mBanned;

    QNVString mInspected; // the player whose club was asked for last
    bool mFinishedInPoll;
    unsigned int mLoginSeed;
    c_settings_manager* mSettings;
    float (*mClock)();
};
