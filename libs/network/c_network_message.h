#pragma once

#include "libs/foundation/text/QNVString.h"

// One message record: a received frame, a connection event or an expired request.
// Records live in a c_network_message_pool and are reused; the body buffer is allocated
// when the record is created and freed only when it is destroyed.
class c_network_message
{
public:
    explicit c_network_message(int aCapacity);
    ~c_network_message();
    c_network_message(const c_network_message&) = delete;
    c_network_message& operator=(const c_network_message&) = delete;

    // Copies the body; a length of capacity or more is cut to capacity - 1 bytes (one byte
    // of every buffer stays unused). Clears timed_out.
    void set_body(const char* aData, int aLength);
    // True once timeout_ms (not 0) has passed since start_tick; the flag then stays set
    // until the record is reused or given a body.
    bool has_timed_out(unsigned int aNowTick);
    // The body as text; when aUnscramble is set the body is first unscrambled in place.
    QNVString get_text(bool aUnscramble);
    // The 4-byte int at the start of the body (events -100, -102, -103), or aDefault when
    // the body is shorter.
    int get_int(int aDefault) const;
    // Grows the body buffer to at least aCapacity bytes, keeping its content.
    bool reserve(int aCapacity);

    int type; // -1 while the record is free
    char* body;
    int length; // bytes of body in use
    unsigned char in_use;
    int index; // position in the pool's list of all records
    int capacity;
    unsigned char timed_out;
    int timeout_ms;          // 0: no time-out
    unsigned int start_tick; // tick count when the time-out was set
};
