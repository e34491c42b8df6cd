// The relay's recording of a match: whatever the bytes, the reader reads nothing past them,
// keeps a set-up within its limits, only sides 0 and 1, in-match types and bodies within the
// limit, and what it read writes back to the same bytes; the replay's send times are read from
// its packages within their bodies.
#include "tests/fuzz/FuzzSupport.h"

#include "libs/match_engine/sim/fb_relay_recording.h"
#include "tools/matchsim/MatchSimReplay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    std::vector<fb_recorded_message> messages;
    fb_recorded_setup setup;
    std::string error;
    const bool read = fb_read_relay_recording(reinterpret_cast<const char*>(aData), aSize, setup, messages, error);
    KV_FUZZ_SEED_REACHED(read);
    KV_FUZZ_CHECK(read || !error.empty());
    for (int side = 0; side < 2; ++side)
        KV_FUZZ_CHECK(setup.names[side].size() <= FB_RECORDED_NAME_MAX &&
                      setup.clubs[side].size() <= FB_RECORDED_CLUB_MAX);
    KV_FUZZ_CHECK(setup.lobby_kind >= 0 && setup.lobby_kind <= 3);
    // A recording of the records only ("KVRELAY1") has no set-up to write back.
    std::string again = setup.present ? fb_relay_recording_header(setup) : std::string("KVRELAY1");
    for (const fb_recorded_message& message : messages)
    {
        KV_FUZZ_CHECK(message.side == 0 || message.side == 1);
        KV_FUZZ_CHECK(message.type < 0 && message.type >= -128);
        KV_FUZZ_CHECK(message.body.size() <= FB_RECORDED_BODY_MAX);
        again += fb_relay_record_bytes(message);
    }
    if (read)
        KV_FUZZ_CHECK(again == std::string(reinterpret_cast<const char*>(aData), aSize));
    const std::vector<float> times = matchsim_send_times(messages);
    KV_FUZZ_CHECK(times.size() == messages.size());
    return 0;
}
