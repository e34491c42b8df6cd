// A real windowed Direct3D 8 renderer for the menus' drawing tests: a 1024 x 768 back buffer
// (the menus' design screen, so a control's pixels are the buffer's).
#pragma once

#include "tests/libs/engine/render/dx8/win32/dx8_test_screen.h"

using DevicePixel = Dx8Pixel;

class DeviceScreen : public Dx8TestScreen
{
public:
    enum
    {
        WIDTH = 1024,
        HEIGHT = 768
    };

    DeviceScreen()
        : Dx8TestScreen(WIDTH, HEIGHT, WS_POPUP, "KvMenuDeviceWindow")
    {
    }
};
