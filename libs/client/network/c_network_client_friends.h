// c_network_client_friends: the friend list, the chat with friends and the club searches,
// kept alive over one long-lived connection to the friends server of the chosen world.
// The menu state connects it after log-in, polls it once per frame and closes it with
// finish (0, 0); the friends, chat and club screens read the list, the chat lines and the
// three search results and call the requests.
#pragma once

#include "libs/client/network/c_friend_entry.h"
#include "libs/gamedata/lobby/c_ranking_list.h"

#include "libs/foundation/text/QNVString.h"
#include "libs/foundation/text/QNVStringList.h"
#include "libs/network/c_network_message_client.h"
#include "libs/network/network_debug_base.h"

struct friend_status;

class c_settings_manager;

class c_network_client_friends : public network_debug_base
{
public:
    enum
    {
        state_connecting = 0,
        state_logging_in = 1,
        state_logged_in = 3,
        state_failed = 10, // ended with a non-zero result code
        state_ended = 11   // ended with code 0, or never connected
    };
    enum
    {
        result_not_started = 500,
        result_not_connected = 501, // detail: the socket error
        result_timed_out = 502,
        result_lost = 503, // detail: the code of the connection loss
        result_not_sent = 504,
        result_closed_by_server = 530,
        result_no_error_value = 600
    };
    enum
    {
        msg_search = 100,
        msg_friend_status = 200,
        msg_chat_in = 201,
        msg_close_notice = 202,
        msg_login = 1000,
        msg_chat_out = 1001,
        msg_add_friend = 1002,
        msg_remove_friend = 1003,
        msg_location = 1004
    };
    static const int search_kind_count = 3;
    static const int message_capacity = 8192;
    static const int default_reply_timeout_ms = 60000;

    c_network_client_friends();
    ~c_network_client_friends();
    c_network_client_friends(const c_network_client_friends&) = delete;
    c_network_client_friends& operator=(const c_network_client_friends&) = delete;

    int init();
    int release(int aForce);
    // The settings that give the own shirt and the card database and learn of the server's
    // close notice (none: shirt 0, rankings without cards, the notice unrecorded).
    void set_settings(c_settings_manager* aSettings) { mSettings = aSettings; }

    void set_server(const QNVString& aHost, int aPort);
    void set_login(const QNVString& aName, const QNVString& aLocation);
    // Empties the friend list and the search results and starts the connection.
    void connect();
    // Ends the connection with this result; the friend list is emptied.
    void finish(int aCode, int aDetail);
    // Once per frame: every message collected since the last frame.
    void update();
    // The step of update for one collected message.
    void handle_message(c_network_message& aMessage);

    int get_state() const { return mState; }
    int get_result_code() const { return mResultCode; }
    int get_result_detail() const { return mResultDetail; }
    bool was_closed_by_server() const;
    // Turns the close notice's code into 0 so that a screen shows it once.
    void clear_closed_by_server();

    bool send_chat(const QNVString& aFriend, const QNVString& aText);
    // Tells the server a new location; the login location stays.
    bool update_location(const QNVString& aLocation);
    bool add_friend(const QNVString& aName);
    bool remove_friend(const QNVString& aName);
    // Kind 0: clubs around a name; 1: clubs from a rank; 2: players by name.
    bool search(int aKind, const QNVString& aName, int aRank);

    bool get_list_changed() const { return mListChanged != 0; }
    int get_friend_count() const { return mFriends.Count(); }
    c_friend_entry* get_friend(int aIndex) const;
    int find_friend(const QNVString& aName) const;
    // True when a friend other than aName (compared exactly) has new lines.
    bool has_new_lines_except(const QNVString& aName) const;
    c_ranking_list* get_search_result(int aKind);
    QNVString get_chat_from() const { return mChatFrom; }
    void clear_chat_from() { mChatFrom = QNVString(); }

    // How long each request waits for its reply (the default outside tests).
    void set_reply_timeout_ms(int aMs) { mReplyTimeoutMs = aMs; }

private:
    void handle_connected(int aResult);
    void handle_login_reply(c_network_message& aReply);
    void handle_add_reply(c_network_message& aReply);
    void handle_search_reply(c_network_message& aReply);
    void handle_status(const QNVString& aText);
    void handle_chat(const QNVString& aText);
    void handle_close_notice();

    bool add_entry(const friend_status& aStatus);
    void delete_friends();
    // Sends a scrambled body; a request waits for aReplyType (-1: no reply).
    bool send_text(int aType, const QNVString& aBody, int aReplyType);
    QNVString own_shirt() const;

    c_network_message_client mClient;
    QNVStringList mFriends; // sorted, case ignored; values: owned c_friend_entry*
    int mState;
    int mResultCode;
    int mResultDetail;
    QNVString mServerHost;
    int mServerPort;
    QNVString mLoginName;
    QNVString mLoginLocation;
    unsigned char mListChanged;
    QNVString mChatFrom;
    c_ranking_list mSearchResults[search_kind_count];
    int mReplyTimeoutMs;
    c_settings_manager* mSettings = nullptr;
};
