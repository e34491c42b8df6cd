// What the match's drawn tests share: a match built on the drawn match application over our
// stadium: the scene from "scene.ini" (with our footballers), the match camera with the test
// settings and the renderer with a counted stand-in for the in-match GUI, on a real Direct3D 8
// device of 640 x 480.
#pragma once

#include "libs/client/match_view/camera/c_game_camera.h"
#include "libs/client/match_view/scene/c_game_renderer.h"
#include "libs/client/match_view/scene/c_game_scene.h"
#include "tests/libs/client/match_view/camera_test_support.h"
#include "tests/libs/client/match_view/scene_test_support.h"
#include "tests/libs/client/match_view/win32/drawn_match_app.h"
#include "tests/libs/engine/render/dx8/win32/dx8_test_screen.h"

#include <doctest/doctest.h>

#include <vector>

class DrawnOwner : public camera_test_owner
{
public:
    DrawnOwner(const char* folder, const xni_services* services)
        : camera_test_owner(folder)
        , m_services(services)
    {
    }
    const xni_services* get_services() override { return m_services; }

private:
    const xni_services* m_services;
};

// Counts its draws; draws the screen polygons given, as the in-match GUI draws its windows'.
class NoGui : public game_render_layer
{
public:
    bool is_initialized() const override { return true; }
    void draw(NiCamera*) override
    {
        ++draws;
        if (!renderer || polygons.empty())
            return;
        renderer->BeginFrame();
        renderer->DrawScreenPolygons(polygons.data(), static_cast<unsigned int>(polygons.size()));
        renderer->EndFrame();
    }
    int draws = 0;
    NiRenderer* renderer = nullptr;
    std::vector<NiScreenPolygon*> polygons;
};

// Our stadium with the sky, lit, through the match's scene, camera and renderer. The files
// live in the test's work folder (MatchSceneFiles).
class DrawnMatch
{
public:
    enum
    {
        WIDTH = 640,
        HEIGHT = 480
    };

    explicit DrawnMatch(const char* camera_folder)
        : screen(WIDTH, HEIGHT, WS_POPUP, "KvStadiumWindow", 3)
        , app(screen.renderer)
        , owner(camera_folder, &app.m_services)
    {
        WriteOurStadiumFiles();
        WriteOurFigureFiles();
        WriteSceneSettings("[BACK]\nSKY=Data\\Game\\Graphics\\sky.nif\nBKG1=Data\\Game\\BKG\\stadium1.nif\n"
                           "[VARS]\nLIGHT=1\n");
        REQUIRE(scene.init(&app.m_services, 0) == 0);
        owner.write_settings(camera_test_settings());
        REQUIRE(camera.init(&owner, scene.get_scene_object()->get_node()) == 0);
        REQUIRE(renderer.init(&app.m_services, &scene, &gui, &camera, screen.renderer) == 0);
        gui.renderer = screen.renderer;
    }
    ~DrawnMatch()
    {
        renderer.release(0);
        camera.release(0);
        scene.release(0);
    }

    void look(const NiPoint3& eye, const NiPoint3& target)
    {
        camera.get_xni_camera()->set_position(eye);
        camera.get_xni_camera()->set_target(target);
    }
    // One frame at the time, the scene updated first; the after-scene layer (the ball's) when
    // given.
    void draw(float time = 0.0f, game_render_layer* after_scene = nullptr)
    {
        scene.get_scene_object()->update(time, 0);
        REQUIRE(renderer.render(time, scene.get_sky_object(), after_scene) == 0);
    }
    void draw_from(const NiPoint3& eye, const NiPoint3& target)
    {
        look(eye, target);
        draw();
    }
    // The window pixel of a match point (which must lie in view).
    void place_of(const NiPoint3& point, int& x, int& y)
    {
        x = y = -1;
        REQUIRE(camera.pitch_to_screen(point, x, y) == 1);
        REQUIRE(x >= 0);
        REQUIRE(x < WIDTH);
        REQUIRE(y >= 0);
        REQUIRE(y < HEIGHT);
    }
    Dx8Pixel pixel_of(const NiPoint3& point)
    {
        int x, y;
        place_of(point, x, y);
        return screen.pixel(x, y);
    }

    MatchSceneFiles files;
    Dx8TestScreen screen;
    DrawnMatchApp app;
    c_game_scene scene;
    DrawnOwner owner;
    c_game_camera camera;
    NoGui gui;
    c_game_renderer renderer;
};
