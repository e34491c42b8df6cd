// Received bytes of the message protocol: the frame cutter of the message client, the
// clock frames' stamps and the queued messages, as the receive thread hands them over.
#include "tests/fuzz/FuzzSupport.h"

#include "libs/network/c_network_message_client.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    c_network_message_client client;
    client.init(256);
    // The bytes arrive in two pieces split where the first byte says, as a socket may
    // deliver them; what was not consumed stays in front of the next piece.
    const size_t split = aSize > 0 ? aData[0] % (aSize + 1) : 0;
    std::vector<char> buffer(aData, aData + split);
    int consumed = client.on_received(buffer.data(), static_cast<int>(buffer.size()));
    KV_FUZZ_CHECK(consumed >= 0 && consumed <= static_cast<int>(buffer.size()));
    buffer.erase(buffer.begin(), buffer.begin() + consumed);
    buffer.insert(buffer.end(), aData + split, aData + aSize);
    consumed = client.on_received(buffer.data(), static_cast<int>(buffer.size()));
    KV_FUZZ_CHECK(consumed >= 0 && consumed <= static_cast<int>(buffer.size()));

    c_network_message_list* list = client.collect();
    KV_FUZZ_CHECK(list != nullptr);
    KV_FUZZ_SEED_REACHED(list->count() > 0);
    for (int i = 0; i < list->count(); ++i)
    {
        c_network_message* message = list->get(i);
        KV_FUZZ_CHECK(message != nullptr && message->length >= 0);
        if (message->type == c_network_message_client::type_clock)
            KV_FUZZ_CHECK(message->get_int(-1) >= 0);
        message->get_text(i % 2 == 0);
    }
    client.collect();
    client.release(1);
    return 0;
}
