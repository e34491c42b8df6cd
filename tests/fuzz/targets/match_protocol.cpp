// The in-match network's receiver: the input as a package from the other client, then its
// first byte as the type of a whole message with the rest as body. Whatever the bytes,
// the walk reads nothing past the body, applies player and substitution messages only to
// the other side and team messages only to teams 0 and 1.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/libs/match_engine/protocol/protocol_test_support.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    protocol_client client(1);
    const char* body = reinterpret_cast<const char*>(aData);
    const int length = static_cast<int>(aSize);
    client.network.receive_message(MSG_PACKAGE, body, length);
    if (length > 0)
        client.network.receive_message(static_cast<signed char>(body[0]), body + 1, length - 1);
    client.network.flush();

    KV_FUZZ_CHECK(client.network.get_link_state() >= 0 && client.network.get_link_state() <= 2);
    for (const std::string& call : client.receiver.calls)
    {
        KV_FUZZ_CHECK(call.find("team2") == std::string::npos);
        KV_FUZZ_CHECK(call.rfind("team card", 0) != 0 || call.find("c20007 team1") == std::string::npos);
    }
    // What it answered (status, clock start) are whole sub-messages.
    for (const recorded_message& sent : client.transport.sent)
    {
        if (sent.type != MSG_PACKAGE)
            continue;
        size_t at = 0;
        while (at < sent.body.size())
        {
            const int size = fb_sub_message_payload_size(static_cast<signed char>(sent.body[at]));
            KV_FUZZ_CHECK(size > 0);
            at += 1 + static_cast<size_t>(size);
        }
        KV_FUZZ_CHECK(at == sent.body.size());
    }
    return 0;
}
