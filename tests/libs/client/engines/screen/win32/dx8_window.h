// The drawn tests of the 3D and text wrappers: a real windowed Direct3D 8 renderer in a small
// window, and colours read back from its back buffer.
#pragma once

#include "libs/foundation/streams/QNVXORFileStream.h"
#include "tests/libs/engine/render/dx8/win32/dx8_test_screen.h"
#include "tools/imageforge/ImageForge.h"

#include <doctest/doctest.h>

// Writes an image file as the game keeps its loose files (scrambled), for the texture readers.
inline void WriteLooseImage(const char* file_name, const ImageForge::Bytes& bytes)
{
    QNVXORFileStream out;
    REQUIRE(out.OpenWrite(file_name));
    REQUIRE(out.Write(bytes.data(), static_cast<int>(bytes.size())));
}

// A 320 x 240 window for the wrappers' drawn tests.
class Dx8Window : public Dx8TestScreen
{
public:
    enum
    {
        WIDTH = 320,
        HEIGHT = 240
    };

    Dx8Window()
        : Dx8TestScreen(WIDTH, HEIGHT, WS_OVERLAPPEDWINDOW, "KvDX8WrapperWindow")
    {
    }
};
