// The console drawn on a real Direct3D 8 device at the client's screen size (1024 x 768) with
// the game's own ascii set, read back from the back buffer: its translucent black background
// over a known clear colour, and the glyphs of printed lines in their rows.
#include "libs/client/engines/text/c_xni_cons.h"
#include "tests/libs/client/engines/screen/recording_screen.h"
#include "tests/libs/client/engines/text/text_test_support.h"
#include "tests/libs/engine/render/dx8/win32/dx8_test_screen.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <vector>

namespace
{
const int kWidth = 1024;
const int kHeight = 768;
// The clear colour (0.8, 0.6, 0.4), and half of it under the background's alpha of 0.5.
const Dx8Pixel kClear = {204, 153, 102};
const Dx8Pixel kVeiled = {102, 77, 51};
// A glyph's white stands out from both.
const int kLitSum = 600;

struct Spot
{
    int x, y;
};

bool Near(const Dx8Pixel& pixel, const Dx8Pixel& want)
{
    return pixel.close_to(want, 4);
}

// The bounding box of the lit pixels of a region (right and bottom inclusive); none: right -1.
struct LitBox
{
    int left = kWidth, top = kHeight, right = -1, bottom = -1;
    int brightest = 0;
    bool any() const { return right >= 0; }
};

struct Frame
{
    std::vector<Dx8Pixel> pixels; // the whole back buffer, row by row from the top

    const Dx8Pixel& at(int x, int y) const { return pixels[static_cast<size_t>(y * kWidth + x)]; }
    LitBox lit(int left, int top, int right, int bottom) const
    {
        LitBox box;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
            {
                const int sum = at(x, y).sum();
                box.brightest = std::max(box.brightest, sum);
                if (sum < kLitSum)
                    continue;
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
        return box;
    }
};

// The client's screen: a top-level window of its size on the real renderer, the screen layers
// the 2D layer draws into, the effect clock and the game's ascii set as "ascii2.img".
struct ClientScreen
{
    LooseFilesHere files;
    Dx8TestScreen device{kWidth, kHeight, WS_POPUP, "KvConsoleScreen"};
    RecordingScreen layers{kWidth, kHeight};
    TextClock clock{layers.services};

    ClientScreen()
    {
        device.renderer->SetBackgroundColor(NiColor(0.8f, 0.6f, 0.4f));
        WriteGameFont("ascii2.img");
    }

    // One frame as the application draws it: the console's cells run, the layers over the
    // cleared buffer; read back before it is shown.
    Frame draw(c_xni_cons& console)
    {
        console.update();
        device.BeginFrame();
        layers.draw(device.renderer);
        device.EndFrame();
        Frame frame{device.Read(0, 0, kWidth, kHeight)};
        device.renderer->DisplayFrame();
        return frame;
    }
};
} // namespace

TEST_CASE("drawn console: at the client's settings it veils the whole screen; printed lines light their rows "
          "and scroll up")
{
    ClientScreen screen;
    c_xni_cons console;
    console.set_services(&screen.layers.services);
    REQUIRE(console.init("ascii2.img", -1, -1, -1, -1, -1, -1) == 0);
    // The game's 'M' is far narrower than the sizing rule's 24 texels: cells of 16 x 16.
    REQUIRE(console.get_columns() == 64);
    REQUIRE(console.get_rows() == 48);

    // Capitals and letters without descenders keep each line inside its row of 16 pixels.
    REQUIRE(console.print_line("KICKVALE ONLINE") == 0); // 15 cells, 'E' at 224
    REQUIRE(console.print_line("match loaded") == 0);    // 12 cells, 'd' at 176
    Frame frame = screen.draw(console);
    const Spot veiled[] = {{0, 0},   {kWidth - 1, 0}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1},
                           {600, 8}, {512, 400}};
    for (const Spot& spot : veiled)
    {
        CAPTURE(spot.x);
        CAPTURE(spot.y);
        CHECK(Near(frame.at(spot.x, spot.y), kVeiled));
    }
    // Each glyph is drawn one pixel larger than its texels: a cell's glyph spans 17 pixels.
    const LitBox first = frame.lit(0, 0, kWidth, 16);
    REQUIRE(first.any());
    CHECK(first.left < 16);
    CHECK(first.right >= 224);
    CHECK(first.right < 224 + 17);
    CHECK(first.brightest >= 3 * 240);
    const LitBox second = frame.lit(0, 16, kWidth, 32);
    REQUIRE(second.any());
    CHECK(second.left < 16);
    CHECK(second.right >= 176);
    CHECK(second.right < 176 + 17);
    CHECK(!frame.lit(0, 32, kWidth, kHeight).any());

    // 46 empty lines fill the grid; the next line scrolls it up by one row.
    for (int i = 0; i < 46; ++i)
        REQUIRE(console.print_line("") == 0);
    REQUIRE(console.print_line("HALF TIME") == 0); // 9 cells, 'E' at 128
    frame = screen.draw(console);
    const LitBox top = frame.lit(0, 0, kWidth, 16);
    REQUIRE(top.any());
    CHECK(top.right >= 176);
    CHECK(top.right < 176 + 17);
    CHECK(!frame.lit(0, 16, kWidth, 47 * 16).any());
    const LitBox bottom = frame.lit(0, 47 * 16, kWidth, kHeight);
    REQUIRE(bottom.any());
    CHECK(bottom.right >= 128);
    CHECK(bottom.right < 128 + 17);
    CHECK(Near(frame.at(600, 8), kVeiled));

    // Released, the console leaves the screen as it was cleared.
    console.release();
    frame = screen.draw(console);
    CHECK(Near(frame.at(0, 0), kClear));
    CHECK(Near(frame.at(kWidth - 1, kHeight - 1), kClear));
    CHECK(!frame.lit(0, 0, kWidth, kHeight).any());
}

TEST_CASE("drawn console: a placed console veils only its rectangle; its first glyph lies in the first cell")
{
    struct Case
    {
        const char* name;
        int x, y, width, height, columns, rows;
        int want_x, want_y, want_width, want_height;
    };
    const Case cases[] = {
        // 80 columns of the default glyph width 8, centred; the full height.
        {"80 columns", -1, -1, -1, -1, 80, -1, 192, 0, 640, kHeight},
        {"a rectangle of its own", 100, 50, 400, 200, -1, -1, 100, 50, 400, 200},
    };
    ClientScreen screen;
    for (const Case& c : cases)
    {
        CAPTURE(c.name);
        c_xni_cons console;
        console.set_services(&screen.layers.services);
        REQUIRE(console.init("ascii2.img", c.x, c.y, c.width, c.height, c.columns, c.rows) == 0);
        REQUIRE(console.print_line("M") == 0);
        const Frame frame = screen.draw(console);

        const int left = c.want_x;
        const int top = c.want_y;
        const int right = c.want_x + c.want_width - 1;
        const int bottom = c.want_y + c.want_height - 1;
        const Spot corners[] = {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
        for (const Spot& spot : corners)
        {
            CAPTURE(spot.x);
            CAPTURE(spot.y);
            CHECK(Near(frame.at(spot.x, spot.y), kVeiled));
        }
        const Spot outside[] = {{left - 1, top},     {right + 1, top}, {left - 1, bottom},
                                {right + 1, bottom}, {left, top - 1},  {left, bottom + 1}};
        for (const Spot& spot : outside)
        {
            if (spot.x < 0 || spot.x >= kWidth || spot.y < 0 || spot.y >= kHeight)
                continue; // the screen's edge
            CAPTURE(spot.x);
            CAPTURE(spot.y);
            CHECK(Near(frame.at(spot.x, spot.y), kClear));
        }

        const LitBox glyph = frame.lit(0, 0, kWidth, kHeight);
        REQUIRE(glyph.any());
        CHECK(glyph.left >= left);
        CHECK(glyph.right < left + 17);
        CHECK(glyph.top >= top);
        CHECK(glyph.bottom < top + 17);
        CHECK(glyph.brightest >= 3 * 240);
        console.release();
    }
}
