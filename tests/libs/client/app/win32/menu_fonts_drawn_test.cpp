// The menus' fonts as the game folder ships them: the client's "m3d_app.ini" and the ascii
// sets in the loose-file folder, loaded by the shell's settings manager; then a script screen
// with a text in each font, opened by a menu manager in the shell and read from the screen.
#include "libs/client/app/c_m3d_app.h"
#include "libs/client/engines/text/c_xni_font.h"
#include "libs/client/menu_manager/c_menu_manager.h"
#include "libs/client/menus/c_ctrl_window.h"
#include "libs/client/states/m3d_state_ids.h"
#include "libs/client/engines/xni_services.h"
#include "libs/foundation/streams/QNVXORFileStream.h"
#include "tests/GameClientCopy.h"
#include "tests/libs/client/app/win32/drawn_client.h"
#include "tests/screen/window_picture.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace
{
// The menu font set: name, its ascii set, its letters' pixel size.
struct menu_font
{
    const char* name;
    const char* file;
    int pixels;
    bool bold;
};
const menu_font kFonts[] = {
    {"Font10", "font10.img", 10, false},   {"Font12", "font12.img", 12, false},
    {"Font12b", "font12b.img", 12, true},  {"Font12b1s", "font12b1s.img", 12, true},
    {"Font16b", "font16b.img", 16, true},  {"Font24b", "font24b.img", 24, true},
};

// The game folder's "m3d_app.ini" and menu fonts in the work folder (the loose-file folder of
// the tests' client).
void copy_shipped_fonts()
{
    namespace fs = std::filesystem;
    const fs::path game = game_client_copy::host_path(KV_GAME_DIR);
    fs::copy_file(game / "m3d_app.ini", "m3d_app.ini", fs::copy_options::overwrite_existing);
    fs::create_directories("data/menus/fonts");
    fs::copy(game / "ShipRelease/data/menus/fonts", "data/menus/fonts", fs::copy_options::overwrite_existing);
}

std::string take_errors()
{
    std::string text;
    {
        std::ifstream in("xni_error.txt", std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::remove("xni_error.txt");
    return text;
}

// Opaque pixels of the font's texture darker than mid grey: the baked shadow's.
int dark_pixels(c_xni_font& font)
{
    const NiPixelData* data = font.get_pixel_data();
    REQUIRE(data);
    const unsigned char* pixel = data->GetPixels();
    int dark = 0;
    for (int i = 0; i < font.get_texture_width() * font.get_texture_height(); ++i, pixel += 4)
        dark += pixel[3] > 128 && pixel[0] < 128;
    return dark;
}

float g_ms = 100000.0f;
float clock_ms()
{
    return g_ms;
}

// In the menus' place: each frame its manager's update, then the client's frame, shown.
class ManagerState : public c_m3d_state
{
public:
    DrawnClientApp* app = nullptr;
    c_menu_manager manager;

    int update() override
    {
        manager.update();
        app->draw_unshown();
        app->show();
        return 1;
    }
};

// The test screen: a blue backdrop and one line of text per font, each in its box.
struct text_box
{
    int left, top, width, height;
};
const text_box kBoxes[] = {
    {100, 100, 400, 30}, {100, 160, 400, 30}, {100, 220, 400, 30},
    {100, 280, 400, 30}, {100, 340, 400, 40}, {100, 420, 600, 60},
};
const char* const kLine = "Kickvale Gr\xF6\xDF" "e \xC4pfel";

std::string test_script()
{
    std::string script = "<window\n  <control type=panel id=1 left=0 top=0 width=1024 height=768\n"
                         "    <background color=3060A0FF>>\n";
    for (int i = 0; i < 6; ++i)
    {
        const text_box& box = kBoxes[i];
        script += "  <control type=text id=" + std::to_string(10 + i) + " left=" + std::to_string(box.left) +
                  " top=" + std::to_string(box.top) + " width=" + std::to_string(box.width) +
                  " height=" + std::to_string(box.height) + "\n    <text font=" + kFonts[i].name + " value=\"" +
                  kLine + "\" length=32>>\n";
    }
    return script + ">\n";
}

// Where the text's white shows inside a box: the count and the rows it spans.
struct ink
{
    int white = 0;
    int dark = 0;
    int top = 1 << 30;
    int bottom = -1;
    int left = 1 << 30;
    int right = -1;
};

ink ink_in(const WindowPicture& picture, const text_box& box)
{
    const PicturePixel white = {255, 255, 255};
    ink found;
    for (int y = box.top; y < box.top + box.height; ++y)
        for (int x = box.left; x < box.left + box.width; ++x)
        {
            const PicturePixel p = picture.At(x, y);
            found.dark += p.r + p.g + p.b < 90;
            if (!WindowPicture::IsNear(p, white))
                continue;
            ++found.white;
            found.top = std::min(found.top, y);
            found.bottom = std::max(found.bottom, y + 1);
            found.left = std::min(found.left, x);
            found.right = std::max(found.right, x + 1);
        }
    return found;
}
} // namespace

TEST_CASE("menu fonts: the client's m3d_app.ini names the six menu fonts; each loads with the German letters")
{
    copy_shipped_fonts();
    NiFile::OpenPack(nullptr, ".", nullptr);
    {
        c_m3d_app shell;
        shell.init_settings_manager(); // the game data is not here: only the settings and fonts matter
        c_settings_manager& settings = shell.get_settings_manager();
        const std::string errors = take_errors();
        CHECK(settings.m_font_names.Count() == 6);
        int line = 0;
        for (const menu_font& f : kFonts)
        {
            CAPTURE(f.name);
            CHECK(errors.find(std::string("font loaded: data\\menus\\fonts\\") + f.file) != std::string::npos);
            c_xni_font* font = settings.get_font(f.name);
            REQUIRE(font);
            REQUIRE(font->is_initialized());
            for (const unsigned char c : std::string("Az09\xE4\xF6\xFC\xC4\xD6\xDC\xDF\xE9"))
            {
                CAPTURE(int(c));
                CHECK(font->is_defined(c));
            }
            // A line as tall as the letters need: above the pixel size, not twice it; the sizes
            // grow through the set (the shadow adds its pixel).
            CHECK(font->get_default_height() > f.pixels);
            CHECK(font->get_default_height() < 2 * f.pixels);
            CHECK(font->get_default_height() >= line);
            line = font->get_default_height();
            // Only the tooltip's font has the dark shadow baked in.
            CHECK((dark_pixels(*font) > 0) == (std::string(f.name) == "Font12b1s"));
        }
        CHECK(settings.get_font("Font12b1s")->get_default_height() ==
              settings.get_font("Font12b")->get_default_height() + 1);
        // Bold is wider than regular at the same size.
        CHECK(settings.get_font("Font12b")->get_char_advance('m') > settings.get_font("Font12")->get_char_advance('m'));
    }
    NiFile::OpenPack(nullptr, "", nullptr);
}

TEST_CASE("menu fonts: a script screen opened in the shell shows its text in each font at its place")
{
    ClientScreen screen;
    ShowWindow(screen.window, SW_SHOW);
    SetWindowPos(screen.window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW);
    DrawnClientApp app(screen);
    app.get_services().clock = clock_ms;
    copy_shipped_fonts();
    {
        QNVXORFileStream out;
        const std::string script = test_script();
        REQUIRE(out.OpenWrite("menu_fonts.cml"));
        REQUIRE(out.Write(script.data(), static_cast<int>(script.size())));
    }
    WriteClientPicture("Data/Menus/Graphics/pointer.tga", "colour w FFFFFFFF\nscale 32\nw\n");

    c_m3d_app shell;
    shell.set_services(&app.get_services());
    shell.init_settings_manager();
    take_errors();
    REQUIRE(shell.get_transitions().init() == 0);

    m3d_owned_state_slot<ManagerState> menus;
    m3d_state_context context;
    context.app = &shell;
    REQUIRE(menus.init(context) == 0);
    ManagerState& state = menus.get_owned();
    state.app = &app;
    REQUIRE(state.manager.init(&shell, &shell.get_mouse(), screen.renderer, 1024, 768) == 0);
    shell.set_state_slots(&menus, nullptr);
    shell.switch_state(M3D_STATE_MENU);

    c_ctrl_window window;
    REQUIRE(state.manager.add_window(&state, &window) == 0);
    REQUIRE(window.load_from_file("menu_fonts.cml", nullptr, ".", nullptr, &shell.get_settings_manager()));
    CHECK(take_errors().find("can't find the requested font") == std::string::npos);
    state.manager.request(&window, MENU_REQUEST_OPEN, 1, 0);
    for (int frame = 0; frame < 300 && !window.is_open(); ++frame)
    {
        g_ms += 20.0f;
        CHECK(shell.frame() == 0);
    }
    REQUIRE(window.is_open());

    // The screen, once the backdrop shows there (the display may lag a frame or two behind).
    const PicturePixel blue = {0x30, 0x60, 0xA0};
    WindowPicture picture;
    bool shown = false;
    for (int attempt = 0; attempt < 50 && !shown; ++attempt)
    {
        g_ms += 20.0f;
        CHECK(shell.frame() == 0);
        Sleep(50);
        shown = picture.Take(screen.window) && picture.Width() == 1024 &&
                WindowPicture::IsNear(picture.At(900, 700), blue);
    }
    REQUIRE(shown);

    ink inks[6];
    for (int i = 0; i < 6; ++i)
    {
        CAPTURE(kFonts[i].name);
        const text_box& box = kBoxes[i];
        inks[i] = ink_in(picture, box);
        // The line is drawn from the box's top left, white, inside the box.
        CHECK(inks[i].white > 40);
        CHECK(inks[i].left < box.left + 4);
        CHECK(inks[i].top < box.top + kFonts[i].pixels);
        // Only the tooltip's font casts a dark shadow on the blue.
        CHECK((inks[i].dark > 20) == (std::string(kFonts[i].name) == "Font12b1s"));
    }
    // Bigger fonts: taller letters and a longer line; bold: more ink than regular.
    CHECK(inks[0].bottom - inks[0].top < inks[1].bottom - inks[1].top);
    CHECK(inks[1].bottom - inks[1].top < inks[4].bottom - inks[4].top);
    CHECK(inks[4].bottom - inks[4].top < inks[5].bottom - inks[5].top);
    CHECK(inks[0].right - inks[0].left < inks[1].right - inks[1].left);
    CHECK(inks[4].right - inks[4].left < inks[5].right - inks[5].left);
    CHECK(inks[2].white > inks[1].white);
    // No text between the boxes: the backdrop alone.
    const ink between = ink_in(picture, {100, 131, 400, 28});
    CHECK(between.white == 0);

    state.manager.release(0);
}
