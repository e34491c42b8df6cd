// game_match_watchdog: evidence of a match that stopped. The match frame marks where it is
// (each frame its match time, state and the last command times, then each step it enters),
// and a thread of the watchdog's own looks once a second: when no frame has ended for 30 s
// (the main thread is stuck inside one) or the match time has stood for 30 s while frames go
// on (the clock waits for the other client), it writes one line saying so and where, once
// per stall; a frame stuck that long is dumped too (every thread's stack), where a crash's
// dump goes. The marks are the game state's own (one watchdog per game state); the thread
// only reads them.
#pragma once

#include "libs/foundation/platform/PlatformThread.h"

#include <atomic>
#include <string>

// What a frame knows of the match when it starts.
struct game_watch_frame
{
    float match_time = 0.0f;
    int state = 0;
    // Where the clock stands against the other client: its last sample's game time, and
    // whether it waits for it.
    float remote_time = 0.0f;
    bool synchronising = false;
    // The starts of the last match command and the ball's last command (-1: none).
    float last_match_command = -1.0f;
    float last_ball_command = -1.0f;
};

class game_match_watchdog
{
public:
    // Milliseconds on a clock that only goes forward (injectable for tests).
    using clock_source = long long (*)();
    // Where the line goes (the error log, which passes it to the debug log too).
    using line_sink = void (*)(const char* line);
    // Writes a dump of every thread's stack, its path or empty (none by default).
    using dump_writer = std::string (*)();

    static constexpr long long kStallMs = 30000;

    game_match_watchdog();
    ~game_match_watchdog();
    game_match_watchdog(const game_match_watchdog&) = delete;
    game_match_watchdog& operator=(const game_match_watchdog&) = delete;

    void set_clock(clock_source clock) { m_clock = clock; }
    void set_sink(line_sink sink) { m_sink = sink; }
    // A frame that has not ended is dumped too, its path told in the line.
    void set_dump(dump_writer dump) { m_dump = dump; }

    // A match starts being watched (its thread started unless with_thread is false, for tests
    // that look themselves) and stops: outside a match nothing is told.
    void start(bool with_thread = true);
    void stop();

    // The match frame, on the main thread: a frame begins with what it knows, enters its
    // steps by name (a literal: the pointer is kept) and ends.
    void frame_begins(const game_watch_frame& frame);
    void step(const char* name) { m_step.store(name); }
    void frame_ends();

    // One look at the marks: the line told (also given to the sink), empty when all is well
    // or the stall was told already.
    std::string look();

private:
    void run();

    clock_source m_clock;
    line_sink m_sink;
    dump_writer m_dump = nullptr;

    std::atomic<bool> m_watching{false};
    std::atomic<long long> m_frame_begun{0};
    std::atomic<long long> m_frame_ended{0};
    std::atomic<bool> m_in_frame{false};
    std::atomic<const char*> m_step{""};
    std::atomic<float> m_match_time{0.0f};
    std::atomic<long long> m_advanced{0}; // when the match time last moved on
    std::atomic<int> m_state{0};
    std::atomic<float> m_remote_time{0.0f};
    std::atomic<bool> m_synchronising{false};
    std::atomic<float> m_last_match_command{-1.0f};
    std::atomic<float> m_last_ball_command{-1.0f};

    // Told once per stall: the mark of the stall last told (the thread's own).
    long long m_told_frame = -1;
    long long m_told_advance = -1;

    KvPlatform::Thread m_thread;
    std::atomic<bool> m_stop{false};
};
