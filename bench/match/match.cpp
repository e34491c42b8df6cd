// Benchmark of whole matches: 10 full matches between two simulated clients joined by an
// in-memory relay, the AIs on both sides, the clocks run as fast as the processor allows;
// prints the match-minutes played per second and the multiple of real time.
#include "tools/matchsim/MatchSim.h"
#include "tools/matchsim/MatchSimData.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

namespace
{
typedef std::chrono::steady_clock Clock;

const int kMatches = 10;
// Relative to the current folder: the data lookup reads base folders as relative paths.
const char* const kWork = "bench-match-data";
} // namespace

int main()
{
    std::string error;
    if (!matchsim_write_data(KV_MATCH_DATA_SOURCE, kWork, 0.0f, false, error))
    {
        std::fprintf(stderr, "bench_match: %s\n", error.c_str());
        return 1;
    }
    double game_seconds = 0.0;
    long frames = 0;
    int unfinished = 0;
    const Clock::time_point begin = Clock::now();
    for (int i = 0; i < kMatches; ++i)
    {
        matchsim_options options;
        options.data_folder = kWork;
        options.seed = static_cast<uint32_t>(i + 1);
        options.fast = true;
        const matchsim_result result = matchsim_play(options);
        if (result.setup_status != 0)
        {
            std::fprintf(stderr, "bench_match: the clients could not be set up (step %d)\n",
                         result.setup_status);
            return 1;
        }
        unfinished += result.finished ? 0 : 1;
        game_seconds += static_cast<double>(result.views[0].game_time);
        frames += result.frames;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    std::error_code ignored;
    std::filesystem::remove_all(kWork, ignored);
    std::printf("matches: %d (%d did not reach their end), %ld frames of two clients, %.2f s\n", kMatches,
                unfinished, frames, seconds);
    std::printf("match-minutes per second: %.1f\n", game_seconds / 60.0 / seconds);
    std::printf("multiple of real time: %.0fx\n", game_seconds / seconds);
    return 0;
}
