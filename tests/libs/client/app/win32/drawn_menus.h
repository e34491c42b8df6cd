// A menu script drawn by the menu toolkit under the shell and its menu manager on a real
// device, for the contact sheets: the skins are forged from data/menus/ in process, the fonts
// are the game folder's (the ascii set stands in for any the build has not made). The frame
// read back can be written as a PPM picture for the scripts that turn it into docs/screens/.
#pragma once

#include "libs/client/app/c_m3d_app.h"
#include "libs/client/menu_manager/c_menu_manager.h"
#include "libs/client/menus/c_ctrl_window.h"
#include "libs/client/states/m3d_state_ids.h"
#include "libs/foundation/streams/QNVMemoryStream.h"
#include "libs/foundation/streams/QNVScramble.h"
#include "libs/foundation/streams/QNVXORFileStream.h"
#include "libs/gamedata/settings/c_settings_manager.h"
#include "tests/libs/client/app/win32/drawn_client.h"
#include "tools/assetforge/SkinForge.h"

#include <doctest/doctest.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

// A host path as Wine sees it (the host's root is Z:).
inline std::string DrawnHostPath(std::string path)
{
    if (!path.empty() && path[0] == '/')
        path = "Z:" + path;
    return path;
}

inline std::string DrawnReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The skins, icons and the pointer, forged from their readable sources into the work folder
// (the loose-file folder while the client's application lives), scrambled as the game keeps
// them.
inline void ForgeMenuPictures()
{
    const std::string folder = DrawnHostPath(KV_DATA_SOURCE_DIR) + "/menus/";
    std::vector<SkinForge::Source> sources;
    for (const char* name : {"palette.txt", "controls.txt", "icons.txt"})
    {
        sources.push_back(SkinForge::Source{name, DrawnReadFile(folder + name)});
        REQUIRE_MESSAGE(!sources.back().text.empty(), folder, name);
    }
    std::vector<SkinForge::Skin> skins;
    std::string error;
    REQUIRE_MESSAGE(SkinForge::Parse(sources, skins, error), error);
    for (const SkinForge::Skin& skin : skins)
    {
        std::filesystem::create_directories(std::filesystem::path(skin.path).parent_path());
        WriteLooseImage(skin.path.c_str(), ImageForge::TgaTrueColour(skin.picture, 32, true, false));
    }
    WriteClientPicture("data/menus/graphics/pointer.tga",
                       DrawnReadFile(DrawnHostPath(KV_DATA_SOURCE_DIR) + "/client/pointer.txt"));
}

// The menus' six fonts from the game folder, by name; the ascii set beside the programs for
// those the build has not made. The count of fonts of their own.
inline int LoadMenuFonts(c_settings_manager& settings, std::vector<std::unique_ptr<c_xni_font>>& fonts)
{
    const std::string game = DrawnHostPath(KV_GAME_DIR);
    int own = 0;
    for (const char* name : {"Font10", "Font12", "Font12b", "Font12b1s", "Font16b", "Font24b"})
    {
        std::string file = name;
        for (char& c : file)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::string bytes = DrawnReadFile(game + "/ShipRelease/data/menus/fonts/" + file + ".img");
        if (!bytes.empty())
        {
            QNVScrambleBytes(reinterpret_cast<unsigned char*>(&bytes[0]), static_cast<int>(bytes.size()), 0);
            ++own;
        }
        else
            bytes = DrawnReadFile(game + "/ascii2.img");
        REQUIRE_MESSAGE(!bytes.empty(), "no font for ", name);
        QNVMemoryStream stream;
        stream.Write(bytes.data(), static_cast<int>(bytes.size()));
        stream.Seek(0);
        fonts.push_back(std::make_unique<c_xni_font>());
        REQUIRE(fonts.back()->load_from_stream(stream, (file + ".img").c_str()) == 0);
        settings.m_font_files.AddWithValue((file + ".img").c_str(), fonts.back().get());
        settings.m_font_names.Add(name);
    }
    return own;
}

// A sheet's window: shows its controls when it opens.
class DrawnSheetWindow : public c_ctrl_window
{
public:
    void on_show() override
    {
        c_ctrl_window::on_show();
        show();
    }
};

// In the menus' place: each frame its manager's update and drawing.
class DrawnSheetState : public c_m3d_state
{
public:
    c_menu_manager manager;

    int update() override
    {
        manager.update();
        manager.draw();
        return 1;
    }
};

// The shell with the menus' state on the test screen, its clock driven by the test.
class DrawnMenus
{
    static inline float s_ms = 100000.0f;

public:
    ClientScreen screen;

private:
    DrawnClientApp m_app;

public:
    c_settings_manager settings;
    int own_fonts = 0;

    DrawnMenus()
        : m_app(screen)
    {
        ForgeMenuPictures();
        s_ms = 100000.0f;
        m_app.get_services().clock = [] { return s_ms; };
        own_fonts = LoadMenuFonts(settings, m_fonts);
        MESSAGE("fonts of their own: ", own_fonts, " of 6");
        m_shell.set_services(&m_app.get_services());
        REQUIRE(m_shell.get_mouse().init(screen.window, &m_app.get_texture_pool()) == 0);
        m3d_state_context context;
        context.app = &m_shell;
        REQUIRE(m_menus.init(context) == 0);
        REQUIRE(manager().init(&m_shell, &m_shell.get_mouse(), screen.renderer, 1024, 768) == 0);
        m_shell.set_state_slots(&m_menus, nullptr);
        m_shell.switch_state(M3D_STATE_MENU);
    }
    ~DrawnMenus()
    {
        if (m_window)
            manager().remove_window(m_window);
        manager().release(1);
    }

    c_menu_manager& manager() { return m_menus.get_owned().manager; }

    // Writes the script under its name into the work folder, loads it into the window and
    // opens it until its opening ends.
    void open(const std::string& name, const std::string& text, c_ctrl_window& window)
    {
        REQUIRE_MESSAGE(!text.empty(), name);
        {
            QNVXORFileStream out;
            REQUIRE(out.OpenWrite(name.c_str()));
            REQUIRE(out.Write(text.data(), static_cast<int>(text.size())));
        }
        REQUIRE(manager().add_window(m_menus.get_state(), &window) == 0);
        m_window = &window;
        const bool loaded = window.load_from_file(name.c_str(), nullptr, ".", nullptr, &settings);
        REQUIRE_MESSAGE(loaded, DrawnReadFile("xni_error.txt"));
        manager().request(&window, MENU_REQUEST_OPEN, 1, 0);
        for (int frame = 0; frame < 200 && window.get_state() != c_control::STATE_OPEN; ++frame)
        {
            s_ms += 20.0f;
            REQUIRE(m_shell.frame() == 0);
            screen.renderer->DisplayFrame();
        }
        REQUIRE(window.get_state() == c_control::STATE_OPEN);
    }

    // One more frame, read back before it is shown.
    std::vector<Dx8Pixel> draw()
    {
        s_ms += 20.0f;
        REQUIRE(m_shell.frame() == 0);
        std::vector<Dx8Pixel> frame = screen.Read(0, 0, 1024, 768);
        screen.renderer->DisplayFrame();
        return frame;
    }

private:
    std::vector<std::unique_ptr<c_xni_font>> m_fonts;
    c_m3d_app m_shell;
    m3d_owned_state_slot<DrawnSheetState> m_menus;
    c_ctrl_window* m_window = nullptr;
};

// The frame as a binary PPM picture (1024 x 768).
inline void WritePpm(const std::string& path, const std::vector<Dx8Pixel>& frame)
{
    std::ofstream out(path, std::ios::binary);
    out << "P6\n1024 768\n255\n";
    for (const Dx8Pixel& p : frame)
        out << static_cast<char>(p.r) << static_cast<char>(p.g) << static_cast<char>(p.b);
    REQUIRE(static_cast<bool>(out));
}
