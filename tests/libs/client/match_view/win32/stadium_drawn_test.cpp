// Our stadium drawn by the match renderer on a real Direct3D 8 device from the match camera
// at fixed places, read back from the presented frame: the pitch's lines where the field's
// sizes and the camera's projection put them, the goals at both ends, the sky behind.
#include "libs/client/match_view/camera/c_game_camera.h"
#include "libs/client/match_view/scene/c_game_scene.h"
#include "tests/libs/client/match_view/scene_test_support.h"
#include "tests/libs/client/match_view/win32/drawn_match_support.h"
#include "tests/libs/engine/render/dx8/win32/dx8_test_screen.h"

#include <doctest/doctest.h>

namespace
{
bool White(const Dx8Pixel& p)
{
    return p.r > 200 && p.g > 200 && p.b > 200;
}
bool Grass(const Dx8Pixel& p)
{
    return p.g > p.r + 40 && p.g > p.b + 40;
}
} // namespace

TEST_CASE("drawn stadium: the match camera shows the lines where the field puts them, both goals and the sky")
{
    MatchSceneFiles files;
    WriteOurStadiumFiles();
    WriteOurFigureFiles();
    WriteSceneSettings("[BACK]\nSKY=Data\\Game\\Graphics\\sky.nif\nBKG1=Data\\Game\\BKG\\stadium1.nif\n"
                       "[VARS]\nLIGHT=1\n");
    Dx8TestScreen screen(640, 480, WS_POPUP, "KvStadiumWindow", 3);
    DrawnMatchApp app(screen.renderer);

    c_game_scene scene;
    REQUIRE(scene.init(&app.m_services, 0) == 0);
    DrawnOwner owner("stadium_camera", &app.m_services);
    owner.write_settings(camera_test_settings());
    c_game_camera camera;
    REQUIRE(camera.init(&owner, scene.get_scene_object()->get_node()) == 0);
    NoGui gui;
    c_game_renderer renderer;
    REQUIRE(renderer.init(&app.m_services, &scene, &gui, &camera, screen.renderer) == 0);

    // Places the match camera and draws one frame; the pixel of a match point.
    auto draw_from = [&](const NiPoint3& eye, const NiPoint3& target)
    {
        camera.get_xni_camera()->set_position(eye);
        camera.get_xni_camera()->set_target(target);
        scene.get_scene_object()->update(0.0f, 0);
        REQUIRE(renderer.render(0.0f, scene.get_sky_object(), nullptr) == 0);
    };
    auto pixel_of = [&](const NiPoint3& point)
    {
        int x = -1, y = -1;
        REQUIRE(camera.pitch_to_screen(point, x, y) == 1);
        REQUIRE(x >= 0);
        REQUIRE(x < 640);
        REQUIRE(y >= 0);
        REQUIRE(y < 480);
        return screen.pixel(x, y);
    };
    // The stadium's ground lies 0.05 under the field node, its lines 0.03 above it.
    const float line_z = -0.02f;

    SUBCASE("over goal 1's areas: the lines of FieldDb.ini's sizes, grass beside them")
    {
        draw_from(NiPoint3(0.0f, -52.0f, 40.0f), NiPoint3(0.0f, -42.0f, 0.0f));
        CHECK(gui.draws == 1);
        // FieldDb.ini: 70 x 100, penalty area 32 wide and 13 deep, penalty spot 9 out, goal 6
        // wide; the goal area reaches 5.5 beside the posts and 5.5 deep; lines 0.12 wide
        // inside the areas they bound.
        struct Spot
        {
            const char* what;
            NiPoint3 at;
            bool white;
        };
        const Spot spots[] = {
            {"goal area, right side line", NiPoint3(8.44f, -47.0f, line_z), true},
            {"goal area, left side line", NiPoint3(-8.44f, -47.0f, line_z), true},
            {"goal area, front line", NiPoint3(4.0f, -44.56f, line_z), true},
            {"penalty area, front line", NiPoint3(-6.0f, -37.06f, line_z), true},
            {"penalty spot", NiPoint3(0.0f, -41.0f, line_z), true},
            {"grass outside the goal area", NiPoint3(9.5f, -47.0f, line_z), false},
            {"grass inside the goal area", NiPoint3(-7.0f, -47.0f, line_z), false},
            {"grass before the penalty area", NiPoint3(-6.0f, -36.0f, line_z), false},
            {"grass beside the spot", NiPoint3(1.0f, -41.0f, line_z), false},
        };
        for (const Spot& spot : spots)
        {
            CAPTURE(std::string(spot.what));
            const Dx8Pixel p = pixel_of(spot.at);
            CAPTURE(p.r);
            CAPTURE(p.g);
            CAPTURE(p.b);
            CHECK((spot.white ? White(p) : Grass(p)));
        }
    }

    SUBCASE("looking up from the centre spot: the sky above the stands")
    {
        draw_from(NiPoint3(0.0f, 0.0f, 1.8f), NiPoint3(0.0f, 60.0f, 25.0f));
        for (const int x : {100, 320, 540})
        {
            const Dx8Pixel sky = screen.pixel(x, 100);
            CAPTURE(x);
            CAPTURE(sky.r);
            CAPTURE(sky.g);
            CAPTURE(sky.b);
            CHECK(sky.b > 190);
            CHECK(sky.b > sky.r + 40);
        }
    }

    SUBCASE("from each penalty spot: the goal's white posts and crossbar, none beside them")
    {
        for (const float side : {1.0f, -1.0f})
        {
            CAPTURE(side);
            draw_from(NiPoint3(0.0f, side * 20.0f, 3.0f), NiPoint3(0.0f, side * 50.0f, 1.1f));
            // Goal 6 wide and 2.2 high, posts 0.12 thick standing behind the line.
            const float post_y = side * 50.06f;
            CHECK(White(pixel_of(NiPoint3(3.06f, post_y, 1.0f))));
            CHECK(White(pixel_of(NiPoint3(-3.06f, post_y, 1.0f))));
            CHECK(White(pixel_of(NiPoint3(0.0f, post_y, 2.21f))));
            CHECK_FALSE(White(pixel_of(NiPoint3(4.5f, post_y, 1.0f))));
            CHECK_FALSE(White(pixel_of(NiPoint3(-4.5f, post_y, 1.0f))));
        }
    }

    renderer.release(0);
    camera.release(0);
    scene.release(0);
}
