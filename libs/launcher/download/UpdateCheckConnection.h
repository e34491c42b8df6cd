// The update check's connection to the update server: a message client (message 1001,
// plain text) whose messages reach the update flow as typed events.
#pragma once

#include "libs/launcher/UpdateFlowPorts.h"

#include "libs/network/c_network_message_client.h"

class UpdateCheckConnection : public UpdateCheckPort
{
public:
    static constexpr int kMessageCapacity = 32768;

    UpdateCheckConnection();
    ~UpdateCheckConnection() override;

    bool Connect(const QNVString& aHost, int aPort) override;
    bool SendRequest(const QNVString& aText, int aTimeoutMs) override;
    void Disconnect() override;
    void Collect(std::vector<CheckEvent>& aEvents) override;

private:
    c_network_message_client mClient;
};
