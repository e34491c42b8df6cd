/*
 * Carries the update check over a message client and turns its messages into typed events. The
 * client is initialised and released with this object; in between, the flow connects, sends the
 * request and keeps calling Collect to learn of the connection, the reply or a loss.
 */
#include "libs/launcher/download/UpdateCheckConnection.h"

UpdateCheckConnection::UpdateCheckConnection()
{
    mClient.init(kMessageCapacity);
}

UpdateCheckConnection::~UpdateCheckConnection()
{
    mClient.release(1);
}

bool UpdateCheckConnection::Connect(const QNVString& aHost, int aPort)
{
    return mClient.connect(aHost, aPort, true);
}

bool UpdateCheckConnection::SendRequest(const QNVString& aText, int aTimeoutMs)
{
    // The check is sent plain: the update server reads it unscrambled. The reply comes
    // under the request's own type.
    return mClient.send_request(kUpdateCheckMessage, aText.c_str(), aText.Length(), aTimeoutMs, -1);
}

void UpdateCheckConnection::Disconnect()
{
    mClient.disconnect();
}

void UpdateCheckConnection::Collect(std::vector<CheckEvent>& aEvents)
{
    // The list may be null, which the loop condition treats as no messages.
    c_network_message_list* messages = mClient.collect();
    for (int i = 0; messages && i < messages->count(); ++i)
    {
        c_network_message* message = messages->get(i);
        switch (message->type)
        {
            case c_network_message_client::type_connected:
                aEvents.push_back(CheckConnected{message->get_int(-1)});
                break;
            case c_network_message_client::type_lost:
                aEvents.push_back(CheckLost{message->get_int(0)});
                break;
            case kUpdateCheckMessage:
                // A timeout comes under the same type as a reply. Its text is left empty, and the
                // flag is what tells it from a reply that really is empty.
                aEvents.push_back(CheckReply{message->timed_out ? QNVString() : message->get_text(false),
                                             message->timed_out != 0});
                break;
            default: break; // closed by this side, clock frames
        }
    }
}
