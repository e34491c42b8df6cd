/*
 * Writes and reads the byte format of a recorded match: a magic, a set-up, then message records up
 * to the end of the data. The header and each record are built as separate strings to be joined in
 * that order. Reading walks one offset, `at`, through the data; each length is checked against the
 * bytes left before it is used, and the first bad field ends the walk with an error text. An older
 * magic, with no set-up after it, is read too.
 */
#include "libs/match_engine/sim/fb_relay_recording.h"

#include <cstdio>

namespace
{
const char k_magic[] = "KVRELAY2";
const char k_magic_records_only[] = "KVRELAY1";
// Leaves out the array's closing null, which is not part of the format.
const std::size_t k_magic_size = 8;
// Side 1, time 4, type 4 and body length 4 bytes; fb_relay_record_bytes and the reader's offsets
// must keep to it.
const std::size_t k_record_head = 13;
const int k_flag_finals = 1;
const int k_flag_competition = 2;

void put_u32(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

uint32_t get_u32(const unsigned char* at)
{
    // Widened before the shift: a byte of 0x80 or more moved up 24 bits would not fit a signed
    // int.
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

// A length-prefixed text, cut to its limit.
void put_text(std::string& out, const std::string& text, std::size_t limit)
{
    // get_text refuses a text over the same limit, so a longer one is cut here to stay readable.
    const std::size_t length = text.size() < limit ? text.size() : limit;
    put_u32(out, static_cast<uint32_t>(length));
    out.append(text, 0, length);
}

// A length-prefixed text at `at`, moved past it; false when cut short or over the limit.
bool get_text(const char* data, std::size_t size, std::size_t& at, std::size_t limit, std::string& text)
{
    if (size - at < 4)
        return false;
    const uint32_t length = get_u32(reinterpret_cast<const unsigned char*>(data) + at);
    // Compared by subtraction, as at + 4 + length could wrap for a huge length; the check above
    // keeps size - at - 4 from going below zero.
    if (length > limit || length > size - at - 4)
        return false;
    text.assign(data + at + 4, length);
    at += 4 + length;
    return true;
}

// The set-up after the magic; `at` moves past it.
bool read_setup(const char* data, std::size_t size, std::size_t& at, fb_recorded_setup& setup, std::string& error)
{
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(data);
    // Lobby kind 1, flags 1 and seed 4 bytes.
    if (size - at < 6)
    {
        error = "the set-up cut short";
        return false;
    }
    setup.lobby_kind = bytes[at];
    const int flags = bytes[at + 1];
    setup.seed = get_u32(bytes + at + 2);
    at += 6;
    // An unknown flag bit is refused, not ignored: flags of 3 (both set) pass, 4 does not.
    if (setup.lobby_kind > 3 || (flags & ~(k_flag_finals | k_flag_competition)) != 0)
    {
        error = "a lobby kind or flags out of range";
        return false;
    }
    setup.finals = (flags & k_flag_finals) != 0;
    setup.competition = (flags & k_flag_competition) != 0;
    for (int side = 0; side < 2; ++side)
        if (!get_text(data, size, at, FB_RECORDED_NAME_MAX, setup.names[side]) ||
            !get_text(data, size, at, FB_RECORDED_CLUB_MAX, setup.clubs[side]))
        {
            error = "a club of the set-up cut short or too long";
            return false;
        }
    setup.present = true;
    return true;
}
} // namespace

std::string fb_relay_recording_header(const fb_recorded_setup& setup)
{
    std::string out(k_magic, k_magic_size);
    out.push_back(static_cast<char>(setup.lobby_kind & 0xff));
    out.push_back(static_cast<char>((setup.finals ? k_flag_finals : 0) | (setup.competition ? k_flag_competition : 0)));
    put_u32(out, setup.seed);
    // Name before club, side 0 before side 1: the texts carry no tags, so read_setup relies on
    // this order.
    for (int side = 0; side < 2; ++side)
    {
        put_text(out, setup.names[side], FB_RECORDED_NAME_MAX);
        put_text(out, setup.clubs[side], FB_RECORDED_CLUB_MAX);
    }
    return out;
}

// A record holds its own length and nothing counts the records, so a recording can grow by
// appending.
std::string fb_relay_record_bytes(const fb_recorded_message& message)
{
    std::string out;
    out.reserve(k_record_head + message.body.size());
    out.push_back(static_cast<char>(message.side));
    put_u32(out, message.ms);
    put_u32(out, static_cast<uint32_t>(message.type));
    put_u32(out, static_cast<uint32_t>(message.body.size()));
    out += message.body;
    return out;
}

bool fb_read_relay_recording(const char* data, std::size_t size, fb_recorded_setup& setup,
                             std::vector<fb_recorded_message>& out, std::string& error)
{
    setup = fb_recorded_setup();
    // Null or too short data leaves this empty, which matches neither magic.
    const std::string magic = data && size >= k_magic_size ? std::string(data, k_magic_size) : std::string();
    if (magic != k_magic && magic != k_magic_records_only)
    {
        error = "not a relay recording";
        return false;
    }
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(data);
    std::size_t at = k_magic_size;
    // With the records-only magic the set-up stays as default constructed, and the records start
    // right after the magic.
    if (magic == k_magic && !read_setup(data, size, at, setup, error))
    {
        // A set-up refused is none: nothing of it is kept.
        setup = fb_recorded_setup();
        return false;
    }
    // Time is checked per side, so the sides may interleave: after side 0 at 500, side 1 at 300
    // passes but side 0 at 499 does not. Equal times pass.
    uint32_t last_ms[2] = {0, 0};
    while (at < size)
    {
        const std::string where = " at byte " + std::to_string(at);
        if (size - at < k_record_head)
        {
            error = "a record cut short" + where;
            return false;
        }
        fb_recorded_message message;
        message.side = bytes[at];
        message.ms = get_u32(bytes + at + 1);
        // The type is stored as its two's complement word: -60 is c4 ff ff ff.
        message.type = static_cast<int32_t>(get_u32(bytes + at + 5));
        const uint32_t length = get_u32(bytes + at + 9);
        if (message.side != 0 && message.side != 1)
        {
            error = "a side other than 0 and 1" + where;
            return false;
        }
        // Leaves -128 to -1, the negative range of a signed byte.
        if (message.type >= 0 || message.type < -128)
        {
            error = "not an in-match message type" + where;
            return false;
        }
        if (message.ms < last_ms[message.side])
        {
            error = "time runs backwards" + where;
            return false;
        }
        // A body that ends exactly at the end of the data is accepted.
        if (length > FB_RECORDED_BODY_MAX || length > size - at - k_record_head)
        {
            error = "a body too long" + where;
            return false;
        }
        at += k_record_head;
        message.body.assign(data + at, length);
        at += length;
        last_ms[message.side] = message.ms;
        // Added behind whatever `out` already holds; if a later record is refused, those read
        // before it stay there.
        out.push_back(std::move(message));
    }
    return true;
}

bool fb_load_relay_recording(const std::string& path, fb_recorded_setup& setup, std::vector<fb_recorded_message>& out,
                             std::string& error)
{
    // Binary mode, as text mode on Windows would alter bytes that look like line ends.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
    {
        error = "cannot open " + path;
        return false;
    }
    std::string data;
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        data.append(buffer, got);
    // fread returns 0 both at the end and on an error; the stream has to be asked which before it
    // is closed.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
    {
        error = "cannot read " + path;
        return false;
    }
    return fb_read_relay_recording(data.data(), data.size(), setup, out, error);
}
