// Benchmark of the footballers on screen: our stadium, ball and 28 footballers (22 on the
// pitch in two lines of eleven, each running on the spot or standing) drawn by the match
// renderer at 1024 x 768 through the match camera looking over the pitch, 150 frames each:
// - the whole match frame with the 22 footballers animated (each plays its run, so every
//   frame poses and skins them),
// - the same footballers unanimated (no animation record: the pose stays),
// - the footballers animated with the projected shadows withdrawn (decal shadows only),
// - the stadium and ball alone (every footballer hidden),
// and the footballers' own frame work without drawing (placement, culling, animation, posing).
// Prints milliseconds per frame, frames per second, the device calls per frame (draws, state
// changes, transforms: the software rasteriser's cost follows them more than the pixels) and the
// ratios that show where the time goes (the goal: 30 frames per second on this machine's software renderer). A run that
// passes 50 s stops early and the output says so.
// Run: scripts/bench.sh figures
#include "bench/render/support/DX8CallCounter.h"
#include "bench/render/support/FrameLoop.h"
#include "libs/client/engines/camera/c_xni_camera.h"
#include "libs/client/engines/camera/xni_camera_app.h"
#include "libs/client/engines/scene/c_pre_render_updater.h"
#include "libs/client/engines/scene/timed_entry_list.h"
#include "libs/client/engines/scene/xni_scene_app.h"
#include "libs/client/engines/textures/c_xni_texture_pool.h"
#include "libs/client/engines/xni_services.h"
#include "libs/client/match_view/camera/c_game_camera.h"
#include "libs/client/match_view/camera/game_camera_owner.h"
#include "libs/client/match_view/scene/c_game_renderer.h"
#include "libs/client/match_view/scene/c_game_scene.h"
#include "libs/engine/anim/NiAnimationStartup.h"
#include "libs/engine/core/camera/NiAlphaAccumulator.h"
#include "libs/engine/core/startup/NiEngineStartup.h"
#include "libs/engine/core/stream/NiFile.h"
#include "libs/engine/render/dx8/NiDX8Platform.h"
#include "libs/engine/render/dx8/NiDX8Renderer.h"
#include "libs/foundation/log/c_xni_log.h"
#include "libs/foundation/streams/QNVXORFileStream.h"
#include "libs/match_engine/timeline/fb_match_context.h"
#include "tools/imageforge/ImageForge.h"
#include "tools/scenetool/FootballerAnimation.h"
#include "tools/scenetool/StadiumScene.h"
#include "tests/libs/client/match_view/win32/drawn_match_app.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
// The window is created at this size, while the heading Run prints spells 1024 x 768 out as text,
// so a new size has to be entered in both places.
const unsigned int kWidth = 1024;
const unsigned int kHeight = 768;
const unsigned int kFrames = 150;
// The cap holds for one RunFrames call, and Run makes five of them, so the measured frames may
// take up to about 250 s together.
const double kCapSeconds = 50.0;
// The benchmark's own folder, made and removed by it; the data lookups read it relative.
const char* const kWork = "bench-figures-data";

// The parent folders are made here first, which lets WriteData name the Shirts and Football
// folders without creating them beforehand.
void WriteScrambled(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    QNVXORFileStream stream;
    stream.OpenWrite(QNVString(path.c_str()));
    stream.Write(bytes.data(), static_cast<int>(bytes.size()));
    stream.Close();
}

// The colour is packed as 0xRRGGBBAA. The extension picks the format: a name ending in lower-case
// ".bmp" becomes a 24-bit bitmap, which drops the alpha byte, and any other name becomes a 32-bit
// TGA that keeps it. A picture whose transparency matters therefore has to be named .tga.
void WritePicture(const std::string& path, unsigned int rgba)
{
    ImageForge::Picture picture;
    picture.width = picture.height = 16;
    // Shifting by 24, 16, 8 and 0 appends red, green, blue and alpha in that order: 0xC8102EFF
    // gives the bytes C8, 10, 2E, FF for all 256 pixels.
    for (unsigned int i = 0; i < 16 * 16; ++i)
        for (const int shift : {24, 16, 8, 0})
            picture.rgba.push_back(static_cast<uint8_t>(rgba >> shift));
    // The length is tested first because size() is unsigned: for a name shorter than four
    // characters, size() - 4 would wrap to a huge offset and compare would throw.
    const bool bitmap = path.size() > 4 && path.compare(path.size() - 4, 4, ".bmp") == 0;
    const ImageForge::Bytes bytes =
        bitmap ? ImageForge::BmpTrueColour(picture, 24, false) : ImageForge::TgaTrueColour(picture, 32, true, false);
    WriteScrambled(path, std::string(bytes.begin(), bytes.end()));
}

// A file that cannot be opened gives an empty string, so the failure message in Run still prints
// when there is no xni_error.txt. Binary mode keeps the line ends as they are on disk.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Our stadium, sky, footballer, pictures and settings in the work folder; the error, or empty.
std::string WriteData()
{
    // WriteData runs after main has moved into the work folder, so a relative source path would be
    // looked up from inside that folder, not from where the program was started.
    const std::string data = KV_DATA_SOURCE_DIR;
    std::string error;
    std::filesystem::create_directories("Data/Game/BKG");
    std::filesystem::create_directories("Data/Game/Graphics");
    if (!WriteStadiumFiles(data + "/stadium/stadium.txt", data + "/match/FieldDb.ini", "Data/Game/BKG",
                           "Data/Game/Graphics", true, error) ||
        !WriteFootballerFiles({data + "/figures/poses.txt", data + "/figures/animations.txt"}, "Data/Game/Graphics",
                              true, error))
        return error;
    // The two settings files mesh.ini and scene.ini are written as plain text, whereas the
    // pictures and Camera.ini below go through WriteScrambled.
    std::ofstream("mesh.ini", std::ios::binary) << "[MESH]\n";
    std::ofstream("scene.ini", std::ios::binary)
        << "[BACK]\nSKY=Data\\Game\\Graphics\\sky.nif\nBKG1=Data\\Game\\BKG\\stadium1.nif\n[VARS]\nLIGHT=1\n";
    // 0x00000080 is black with alpha 128, about half opaque, over the whole picture.
    for (const char* shadow : {"Player_shadow.tga", "Player_shadow2.tga", "ball_shadow.tga"})
        WritePicture(std::string("Data/Game/Graphics/") + shadow, 0x00000080u);
    for (int level = 1; level <= 5; ++level)
        WritePicture("Data/Game/Graphics/decal_bonus" + std::to_string(level) + ".tga", 0xFFD040C0u);
    WritePicture("Data/Game/Graphics/soccer.bmp", 0xFFFFFFFFu);
    WritePicture("Data/Game/Graphics/envmap3.bmp", 0x808080FFu);
    WritePicture("Data/Game/Graphics/Shirts/bench_red.tga", 0xC8102EFFu);
    WritePicture("Data/Game/Graphics/Shirts/bench_blue.tga", 0x14284DFFu);
    WriteScrambled("Data/Game/Football/Camera.ini", ReadText(data + "/match/Camera.ini"));
    return "";
}

// Accepts the camera's ground decal calls and drops them, so decals add nothing to the measured
// frames.
class BenchDecal : public game_camera_decal
{
public:
    void set_texture(const char*, unsigned int) override {}
    void set_scale(float) override {}
    void set_position(const NiPoint3&) override {}
    void hide() override {}
};

// Answers the camera with no match, no clock and no selected player, so Run sets the view by hand.
// get_action_position returns false and leaves its two outputs untouched. The services pointer is
// borrowed: Run declares the app that holds them before this owner, so they outlive it.
class BenchOwner : public game_camera_owner
{
public:
    explicit BenchOwner(const xni_services* services)
        : m_services(services)
    {
        m_source.base_folder = QNVString(".");
    }
    c_fb_match* get_match() override { return nullptr; }
    c_game_clock* get_clock() override { return nullptr; }
    fb_data_source get_data_source() override { return m_source; }
    c_fb_player* get_selected_player(float) override { return nullptr; }
    bool get_action_position(int, float&, float&) override { return false; }
    game_camera_decal* get_ground_decal(int) override { return &m_decal; }
    const xni_services* get_services() override { return m_services; }

private:
    BenchDecal m_decal;
    const xni_services* m_services;
    fb_data_source m_source;
};

// The result of one run. It is a copy, because the counters that Run works on are shared and
// cleared again by the next run.
struct Frames
{
    FrameRun run;
    DeviceCallCounts counts; // of the measured frames
    double figures_seconds = 0.0; // the footballers' frame update (placement and queueing)
};

// The placing time is left out when it was not measured or no frame ran, which also avoids a
// division by zero. The device calls are averaged by integer division, so 305 draws over 150
// frames print as 2. A placing total of 0.45 s over 150 frames prints as 3.00 ms.
void Report(const char* what, const Frames& frames)
{
    std::printf("%-44s %8.2f ms/frame %7.1f fps%s", what, frames.run.MillisecondsPerFrame(),
                frames.run.FramesPerSecond(), frames.run.m_bCut ? " (cut at the time cap)" : "");
    if (frames.figures_seconds > 0.0 && frames.run.m_uiFrames)
        std::printf(", placing the footballers %.2f ms", 1000.0 * frames.figures_seconds / frames.run.m_uiFrames);
    if (const unsigned int n = frames.run.m_uiFrames)
        std::printf("\n%44s %8llu draws, %llu state changes, %llu transforms a frame", "",
                    frames.counts.m_ullDraws / n, frames.counts.StateChanges() / n, frames.counts.m_ullTransforms / n);
    std::printf("\n");
}

// The counts: the device calls of every frame drawn since their last reset.
int Run(HWND window, DeviceCallCounts& counts)
{
    NiDX8Renderer::CreateParams params;
    params.m_pvDeviceWindow = window;
    params.m_pvFocusWindow = window;
    params.m_uiPresentInterval = 0;
    NiDX8RendererPtr device = NiDX8Renderer::Create(params);
    if (!device)
    {
        std::fprintf(stderr, "bench_figures: no Direct3D 8 renderer: %s\n", NiRenderer::GetLastErrorString());
        return 1;
    }
    std::printf("renderer: %s, %u x %u\n", device->GetDriverDescription(), device->GetScreenWidth(),
                device->GetScreenHeight());
    int status = 0;
    {
        // This inner block ends the life of the app, scene, camera and renderer before the device
        // reference is dropped and the platform closed below. The app is declared first and so is
        // destroyed last, after the objects that were given its services.
        DrawnMatchApp app(device);
        fb_match_context context;
        c_game_scene scene;
        BenchOwner owner(&app.m_services);
        c_game_camera camera;
        // Stands in for the interface layer that the renderer's init takes: it reports itself
        // ready and draws nothing, so no menu or score display enters the timings.
        struct NoGui : game_render_layer
        {
            bool is_initialized() const override { return true; }
            void draw(NiCamera*) override {}
        } gui;
        c_game_renderer renderer;
        // The order matters, and the chain stops at the first step that returns non-zero: the
        // camera attaches to the scene's node, which has to exist by then, and the renderer takes
        // the finished scene and camera.
        if (scene.init(&app.m_services, 2) != 0 || scene.init_footballers(context) != 0 ||
            camera.init(&owner, scene.get_scene_object()->get_node()) != 0 ||
            renderer.init(&app.m_services, &scene, &gui, &camera, device) != 0)
        {
            std::fprintf(stderr, "bench_figures: the match scene could not be built:\n%s\n",
                         ReadText("xni_error.txt").c_str());
            return 1;
        }
        // The view is set once, ahead of all the runs, so that they start from the same picture
        // and their times can be compared.
        camera.get_xni_camera()->set_position(NiPoint3(-42.0f, -30.0f, 24.0f));
        camera.get_xni_camera()->set_target(NiPoint3(0.0f, 0.0f, 0.0f));
        c_xni_texture* shirts[2] = {app.m_pool.get_texture("Data\\Game\\Graphics\\Shirts\\bench_red.tga"),
                                    app.m_pool.get_texture("Data\\Game\\Graphics\\Shirts\\bench_blue.tga")};
        c_game_player_core* footballers = scene.get_footballers();
        // The ids are looked up on footballer 0 and used for all the others, so this relies on the
        // animations being numbered alike for every footballer.
        const int run = footballers[0].get_animation_id("rennen");
        const int stand = footballers[0].get_animation_id("idle");
        // Eleven of each side in two lines across the pitch, facing each other; reserves off.
        auto place = [&](bool animated, bool shown)
        {
            // Indices 0 to 13 are one side and 14 to 27 the other; slots 0 to 10 of a side play
            // and 11 to 13 are the hidden reserves. For i = 17, team is 1 and slot is 3, which
            // puts him at x = -25 + 15 = -10, y = 6.
            for (int i = 0; i < c_game_scene::kPlayers; ++i)
            {
                const int team = i / 14;
                const int slot = i % 14;
                c_game_player_core& f = footballers[i];
                // The timelines are emptied first, otherwise the records of the previous run would
                // remain and the unanimated run would still find its animation.
                f.reset_timelines(0.0f);
                f.set_visible(shown && slot < 11);
                const NiPoint3 at(-25.0f + 5.0f * slot, team == 0 ? -6.0f : 6.0f, 0.0f);
                // A move from a point to the same point holds the footballer there. Its length of
                // 10000 lies far beyond the 5 game seconds that 150 frames cover, so it does not
                // run out during a run.
                f.add_move(0.0f, 10000.0f, at, at);
                f.add_rotation(0.0f, 1.0f, team == 0 ? 0.0f : 180.0f, team == 0 ? 0.0f : 180.0f);
                // Even slots run and odd ones stand, which makes six runners and five standing on
                // a side.
                if (animated)
                    f.add_animation(0.0f, 10000.0f, 1.0f, slot % 2 == 0 ? run : stand);
                scene.get_player(i)->set_texture(shirts[team], 272);
            }
            scene.get_ball_view()->set_position(NiPoint3(0.0f, 0.0f, 0.11f));
        };
        // One complete run: it lays the footballers out afresh, starts game time at 0 to match the
        // new timelines, and returns the times and device calls. The shadow setting is not touched
        // here; the caller switches it around the call.
        auto frames = [&](bool animated, bool shown)
        {
            place(animated, shown);
            Frames result;
            float t = 0.0f;
            typedef std::chrono::steady_clock Clock;
            result.run = RunFrames(
                kFrames, kCapSeconds,
                [&]
                {
                    // Game time advances by a fixed thirtieth of a second however long the frame
                    // really took, so a slow machine is asked for the same poses as a fast one.
                    t += 1.0f / 30.0f;
                    const Clock::time_point a = Clock::now();
                    // The clock is read around the scene update alone; the drawing that follows
                    // counts towards the frame time but not towards figures_seconds.
                    scene.update(t);
                    result.figures_seconds += std::chrono::duration<double>(Clock::now() - a).count();
                    renderer.render(t, scene.get_sky_object(), scene.get_ball_layer());
                },
                [&]
                {
                    // RunFrames calls this second function to start the measurement: both totals
                    // go back to zero, so that frames drawn before it do not enter the averages.
                    result.figures_seconds = 0.0;
                    counts = DeviceCallCounts();
                });
            result.counts = counts;
            return result;
        };
        const Frames animated = frames(true, true);
        const Frames still = frames(false, true);
        // The projected shadows are off for this one run and restored straight after, so the
        // remaining runs use the same setting as the first two.
        scene.set_dynamic_shadows(false);
        const Frames flat = frames(true, true);
        scene.set_dynamic_shadows(true);
        const Frames empty = frames(false, false);
        // The footballers' own frame without drawing: placement, culling, shadow choice,
        // animation and posing (their pre-render jobs run into a list nobody draws).
        place(true, true);
        // The footballers have just been placed with timelines that start at 0, so this run needs
        // its own clock starting there too.
        float t_alone = 0.0f;
        timed_entry_list unused;
        NiCamera* main = camera.get_xni_camera()->get_camera();
        const FrameRun alone = RunFrames(kFrames, kCapSeconds,
                                         [&]
                                         {
                                             t_alone += 1.0f / 30.0f;
                                             // The update queues the footballers' jobs and the
                                             // next call carries them out with the match camera.
                                             // In the drawn runs renderer.render follows the
                                             // update; here it is left out, so the drawing cost
                                             // disappears.
                                             scene.update(t_alone);
                                             xni_run_pre_render_updaters(t_alone, main, &unused);
                                             unused.age(0, 1);
                                         });
        std::printf("1024 x 768, graphic quality 2, 22 footballers on the pitch, %u frames a run\n", kFrames);
        Report("match frame, footballers animated", animated);
        Report("match frame, footballers unanimated", still);
        Report("match frame, animated, no projected shadows", flat);
        Report("stadium and ball alone", empty);
        std::printf("%-44s %8.2f ms/frame\n", "footballers' frame work, nothing drawn", alone.MillisecondsPerFrame());
        const double a = animated.run.MillisecondsPerFrame();
        const double s = still.run.MillisecondsPerFrame();
        const double e = empty.run.MillisecondsPerFrame();
        // The divisors are tested first, since a run without a measured time would give zero. With
        // 20 ms animated, 16 ms unanimated and 5 ms empty, the ratio is 1.25 and the footballers'
        // share is 100 * (20 - 5) / 20 = 75%.
        if (s > 0.0 && e > 0.0)
            std::printf("animated / unanimated %.2f; footballers' share of the animated frame %.0f%%; goal 30 fps: "
                        "%s\n",
                        a / s, a > 0.0 ? 100.0 * (a - e) / a : 0.0, animated.run.FramesPerSecond() >= 30.0 ? "met" : "not met");
        // The queued updaters go first, while the footballers they work on still exist; then the
        // renderer, camera and scene are released in the reverse order of their init.
        xni_delete_pre_render_updaters();
        renderer.release(1);
        camera.release(1);
        scene.release(1);
    }
    // The device reference is given up before the platform is closed, and after everything built
    // on it has gone with the block above.
    device = nullptr;
    NiDX8Platform::Close();
    return status;
}
} // namespace

int main()
{
    // The error_code overload is used so that a folder that is absent or still in use does not
    // throw; what an earlier run left behind is cleared before new data is written.
    std::error_code ignored;
    std::filesystem::remove_all(kWork, ignored);
    std::filesystem::create_directories(kWork);
    // From here on every relative path, for writing the data and for the lookups, is taken from
    // the work folder.
    std::filesystem::current_path(kWork);
    DeviceCallCounts counts;
    // The counter is installed before Run creates the renderer and is removed after Run returns.
    // The counts object lives in main, so it is there for as long as calls are being counted.
    DX8CallCounter::Install(counts);
    NiEngineStartup();
    NiAnimationStartup();
    NiFile::OpenPack(nullptr, ".", nullptr);
    xni_set_log_mode(1, 1);
    const std::string error = WriteData();
    if (!error.empty())
    {
        std::fprintf(stderr, "bench_figures: %s\n", error.c_str());
        return 1;
    }
    WNDCLASSA window_class = {};
    window_class.lpfnWndProc = DefWindowProcA;
    window_class.hInstance = GetModuleHandleA(nullptr);
    window_class.lpszClassName = "KvBenchFigures";
    RegisterClassA(&window_class);
    // A popup window has no border or caption, so its drawing area is the full 1024 x 768. If
    // creation fails, the status becomes 1 and the clean-up below still runs.
    HWND window = CreateWindowA("KvBenchFigures", "bench_figures", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight,
                                nullptr, nullptr, window_class.hInstance, nullptr);
    const int status = window ? Run(window, counts) : 1;
    if (window)
        DestroyWindow(window);
    DX8CallCounter::Remove();
    NiFile::OpenPack(nullptr, "", nullptr);
    // Windows does not delete a folder that is the process's current one, so the program steps out
    // before removing it.
    std::filesystem::current_path("..");
    std::filesystem::remove_all(kWork, ignored);
    return status;
}
