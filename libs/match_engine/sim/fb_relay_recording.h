// The relay's recording of a match: every in-match message one client sent to the other, in
// the order the relay passed it, with the sender's side and the milliseconds since the match
// started. The local game server writes it; the match simulator replays it into a headless
// match that has no side of its own.
//
// File: the 8 bytes "KVRELAY1", then records of little-endian fields: side (1 byte, 0 or 1),
// milliseconds (4 bytes), message type (4 bytes, signed), body length (4 bytes), the body.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct fb_recorded_message
{
    int side = 0;        // the sender's team index
    uint32_t ms = 0;     // since the match started, as the relay saw it
    int type = 0;        // an in-match message type (negative)
    std::string body;
};

// A message body is at most this long: a package's largest body with room for its framing.
const std::size_t FB_RECORDED_BODY_MAX = 32768;

// The file's first bytes.
std::string fb_relay_recording_header();
// One record's bytes, to append to the file.
std::string fb_relay_record_bytes(const fb_recorded_message& message);

// Reads a whole recording. False, with the reason, for a missing header, a side other than
// 0 and 1, a type that is not an in-match one, a body longer than FB_RECORDED_BODY_MAX or past
// the end, or a side's time running backwards; the records read so far stay in `out`.
bool fb_read_relay_recording(const char* data, std::size_t size, std::vector<fb_recorded_message>& out,
                             std::string& error);
// The same from a file; false when it cannot be read whole.
bool fb_load_relay_recording(const std::string& path, std::vector<fb_recorded_message>& out, std::string& error);
