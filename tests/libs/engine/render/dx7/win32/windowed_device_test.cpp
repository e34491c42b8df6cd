// Opens a real windowed Direct3D 7 renderer on a plain window, clears it and reads the clear
// colour back from the back buffer.
#include "libs/engine/core/texture/NiPixelData.h"
#include "libs/engine/render/dx7/NiDX7Renderer.h"

#include <windows.h>

#include <doctest/doctest.h>

namespace
{
// The window is created without WS_VISIBLE and is not shown afterwards; the test needs only its
// handle. Messages go straight to DefWindowProcA. The caller owns the handle and must destroy it.
HWND OpenTestWindow()
{
    WNDCLASSA kClass = {};
    kClass.lpfnWndProc = DefWindowProcA;
    kClass.hInstance = GetModuleHandleA(nullptr);
    kClass.lpszClassName = "KvDX7TestWindow";
    RegisterClassA(&kClass);
    return CreateWindowA("KvDX7TestWindow", "dx7 test", WS_OVERLAPPEDWINDOW, 0, 0, 160, 120, nullptr, nullptr,
                         kClass.hInstance, nullptr);
}
} // namespace

TEST_CASE("windowed renderer: a z format is chosen and the clear colour reads back")
{
    HWND hWindow = OpenTestWindow();
    REQUIRE(hWindow != nullptr);
    NiDX7RendererPtr spRenderer =
        NiDX7Renderer::Create(false, 0, 0, NiDX7Renderer::CREATE_ZBUFFER_SHALLOW, hWindow, nullptr, nullptr);
    REQUIRE_MESSAGE(spRenderer, NiRenderer::GetLastErrorString());
    CHECK(spRenderer->GetScreenWidth() > 0);
    CHECK(spRenderer->GetCounter() > 0);

    spRenderer->SetBackgroundColor(NiColor(1.0f, 0.5f, 0.0f));
    spRenderer->BeginFrame();
    spRenderer->ClearBuffer(nullptr, NiRenderer::CLEAR_ALL);
    spRenderer->EndFrame();
    // The rectangle's edges are inclusive: left and right both at 4 make a capture one pixel wide,
    // as the width check below expects.
    NiPixelRect kRect;
    kRect.m_uiLeft = 4;
    kRect.m_uiRight = 4;
    kRect.m_uiTop = 4;
    kRect.m_uiBottom = 4;
    NiPixelDataPtr spPixels = spRenderer->CaptureScreen(&kRect);
    REQUIRE(spPixels);
    CHECK(spPixels->GetWidth() == 1);
    const NiPixelFormat& kFormat = spPixels->GetPixelFormat();
    // Byte i lands at bit 8 * i, lowest byte first, so the value lines up with the format's
    // channel masks for pixels of two to four bytes.
    unsigned int uiPixel = 0;
    for (unsigned int i = 0; i < spPixels->GetPixelStride(); ++i)
        uiPixel |= static_cast<unsigned int>(spPixels->GetPixels()[i]) << (8 * i);
    // Full red, half green, no blue in whatever the display's layout is.
    CHECK((uiPixel & kFormat.GetMask(0)) == kFormat.GetMask(0));
    // Half green is checked only as neither empty nor full, because its exact bits depend on the
    // channel's width and rounding.
    CHECK((uiPixel & kFormat.GetMask(1)) != 0);
    CHECK((uiPixel & kFormat.GetMask(1)) != kFormat.GetMask(1));
    CHECK((uiPixel & kFormat.GetMask(2)) == 0);
    spRenderer->DisplayFrame();

    // The renderer is let go while the window it was created on still exists.
    spRenderer = nullptr;
    DestroyWindow(hWindow);
}
