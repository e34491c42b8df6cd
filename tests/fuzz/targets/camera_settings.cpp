// The match camera's settings file "Camera.ini": every behaviour set up from the input and
// run a few frames over a ball that moves, whatever the values are.
#include "tests/fuzz/FuzzSupport.h"

#include "libs/client/match_view/camera/c_game_camera.h"
#include "libs/client/match_view/camera/game_camera_owner.h"
#include "libs/engine/core/scene/NiNode.h"
#include "libs/foundation/streams/QNVXORFileStream.h"
#include "libs/match_engine/clock/c_clock_sample_link.h"
#include "libs/match_engine/sim/fb_stepped_clock.h"
#include "libs/match_engine/timeline/fb_match_context.h"

#include "libs/engine/core/math/NiMath.h"

namespace
{
// Takes the camera's calls for a ground marker and ignores them, so a behaviour that uses one runs
// without textures or a scene object.
class fuzz_decal : public game_camera_decal
{
public:
    void set_texture(const char*, unsigned int) override {}
    void set_scale(float) override {}
    void set_position(const NiPoint3&) override {}
    void hide() override {}
};

// Serves as both the camera's owner and the clock's sample link, which is why it can pass itself
// to its own clock. There is no match, selected player or action position, so behaviours run on
// the ball and the clock alone.
class fuzz_owner : public game_camera_owner, public c_clock_sample_link
{
public:
    explicit fuzz_owner(const std::string& folder)
    {
        source.base_folder = QNVString(folder.c_str());
        clock.init(context, this);
        clock.set_synchronising(false);
        clock.start();
    }
    bool is_link_initialized() const override { return true; }
    void send_clock_sample(float, float) override {}
    c_fb_match* get_match() override { return nullptr; }
    c_game_clock* get_clock() override { return &clock; }
    fb_data_source get_data_source() override { return source; }
    c_fb_player* get_selected_player(float) override { return nullptr; }
    bool get_action_position(int, float&, float&) override { return false; }
    game_camera_decal* get_ground_decal(int) override { return &decal; }
    const xni_services* get_services() override { return nullptr; }
    // An ellipse round the pitch centre at a fixed height: time 0 gives (0, 60, 0.11), and a
    // quarter turn later the ball is near (30, 0, 0.11).
    NiPoint3 get_ball_position(float t) override { return NiPoint3(30.0f * NiSin(t), 60.0f * NiCos(t), 0.11f); }

    fb_match_context context;
    fb_stepped_clock clock;
    fb_data_source source;
    fuzz_decal decal;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    // Made once per process; each input overwrites the same Camera.ini in it.
    static const FuzzScratchFolder scratch("camera");
    static const std::string folder = scratch.Path().string();
    std::filesystem::create_directories(folder + "/Data/Game/Football");
    QNVXORFileStream stream;
    stream.OpenWrite(QNVString((folder + "/Data/Game/Football/Camera.ini").c_str()));
    if (aSize > 0)
        stream.Write(aData, static_cast<int>(aSize));
    // Closed before the camera is set up, so that the whole file is on disk when it is read.
    stream.Close();

    // Declared before the camera, so it is destroyed after it; the camera is given a pointer to
    // it.
    fuzz_owner owner(folder);
    NiPointer<NiNode> root = new NiNode;
    c_game_camera camera;
    if (camera.init(&owner, root) != 0)
        return 0;
    camera.set_pitch_bounds(-35.0f, -50.0f, 35.0f, 50.0f);
    for (int id = 0; id < c_game_camera::kSlots; ++id)
    {
        camera.select_behaviour(id);
        for (int frame = 0; frame < 3; ++frame)
        {
            // Time is moved by hand, then the clock updated, then the camera run with the new game
            // time. It carries on across behaviours: three frames add 0.12 to real time for each
            // slot.
            owner.clock.real_time += 0.04f;
            owner.clock.update();
            camera.update(owner.clock.get_game_time());
        }
    }
    camera.release(1);
    return 0;
}
