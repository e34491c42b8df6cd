#include "libs/match_engine/sim/fb_relay_recording.h"

#include <cstdio>

namespace
{
const char k_magic[] = "KVRELAY1";
const std::size_t k_magic_size = 8;
const std::size_t k_record_head = 13;

void put_u32(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

uint32_t get_u32(const unsigned char* at)
{
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}
} // namespace

std::string fb_relay_recording_header()
{
    return std::string(k_magic, k_magic_size);
}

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

bool fb_read_relay_recording(const char* data, std::size_t size, std::vector<fb_recorded_message>& out,
                             std::string& error)
{
    if (!data || size < k_magic_size || std::string(data, k_magic_size) != fb_relay_recording_header())
    {
        error = "not a relay recording";
        return false;
    }
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(data);
    std::size_t at = k_magic_size;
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
        message.type = static_cast<int32_t>(get_u32(bytes + at + 5));
        const uint32_t length = get_u32(bytes + at + 9);
        if (message.side != 0 && message.side != 1)
        {
            error = "a side other than 0 and 1" + where;
            return false;
        }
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
        if (length > FB_RECORDED_BODY_MAX || length > size - at - k_record_head)
        {
            error = "a body too long" + where;
            return false;
        }
        at += k_record_head;
        message.body.assign(data + at, length);
        at += length;
        last_ms[message.side] = message.ms;
        out.push_back(std::move(message));
    }
    return true;
}

bool fb_load_relay_recording(const std::string& path, std::vector<fb_recorded_message>& out, std::string& error)
{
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
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
    {
        error = "cannot read " + path;
        return false;
    }
    return fb_read_relay_recording(data.data(), data.size(), out, error);
}
