// Benchmark of a running match's whole frame: the game client's own shell and match state,
// hosted in this process as the client's main hosts them, with the test switch's match
// ("-match play": the feed stands in for the lobby and the other client) and the bot playing
// the local side ("-autoplay"), in a 1024 x 768 window on Direct3D 8. The game folder's start
// files, pack and loose files are put beside this program (the pack is looked for there) and
// taken away at the end. Once the match is under way (open play, or after 12 s at most) 300
// frames are timed through the shell's frame hook (at most 16 s), with the game state's phase
// timer: network (lobby client, receive, flush, the feed's answers), engine (clock, input,
// user, bot, opponent, match, markers, link watch), presentation (camera, scene, the
// renderer's frame without the GUI's draw), GUI (update and draw) and present (the renderer's
// present); the rest of the shell's frame is "shell". Prints milliseconds per frame, frames per second, each phase's
// milliseconds and share of the frame, and whether the goal holds (engine and network
// together under 10 % of the frame).
// The phases are the time spent in the calls: Wine's Direct3D queues the scene's drawing and
// runs it while the frame goes on, so whatever first waits for it (the present, or any call
// that rewrites a buffer the queued drawing reads) carries the rest of the scene's drawing.
// So 150 more frames run with the HUD closed, and the difference of the two frames is the
// HUD's own part.
// The baseline, measured in the same run on the same window: the shell's empty frame, the
// main camera's clear and present alone; the ratio is the match frame over it.
// Run: scripts/bench.sh match_frame
#include "bench/render/support/FrameLoop.h"
#include "libs/client/app/c_m3d_app.h"
#include "libs/client/app/c_xni_app.h"
#include "libs/client/app/m3d_state_slot.h"
#include "libs/client/app/xni_main.h"
#include "libs/client/app/xni_run_app.h"
#include "libs/client/match_app/bot/auto_play_switches.h"
#include "libs/client/match_app/state/c_game_state.h"
#include "libs/client/match_app/state/game_frame_phases.h"
#include "libs/client/match_app/state/game_test_feed.h"
#include "libs/client/screens/state/c_menu_state.h"
#include "libs/client/startup/xni_run_context.h"
#include "libs/client/startup/xni_startup_settings.h"
#include "libs/client/states/m3d_state_ids.h"
#include "libs/engine/anim/NiAnimationStartup.h"
#include "libs/engine/app/NiWindowDescription.h"
#include "libs/engine/core/startup/NiEngineStartup.h"
#include "libs/foundation/system/QNVProgramPolicy.h"
#include "libs/match_engine/objects/fb_match_states.h"

#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
const int kWidth = 1024;
const int kHeight = 768;
const unsigned int kFrames = 300;
const unsigned int kClosedFrames = 150;
const unsigned int kBaselineFrames = 300;
const double kWarmUpCapSeconds = 12.0;
const double kCapSeconds = 16.0;
const double kClosedCapSeconds = 6.0;
const double kBaselineCapSeconds = 3.0;
const double kGoalShare = 0.10;
const char* const kCaption = "KV match frame bench";
// What the client reads at start beside it and in its working folder.
const char* const kStartFiles[] = {"xni_app.ini", "m3d_app.ini", "scene.ini", "mesh.ini", "dyn_settings.ini",
                                   "Kickvale.dat"};

typedef std::chrono::steady_clock Clock;

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

fs::path ProgramFolder()
{
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, sizeof(path));
    return fs::path(path).parent_path();
}

// The game folder's files beside this program (linked where the file system can, else
// copied), the window's caption and size set; what was put there, for the clean-up.
bool PlaceGameFiles(const fs::path& game, const fs::path& here, std::vector<fs::path>& placed)
{
    std::error_code error;
    for (const char* name : kStartFiles)
        if (fs::exists(game / name))
        {
            fs::remove(here / name, error);
            fs::copy_file(game / name, here / name, error);
            if (error)
                return false;
            placed.push_back(here / name);
        }
    fs::remove_all(here / "ShipRelease", error);
    fs::copy(game / "ShipRelease", here / "ShipRelease", fs::copy_options::recursive | fs::copy_options::create_hard_links,
             error);
    if (error)
    {
        error.clear();
        fs::copy(game / "ShipRelease", here / "ShipRelease", fs::copy_options::recursive, error);
    }
    placed.push_back(here / "ShipRelease");
    if (error)
        return false;
    const std::string ini = (here / "xni_app.ini").string();
    WritePrivateProfileStringA("App", "Name", kCaption, ini.c_str());
    WritePrivateProfileStringA("App", "width", std::to_string(kWidth).c_str(), ini.c_str());
    WritePrivateProfileStringA("App", "height", std::to_string(kHeight).c_str(), ini.c_str());
    WritePrivateProfileStringA("App", "depth", "0", ini.c_str());
    WritePrivateProfileStringA("Framerate", "OnOff", "0", ini.c_str());
    return true;
}

// What this program's folder held before the run: what the run adds there is taken away.
struct FolderBefore
{
    fs::path folder;
    std::set<std::string> names;
    std::vector<fs::path> placed;
};
FolderBefore g_before;

void RemoveAdded()
{
    std::error_code error;
    for (const fs::path& path : g_before.placed)
        fs::remove_all(path, error);
    std::vector<fs::path> added;
    for (const fs::directory_entry& entry : fs::directory_iterator(g_before.folder, error))
        if (!g_before.names.count(entry.path().filename().string()))
            added.push_back(entry.path());
    for (const fs::path& path : added)
        fs::remove_all(path, error);
}

void PumpMessages()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
    {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// Frames of the running match through the shell's frame hook, with the game state's phases.
struct Measured
{
    FrameRun run;
    double frame_seconds = 0.0; // inside the shell's frame hook
    int play_frames = 0;        // frames whose match state was open play
    game_frame_phases phases;

    double FrameMilliseconds() const { return run.m_uiFrames ? 1000.0 * frame_seconds / run.m_uiFrames : 0.0; }
    double PhaseMilliseconds(game_frame_phase phase) const
    {
        return run.m_uiFrames ? 1000.0 * phases.seconds(phase) / run.m_uiFrames : 0.0;
    }
};

Measured MatchFrames(c_xni_app* app, c_game_state& game, unsigned int frames, double cap_seconds)
{
    Measured measured;
    measured.run = RunFrames(
        frames, cap_seconds,
        [&]
        {
            const Clock::time_point a = Clock::now();
            xni_main_frame(app);
            measured.frame_seconds += std::chrono::duration<double>(Clock::now() - a).count();
            if (game.match().get_state_at(game.clock().get_game_time()) == MATCH_STATE_PLAY)
                ++measured.play_frames;
        },
        [&]
        {
            game.frame_phases().clear();
            measured.frame_seconds = 0.0;
            measured.play_frames = 0;
        });
    measured.phases = game.frame_phases();
    return measured;
}

void ReportRow(const char* what, double ms, double frame_ms)
{
    std::printf("  %-34s %8.2f ms %6.1f %%\n", what, ms, frame_ms > 0.0 ? 100.0 * ms / frame_ms : 0.0);
}

int Run(c_xni_app* app, c_game_state& game)
{
    const int width = app->get_screen_width();
    const int height = app->get_screen_height();
    if (width != kWidth || height != kHeight)
    {
        std::fprintf(stderr, "bench_match_frame: the window is %d x %d, not %d x %d\n", width, height, kWidth,
                     kHeight);
        return 1;
    }
    if (xni_main_shell().get_current_id() != M3D_STATE_GAME || !game.match().is_initialized())
    {
        std::fprintf(stderr, "bench_match_frame: the match did not start:\n%s\n", ReadText("xni_error.txt").c_str());
        return 1;
    }
    // Under way: open play, or whatever the match shows after the warm-up's cap.
    const Clock::time_point warm_start = Clock::now();
    unsigned int warm_frames = 0;
    for (;;)
    {
        PumpMessages();
        if (xni_main_frame(app) != 0)
        {
            std::fprintf(stderr, "bench_match_frame: the shell ended during the warm-up\n");
            return 1;
        }
        ++warm_frames;
        if (game.match().get_state_at(game.clock().get_game_time()) == MATCH_STATE_PLAY ||
            std::chrono::duration<double>(Clock::now() - warm_start).count() > kWarmUpCapSeconds)
            break;
    }
    const float warm_time = game.clock().get_game_time();
    const bool warm_play = game.match().get_state_at(warm_time) == MATCH_STATE_PLAY;

    const Measured match = MatchFrames(app, game, kFrames, kCapSeconds);
    const float end_time = game.clock().get_game_time();
    // The same match with the HUD closed: what the HUD's windows cost, by the difference.
    game.gui().hud().close(false);
    const Measured closed = MatchFrames(app, game, kClosedFrames, kClosedCapSeconds);
    // The baseline: the shell's empty frame on the same window, the main camera's clear and
    // present with nothing drawn.
    c_xni_camera* camera = app->get_main_camera();
    const FrameRun empty = RunFrames(kBaselineFrames, kBaselineCapSeconds,
                                     [&] { camera->frame(c_xni_camera::FRAME_CLEAR | c_xni_camera::FRAME_SHOW); });

    std::printf("%d x %d, Direct3D 8, the fed match with the bot on the local side\n", width, height);
    std::printf("warm-up: %u frames to match time %.1f s (%s)\n", warm_frames, static_cast<double>(warm_time),
                warm_play ? "open play" : "open play did not come");
    const double frame_ms = match.FrameMilliseconds();
    std::printf("match frame: %u frames to match time %.1f s, %d of them in open play%s\n", match.run.m_uiFrames,
                static_cast<double>(end_time), match.play_frames, match.run.m_bCut ? " (cut at the time cap)" : "");
    std::printf("  %-34s %8.2f ms %6.1f fps (the loop with its messages %.2f ms)\n", "whole frame (shell's frame hook)",
                frame_ms, frame_ms > 0.0 ? 1000.0 / frame_ms : 0.0, match.run.MillisecondsPerFrame());
    double timed_ms = 0.0;
    for (int phase = 0; phase < GAME_PHASE_COUNT; ++phase)
    {
        const game_frame_phase p = static_cast<game_frame_phase>(phase);
        ReportRow(game_frame_phase_name(p), match.PhaseMilliseconds(p), frame_ms);
        timed_ms += match.PhaseMilliseconds(p);
    }
    ReportRow("shell (the rest of the frame)", frame_ms - timed_ms, frame_ms);
    const double engine_network = match.PhaseMilliseconds(GAME_PHASE_ENGINE) + match.PhaseMilliseconds(GAME_PHASE_NETWORK);
    const double share = frame_ms > 0.0 ? engine_network / frame_ms : 0.0;
    std::printf("engine + network %.2f ms, %.1f %% of the frame: goal under %.0f %% %s\n", engine_network,
                100.0 * share, 100.0 * kGoalShare, share < kGoalShare ? "met" : "not met");
    const double closed_ms = closed.FrameMilliseconds();
    std::printf("HUD closed: %u frames%s, %.2f ms/frame (presentation %.2f ms, GUI %.2f ms); the HUD's own part by the "
                "difference %.2f ms, %.1f %% of the frame\n",
                closed.run.m_uiFrames, closed.run.m_bCut ? " (cut at the time cap)" : "", closed_ms,
                closed.PhaseMilliseconds(GAME_PHASE_PRESENTATION), closed.PhaseMilliseconds(GAME_PHASE_GUI),
                frame_ms - closed_ms, frame_ms > 0.0 ? 100.0 * (frame_ms - closed_ms) / frame_ms : 0.0);
    const double empty_ms = empty.MillisecondsPerFrame();
    std::printf("baseline: empty frame (clear and present) %.2f ms/frame %.1f fps%s\n", empty_ms,
                empty.FramesPerSecond(), empty.m_bCut ? " (cut at the time cap)" : "");
    if (empty_ms > 0.0)
        std::printf("ratio match frame / empty frame: %.2f\n", frame_ms / empty_ms);
    return 0;
}
} // namespace

int main()
{
    // What the client adds beside this program (its copied files, logs, sound settings and
    // account file) goes at the very end, after the shell and its states are destroyed: the
    // clean-up is registered before they are made.
    g_before.folder = ProgramFolder();
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(g_before.folder, error))
        g_before.names.insert(entry.path().filename().string());
    std::atexit(RemoveAdded);
    const fs::path& here = g_before.folder;
    const fs::path game = fs::path(KV_GAME_DIR);
    if (!fs::exists(game / "ShipRelease") || !PlaceGameFiles(game, here, g_before.placed))
    {
        std::fprintf(stderr, "bench_match_frame: the game folder %s could not be put beside this program (build the client first)\n",
                     game.string().c_str());
        return 1;
    }
    fs::current_path(here);

    // As the client's main: the shell with the menus' and the match's states, the test
    // switch's match entered at start, the bot on (a fixed seed: runs alike).
    QNVSetProgram(QNVProgram::GameClient);
    NiEngineStartup();
    NiAnimationStartup();
    static m3d_menu_state_slot<c_menu_state> menus;
    static m3d_game_state_slot<c_game_state> match;
    static game_test_feed feed;
    c_game_state& state = match.get_owned();
    state.set_test_feed(&feed);
    state.set_auto_play(auto_play_switches_from_command_line("-autoplay"), 1);
    xni_main_shell().set_start_state(M3D_STATE_GAME);
    xni_main_shell().set_state_slots(&menus, &match);

    // As the run routine, with this program's own loop.
    static xni_run_context run;
    xni_window_settings window;
    xni_read_startup_settings(window, run);
    // The bench stays off the network: its run counts the internet check as made.
    run.internet_checked = true;
    c_xni_app* app =
        xni_get_app_instance(run, window.caption, window.width, window.height, window.depth, window.quality);
    int status = 1;
    if (app)
    {
        app->set_run_context(&run);
        NiApplication::SetInstanceHandle(GetModuleHandleA(nullptr));
        const Clock::time_point start = Clock::now();
        if (NiApplication::RegisterWindowClass() &&
            app->GetWindowDescription()->CreateWindows(SW_SHOWNORMAL, nullptr) && app->Initialize())
        {
            std::printf("client start %.1f s\n", std::chrono::duration<double>(Clock::now() - start).count());
            status = Run(app, state);
        }
        else
            std::fprintf(stderr, "bench_match_frame: the client did not start:\n%s\n",
                         ReadText("xni_error.txt").c_str());
        app->Terminate();
        PumpMessages();
        delete app;
    }
    return status;
}
