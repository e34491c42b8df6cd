// Benchmark of the match camera: a whole simulated match with the camera on team 0's client,
// the match selecting its behaviours; in every frame the camera's update is timed against
// reading the timelines it reads alone (the ball's position and the match state at the
// frame's time). Prints camera updates per second, timeline reads per second and their ratio.
#include "libs/client/match_view/camera/c_game_camera.h"
#include "libs/client/match_view/camera/game_camera_owner.h"
#include "libs/engine/core/scene/NiNode.h"
#include "libs/foundation/streams/QNVXORFileStream.h"
#include "tools/matchsim/MatchSim.h"
#include "tools/matchsim/MatchSimClient.h"
#include "tools/matchsim/MatchSimData.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace
{
typedef std::chrono::steady_clock Clock;

// Relative to the current folder: the data lookup reads base folders as relative paths.
const char* const kWork = "bench-cameras-data";
// Each frame's work is repeated to lift it above the clock's resolution.
const int kRepeats = 16;

// Swallows the camera's decal calls, so the timed update contains no decal work.
class bench_decal : public game_camera_decal
{
public:
    void set_texture(const char*, unsigned int) override {}
    void set_scale(float) override {}
    void set_position(const NiPoint3&) override {}
    void hide() override {}
};

// Connects the camera to the simulated match. Until the match hands over team 0's client, the
// match, clock and selected player are all null; from then on they are read through that borrowed
// pointer. There are no services and no action position.
class bench_owner : public game_camera_owner
{
public:
    c_fb_match* get_match() override { return client ? &client->match() : nullptr; }
    c_game_clock* get_clock() override { return client ? &client->clock() : nullptr; }
    fb_data_source get_data_source() override { return source; }
    c_fb_player* get_selected_player(float t) override
    {
        // The team's timeline gives the number of the player selected at time t, and the match
        // turns it into a player. Without a match or a team the answer is null.
        c_fb_team* team = get_match() ? get_match()->get_team(0) : nullptr;
        return team ? get_match()->get_player(team->get_selected_player_at(t)) : nullptr;
    }
    bool get_action_position(int, float&, float&) override { return false; }
    game_camera_decal* get_ground_decal(int) override { return &decal; }
    const xni_services* get_services() override { return nullptr; }

    matchsim_client* client = nullptr;
    fb_data_source source;
    bench_decal decal;
};

// Returns false when the source file cannot be opened. The text is stored through the scrambling
// stream, under the work folder that becomes the owner's base folder.
bool copy_camera_settings()
{
    std::ifstream in(KV_MATCH_DATA_SOURCE "/Camera.ini", std::ios::binary);
    if (!in)
        return false;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    QNVXORFileStream stream;
    stream.OpenWrite(QNVString((std::string(kWork) + "/Data/Game/Football/Camera.ini").c_str()));
    stream.Write(text.data(), static_cast<int>(text.size()));
    stream.Close();
    return true;
}
} // namespace

int main()
{
    std::string error;
    // The settings are copied after the match data has been written. If the copy is what fails,
    // error is still empty, and the message names Camera.ini instead.
    if (!matchsim_write_data(KV_MATCH_DATA_SOURCE, kWork, 0.0f, false, error) || !copy_camera_settings())
    {
        std::fprintf(stderr, "bench_cameras: %s\n", error.empty() ? "no Camera.ini" : error.c_str());
        return 1;
    }
    bench_owner owner;
    owner.source.base_folder = QNVString(kWork);
    // The camera gets a bare node to hang on, as nothing is drawn here. The smart pointer is
    // declared before the camera, so the node outlives it.
    NiPointer<NiNode> root = new NiNode;
    c_game_camera camera;
    // The match talks to this link, which passes its choices on to the same camera object that is
    // timed below.
    game_camera_match_link link(camera);
    double camera_seconds = 0.0;
    double read_seconds = 0.0;
    long frames = 0;
    float sink = 0.0f;
    std::map<int, long> per_behaviour;

    matchsim_options options;
    options.data_folder = kWork;
    options.seed = 1;
    options.fast = true;
    // Only team 0 gets a camera. The owner receives the client before init, so that the camera can
    // already reach the match through it while it sets itself up.
    options.camera = [&](int team, matchsim_client& client) -> fb_match_camera* {
        if (team != 0)
            return nullptr;
        owner.client = &client;
        return camera.init(&owner, root) == 0 ? &link : nullptr;
    };
    // Frames of the other team, or before the camera is ready, are skipped. The reads below use
    // the match pointer without a test, and an initialised camera means that the client has been
    // set.
    options.camera_frame = [&](int team, float t) {
        if (team != 0 || !camera.is_initialized())
            return;
        // The middle reading b ends the camera's time and begins the reads' time. Both loops run
        // 16 times at the same t, so the two sums can be divided directly.
        const Clock::time_point a = Clock::now();
        for (int k = 0; k < kRepeats; ++k)
            camera.update(t);
        const Clock::time_point b = Clock::now();
        for (int k = 0; k < kRepeats; ++k)
        {
            const NiPoint3 ball = owner.get_ball_position(t);
            sink += ball.x + static_cast<float>(owner.get_match()->get_state_at(t));
        }
        const Clock::time_point c = Clock::now();
        camera_seconds += std::chrono::duration<double>(b - a).count();
        read_seconds += std::chrono::duration<double>(c - b).count();
        ++frames;
        // Counted once a frame and not once per repeat, under the behaviour that is current after
        // the updates.
        ++per_behaviour[camera.get_current_id()];
    };
    const Clock::time_point begin = Clock::now();
    matchsim_match match(options);
    // The loop body is empty because the timing happens in the callbacks that step makes.
    while (match.step())
    {
    }
    const matchsim_result result = match.finish();
    const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    std::error_code ignored;
    // The folder is removed before the result is checked, so the failure exit leaves no data
    // behind either.
    std::filesystem::remove_all(kWork, ignored);
    if (result.setup_status != 0 || frames == 0)
    {
        std::fprintf(stderr, "bench_cameras: the match could not be set up (step %d)\n", result.setup_status);
        return 1;
    }
    // 1000 frames give 16000 updates and as many reads; if the updates took 0.02 s, that is 800000
    // a second.
    const double updates = static_cast<double>(frames) * kRepeats;
    std::printf("match of %.0f game seconds, %ld camera frames, %.2f s in all%s\n", result.views[0].game_time,
                frames, seconds, result.finished ? "" : " (did not reach its end)");
    std::printf("frames per behaviour:");
    for (const auto& entry : per_behaviour)
        std::printf(" %d:%ld", entry.first, entry.second);
    std::printf("\ncamera updates per second: %.0f\n", updates / camera_seconds);
    std::printf("timeline reads per second (ball position and match state): %.0f\n", updates / read_seconds);
    // Comparing sink makes its value count in the output, so the compiler cannot drop the reads;
    // at most one space is added to the line.
    std::printf("ratio (an update costs this many timeline reads): %.2f%s\n", camera_seconds / read_seconds,
                sink == 12345.0f ? " " : "");
    camera.release(1);
    return 0;
}
