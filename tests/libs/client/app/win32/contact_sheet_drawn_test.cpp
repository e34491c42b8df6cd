// The menus' contact sheet: every control kind in its skin, drawn by the menu toolkit under
// the shell and its menu manager on a real device, then read back. The skins are forged from
// data/menus/ in process; the fonts are the game folder's (the ascii set stands in for any
// the build has not made). With KV_CONTACT_SHEET_OUT set, the frame is also written there as
// a PPM picture (scripts/contact-sheet.sh turns it into docs/screens/menu-contact-sheet.png).
#include "libs/client/app/c_m3d_app.h"
#include "libs/client/menu_manager/c_menu_manager.h"
#include "libs/client/menus/c_ctrl_button.h"
#include "libs/client/menus/c_ctrl_checkbox.h"
#include "libs/client/menus/c_ctrl_led.h"
#include "libs/client/menus/c_ctrl_listview.h"
#include "libs/client/menus/c_ctrl_selectionbox.h"
#include "libs/client/menus/c_ctrl_statebutton.h"
#include "libs/client/menus/c_ctrl_tabbutton.h"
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
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

namespace
{
float g_ms = 100000.0f;

float clock_ms()
{
    return g_ms;
}

std::string host_path(std::string path)
{
    if (!path.empty() && path[0] == '/')
        path = "Z:" + path; // Wine sees the host's root as Z:
    return path;
}

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The skins and the pointer, forged from their readable sources into the work folder (the
// loose-file folder while the client's application lives), scrambled as the game keeps them.
void forge_pictures()
{
    const std::string folder = host_path(KV_DATA_SOURCE_DIR) + "/menus/";
    std::vector<SkinForge::Source> sources;
    for (const char* name : {"palette.txt", "controls.txt", "icons.txt"})
    {
        sources.push_back(SkinForge::Source{name, read_file(folder + name)});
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
                       read_file(host_path(KV_CLIENT_DATA_DIR) + "/pointer.txt"));
}

// The menus' six fonts from the game folder, by name; the ascii set beside the programs for
// those the build has not made. The count of fonts of their own.
int load_fonts(c_settings_manager& settings, std::vector<std::unique_ptr<c_xni_font>>& fonts)
{
    const std::string game = host_path(KV_GAME_DIR);
    int own = 0;
    for (const char* name : {"Font10", "Font12", "Font12b", "Font12b1s", "Font16b", "Font24b"})
    {
        std::string file = name;
        for (char& c : file)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::string bytes = read_file(game + "/ShipRelease/data/menus/fonts/" + file + ".img");
        if (!bytes.empty())
        {
            QNVScrambleBytes(reinterpret_cast<unsigned char*>(&bytes[0]), static_cast<int>(bytes.size()), 0);
            ++own;
        }
        else
            bytes = read_file(game + "/ascii2.img");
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

// The sheet's window: shows its controls when it opens.
class SheetWindow : public c_ctrl_window
{
public:
    void on_show() override
    {
        c_ctrl_window::on_show();
        show();
    }
};

// In the menus' place: each frame its manager's update and drawing.
class SheetState : public c_m3d_state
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

// The states a mouse or a screen would give the controls.
void set_states(c_ctrl_window& window)
{
    auto find = [&](int id) {
        c_control* control = window.find_control(id, true);
        REQUIRE_MESSAGE(control, "control ", id);
        return control;
    };
    for (int first : {11, 21})
    {
        c_control* highlight = find(first + 1);
        highlight->on_mouse_enter(highlight, 4, 4);
        find(first + 2)->on_mouse_down(4, 4, 0);
        find(first + 3)->set_enabled(false);
    }
    static_cast<c_ctrl_tabbutton*>(find(32))->set_selected(true);
    static_cast<c_ctrl_checkbox*>(find(42))->set_checked(true, false);
    find(43)->set_enabled(false);
    static_cast<c_ctrl_checkbox*>(find(45))->set_checked(true, false);
    find(46)->set_enabled(false);
    static_cast<c_ctrl_statebutton*>(find(52))->set_visual_state(1);
    static_cast<c_ctrl_statebutton*>(find(53))->set_visual_state(2);
    c_ctrl_selectionbox* choice = static_cast<c_ctrl_selectionbox*>(find(63));
    for (const char* text : {"4-4-2", "4-3-3", "3-5-2"})
        choice->add_choice(text, false);
    choice->select_choice(1, false);
    c_ctrl_listview* list = static_cast<c_ctrl_listview*>(find(66));
    list->set_count(8);
    list->select_item(1, false);
    static_cast<c_ctrl_led*>(find(82))->set_off(true);
}

// Colour families of the palette, for the checks of what each skin drew.
enum Family
{
    GREEN,
    NAVY,
    AMBER,
    CHALK,
    RED,
    GREY,
    FAMILY_COUNT
};
const char* const kFamilyNames[] = {"green", "navy", "amber", "chalk", "red", "grey"};

int family_of(const Dx8Pixel& p)
{
    if (p.r > 200 && p.g > 200 && p.b > 190)
        return CHALK;
    if (p.r > 150 && p.g > 90 && p.b < 120 && p.r > p.g + 30)
        return p.g > 80 ? AMBER : RED;
    if (p.r > 140 && p.g < 90 && p.b < 90)
        return RED;
    if (p.g > p.r + 25 && p.g > p.b + 5)
        return GREEN;
    if (std::abs(p.r - p.g) < 24 && std::abs(p.g - p.b) < 24 && std::abs(p.r - p.b) < 30 && p.sum() > 90)
        return GREY;
    if (p.b > p.r + 20 && p.b >= p.g)
        return NAVY;
    return FAMILY_COUNT;
}

struct Region
{
    int counts[FAMILY_COUNT] = {};
    int area = 0;
    double light = 0; // mean of r + g + b
    double warmth = 0; // mean of r - b
};

Region measure(const std::vector<Dx8Pixel>& frame, int left, int top, int width, int height)
{
    Region region;
    for (int y = top; y < top + height; ++y)
    {
        for (int x = left; x < left + width; ++x)
        {
            const Dx8Pixel& p = frame[static_cast<size_t>(y) * 1024 + x];
            const int family = family_of(p);
            if (family < FAMILY_COUNT)
                ++region.counts[family];
            region.light += p.sum();
            region.warmth += p.r - p.b;
            ++region.area;
        }
    }
    region.light /= region.area;
    region.warmth /= region.area;
    return region;
}

std::string describe(const Region& region)
{
    std::string text;
    for (int f = 0; f < FAMILY_COUNT; ++f)
        text += std::string(kFamilyNames[f]) + " " + std::to_string(region.counts[f]) + ", ";
    return text + "light " + std::to_string(static_cast<int>(region.light));
}

void write_ppm(const std::string& path, const std::vector<Dx8Pixel>& frame)
{
    std::ofstream out(path, std::ios::binary);
    out << "P6\n1024 768\n255\n";
    for (const Dx8Pixel& p : frame)
        out << static_cast<char>(p.r) << static_cast<char>(p.g) << static_cast<char>(p.b);
    REQUIRE(static_cast<bool>(out));
}
} // namespace

TEST_CASE("contact sheet: each control kind draws its skin in each state where the sheet places it")
{
    forge_pictures();
    ClientScreen screen;
    DrawnClientApp app(screen);
    app.get_services().clock = clock_ms;
    c_settings_manager settings;
    std::vector<std::unique_ptr<c_xni_font>> fonts;
    const int own_fonts = load_fonts(settings, fonts);
    MESSAGE("fonts of their own: ", own_fonts, " of 6");

    c_m3d_app shell;
    shell.set_services(&app.get_services());
    REQUIRE(shell.get_mouse().init(screen.window, &app.get_texture_pool()) == 0);
    m3d_owned_state_slot<SheetState> menus;
    m3d_state_context context;
    context.app = &shell;
    REQUIRE(menus.init(context) == 0);
    SheetState& state = menus.get_owned();
    REQUIRE(state.manager.init(&shell, &shell.get_mouse(), screen.renderer, 1024, 768) == 0);
    shell.set_state_slots(&menus, nullptr);
    shell.switch_state(M3D_STATE_MENU);

    std::ifstream in(std::string(KV_TEST_SOURCE_DIR) + "/scripts/menu_contact_sheet.cml", std::ios::binary);
    REQUIRE(in);
    {
        QNVXORFileStream out;
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        REQUIRE(out.OpenWrite("menu_contact_sheet.cml"));
        REQUIRE(out.Write(text.data(), static_cast<int>(text.size())));
    }
    SheetWindow sheet;
    REQUIRE(state.manager.add_window(menus.get_state(), &sheet) == 0);
    const bool loaded = sheet.load_from_file("menu_contact_sheet.cml", nullptr, ".", nullptr, &settings);
    REQUIRE_MESSAGE(loaded, read_file("xni_error.txt"));
    state.manager.request(&sheet, MENU_REQUEST_OPEN, 1, 0);
    for (int frame = 0; frame < 200 && sheet.get_state() != c_control::STATE_OPEN; ++frame)
    {
        g_ms += 20.0f;
        REQUIRE(shell.frame() == 0);
        screen.renderer->DisplayFrame();
    }
    REQUIRE(sheet.get_state() == c_control::STATE_OPEN);
    set_states(sheet);
    g_ms += 20.0f;
    REQUIRE(shell.frame() == 0);
    const std::vector<Dx8Pixel> frame = screen.Read(0, 0, 1024, 768);
    screen.renderer->DisplayFrame();
    if (const char* out = std::getenv("KV_CONTACT_SHEET_OUT"))
        write_ppm(host_path(out), frame);

    // Each kind where the script puts it: the colour family its skin shows over the given share
    // of the area, a second family it must show (outline, mark, label), and a mean lightness
    // above the bare sheet's (its navy, a sum of 88) where the skin is navy too.
    struct Expect
    {
        const char* name;
        int left, top, width, height;
        Family family;
        double share;
        Family second;
        int second_pixels;
        int min_light;
    };
    const Expect expects[] = {
        {"button", 24, 86, 112, 32, GREEN, 0.5, GREEN, 0, 150},
        {"text button", 24, 126, 112, 32, NAVY, 0.4, CHALK, 20, 110},
        {"tab", 24, 196, 112, 40, NAVY, 0.5, NAVY, 0, 110},
        {"open tab", 140, 196, 112, 40, GREEN, 0.5, AMBER, 40, 0},
        {"check box", 272, 204, 24, 24, NAVY, 0.3, NAVY, 0, 110},
        {"checked box", 304, 204, 24, 24, GREEN, 0.15, AMBER, 30, 0},
        {"disabled box", 336, 204, 24, 24, GREY, 0.4, GREY, 0, 0},
        {"radio button", 384, 204, 24, 24, NAVY, 0.3, NAVY, 0, 100},
        {"chosen radio button", 416, 204, 24, 24, GREEN, 0.15, AMBER, 20, 0},
        {"disabled radio button", 448, 204, 24, 24, GREY, 0.3, GREY, 0, 0},
        {"state button", 24, 246, 112, 28, NAVY, 0.5, GREY, 20, 110},
        {"selected state button", 144, 246, 112, 28, GREEN, 0.5, AMBER, 40, 0},
        {"disabled state button", 264, 246, 112, 28, GREY, 0.5, GREY, 0, 0},
        {"edit box", 24, 314, 220, 28, NAVY, 0.4, GREEN, 200, 0},
        {"memo box", 264, 314, 232, 72, NAVY, 0.5, GREEN, 300, 0},
        {"selection box", 24, 354, 220, 28, NAVY, 0.4, AMBER, 60, 0},
        {"track bar", 24, 398, 220, 16, AMBER, 0.1, RED, 40, 0},
        {"parted track bar", 264, 398, 232, 16, GREEN, 0.05, NAVY, 100, 0},
        {"list view", 528, 94, 284, 116, NAVY, 0.4, AMBER, 300, 0},
        {"scroll bar", 828, 106, 20, 92, NAVY, 0.2, GREEN, 100, 0},
        {"scroll arrows", 828, 86, 20, 20, NAVY, 0.3, AMBER, 20, 0},
        {"panel", 520, 258, 180, 110, NAVY, 0.6, GREEN, 300, 0},
        {"dialog", 716, 258, 284, 180, NAVY, 0.5, AMBER, 500, 0},
        {"tooltip", 520, 384, 180, 28, CHALK, 0.5, AMBER, 100, 0},
        {"lamp on", 520, 478, 24, 24, GREEN, 0.3, GREEN, 0, 0},
        {"lamp off", 552, 478, 24, 24, GREY, 0.3, GREY, 0, 0},
        {"red lamp", 584, 478, 24, 24, RED, 0.3, RED, 0, 0},
        {"progress bar", 624, 482, 250, 16, AMBER, 0.2, NAVY, 500, 0},
        {"separator line", 412, 46, 200, 4, AMBER, 0.2, AMBER, 0, 0},
    };
    for (const Expect& expect : expects)
    {
        const Region region = measure(frame, expect.left, expect.top, expect.width, expect.height);
        CAPTURE(std::string(expect.name));
        CAPTURE(describe(region));
        CHECK(region.counts[expect.family] >= static_cast<int>(expect.share * region.area));
        CHECK(region.counts[expect.second] >= expect.second_pixels);
        CHECK(region.light >= expect.min_light);
    }

    // The states: a highlighted face is lighter than a normal one and a disabled one darker;
    // a pressed one is warmer; text buttons carry their labels' light pixels.
    const Region normal = measure(frame, 24, 86, 112, 32);
    const Region highlight = measure(frame, 144, 86, 112, 32);
    const Region pressed = measure(frame, 264, 86, 112, 32);
    const Region disabled = measure(frame, 384, 86, 112, 32);
    CHECK(highlight.light > normal.light + 10);
    CHECK(pressed.warmth > normal.warmth + 5);
    CHECK(disabled.light < normal.light - 30);
    const Region progress_lit = measure(frame, 624, 482, 120, 16);
    const Region progress_dark = measure(frame, 760, 482, 110, 16);
    CHECK(progress_lit.counts[AMBER] > progress_dark.counts[AMBER] + 400);

    // The palette's swatches show their own colours.
    const int swatches[][3] = {{0x0F, 0x3D, 0x2E}, {0x1B, 0x5E, 0x3F}, {0x2E, 0x8B, 0x57}, {0x07, 0x10, 0x1F},
                               {0x14, 0x28, 0x4D}, {0x1F, 0x3A, 0x6B}, {0xF2, 0xA9, 0x3B}, {0xFF, 0xC8, 0x66},
                               {0xF4, 0xF1, 0xE8}, {0xA9, 0xB8, 0xC9}, {0x5A, 0x66, 0x76}, {0xD9, 0x48, 0x3B},
                               {0x5C, 0xCB, 0x6E}};
    for (int i = 0; i < 13; ++i)
    {
        const Dx8Pixel& p = frame[static_cast<size_t>(672) * 1024 + 48 + 56 * i];
        CHECK_MESSAGE(SameColour(p, swatches[i][0], swatches[i][1], swatches[i][2]), i, ": ", Describe(p));
    }

    // Text: each font's sample line and a text button's label draw light glyphs.
    auto light_pixels = [&](int left, int top, int width, int height) {
        int count = 0;
        for (int y = top; y < top + height; ++y)
            for (int x = left; x < left + width; ++x)
                count += frame[static_cast<size_t>(y) * 1024 + x].sum() > 400 ? 1 : 0;
        return count;
    };
    const int text_rows[][2] = {{458, 14}, {478, 16}, {500, 16}, {522, 16}, {544, 20}, {570, 30}, {10, 32}};
    for (const auto& row : text_rows)
    {
        CAPTURE(row[0]);
        CHECK(light_pixels(24, row[0], 300, row[1]) >= 30);
    }
    CHECK(light_pixels(40, 130, 80, 24) >= 20);
    state.manager.remove_window(&sheet);
    state.manager.release(1);
}
