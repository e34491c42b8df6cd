// A recorded match drawn by the match renderer on a real Direct3D 8 device: the simulator
// plays seed 3 headless, and at a moment of open play the scene's footballers take each
// player's place, facing and animation record from the match's timelines and the ball its
// place. Read back from the presented frames: every footballer where the camera projects his
// timeline position, in his side's shirt colour (each frame beside the same view without
// him, since the stadium's boards wear colours too), a running one changing his pose when his
// record says stand, and the ball with its shadow where the ball's timeline puts it.
#include "libs/client/match_view/camera/c_game_camera.h"
#include "libs/client/match_view/scene/c_game_scene.h"
#include "libs/engine/core/math/NiMath.h"
#include "libs/match_engine/objects/fb_match_states.h"
#include "libs/match_engine/player/kf_animation.h"
#include "tests/libs/client/match_view/scene_test_support.h"
#include "tests/libs/client/match_view/win32/drawn_match.h"
#include "tests/libs/engine/render/dx8/win32/dx8_test_screen.h"
#include "tests/libs/match_engine/match_test_support.h"
#include "tools/matchsim/MatchSim.h"
#include "tools/matchsim/MatchSimClient.h"
#include "tools/matchsim/MatchSimData.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
const int kWidth = 640;
const int kHeight = 480;
// The sides' shirts: our pictures of one colour each.
const char* const kShirts[2] = {"Data\\Game\\Graphics\\Shirts\\test_red.tga",
                                "Data\\Game\\Graphics\\Shirts\\test_blue.tga"};

bool Red(const Dx8Pixel& p)
{
    return p.r > 150 && p.g < 90 && p.b < 90;
}
bool Blue(const Dx8Pixel& p)
{
    return p.b > 150 && p.r < 90 && p.g < 90;
}
bool White(const Dx8Pixel& p)
{
    return p.r > 200 && p.g > 200 && p.b > 200;
}

// The pixels of one colour in a frame: how many, their centre and extent.
struct Blob
{
    int count = 0;
    float x = 0.0f, y = 0.0f;
    int left = kWidth, right = -1, top = kHeight, bottom = -1;
    // The width of the blob's lowest quarter (the legs).
    int low_width = 0;
};

// The pixels of the colour in the frame that the background frame (the same view without
// the footballer) does not have there: the stadium's boards and stands may wear it too.
template <typename Test>
Blob FindBlob(const std::vector<Dx8Pixel>& frame, const std::vector<Dx8Pixel>& background, Test colour)
{
    auto is_colour = [&](int at) { return colour(frame[at]) && !colour(background[at]); };
    Blob blob;
    double sx = 0.0, sy = 0.0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (is_colour(y * kWidth + x))
            {
                ++blob.count;
                sx += x;
                sy += y;
                blob.left = std::min(blob.left, x);
                blob.right = std::max(blob.right, x);
                blob.top = std::min(blob.top, y);
                blob.bottom = std::max(blob.bottom, y);
            }
    if (blob.count == 0)
        return blob;
    blob.x = static_cast<float>(sx / blob.count);
    blob.y = static_cast<float>(sy / blob.count);
    const int low_top = blob.bottom - (blob.bottom - blob.top) / 4;
    int low_left = kWidth, low_right = -1;
    for (int y = low_top; y <= blob.bottom; ++y)
        for (int x = blob.left; x <= blob.right; ++x)
            if (is_colour(y * kWidth + x))
            {
                low_left = std::min(low_left, x);
                low_right = std::max(low_right, x);
            }
    blob.low_width = low_right - low_left + 1;
    return blob;
}

// A footballer of the recorded match at the drawn moment.
struct Recorded
{
    int index;
    int team;
    NiPoint3 position;
    float facing;
    std::string animation;
};
} // namespace

TEST_CASE("drawn match: every footballer where his timeline puts him, in his side's colour, posed as his "
          "animation says, and the ball with its shadow")
{
    MatchSceneFiles files;
    WriteOurStadiumFiles();
    WriteOurFigureFiles();
    WriteSolidPicture(std::string("Data/Game/Graphics/Shirts/test_red.tga"), 0xFF0000FFu);
    WriteSolidPicture(std::string("Data/Game/Graphics/Shirts/test_blue.tga"), 0x0000FFFFu);
    WriteSceneSettings("[BACK]\nSKY=Data\\Game\\Graphics\\sky.nif\nBKG1=Data\\Game\\BKG\\stadium1.nif\n"
                       "[VARS]\nLIGHT=0\n");

    // The recorded match, played headless to a moment of open play.
    const std::string folder = "figures_match";
    std::string error;
    REQUIRE_MESSAGE(matchsim_write_data(KV_MATCH_DATA_SOURCE, folder, 240.0f, false, error), error);
    matchsim_options options;
    options.data_folder = folder;
    options.seed = 3;
    options.fast = true;
    matchsim_match match(options);
    const float kDrawnAfter = 40.0f;
    float t = 0.0f;
    while (match.step())
    {
        t = match.client(0).clock().get_game_time();
        if (t >= kDrawnAfter && match.client(0).match().get_current_state() == MATCH_STATE_PLAY)
            break;
    }
    REQUIRE(t >= kDrawnAfter);
    matchsim_client& played = match.client(0);
    c_game_player_core* recorded = played.footballers();

    Dx8TestScreen screen(kWidth, kHeight, WS_POPUP, "KvFiguresWindow", 3);
    DrawnMatchApp app(screen.renderer);
    fb_match_context context;
    c_game_scene scene;
    REQUIRE(scene.init(&app.m_services, 0) == 0);
    REQUIRE(scene.init_footballers(context) == 0);
    DrawnOwner owner("figures_camera", &app.m_services);
    owner.write_settings(camera_test_settings());
    c_game_camera camera;
    REQUIRE(camera.init(&owner, scene.get_scene_object()->get_node()) == 0);
    NoGui gui;
    c_game_renderer renderer;
    REQUIRE(renderer.init(&app.m_services, &scene, &gui, &camera, screen.renderer) == 0);

    // Each shown footballer takes his record at t: place, facing, and the animation record
    // (its start keeps the phase) under the name the match played.
    std::vector<Recorded> shown;
    for (int i = 0; i < c_game_scene::kPlayers; ++i)
    {
        c_game_player_core& from = recorded[i];
        c_game_player_core& to = scene.get_footballers()[i];
        to.set_visible(from.is_visible());
        if (!from.is_visible())
            continue;
        const NiPoint3 p = from.get_position_at(t);
        const float facing = from.get_shown_rotation_at(t);
        to.add_move(t - 1.0f, 2.0f, p, p);
        to.add_rotation(t - 1.0f, 2.0f, facing, facing);
        std::string name;
        if (const kf_animation_t* a = dynamic_cast<const kf_animation_t*>(from.animation_timeline().get_keyframe_at(t)))
        {
            name = from.get_animations()->name_of(a->animation_id);
            const int id = to.get_animation_id(name.c_str());
            REQUIRE(id >= 0);
            to.add_animation(a->start, a->end - a->start, 1.0f, id);
        }
        c_game_player* player = scene.get_player(i);
        REQUIRE(player->set_texture(app.m_pool.get_texture(kShirts[i / 14]), 272) == 0);
        shown.push_back({i, i / 14, p, facing, name});
    }
    REQUIRE(shown.size() == 22);
    const NiPoint3 ball = played.match().get_ball()->get_position_at(t);
    scene.get_ball_view()->set_position(ball);

    // Draws the frame at t with only the footballers the test names shown; the frame read back.
    auto draw = [&](const NiPoint3& eye, const NiPoint3& target, const std::vector<int>& only)
    {
        for (const Recorded& r : shown)
            scene.get_footballers()[r.index].set_visible(
                std::find(only.begin(), only.end(), r.index) != only.end());
        camera.get_xni_camera()->set_position(eye);
        camera.get_xni_camera()->set_target(target);
        REQUIRE(scene.update(t) == 0);
        scene.get_scene_object()->update(t, 0);
        REQUIRE(renderer.render(t, scene.get_sky_object(), scene.get_ball_layer()) == 0);
        return screen.Read(0, 0, kWidth, kHeight);
    };
    auto project = [&](const NiPoint3& point, int& x, int& y)
    {
        REQUIRE(camera.pitch_to_screen(point, x, y) == 1);
    };

    SUBCASE("each footballer where the camera projects his timeline position, in his side's colour")
    {
        for (const Recorded& r : shown)
        {
            CAPTURE(r.index);
            CAPTURE(r.position.x);
            CAPTURE(r.position.y);
            CAPTURE(r.animation);
            // From high above the pitch, 6 m from him on the centre's side whichever half he
            // stands in (each footballer seen at the same steep angle), not aimed at him: he
            // stands off the middle of the picture, grass around him.
            const float toward_centre = r.position.y < 0.0f ? 6.0f : -6.0f;
            const NiPoint3 eye(0.7f * r.position.x, r.position.y + toward_centre, 22.0f);
            const NiPoint3 target(r.position.x + 1.5f, r.position.y + 1.0f, 0.0f);
            const std::vector<Dx8Pixel> background = draw(eye, target, {});
            const std::vector<Dx8Pixel> frame = draw(eye, target, {r.index});
            const Blob own = FindBlob(frame, background, r.team == 0 ? Red : Blue);
            const Blob other = FindBlob(frame, background, r.team == 0 ? Blue : Red);
            CHECK(own.count > 40);
            CHECK(other.count == 0);
            // His middle, a metre above where his timeline stands him.
            int x = 0, y = 0;
            project(r.position + NiPoint3(0.0f, 0.0f, 1.0f), x, y);
            CAPTURE(own.x);
            CAPTURE(own.y);
            CAPTURE(x);
            CAPTURE(y);
            // A kicking footballer leans into the kick: his middle a little lower and toward it.
            const float lean = r.animation == "schieten1" ? 2.0f : 0.0f;
            CHECK(std::fabs(own.x - static_cast<float>(x)) <= 4.0f + lean);
            CHECK(std::fabs(own.y - static_cast<float>(y)) <= 4.0f + lean);
        }
    }

    SUBCASE("a running footballer changes his pose when his record says stand")
    {
        const Recorded* runner = nullptr;
        for (const Recorded& r : shown)
            if (!runner && (r.animation == "rennen" || r.animation == "renspring" || r.animation == "lopen"))
                runner = &r;
        REQUIRE(runner);
        CAPTURE(runner->index);
        CAPTURE(runner->animation);
        // Seen from his side (the facing angle: 0 along +y, 90 along +x), 10 m off.
        const float a = runner->facing * 3.1415927f / 180.0f;
        const NiPoint3 side(NiCos(a), -NiSin(a), 0.0f);
        const NiPoint3 middle = runner->position + NiPoint3(0.0f, 0.0f, 0.9f);
        auto colour = runner->team == 0 ? Red : Blue;
        const std::vector<Dx8Pixel> background = draw(middle + side * 10.0f, middle, {});
        const std::vector<Dx8Pixel> running = draw(middle + side * 10.0f, middle, {runner->index});
        c_game_player_core& footballer = scene.get_footballers()[runner->index];
        REQUIRE(footballer.add_animation(t - 0.5f, 2.0f, 1.0f, footballer.get_animation_id("idle")) == 0);
        const std::vector<Dx8Pixel> standing = draw(middle + side * 10.0f, middle, {runner->index});
        const Blob run_blob = FindBlob(running, background, colour);
        const Blob stand_blob = FindBlob(standing, background, colour);
        REQUIRE(run_blob.count > 100);
        REQUIRE(stand_blob.count > 100);
        // The silhouettes differ: pixels of the one that the other lacks.
        int differing = 0;
        for (size_t k = 0; k < running.size(); ++k)
            if (colour(running[k]) != colour(standing[k]))
                ++differing;
        CAPTURE(run_blob.count);
        CAPTURE(stand_blob.count);
        CAPTURE(differing);
        CHECK(differing * 5 > run_blob.count);
        // Standing, his feet are together: the legs' quarter no wider than the running one.
        CAPTURE(run_blob.low_width);
        CAPTURE(stand_blob.low_width);
        CHECK(stand_blob.low_width <= run_blob.low_width);
    }

    SUBCASE("the ball white where its timeline puts it, its shadow darkening the grass under it")
    {
        CAPTURE(ball.x);
        CAPTURE(ball.y);
        CAPTURE(ball.z);
        const NiPoint3 ground(ball.x, ball.y, 0.0f);
        const std::vector<Dx8Pixel> frame = draw(ground + NiPoint3(0.0f, -5.0f, 3.0f), ground, {});
        const Blob white = FindBlob(frame, std::vector<Dx8Pixel>(frame.size(), Dx8Pixel{0, 0, 0}), White);
        int x = 0, y = 0;
        project(NiPoint3(ball.x, ball.y, std::max(ball.z, 0.11f)), x, y);
        CHECK(White(frame[y * kWidth + x]));
        // The shadow (half a metre across) reaches out behind the ball; the grass beyond it is
        // brighter.
        int sx = 0, sy = 0, gx = 0, gy = 0;
        project(NiPoint3(ball.x + 0.18f, ball.y + 0.15f, 0.0f), sx, sy);
        project(NiPoint3(ball.x + 0.18f, ball.y + 0.6f, 0.0f), gx, gy);
        const Dx8Pixel shadow = frame[sy * kWidth + sx];
        const Dx8Pixel grass = frame[gy * kWidth + gx];
        CAPTURE(shadow.sum());
        CAPTURE(grass.sum());
        CHECK(shadow.sum() * 4 < grass.sum() * 3);
        CHECK(white.count > 20);
    }

    renderer.release(0);
    camera.release(0);
    scene.release(0);
}
