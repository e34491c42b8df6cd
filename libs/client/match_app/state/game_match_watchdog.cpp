/*
 * Detects a stalled match by comparing time marks with a clock. The main thread stores the marks
 * in atomics through frame_begins, step and frame_ends; run calls look on its own thread, which
 * only reads them and reports through m_sink. start sets the marks before launching the thread,
 * and stop joins it.
 */
#include "libs/client/match_app/state/game_match_watchdog.h"

#include "libs/foundation/log/c_xni_log.h"
#include "libs/foundation/platform/QNVClock.h"

#include <cstdio>

namespace
{
long long clock_ms()
{
    return QNVClockElapsedMs(0);
}

void write_line(const char* line)
{
    xni_error_text(line);
}
} // namespace

game_match_watchdog::game_match_watchdog()
    : m_clock(clock_ms)
    , m_sink(write_line)
{
}

game_match_watchdog::~game_match_watchdog()
{
    stop();
}

void game_match_watchdog::start(bool with_thread)
{
    // Joining an earlier thread first matters because m_told_frame and m_told_advance are plain
    // fields that its look may still be writing.
    stop();
    const long long now = m_clock();
    // Counting from now gives a new match the full 30 s before anything is told.
    m_frame_begun = now;
    m_frame_ended = now;
    m_advanced = now;
    m_in_frame = false;
    m_step = "";
    m_match_time = 0.0f;
    m_told_frame = -1;
    m_told_advance = -1;
    m_watching = true;
    if (!with_thread)
        return;
    m_stop = false;
    m_thread.Start([this] { run(); });
}

void game_match_watchdog::stop()
{
    // Cleared first, so a look that begins after this tells nothing. The join may wait for one nap
    // and for a look already under way.
    m_watching = false;
    if (!m_thread.Started())
        return;
    m_stop = true;
    m_thread.Join();
}

void game_match_watchdog::run()
{
    // A look a second, in short sleeps so that a stop is not kept waiting.
    const unsigned kNapMs = 250;
    unsigned slept = 0;
    while (!m_stop)
    {
        KvPlatform::SleepMs(kNapMs);
        slept += kNapMs;
        if (slept < 1000)
            continue;
        slept = 0;
        look();
    }
}

void game_match_watchdog::frame_begins(const game_watch_frame& frame)
{
    const long long now = m_clock();
    // Compared before the new time is stored below; afterwards the two would be equal and the
    // match would seem to stand.
    if (frame.match_time != m_match_time.load())
        m_advanced = now;
    m_match_time = frame.match_time;
    m_state = frame.state;
    m_remote_time = frame.remote_time;
    m_synchronising = frame.synchronising;
    m_last_match_command = frame.last_match_command;
    m_last_ball_command = frame.last_ball_command;
    m_step = "frame start";
    // Stored before m_in_frame turns true, so a look that sees the frame running does not measure
    // from the previous frame's start. frame_ends keeps the same order.
    m_frame_begun = now;
    m_in_frame = true;
}

void game_match_watchdog::frame_ends()
{
    m_frame_ended = m_clock();
    m_in_frame = false;
    m_step = "between frames";
}

std::string game_match_watchdog::look()
{
    if (!m_watching)
        return std::string();
    const long long now = m_clock();
    // Read once, so the mark chosen, the dump decision and the wording agree even if the frame
    // ends meanwhile.
    const bool in_frame = m_in_frame;
    const long long last_frame = in_frame ? m_frame_begun.load() : m_frame_ended.load();
    const long long advanced = m_advanced;
    char where[256];
    std::snprintf(where, sizeof where,
                  "match time %.3f, state %d, step \"%s\"; the other client's clock at %.3f%s; "
                  "last match command at %.3f, last ball command at %.3f",
                  static_cast<double>(m_match_time.load()), m_state.load(), m_step.load(),
                  static_cast<double>(m_remote_time.load()), m_synchronising ? " (waiting for it)" : "",
                  static_cast<double>(m_last_match_command.load()), static_cast<double>(m_last_ball_command.load()));
    char line[768];
    // Checked before the match time, since a stuck frame also keeps that from moving and would be
    // told as the wrong stall.
    if (now - last_frame >= kStallMs)
    {
        // The mark itself identifies the stall: a frame begun at 5000 ms is told at 35000, and
        // later looks stay silent until another frame moves the mark.
        if (m_told_frame == last_frame)
            return std::string();
        m_told_frame = last_frame;
        // Only a frame still running is dumped; between frames, or with no writer set, the text
        // stays empty.
        const std::string dump = in_frame && m_dump ? m_dump() : std::string();
        std::snprintf(line, sizeof line, "match watchdog: %s for %lld s: %s%s%s\n",
                      in_frame ? "a match frame has not ended" : "no match frame has run",
                      (now - last_frame) / 1000, where, dump.empty() ? "" : "; dump ", dump.c_str());
    }
    else if (now - advanced >= kStallMs)
    {
        if (m_told_advance == advanced)
            return std::string();
        m_told_advance = advanced;
        std::snprintf(line, sizeof line, "match watchdog: the match time has stood for %lld s: %s\n",
                      (now - advanced) / 1000, where);
    }
    else
        return std::string();
    m_sink(line);
    return line;
}
