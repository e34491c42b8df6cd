// The drawn tests of the 3D and text wrappers: a real windowed Direct3D 8 renderer in a small
// window, and colours read back from its back buffer.
#pragma once

#include "engine/core/image/NiExtendedImageConverter.h"
#include "engine/core/texture/NiPixelData.h"
#include "engine/render/dx8/NiDX8Renderer.h"
#include "foundation/streams/QNVXORFileStream.h"
#include "tools/imageforge/ImageForge.h"

#include <windows.h>

#include <doctest/doctest.h>

// Writes an image file as the game keeps its loose files (scrambled), for the texture readers.
inline void WriteLooseImage(const char* file_name, const ImageForge::Bytes& bytes)
{
    QNVXORFileStream out;
    REQUIRE(out.OpenWrite(file_name));
    REQUIRE(out.Write(bytes.data(), static_cast<int>(bytes.size())));
}

struct Dx8Pixel
{
    int r, g, b;
    int sum() const { return r + g + b; }
};

class Dx8Window
{
public:
    enum
    {
        WIDTH = 320,
        HEIGHT = 240
    };

    Dx8Window()
    {
        // The converter the game installs, so RGBA images become the device's texture formats.
        NiImageConverter::SetCurrent(new NiExtendedImageConverter());
        WNDCLASSA window_class = {};
        window_class.lpfnWndProc = DefWindowProcA;
        window_class.hInstance = GetModuleHandleA(nullptr);
        window_class.lpszClassName = "KvDX8WrapperWindow";
        RegisterClassA(&window_class);
        RECT frame = {0, 0, WIDTH, HEIGHT};
        AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
        m_window = CreateWindowA("KvDX8WrapperWindow", "wrappers", WS_OVERLAPPEDWINDOW, 0, 0,
                                 frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                                 window_class.hInstance, nullptr);
        REQUIRE(m_window != nullptr);
        NiDX8Renderer::CreateParams params;
        params.m_pvDeviceWindow = m_window;
        params.m_pvFocusWindow = m_window;
        params.m_uiMultiSample = 1;
        renderer = NiDX8Renderer::Create(params);
        REQUIRE_MESSAGE(renderer, NiRenderer::GetLastErrorString());
        renderer->SetBackgroundColor(NiColor(0.0f, 0.0f, 0.0f));
    }
    ~Dx8Window()
    {
        renderer = nullptr;
        DestroyWindow(m_window);
        NiImageConverter::SetCurrent(new NiImageConverter());
    }
    Dx8Window(const Dx8Window&) = delete;
    Dx8Window& operator=(const Dx8Window&) = delete;

    // The back buffer's colour at a pixel counted from the top-left corner.
    Dx8Pixel pixel(int x, int y)
    {
        NiPixelRect rect;
        rect.m_uiLeft = rect.m_uiRight = static_cast<unsigned int>(x);
        rect.m_uiTop = rect.m_uiBottom = static_cast<unsigned int>(y);
        NiPixelDataPtr pixels = renderer->CaptureScreen(&rect);
        REQUIRE(pixels);
        REQUIRE(pixels->GetPixelStride() == 4);
        const unsigned char* bytes = pixels->GetPixels();
        return Dx8Pixel{bytes[2], bytes[1], bytes[0]};
    }
    // The same at a fraction of the target, y upward.
    Dx8Pixel pixel_at(float x, float y)
    {
        return pixel(static_cast<int>(x * renderer->GetScreenWidth()),
                     static_cast<int>((1.0f - y) * renderer->GetScreenHeight()));
    }

    NiDX8RendererPtr renderer;

private:
    HWND m_window = nullptr;
};
