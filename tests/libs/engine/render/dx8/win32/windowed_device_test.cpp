// Opens a real windowed Direct3D 8 device on a plain window and reads the clear colour back
// from the back buffer (which is lockable when the multisample argument is 1).
#include "libs/engine/core/texture/NiPixelData.h"
#include "libs/engine/render/dx8/NiDX8Renderer.h"

#include <windows.h>

#include <doctest/doctest.h>

#include <cstring>

namespace
{
HWND OpenTestWindow()
{
    WNDCLASSA kClass = {};
    kClass.lpfnWndProc = DefWindowProcA;
    kClass.hInstance = GetModuleHandleA(nullptr);
    kClass.lpszClassName = "KvDX8TestWindow";
    RegisterClassA(&kClass);
    // 160 by 120 is the outer size, so the client area is smaller. Without WS_VISIBLE the window
    // is never shown, which does not hinder reading the back buffer.
    return CreateWindowA("KvDX8TestWindow", "dx8 test", WS_OVERLAPPEDWINDOW, 0, 0, 160, 120, nullptr, nullptr,
                         kClass.hInstance, nullptr);
}
} // namespace

TEST_CASE("windowed device: driver description and the clear colour read back")
{
    HWND hWindow = OpenTestWindow();
    REQUIRE(hWindow != nullptr);
    NiDX8Renderer::CreateParams kParams;
    kParams.m_pvDeviceWindow = hWindow;
    kParams.m_pvFocusWindow = hWindow;
    kParams.m_uiMultiSample = 1;
    NiDX8RendererPtr spRenderer = NiDX8Renderer::Create(kParams);
    REQUIRE_MESSAGE(spRenderer, NiRenderer::GetLastErrorString());
    CHECK(std::strstr(spRenderer->GetDriverDescription(), " (HAL-") != nullptr);
    // No size was asked for in the parameters, so the test only requires that one was chosen.
    CHECK(spRenderer->GetScreenWidth() > 0);

    spRenderer->SetBackgroundColor(NiColor(1.0f, 0.5f, 0.0f));
    spRenderer->BeginFrame();
    spRenderer->ClearBuffer(nullptr, NiRenderer::CLEAR_ALL);
    spRenderer->EndFrame();
    NiPixelRect kRect;
    // The edges are inclusive: 4 to 4 in both directions is a single pixel.
    kRect.m_uiLeft = 4;
    kRect.m_uiRight = 4;
    kRect.m_uiTop = 4;
    kRect.m_uiBottom = 4;
    NiPixelDataPtr spPixels = spRenderer->CaptureScreen(&kRect);
    REQUIRE(spPixels);
    CHECK(spPixels->GetWidth() == 1);
    REQUIRE(spPixels->GetPixelStride() == 4);
    const unsigned char* pucPixel = spPixels->GetPixels();
    // The bytes run blue, green, red. Green 0.5 becomes 127.5 of 255 and is cut down to 127, which
    // is 0x7F; rounding up would give 0x80.
    CHECK(pucPixel[0] == 0x00);
    CHECK(pucPixel[1] == 0x7F);
    CHECK(pucPixel[2] == 0xFF);
    spRenderer->DisplayFrame();

    // Released by hand, since the pointer would otherwise hold the renderer until after
    // DestroyWindow.
    spRenderer = nullptr;
    DestroyWindow(hWindow);
}
