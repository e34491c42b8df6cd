// The game client's application object on a real windowed Direct3D 8 test screen of the
// client's 1024 x 768: the framework makes the camera and the scene root as at the client's
// start, but with the test screen's renderer, whose back buffer the tests read. While it
// lives the work folder is the loose-file folder, where the tests write the client's
// pictures.
#pragma once

#include "libs/client/app/c_xni_app.h"
#include "libs/engine/core/stream/NiFile.h"
#include "tests/libs/client/menus/win32/device_screen.h"
#include "tests/libs/client/engines/screen/win32/dx8_window.h"
#include "tools/assetforge/PictureForge.h"

#include <doctest/doctest.h>

#include <filesystem>
#include <string>

// The client's 1024 x 768 screen: the menus' design screen.
using ClientScreen = DeviceScreen;

class DrawnClientApp : public c_xni_app
{
public:
    explicit DrawnClientApp(ClientScreen& screen)
        : c_xni_app("KvDrawnClient", ClientScreen::WIDTH, ClientScreen::HEIGHT, 0, 0)
        , m_screen(screen)
    {
        NiFile::OpenPack(nullptr, ".", nullptr);
        REQUIRE(NiApplication::Initialize());
        REQUIRE(get_main_camera()->adopt(GetCamera()) == 0);
        get_main_camera()->set_scene(get_scene());
        get_layers().reset(5);
    }
    ~DrawnClientApp() override { NiFile::OpenPack(nullptr, "", nullptr); }

    bool CreateRendererForType() override
    {
        m_spRenderer = m_screen.renderer;
        return true;
    }

    // A frame as draw_frame makes it (cleared, the scene, the screen layers over it), not yet
    // shown, so that its pixels can be read; show presents it.
    void draw_unshown()
    {
        get_main_camera()->frame(c_xni_camera::FRAME_CLEAR | c_xni_camera::FRAME_RENDER);
        draw_screen_layers(true);
    }
    void show() { get_main_camera()->frame(c_xni_camera::FRAME_SHOW); }

private:
    ClientScreen& m_screen;
};

// Writes a picture drawn as text (the asset forge's picture format) where the client reads
// the loose file of that name, scrambled as the game keeps it.
inline void WriteClientPicture(const std::string& path, const std::string& text)
{
    ImageForge::Picture picture;
    std::string error;
    REQUIRE_MESSAGE(PictureForge::Parse(text, picture, error), error);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    WriteLooseImage(path.c_str(), ImageForge::TgaTrueColour(picture, 32, true, false));
}

// Whether a read-back colour is the expected one, within the rounding of the device.
inline bool SameColour(const Dx8Pixel& pixel, int r, int g, int b)
{
    return pixel.close_to(Dx8Pixel{r, g, b}, 6);
}

inline std::string Describe(const Dx8Pixel& pixel)
{
    return std::to_string(pixel.r) + "," + std::to_string(pixel.g) + "," + std::to_string(pixel.b);
}
