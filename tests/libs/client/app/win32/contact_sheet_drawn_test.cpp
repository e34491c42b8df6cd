// The menus' contact sheet: every control kind in its skin, drawn by the menu toolkit under
// the shell and its menu manager on a real device (drawn_menus.h), then read back. With
// KV_CONTACT_SHEET_OUT set, the frame is also written there as a PPM picture
// (scripts/contact-sheet.sh turns it into docs/screens/menu-contact-sheet.png).
#include "libs/client/menus/c_ctrl_button.h"
#include "libs/client/menus/c_ctrl_checkbox.h"
#include "libs/client/menus/c_ctrl_led.h"
#include "libs/client/menus/c_ctrl_listview.h"
#include "libs/client/menus/c_ctrl_selectionbox.h"
#include "libs/client/menus/c_ctrl_statebutton.h"
#include "libs/client/menus/c_ctrl_tabbutton.h"
#include "tests/libs/client/app/win32/drawn_menus.h"

#include <doctest/doctest.h>

#include <cstdlib>

namespace
{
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

} // namespace

TEST_CASE("contact sheet: each control kind draws its skin in each state where the sheet places it")
{
    DrawnMenus menus;
    DrawnSheetWindow sheet;
    menus.open("menu_contact_sheet.cml", DrawnReadFile(std::string(KV_TEST_SOURCE_DIR) + "/scripts/menu_contact_sheet.cml"),
               sheet);
    set_states(sheet);
    const std::vector<Dx8Pixel> frame = menus.draw();
    if (const char* out = std::getenv("KV_CONTACT_SHEET_OUT"))
        WritePpm(DrawnHostPath(out), frame);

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
}
