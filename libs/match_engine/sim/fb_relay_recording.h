// The relay's recording of a match: how the match was set up (the lobby kind and its flags, the
// seed, both sides' club records as the server handed them over), then every in-match message
// one client sent to the other, in the order the relay passed it, with the sender's side and
// the milliseconds since the match started. The local game server writes it; the match
// simulator replays it into a headless match that has no side of its own.
//
// File: the 8 bytes "KVRELAY2", the set-up, then records, all fields little-endian.
// Set-up: lobby kind (1 byte, 0-3), flags (1 byte: 1 finals, 2 competition), seed (4 bytes),
// then for side 0 and side 1: name length (4 bytes), the name, club length (4 bytes), the club
// record's text ("key=value;" pairs, as the lobby's match start carries it).
// Record: side (1 byte, 0 or 1), milliseconds (4 bytes), message type (4 bytes, signed), body
// length (4 bytes), the body.
// The older "KVRELAY1" files hold the records only: they are read with no set-up.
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

// The match's set-up: what both clients set their match up from.
struct fb_recorded_setup
{
    // False for a recording without one ("KVRELAY1").
    bool present = false;
    int lobby_kind = 0;
    bool finals = false;
    bool competition = false;
    uint32_t seed = 0;
    // Side 0's (team 1, the challenger's) first.
    std::string names[2];
    std::string clubs[2];
};

// A message body is at most this long: a package's largest body with room for its framing.
const std::size_t FB_RECORDED_BODY_MAX = 32768;
// A club's name and its record's text are at most this long.
const std::size_t FB_RECORDED_NAME_MAX = 64;
const std::size_t FB_RECORDED_CLUB_MAX = 65536;

// The file's first bytes: the magic and the set-up (its `present` is not written; names and
// clubs beyond their limits are cut to them).
std::string fb_relay_recording_header(const fb_recorded_setup& setup);
// One record's bytes, to append to the file.
std::string fb_relay_record_bytes(const fb_recorded_message& message);

// Reads a whole recording. False, with the reason, for a missing header, a set-up cut short,
// with a lobby kind above 3, unknown flags or a name or club longer than its limit, a side
// other than 0 and 1, a type that is not an in-match one, a body longer than
// FB_RECORDED_BODY_MAX or past the end, or a side's time running backwards; the records read
// so far stay in `out`.
bool fb_read_relay_recording(const char* data, std::size_t size, fb_recorded_setup& setup,
                             std::vector<fb_recorded_message>& out, std::string& error);
// The same from a file; false when it cannot be read whole.
bool fb_load_relay_recording(const std::string& path, fb_recorded_setup& setup, std::vector<fb_recorded_message>& out,
                             std::string& error);
