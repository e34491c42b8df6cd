// c_network_client_request: carries one request at a time to a game server and brings
// back its reply. Each request opens a fresh connection, sends the request text once the
// connection stands, waits for the reply of the same type, reads the outcome from the
// reply's "error" key and closes the connection again. The menu state owns the one
// instance and polls it once per frame; the screens fill it and read its state.
#pragma once

#include "libs/foundation/text/QNVString.h"
#include "libs/network/c_network_message_client.h"
#include "libs/network/network_debug_base.h"

class c_network_client_request : public network_debug_base
{
public:
    enum
    {
        state_connecting = 0,
        state_waiting = 1,
        state_done = 2,
        state_failed = 3
    };
    enum
    {
        result_not_connected = 501, // refused start or failed attempt (detail: socket error)
        result_timed_out = 502,
        result_lost = 503, // detail: the code of the connection loss
        result_not_sent = 504,
        result_no_server = 505,
        result_no_error_value = 600
    };
    static const int message_capacity = 49152;
    static const int default_reply_timeout_ms = 300000;

    c_network_client_request();
    ~c_network_client_request();
    c_network_client_request(const c_network_client_request&) = delete;
    c_network_client_request& operator=(const c_network_client_request&) = delete;

    int init();
    int release(int aForce);

    // The server of the next request; every finish forgets it.
    void set_server(const QNVString& aHost, int aPort);
    // The request's id (its message type and its reply's) and text; the stored copy is
    // scrambled when asked, and the reply is unscrambled when asked.
    void set_request(int aId, const QNVString& aText, bool aScramble, bool aUnscrambleReply);
    // Starts the connection; false (and failed) without a server or when refused (while a
    // request is under way). The connection of the last request, when it is still
    // closing, is waited for first (the message client does).
    bool start();
    // Once per frame: the connection result, the reply, a loss.
    void update();
    // One message of the connection, as update hands it over (also for the fuzz target).
    void handle_message(c_network_message& aMessage);
    // Ends the current request with this result and closes the connection; code 0 from a
    // screen abandons it.
    void finish(int aCode, int aDetail);

    int get_state() const { return mState; }
    int get_result_code() const { return mResultCode; }
    int get_result_detail() const { return mResultDetail; }
    QNVString get_request_text() const { return mRequestText; }
    // The request's text as the caller composed it, before any scrambling.
    QNVString get_plain_request_text() const { return mPlainRequestText; }
    QNVString get_reply_text() const { return mReplyText; }

    // How long a reply is awaited (the default outside tests).
    void set_reply_timeout_ms(int aMs) { mReplyTimeoutMs = aMs; }

private:
    void handle_connected(int aResult);
    void handle_reply(c_network_message& aReply);

    c_network_message_client mClient;
    int mState;
    QNVString mServerHost;
    int mServerPort; // -1: no server
    int mRequestId;
    QNVString mRequestText;
    QNVString mPlainRequestText;
    unsigned char mUnscrambleReply;
    QNVString mReplyText;
    int mResultCode;
    int mResultDetail;
    int mReplyTimeoutMs;
};
