// A real windowed Direct3D 8 renderer for drawing tests: a window whose client area is the back
// buffer, the game's image converter while it lives, a black background, and the back buffer's
// colours read back (its multisample argument 1 makes the back buffer lockable).
#pragma once

#include "libs/engine/render/dx8/NiDX8Renderer.h"
#include "tests/libs/engine/render/drawn_scene.h"

#include <windows.h>

#include <doctest/doctest.h>

#include <cstdlib>
#include <vector>

struct Dx8Pixel
{
    int r, g, b;
    int sum() const { return r + g + b; }
    // Whether each channel lies within the tolerance of the colour's.
    bool close_to(const Dx8Pixel& colour, int tolerance) const
    {
        return std::abs(r - colour.r) <= tolerance && std::abs(g - colour.g) <= tolerance &&
               std::abs(b - colour.b) <= tolerance;
    }
};

class Dx8TestScreen
{
public:
    // Swap kind 3 (copy) keeps the back buffer's pixels through DisplayFrame, for tests that read
    // a frame the code under test has presented; the default discards them there.
    Dx8TestScreen(unsigned int width, unsigned int height, DWORD style, const char* class_name,
                  unsigned int swap_kind = 0)
    {
        WNDCLASSA window_class = {};
        window_class.lpfnWndProc = DefWindowProcA;
        window_class.hInstance = GetModuleHandleA(nullptr);
        window_class.lpszClassName = class_name;
        RegisterClassA(&window_class);
        RECT frame = {0, 0, static_cast<LONG>(width), static_cast<LONG>(height)};
        AdjustWindowRect(&frame, style, FALSE);
        window = CreateWindowA(class_name, class_name, style, 0, 0, frame.right - frame.left,
                               frame.bottom - frame.top, nullptr, nullptr, window_class.hInstance, nullptr);
        REQUIRE(window != nullptr);
        NiDX8Renderer::CreateParams params;
        params.m_uiWidth = width;
        params.m_uiHeight = height;
        params.m_pvDeviceWindow = window;
        params.m_pvFocusWindow = window;
        params.m_uiMultiSample = 1;
        params.m_uiSwapKind = swap_kind;
        renderer = NiDX8Renderer::Create(params);
        REQUIRE_MESSAGE(renderer, NiRenderer::GetLastErrorString());
        renderer->SetBackgroundColor(NiColor(0.0f, 0.0f, 0.0f));
    }
    ~Dx8TestScreen()
    {
        renderer = nullptr;
        DestroyWindow(window);
    }
    Dx8TestScreen(const Dx8TestScreen&) = delete;
    Dx8TestScreen& operator=(const Dx8TestScreen&) = delete;

    // Clears the back buffer to black and opens a frame, which EndFrame closes.
    void BeginFrame()
    {
        renderer->BeginFrame();
        renderer->ClearBuffer(nullptr, NiRenderer::CLEAR_ALL);
    }
    void EndFrame() { renderer->EndFrame(); }

    // The back buffer's colours of [left, right) x [top, bottom), row by row from the top.
    std::vector<Dx8Pixel> Read(unsigned int left, unsigned int top, unsigned int right, unsigned int bottom)
    {
        NiPixelRect rect;
        rect.m_uiLeft = left;
        rect.m_uiTop = top;
        rect.m_uiRight = right - 1; // inclusive
        rect.m_uiBottom = bottom - 1;
        NiPixelDataPtr pixels = renderer->CaptureScreen(&rect);
        REQUIRE(pixels);
        REQUIRE(pixels->GetPixelStride() <= 4);
        REQUIRE(pixels->GetWidth() == right - left);
        REQUIRE(pixels->GetHeight() == bottom - top);
        const NiPixelFormat& format = pixels->GetPixelFormat();
        std::vector<Dx8Pixel> colors;
        const unsigned char* at = pixels->GetPixels();
        for (unsigned int i = 0; i < (right - left) * (bottom - top); ++i, at += pixels->GetPixelStride())
        {
            unsigned int value = 0;
            for (unsigned int byte = 0; byte < pixels->GetPixelStride(); ++byte)
                value |= static_cast<unsigned int>(at[byte]) << (8 * byte);
            colors.push_back(Dx8Pixel{drawn_scene::Channel(value, format.GetMask(0)),
                                      drawn_scene::Channel(value, format.GetMask(1)),
                                      drawn_scene::Channel(value, format.GetMask(2))});
        }
        return colors;
    }
    // The back buffer's colour at a pixel counted from the top-left corner.
    Dx8Pixel pixel(int x, int y)
    {
        return Read(static_cast<unsigned int>(x), static_cast<unsigned int>(y),
                    static_cast<unsigned int>(x) + 1, static_cast<unsigned int>(y) + 1)[0];
    }
    // The same at a fraction of the target, y upward.
    Dx8Pixel pixel_at(float x, float y)
    {
        return pixel(static_cast<int>(x * renderer->GetScreenWidth()),
                     static_cast<int>((1.0f - y) * renderer->GetScreenHeight()));
    }

    drawn_scene::GameImageConverter converter; // first made, last gone
    HWND window = nullptr;
    NiDX8RendererPtr renderer;
};
