// Draws the shared test scene on a real windowed Direct3D 8 device and reads its colours back.
#include "tests/libs/engine/render/drawn_scene.h"

#include "libs/engine/render/dx8/NiDX8Renderer.h"

TEST_CASE("drawn scene: triangle, blended quads, screen texture, line and strip read back")
{
    // Declared before the renderer, so it is destroyed after it.
    drawn_scene::GameImageConverter kConverter;
    HWND hWindow = drawn_scene::OpenWindow("KvDX8SceneWindow");
    REQUIRE(hWindow != nullptr);
    NiDX8Renderer::CreateParams kParams;
    kParams.m_pvDeviceWindow = hWindow;
    kParams.m_pvFocusWindow = hWindow;
    kParams.m_uiMultiSample = 1;
    NiDX8RendererPtr spRenderer = NiDX8Renderer::Create(kParams);
    REQUIRE_MESSAGE(spRenderer, NiRenderer::GetLastErrorString());

    drawn_scene::Scene kScene;
    kScene.Draw(spRenderer);
    // The pixels are read before DisplayFrame, because the default swap kind does not keep the
    // back buffer's contents through it.
    drawn_scene::CheckPixels(spRenderer);
    spRenderer->DisplayFrame();

    // The renderer must let go of its device before the window it draws to is destroyed.
    spRenderer = nullptr;
    DestroyWindow(hWindow);
}
