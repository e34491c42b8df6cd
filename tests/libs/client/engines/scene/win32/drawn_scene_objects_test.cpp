// The 3D wrappers drawn on a real Direct3D 8 device and read back from its back buffer: a
// textured, environment-mapped sphere under a directional light casting a projected shadow on
// a loaded ground quad, a loaded ball skinned with the texture file it names, and the
// "scene.ini" backgrounds, the second from the clone cache, drawn half-transparent in one
// alpha-sorted render pass. The loaded scenes are our scene tool's ground, ball and pane.
#include "libs/client/engines/geometry/c_xni_sphere.h"
#include "libs/client/engines/lights/c_xni_directional_light.h"
#include "libs/client/engines/lights/c_xni_env_map.h"
#include "libs/client/engines/properties/xni_texture_flags.h"
#include "libs/client/engines/scene/c_m3d_object.h"
#include "libs/client/engines/scene/c_m3d_object_array.h"
#include "libs/client/engines/scene/xni_render_pass.h"
#include "libs/client/engines/shadows/c_xni_shadow_object.h"
#include "libs/engine/core/properties/NiMaterialProperty.h"
#include "tests/libs/client/engines/scene/scene_test_support.h"
#include "tests/libs/client/engines/scene/win32/drawn_scene_app.h"
#include "tests/libs/client/engines/screen/win32/dx8_window.h"
#include "tests/libs/engine/scene_tool_run.h"
#include "tools/imageforge/ImageForge.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

namespace
{
// A camera at the origin looking along x (up y, right z) over the whole window.
NiCameraPtr MakeCamera(NiRenderer* renderer, NiAVObject* scene)
{
    NiCameraPtr camera = new NiCamera;
    NiFrustum frustum;
    frustum.m_fLeft = -0.5f;
    frustum.m_fRight = 0.5f;
    frustum.m_fTop = 0.375f;
    frustum.m_fBottom = -0.375f;
    frustum.m_fNear = 1.0f;
    frustum.m_fFar = 100.0f;
    camera->SetViewFrustum(frustum);
    camera->SetRenderer(renderer);
    camera->SetScene(scene);
    camera->Update(0.0f);
    return camera;
}

void WriteSolidTexture(const char* file_name, unsigned char r, unsigned char g, unsigned char b)
{
    ImageForge::Picture picture;
    picture.width = picture.height = 16;
    for (unsigned int i = 0; i < picture.width * picture.height; ++i)
        picture.rgba.insert(picture.rgba.end(), {r, g, b, 255});
    WriteLooseImage(file_name, ImageForge::TgaTrueColour(picture, 32, true, false));
}

// Writes our scene tool's scene into the work folder, scrambled as the game keeps loose files.
void WriteToolScene(const char* scene, const char* file_name)
{
    const ToolRun run = RunTool(std::string("write ") + scene + " " + file_name);
    INFO(run.kOutput);
    REQUIRE(run.dwExitCode == 0);
}

NiMaterialProperty* MakeMaterial(const NiColor& emittance, float alpha)
{
    NiMaterialProperty* material = new NiMaterialProperty;
    material->SetAmbientColor(NiColor(0.0f, 0.0f, 0.0f));
    material->SetDiffuseColor(NiColor(0.0f, 0.0f, 0.0f));
    material->SetEmittance(emittance);
    material->SetAlpha(alpha);
    return material;
}

// The lowest channel sum along a pixel row between two columns: where a shadow darkens it.
// A white light from above and behind the eye on the object, hung into its tree so its world
// direction follows the scene's update.
void AddSun(c_m3d_object& object, c_xni_directional_light& sun)
{
    REQUIRE(sun.create() == 0);
    NiPoint3 down(1, -1, 0);
    sun.set_direction(down);
    sun.set_diffuse_color(NiColor(1, 1, 1));
    sun.set_ambient_color(NiColor(0, 0, 0));
    REQUIRE(sun.attach(object.get_node()) == 0);
    REQUIRE(object.add_light(sun.get_light()) == 0);
}

int DarkestInRow(Dx8Window& window, int y, int left, int right)
{
    int darkest = 3 * 255;
    for (int x = left; x <= right; x += 2)
        darkest = std::min(darkest, window.pixel(x, y).sum());
    return darkest;
}
} // namespace

TEST_CASE(
    "drawn scene objects: lit textured ball with its environment map, its shadow follows it on the ground")
{
    SceneTestSetup setup;
    Dx8Window window;
    DrawnSceneApp app(window.renderer);
    WriteSolidTexture("ball_orange.tga", 255, 128, 0);
    WriteSolidTexture("chrome_blue.tga", 0, 0, 255);
    WriteToolScene("ground", "ground.nif");

    // The tool's grey ground (12 x 8) 1.5 below the eye, from 3 to 15 ahead.
    c_m3d_object pitch;
    pitch.set_services(app.services());
    REQUIRE(pitch.load(nullptr, "ground.nif", 0, nullptr, 1) == 0);
    pitch.set_position(NiPoint3(9, -1.5f, 0));

    // The ball: radius 0.5, resting 0.5 above the ground, 6 ahead.
    c_m3d_object ball;
    ball.set_services(app.services());
    REQUIRE(ball.create_empty(nullptr) == 0);
    c_xni_sphere sphere;
    REQUIRE(sphere.build(NiPoint3(0, 0, 0), 12, 16, 0.5f, 0.5f, 0.5f) == 0);
    c_xni_texture* skin = app.m_pool.get_texture("ball_orange.tga");
    REQUIRE(skin);
    REQUIRE(sphere.set_texture(skin, XNI_APPLY_MODULATE_BIT | XNI_FILTER_BILERP_BIT) == 0);
    REQUIRE(ball.add_vertex_buffer(&sphere) == 0);
    NiMaterialProperty* white = new NiMaterialProperty;
    white->SetAmbientColor(NiColor(0.2f, 0.2f, 0.2f));
    white->SetDiffuseColor(NiColor(1.0f, 1.0f, 1.0f));
    white->SetEmittance(NiColor(0.0f, 0.0f, 0.0f));
    REQUIRE(ball.add_property(white) == 0);
    app.add_node(ball.get_node());
    ball.set_position(NiPoint3(6, -0.5f, 0));

    // Light from above and behind the eye: the ball's top is lit, its underside is not.
    c_xni_directional_light sun;
    AddSun(ball, sun);
    c_xni_env_map chrome;
    chrome.set_services(app.services());
    REQUIRE(chrome.create("chrome_blue.tga") == 0);
    REQUIRE(chrome.set_enabled(1) == 0);
    REQUIRE(chrome.attach(ball.get_node()) == 0);

    c_xni_shadow_object shadow;
    shadow.set_services(app.services());
    REQUIRE(shadow.create(ball.get_node(), pitch.get_node(), window.renderer, 6) == 0);

    NiCameraPtr camera = MakeCamera(window.renderer, app.m_root);
    auto frame = [&]()
    {
        app.m_root->Update(0.0f);
        app.m_root->RefreshPropertyState();
        app.m_root->RefreshEffectState();
        REQUIRE(shadow.render(0.0f) == 0);
        camera->ClearViewport(NiRenderer::CLEAR_ALL);
        camera->Render();
    };

    // The ball's centre is at (0.5, 0.39) of the window, its radius 0.083 of the width; its
    // shadow lies straight below on the ground, around (0.5, 0.17).
    frame();
    const Dx8Pixel top = window.pixel_at(0.5f, 0.43f);
    const Dx8Pixel underside = window.pixel_at(0.5f, 0.33f);
    const Dx8Pixel mapped = window.pixel_at(0.5f, 0.39f);
    const Dx8Pixel ground = window.pixel_at(0.2f, 0.17f);
    const int shadow_row = static_cast<int>((1.0f - 0.165f) * Dx8Window::HEIGHT);
    const int under_first = DarkestInRow(window, shadow_row, 140, 180);
    const int beside_first = DarkestInRow(window, shadow_row, 220, 260);
    window.renderer->DisplayFrame();
    chrome.set_enabled(0);
    frame();
    const Dx8Pixel unmapped = window.pixel_at(0.5f, 0.39f);
    window.renderer->DisplayFrame();
    // The ball rolls 1.5 to the right (to 0.75 of the width): its shadow goes with it.
    ball.set_position(NiPoint3(6, -0.5f, 1.5f));
    frame();
    const int under_second = DarkestInRow(window, shadow_row, 140, 180);
    const int beside_second = DarkestInRow(window, shadow_row, 220, 260);
    window.renderer->DisplayFrame();

    // Orange texels (green half of red) modulated by the light: bright on top, dim below.
    CHECK(top.r >= 200);
    CHECK(underside.r <= top.r - 80);
    CHECK(std::abs(2 * top.g - top.r) <= 12);
    CHECK(std::abs(2 * underside.g - underside.r) <= 12);
    // The blue environment map adds its colour while enabled, and nothing when switched off.
    CHECK(mapped.b >= 240);
    CHECK(unmapped.b <= 8);
    CHECK(std::abs(mapped.r - unmapped.r) <= 8);
    // The ground's 0.7 grey, darkened to 0.55 of it where the silhouette falls.
    CHECK(std::abs(ground.r - 178) <= 8);
    CHECK(std::abs(ground.b - 178) <= 8);
    CHECK(std::abs(beside_first - 3 * 178) <= 24);
    CHECK(std::abs(under_first - 3 * 98) <= 24);
    CHECK(std::abs(under_second - 3 * 178) <= 24);
    CHECK(std::abs(beside_second - 3 * 98) <= 24);

    shadow.release(0);
    chrome.release(0);
    sun.release(0);
}

TEST_CASE("drawn scene objects: a loaded ball, skinned from the texture file it names, shaded by a light")
{
    SceneTestSetup setup;
    Dx8Window window;
    DrawnSceneApp app(window.renderer);
    WriteSolidTexture("ball.tga", 255, 128, 0);
    WriteToolScene("ball", "ball.nif");

    // Radius 0.5, 6 ahead: its centre in the middle of the window, 0.11 of the height high.
    c_m3d_object ball;
    ball.set_services(app.services());
    REQUIRE(ball.load(nullptr, "ball.nif", 0, nullptr, 1) == 0);
    ball.set_position(NiPoint3(6, 0, 0));
    c_xni_directional_light sun;
    AddSun(ball, sun);

    NiCameraPtr camera = MakeCamera(window.renderer, app.m_root);
    app.m_root->Update(0.0f);
    app.m_root->RefreshPropertyState();
    app.m_root->RefreshEffectState();
    camera->ClearViewport(NiRenderer::CLEAR_ALL);
    camera->Render();
    const Dx8Pixel top = window.pixel_at(0.5f, 0.57f);
    const Dx8Pixel underside = window.pixel_at(0.5f, 0.43f);
    window.renderer->DisplayFrame();

    // The file's orange (green half of red) under the light: bright on top, dim below.
    CHECK(top.r >= 200);
    CHECK(underside.r <= top.r - 80);
    CHECK(std::abs(2 * top.g - top.r) <= 12);
    CHECK(std::abs(2 * underside.g - underside.r) <= 12);
    CHECK(top.b <= 8);
    sun.release(0);
}

TEST_CASE("drawn scene objects: the backgrounds of scene.ini, the second from the clone cache, alpha-sorted")
{
    SceneTestSetup setup;
    Dx8Window window;
    DrawnSceneApp app(window.renderer);
    // The tool's unit pane facing the eye, blended by its alpha; each background gives it a colour.
    WriteToolScene("pane", "pane.nif");
    {
        std::ofstream ini("scene.ini");
        ini << "[BACK]\r\nBKG1=data\\pane.nif\r\nBKG2=pane.nif\r\n";
    }

    c_m3d_object_array backgrounds;
    REQUIRE(backgrounds.load(nullptr, "BACK", "BKG") == 0);
    REQUIRE(backgrounds.get_count() == 2);
    c_m3d_object objects[2];
    for (int i = 0; i < 2; ++i)
    {
        CAPTURE(i);
        objects[i].set_services(app.services());
        REQUIRE(objects[i].load(nullptr, backgrounds.get_file_name(i).c_str(), 0, nullptr, 1) == 0);
    }
    CHECK(DebugLogCount("Starting load") == 1); // the second is a clone
    CHECK(objects[0].get_node() != objects[1].get_node());

    // The near pane (4 ahead, to the left) red, the far one (6 ahead, to the right) blue; both
    // half transparent and overlapping in the middle.
    objects[0].set_position(NiPoint3(4, 0, -0.25f));
    objects[0].add_property(MakeMaterial(NiColor(1, 0, 0), 0.5f));
    objects[1].set_position(NiPoint3(6, 0, 0.25f));
    objects[1].add_property(MakeMaterial(NiColor(0, 0, 1), 0.5f));
    app.m_root->Update(0.0f);

    NiCameraPtr camera = MakeCamera(window.renderer, nullptr);
    window.renderer->BeginFrame();
    window.renderer->ClearBuffer(nullptr, NiRenderer::CLEAR_ALL);
    window.renderer->EndFrame();
    {
        xni_render_pass pass(camera, app.services());
        REQUIRE(pass.begin());
        // The near one first: only the sort draws the far one before it.
        pass.draw(objects[0].get_node());
        pass.draw(objects[1].get_node());
        pass.end();
    }
    const Dx8Pixel near_only = window.pixel_at(0.35f, 0.5f);
    const Dx8Pixel both = window.pixel_at(0.51f, 0.5f);
    const Dx8Pixel far_only = window.pixel_at(0.6f, 0.5f);
    window.renderer->DisplayFrame();
    CHECK(std::abs(near_only.r - 128) <= 8);
    CHECK(near_only.b <= 8);
    CHECK(std::abs(far_only.b - 128) <= 8);
    CHECK(far_only.r <= 8);
    // Far first, then near over it: half red over a quarter blue. Drawn in the passed order
    // the far one would be hidden by the depth test or blended over the red.
    CHECK(std::abs(both.r - 128) <= 8);
    CHECK(std::abs(both.b - 64) <= 8);
}
