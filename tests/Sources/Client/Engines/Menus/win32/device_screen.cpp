/*
 * Sets up a window with a Direct3D 8 renderer on it and reads drawn colours back for the menu
 * tests. The constructor installs the image converter before it makes the renderer, and the
 * destructor puts a plain converter back. A test draws between BeginFrame and EndFrame and then
 * calls Read; no frame is presented to the window here.
 */
#include "tests/Sources/Client/Engines/Menus/win32/device_screen.h"

#include "engine/core/image/NiExtendedImageConverter.h"
#include "engine/core/texture/NiPixelData.h"

#include <doctest/doctest.h>

DeviceScreen::DeviceScreen()
{
    // The converter the game installs: RGBA images become the device's texture formats.
    NiImageConverter::SetCurrent(new NiExtendedImageConverter());
    WNDCLASSA window_class = {};
    window_class.lpfnWndProc = DefWindowProcA;
    window_class.hInstance = GetModuleHandleA(nullptr);
    window_class.lpszClassName = "KvMenuDeviceWindow";
    // The result is not checked: for a second DeviceScreen in the same program the class is
    // already registered, and CreateWindowA finds it by name.
    RegisterClassA(&window_class);
    // A popup without a border has a client area of the full WIDTH x HEIGHT.
    window = CreateWindowA("KvMenuDeviceWindow", "menus", WS_POPUP, 0, 0, WIDTH, HEIGHT, nullptr, nullptr,
                           window_class.hInstance, nullptr);
    REQUIRE(window != nullptr);
    NiDX8Renderer::CreateParams params;
    params.m_uiWidth = WIDTH;
    params.m_uiHeight = HEIGHT;
    params.m_pvDeviceWindow = window;
    params.m_pvFocusWindow = window;
    params.m_uiMultiSample = 1;
    renderer = NiDX8Renderer::Create(params);
    REQUIRE_MESSAGE(renderer, NiRenderer::GetLastErrorString());
    renderer->SetBackgroundColor(NiColor(0.0f, 0.0f, 0.0f));
}

DeviceScreen::~DeviceScreen()
{
    // Released by hand because members outlive the destructor's body, and the renderer must let go
    // of the window before it is destroyed.
    renderer = nullptr;
    DestroyWindow(window);
    NiImageConverter::SetCurrent(new NiImageConverter());
}

void DeviceScreen::BeginFrame()
{
    renderer->BeginFrame();
    renderer->ClearBuffer(nullptr, NiRenderer::CLEAR_ALL);
}

void DeviceScreen::EndFrame()
{
    renderer->EndFrame();
}

std::vector<DevicePixel> DeviceScreen::Read(unsigned int left, unsigned int top, unsigned int right,
                                            unsigned int bottom)
{
    NiPixelRect rect;
    rect.m_uiLeft = left;
    rect.m_uiTop = top;
    // The rectangle must not be empty, since 0 - 1 would wrap around. Left 10 and right 20 capture
    // columns 10 to 19, 10 pixels wide.
    rect.m_uiRight = right - 1; // inclusive
    rect.m_uiBottom = bottom - 1;
    NiPixelDataPtr pixels = renderer->CaptureScreen(&rect);
    REQUIRE(pixels);
    REQUIRE(pixels->GetPixelStride() == 4);
    REQUIRE(pixels->GetWidth() == right - left);
    REQUIRE(pixels->GetHeight() == bottom - top);
    std::vector<DevicePixel> colors;
    const unsigned char* at = pixels->GetPixels();
    // Each pixel is stored blue, green, red and a fourth byte that is skipped, so red is at[2].
    for (unsigned int i = 0; i < (right - left) * (bottom - top); ++i, at += 4)
        colors.push_back(DevicePixel{at[2], at[1], at[0]});
    return colors;
}
