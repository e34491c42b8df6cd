#pragma once

// Scripts of the scripted test server (see peer_server.h for the whole picture).
//
// A script says what the server does on each connection:
//   - on_accept: steps run as soon as a client connects (a greeting, a close, a stall);
//   - on(type, steps[, times]): steps run for every received frame of that type; rules
//     for one type are used in the order given, a rule with times > 0 only that often;
//   - on_call(type, function): the steps are computed from the received frame;
//   - otherwise(steps): steps for frames no rule takes; otherwise_call(function): the
//     same, computed from the frame;
//   - on_close(function): told the connection's number once it has ended;
//   - keep_frames(false): received frames are not kept for received() (a long-running
//     server would otherwise grow without end);
//   - concurrent(): the connections' threads ask the script for steps at the same time
//     instead of one after another (the handlers guard their own state; rules limited
//     by a count are not for it);
//   - relay(true): frames no rule takes are forwarded unchanged to every other open
//     connection (two clients of a match talking through the server);
//   - receive_buffer, backlog, hold_accept: socket settings that make the server slow
//     to read or to accept.
//
// Steps: frame (a whole frame, its text scrambled or plain), split (one frame sent in
// pieces with pauses between them), raw (any bytes: garbage, a header with any length
// field), echo (the received frame back), wait (milliseconds; the connection reads
// nothing meanwhile), close (the server closes the connection).

#include <functional>
#include <string>
#include <vector>

// One frame as the server received it.
struct peer_frame
{
    int connection = 0; // 0-based number of the connection in accept order
    int type = 0;
    std::string body;
    // The body as text, unscrambled when asked.
    std::string text(bool aUnscramble = false) const;
};

struct peer_step
{
    enum kind_t
    {
        send_frame,
        send_split,
        send_raw,
        echo_frame,
        pause,
        close_connection
    };
    kind_t kind = pause;
    int type = 0;
    std::string bytes;     // the frame body, or the raw bytes
    std::vector<int> cuts; // split: byte offsets into the whole frame (header included)
    int ms = 0;            // pause, or the gap between the pieces of a split

    // A frame of this type whose body is aText, scrambled when asked.
    static peer_step frame(int aType, const std::string& aText, bool aScrambled = false);
    // The same frame sent in pieces, cut at the given offsets of the whole frame (the
    // header counts), with aGapMs between the pieces.
    static peer_step split(int aType, const std::string& aText, std::vector<int> aCuts, int aGapMs,
                           bool aScrambled = false);
    static peer_step raw(const std::string& aBytes);
    // A bare frame header with any length field (the body does not follow).
    static peer_step header(int aType, int aLengthField);
    static peer_step echo();
    static peer_step wait(int aMs);
    static peer_step close();
};

typedef std::vector<peer_step> peer_steps;
typedef std::function<peer_steps(const peer_frame&)> peer_handler;

class peer_script
{
public:
    peer_script& on_accept(peer_steps aSteps);
    peer_script& on(int aType, peer_steps aSteps, int aTimes = 0);
    peer_script& on_call(int aType, peer_handler aHandler, int aTimes = 0);
    peer_script& otherwise(peer_steps aSteps);
    peer_script& otherwise_call(peer_handler aHandler);
    peer_script& on_close(std::function<void(int)> aHandler);
    peer_script& keep_frames(bool aKeep);
    peer_script& concurrent(bool aConcurrent = true);
    peer_script& relay(bool aRelay = true);
    // Receive buffer of accepted sockets in bytes (0: the system's); a small one makes a
    // stalled server push back on the client sooner.
    peer_script& receive_buffer(int aBytes);
    // Listen backlog (16 unless set), and whether accepting waits for
    // peer_server::resume_accept: with a full backlog a client's connect then hangs in
    // the handshake, which keeps a connection attempt running for a while.
    peer_script& backlog(int aBacklog);
    peer_script& hold_accept(bool aHold = true);

    // Used by the server: the steps for a received frame, whether a rule took it.
    bool steps_for(const peer_frame& aFrame, peer_steps& aOut);
    const peer_steps& accept_steps() const { return mAccept; }
    bool relays() const { return mRelay; }
    int receive_buffer_size() const { return mReceiveBuffer; }
    int listen_backlog() const { return mBacklog; }
    bool accept_held() const { return mHoldAccept; }
    bool keeps_frames() const { return mKeepFrames; }
    bool is_concurrent() const { return mConcurrent; }
    void closed(int aConnection) const
    {
        if (mClose)
            mClose(aConnection);
    }

private:
    struct rule
    {
        int type;
        peer_handler handler;
        int times; // 0: unlimited
        int used;
    };
    std::vector<rule> mRules;
    peer_steps mAccept;
    peer_steps mOtherwise;
    bool mHasOtherwise = false;
    peer_handler mOtherwiseCall;
    std::function<void(int)> mClose;
    bool mKeepFrames = true;
    bool mConcurrent = false;
    bool mRelay = false;
    int mReceiveBuffer = 0;
    int mBacklog = 16;
    bool mHoldAccept = false;
};

// The whole frame (header and body) as the client would send it.
std::string peer_frame_bytes(int aType, const std::string& aBody);
// aText scrambled (or unscrambled: the same routine) with the network scrambler.
std::string peer_scrambled(const std::string& aText);
