// The match watchdog on a clock the test moves: a frame stuck in a step (dumped) and a match
// time that stands are each told once per stall, with where the match is; nothing is told short of the
// limit or outside a match; and its own thread tells a stuck frame while the test's "main
// thread" never comes back.
#include "libs/client/match_app/state/game_match_watchdog.h"

#include <doctest/doctest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace
{
std::atomic<long long> g_now{0};
long long test_clock()
{
    return g_now.load();
}

std::mutex g_lines_mutex;
std::condition_variable g_lines_changed;
std::vector<std::string> g_lines;
void test_sink(const char* line)
{
    std::lock_guard<std::mutex> lock(g_lines_mutex);
    g_lines.push_back(line);
    g_lines_changed.notify_all();
}

game_watch_frame frame_at(float t, int state)
{
    game_watch_frame frame;
    frame.match_time = t;
    frame.state = state;
    frame.remote_time = t - 0.1f;
    frame.last_match_command = 124.5f;
    frame.last_ball_command = 125.25f;
    return frame;
}

std::string test_dump()
{
    return "Log\\hang.dmp";
}

void clear_lines()
{
    std::lock_guard<std::mutex> lock(g_lines_mutex);
    g_lines.clear();
}
} // namespace

TEST_CASE("match watchdog: a stuck frame and a standing match time, told once per stall")
{
    game_match_watchdog dog;
    dog.set_clock(test_clock);
    dog.set_sink(test_sink);
    dog.set_dump(test_dump);
    clear_lines();
    g_now = 1000;

    // Not watching: nothing, however long.
    g_now += 100000;
    CHECK(dog.look().empty());

    dog.start(false);
    dog.frame_begins(frame_at(125.5f, 17));
    dog.step("match");
    g_now += game_match_watchdog::kStallMs - 1;
    CHECK(dog.look().empty());
    g_now += 1;
    const std::string stuck = dog.look();
    CHECK(stuck.find("a match frame has not ended for 30 s") != std::string::npos);
    CHECK(stuck.find("match time 125.500, state 17, step \"match\"") != std::string::npos);
    CHECK(stuck.find("last match command at 124.500, last ball command at 125.250; dump Log\\hang.dmp") !=
          std::string::npos);
    g_now += 5000;
    CHECK(dog.look().empty()); // told once
    CHECK(g_lines.size() == 1);

    // The frame ends at last; frames go on but the match time stands (the clock waits).
    dog.frame_ends();
    for (int i = 0; i < 40; ++i)
    {
        g_now += 1000;
        dog.frame_begins(frame_at(126.0f, 17));
        dog.step("render");
        dog.frame_ends();
        const std::string line = dog.look();
        if (i < 30)
            CHECK(line.empty());
        else if (i == 30)
            CHECK(line.find("match watchdog: the match time has stood for 30 s: match time 126.000") == 0);
        else
            CHECK(line.empty());
    }
    // It moves on: a later stand is a new stall.
    dog.frame_begins(frame_at(126.5f, 5));
    dog.frame_ends();
    g_now += game_match_watchdog::kStallMs;
    const std::string idle = dog.look();
    CHECK(idle.find("no match frame has run for 30 s: match time 126.500, state 5, step \"between frames\"") !=
          std::string::npos);

    // A stopped watch tells nothing.
    dog.stop();
    g_now += 100000;
    CHECK(dog.look().empty());
    CHECK(g_lines.size() == 3);
}

TEST_CASE("match watchdog: its thread tells a frame that never ends")
{
    game_match_watchdog dog;
    dog.set_clock(test_clock);
    dog.set_sink(test_sink);
    clear_lines();
    g_now = 5000;
    dog.start();
    dog.frame_begins(frame_at(2.0f, 5));
    dog.step("match");
    g_now += game_match_watchdog::kStallMs;
    std::unique_lock<std::mutex> lock(g_lines_mutex);
    // The thread looks once a second; the bound only keeps a broken thread from hanging the test.
    CHECK(g_lines_changed.wait_for(lock, std::chrono::seconds(60), [] { return !g_lines.empty(); }));
    CHECK(g_lines.size() == 1);
    CHECK(g_lines[0].find("step \"match\"") != std::string::npos);
    lock.unlock();
    dog.stop();
}
