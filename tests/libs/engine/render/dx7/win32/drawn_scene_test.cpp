// Draws the shared test scene on a real windowed Direct3D 7 device and reads its colours back.
#include "tests/libs/engine/render/drawn_scene.h"

#include "libs/engine/render/dx7/NiDX7Renderer.h"

TEST_CASE("drawn scene: triangle, blended quads, screen texture, line and strip read back")
{
    drawn_scene::GameImageConverter kConverter;
    HWND hWindow = drawn_scene::OpenWindow("KvDX7SceneWindow");
    REQUIRE(hWindow != nullptr);
    NiDX7RendererPtr spRenderer =
        NiDX7Renderer::Create(false, 0, 0, NiDX7Renderer::CREATE_ZBUFFER_SHALLOW, hWindow, nullptr, nullptr);
    REQUIRE_MESSAGE(spRenderer, NiRenderer::GetLastErrorString());

    drawn_scene::Scene kScene;
    kScene.Draw(spRenderer);
    drawn_scene::CheckPixels(spRenderer);
    spRenderer->DisplayFrame();

    spRenderer = nullptr;
    DestroyWindow(hWindow);
}
