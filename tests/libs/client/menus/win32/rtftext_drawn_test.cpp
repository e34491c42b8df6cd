// The rich text's price line drawn on a real device: each part shows in its own colour where
// its glyphs are.
#include "libs/client/menus/c_ctrl_rtftext.h"
#include "tests/libs/client/menus/menu_test_support.h"
#include "tests/libs/client/menus/win32/device_screen.h"

#include <doctest/doctest.h>

namespace
{
struct ColorCount
{
    int red = 0;
    int green = 0;
};

// Pure red and pure green pixels of the columns [left, right) of a read-back row band.
ColorCount CountColors(const std::vector<DevicePixel>& band, int band_width, int left, int right)
{
    ColorCount count;
    for (size_t i = 0; i < band.size(); ++i)
    {
        const int x = static_cast<int>(i) % band_width;
        if (x < left || x >= right)
            continue;
        const DevicePixel& p = band[i];
        count.red += p.r > 200 && p.g < 40 && p.b < 40;
        count.green += p.g > 200 && p.r < 40 && p.b < 40;
    }
    return count;
}
} // namespace

TEST_CASE("rich text on a device: \"$c1$Price: $c2$100\" draws its two parts in their two colours")
{
    DeviceScreen device; // first, so the font's texture is made for it too
    MenuFixture fixture;
    RecordingWindow window;
    MenuFixture::WriteScript("menu_rich.cml");
    REQUIRE(fixture.Load(window, "menu_rich.cml"));
    REQUIRE(dynamic_cast<c_ctrl_rtftext*>(window.find_control(60, true)));

    device.BeginFrame();
    CHECK(window.draw(device.renderer, false) > 0);
    device.EndFrame();
    // The line starts at (100, 100): ten 10-pixel cells of 8 x 16 glyphs, "Price: " in red
    // (cells 0-6), "100" in green (cells 7-9), then nothing.
    const int left = 100;
    const int width = 120;
    const std::vector<DevicePixel> band = device.Read(left, 100, left + width, 116);
    // Each glyph of a part covers most of its cell in that part's colour and none in the other.
    const char* const text = "Price: 100";
    for (int cell = 0; cell < 10; ++cell)
    {
        CAPTURE(text[cell]);
        if (text[cell] == ':')
            continue; // not in the font
        const ColorCount count = CountColors(band, width, 10 * cell, 10 * cell + 10);
        const bool price = cell < 7;
        CHECK((price ? count.red : count.green) >= 8 * 16 * 3 / 4);
        CHECK((price ? count.green : count.red) == 0);
    }
    const ColorCount after = CountColors(band, width, 100, 120);
    CHECK(after.red + after.green == 0);
    device.renderer->DisplayFrame();
}
