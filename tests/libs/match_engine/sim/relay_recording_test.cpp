// The relay recording's file: its set-up and records round-trip, the older files of records
// only still read, and bytes that break a length, count or range are refused.
#include <doctest/doctest.h>

#include "libs/match_engine/sim/fb_relay_recording.h"

#include <string>
#include <vector>

namespace
{
// `finals` is left at its default while `competition` is set, so the round trip can tell the two
// flags apart.
fb_recorded_setup sample_setup()
{
    fb_recorded_setup setup;
    setup.lobby_kind = 2;
    setup.competition = true;
    setup.seed = 0xdeadbeefu;
    setup.names[0] = "Ash";
    setup.names[1] = "Oak";
    setup.clubs[0] = "tactic=4-4-2;shirt=3;";
    // 3001 bytes in all, so the length does not fit in one byte and the higher bytes of its field
    // are tested too.
    setup.clubs[1] = std::string(3000, 'x') + ";";
    return setup;
}

// Covers both sides, a body with a zero byte and an empty body. The second body needs its explicit
// length of 2, as the literal alone would end at its first zero byte.
std::vector<fb_recorded_message> sample_messages()
{
    return {{0, 10, -3, "abc"}, {1, 12, -1, std::string("\0\1", 2)}, {0, 40, -128, ""}};
}

// The records follow the header directly, so the header's size is also the offset of the first
// record, which the tests below rely on.
std::string sample_bytes()
{
    std::string bytes = fb_relay_recording_header(sample_setup());
    for (const fb_recorded_message& message : sample_messages())
        bytes += fb_relay_record_bytes(message);
    return bytes;
}

// Overwrites four bytes in place, lowest byte first: 1000 is 0x3e8 and is stored as e8 03 00 00.
// Four bytes must exist from `at` on.
void put_u32_at(std::string& bytes, std::size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xff);
}
} // namespace

TEST_CASE("relay recording: the set-up and the records read back as written, an old file of records only too")
{
    const std::string bytes = sample_bytes();
    CHECK(bytes.compare(0, 8, "KVRELAY2") == 0);
    fb_recorded_setup setup;
    std::vector<fb_recorded_message> messages;
    std::string error;
    // The error text is passed along so that a failed read shows its reason in the test output.
    REQUIRE_MESSAGE(fb_read_relay_recording(bytes.data(), bytes.size(), setup, messages, error), error);
    const fb_recorded_setup want = sample_setup();
    CHECK(setup.present);
    CHECK(setup.lobby_kind == want.lobby_kind);
    CHECK(setup.competition);
    CHECK_FALSE(setup.finals);
    CHECK(setup.seed == want.seed);
    for (int side = 0; side < 2; ++side)
    {
        CHECK(setup.names[side] == want.names[side]);
        CHECK(setup.clubs[side] == want.clubs[side]);
    }
    REQUIRE(messages.size() == 3);
    CHECK(messages[1].body == std::string("\0\1", 2));
    CHECK(messages[2].type == -128);

    // A name beyond its limit is written cut to it.
    fb_recorded_setup long_name = want;
    long_name.names[1] = std::string(FB_RECORDED_NAME_MAX + 10, 'n');
    const std::string cut = fb_relay_recording_header(long_name);
    REQUIRE(fb_read_relay_recording(cut.data(), cut.size(), setup, messages, error));
    CHECK(setup.names[1].size() == FB_RECORDED_NAME_MAX);

    const std::string header = fb_relay_recording_header(want);
    // An old file is made by putting the eight-byte old magic in place of the whole header, so the
    // records start at byte 8 with no set-up before them.
    const std::string old = "KVRELAY1" + bytes.substr(header.size());
    // Emptied so that the count of 3 below can only come from this read.
    messages.clear();
    REQUIRE_MESSAGE(fb_read_relay_recording(old.data(), old.size(), setup, messages, error), error);
    // `setup` still held the names from the read before, so the empty name shows that reading an
    // old file resets it.
    CHECK_FALSE(setup.present);
    CHECK(setup.names[0].empty());
    CHECK(messages.size() == 3);
}

TEST_CASE("relay recording: a set-up or record that breaks a length, count or range is refused")
{
    const std::string good = sample_bytes();
    const std::size_t header = fb_relay_recording_header(sample_setup()).size();
    // Offsets in the set-up: kind 8, flags 9, seed 10, side 0's name length 14.
    const std::size_t name0 = 14;
    // Side 0's club length comes after its name: 14 + 4 length bytes + 3 letters of "Ash" = 21.
    // Another name length in sample_setup() would move it.
    const std::size_t club0 = name0 + 4 + 3;
    struct row
    {
        const char* what;
        std::string bytes;
    };
    // Each row damages one place in a fresh copy of the good bytes, so that no row is refused
    // because of an earlier row's damage.
    std::vector<row> rows;
    rows.push_back({"another magic", "KVRELAY3" + good.substr(8)});
    // Twelve bytes end halfway through the seed, which takes bytes 10 to 13.
    rows.push_back({"the set-up cut in its fixed part", good.substr(0, 12)});
    rows.push_back({"the set-up cut in a club", good.substr(0, header - 10)});
    std::string bytes = good;
    // Kinds up to 3 are accepted, so 4 is the first value out of range.
    bytes[8] = 4;
    rows.push_back({"a lobby kind above 3", bytes});
    bytes = good;
    bytes[9] = 4;
    rows.push_back({"an unknown flag", bytes});
    bytes = good;
    put_u32_at(bytes, name0, static_cast<uint32_t>(FB_RECORDED_NAME_MAX + 1));
    rows.push_back({"a name over its limit", bytes});
    bytes = good;
    put_u32_at(bytes, club0, static_cast<uint32_t>(FB_RECORDED_CLUB_MAX + 1));
    rows.push_back({"a club over its limit", bytes});
    bytes = good;
    // The largest 32-bit length: added to an offset in 32 bits it would wrap round to a small
    // number and seem to fit.
    put_u32_at(bytes, club0, 0xffffffffu);
    rows.push_back({"a club length past the end", bytes});
    bytes = good;
    // A record starts with its side, and only 0 and 1 are sides.
    bytes[header] = 2;
    rows.push_back({"a record's side 2", bytes});
    bytes = good;
    // The type sits 5 bytes into the record and the body's length 9 bytes in. The sample's types
    // are all negative, while 5 is not an in-match type.
    put_u32_at(bytes, header + 5, 5);
    rows.push_back({"a type that is not an in-match one", bytes});
    bytes = good;
    put_u32_at(bytes, header + 9, 1000);
    rows.push_back({"a body past the end", bytes});
    // The last record has an empty body, so losing two bytes cuts into its length field.
    rows.push_back({"a record cut short", good.substr(0, good.size() - 2)});
    for (const row& r : rows)
    {
        CAPTURE(r.what);
        fb_recorded_setup setup;
        std::vector<fb_recorded_message> messages;
        std::string error;
        CHECK_FALSE(fb_read_relay_recording(r.bytes.data(), r.bytes.size(), setup, messages, error));
        // A refusal must also give a reason, not only return false.
        CHECK_FALSE(error.empty());
    }
}
