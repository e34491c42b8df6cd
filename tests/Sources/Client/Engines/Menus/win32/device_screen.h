// A real windowed Direct3D 8 renderer for the menus' drawing tests: a 1024 x 768 back buffer
// (the menus' design screen, so a control's pixels are the buffer's), the game's image
// converter, and reading back the colours of a rectangle of the back buffer.
#pragma once

#include "engine/render/dx8/NiDX8Renderer.h"

#include <windows.h>

#include <vector>

struct DevicePixel
{
    int r, g, b;
};

class DeviceScreen
{
public:
    enum
    {
        WIDTH = 1024,
        HEIGHT = 768
    };

    DeviceScreen();
    ~DeviceScreen();

    // Clears the back buffer to black and opens a frame, which EndFrame closes.
    void BeginFrame();
    void EndFrame();
    // The back buffer's colours of [left, right) x [top, bottom), row by row from the top.
    std::vector<DevicePixel> Read(unsigned int left, unsigned int top, unsigned int right,
                                  unsigned int bottom);

    HWND window = nullptr;
    NiDX8RendererPtr renderer;
};
