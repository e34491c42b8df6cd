/*
 * Carries out one request per connection: connect, send the stored text, wait for the reply,
 * disconnect. The caller uses set_server and set_request, then start, and calls update each frame
 * until the state is done or failed. Every outcome passes through finish, which records the code
 * and forgets the port, so set_server is needed again before the next start.
 */
#include "libs/client/network/c_network_client_request.h"

#include "libs/network/network_scramble.h"
#include "libs/network/network_server_text.h"

#include <vector>

namespace
{
const int no_port = -1;
const int init_result = 0;
} // namespace

c_network_client_request::c_network_client_request()
    : mState(state_done)
    , mServerPort(no_port)
    , mRequestId(0)
    , mUnscrambleReply(0)
    , mResultCode(0)
    , mResultDetail(0)
    , mReplyTimeoutMs(default_reply_timeout_ms)
{
    set_object_name("c_network_client_request");
}

c_network_client_request::~c_network_client_request()
{
    release(0);
}

int c_network_client_request::init()
{
    mClient.init(message_capacity);
    set_initialized();
    return init_result;
}

int c_network_client_request::release(int aForce)
{
    if (!aForce && !is_initialized())
        return 0;
    mClient.release(1);
    set_uninitialized();
    return 1;
}

void c_network_client_request::set_server(const QNVString& aHost, int aPort)
{
    mServerHost = aHost;
    mServerPort = aPort;
}

void c_network_client_request::set_request(int aId, const QNVString& aText, bool aScramble,
                                           bool aUnscrambleReply)
{
    mRequestId = aId;
    mPlainRequestText = aText;
    if (aScramble && aText.Length() > 0)
    {
        // Scrambled bytes may hold zeros: the stored text keeps its full length.
        std::vector<char> bytes(aText.c_str(), aText.c_str() + aText.Length());
        scramble_text(bytes.data(), static_cast<int>(bytes.size()));
        mRequestText = QNVString(bytes.data(), static_cast<int>(bytes.size()));
    }
    else
        mRequestText = aText;
    mUnscrambleReply = aUnscrambleReply ? 1 : 0;
}

bool c_network_client_request::start()
{
    // Also true after any finished request, because finish resets the port.
    if (mServerPort == no_port)
    {
        finish(result_no_server, 0);
        return false;
    }
    // A failure here is reported with detail 0; one that shows up later, in handle_connected, has
    // the same code with the connection's result as detail.
    if (!mClient.connect(mServerHost, mServerPort, true))
    {
        finish(result_not_connected, 0);
        return false;
    }
    mState = state_connecting;
    return true;
}

void c_network_client_request::update()
{
    if (mState == state_done || mState == state_failed)
        return;
    c_network_message_list* list = mClient.collect();
    // A finished request handles nothing more, not even the rest of this frame's messages.
    for (int i = 0; i < list->count() && mState != state_done && mState != state_failed; ++i)
        handle_message(*list->get(i));
}

void c_network_client_request::handle_message(c_network_message& aMessage)
{
    // The request's id is compared first, so it must differ from the client's type_lost and
    // type_connected, or those messages would be taken for the reply.
    if (aMessage.type == mRequestId)
        handle_reply(aMessage);
    else if (aMessage.type == c_network_message_client::type_lost)
        finish(result_lost, aMessage.get_int(0));
    else if (aMessage.type == c_network_message_client::type_connected)
        handle_connected(aMessage.get_int(-1));
}

void c_network_client_request::handle_connected(int aResult)
{
    if (aResult != 0)
    {
        finish(result_not_connected, aResult);
        return;
    }
    // The id serves twice, as the type of the request and as the type of the reply to wait for.
    if (mClient.send_request(mRequestId, mRequestText.c_str(), mRequestText.Length(), mReplyTimeoutMs,
                             mRequestId))
        mState = state_waiting;
    else
        finish(result_not_sent, 0);
}

void c_network_client_request::handle_reply(c_network_message& aReply)
{
    // Stored before the timeout check, so that a timed-out request does not leave the text of an
    // earlier reply behind.
    mReplyText = aReply.get_text(mUnscrambleReply != 0);
    if (aReply.timed_out)
    {
        finish(result_timed_out, 0);
        return;
    }
    // The server's error number becomes the result code: 0 ends as done, any other number as
    // failed. The fallback is not 0, so a reply without a readable number fails too.
    finish(get_key_value(mReplyText, "error").ToInt(result_no_error_value), 0);
}

void c_network_client_request::finish(int aCode, int aDetail)
{
    mResultCode = aCode;
    mResultDetail = aDetail;
    mServerPort = no_port;
    // Leaving the waiting states is what stops the loop in update, so messages after the reply are
    // not handled. mReplyText is kept for the caller.
    mState = aCode != 0 ? state_failed : state_done;
    mClient.disconnect();
}
