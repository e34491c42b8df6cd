// The text wrappers drawn on a real Direct3D 8 device and read back from its back buffer: a
// string window's centred row fading in through its effect, and a text overlay.
#include "libs/client/engines/text/c_xni_ascii_overlay.h"
#include "libs/client/engines/text/c_xni_string_wnd.h"
#include "libs/client/engines/text/xni_effect.h"
#include "libs/client/engines/textures/c_xni_texture_pool.h"
#include "libs/client/engines/xni_services.h"
#include "tests/libs/client/engines/screen/recording_screen.h"
#include "tests/libs/client/engines/screen/win32/dx8_window.h"
#include "tests/libs/client/engines/text/text_test_support.h"
#include "tools/imageforge/ImageForge.h"

#include <doctest/doctest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <vector>

namespace
{
// The overlays' font: every glyph box of its 9 x 13 cells white, the rest black.
void WriteOverlayFont()
{
    ImageForge::Picture picture;
    picture.width = picture.height = 128;
    picture.rgba.assign(128 * 128 * 4, 0);
    for (int ch = c_xni_ascii_overlay::FIRST_CHAR; ch <= c_xni_ascii_overlay::LAST_CHAR; ++ch)
    {
        const int cell = ch - c_xni_ascii_overlay::FIRST_CHAR;
        const int left = (cell % c_xni_ascii_overlay::CELLS_PER_ROW) * c_xni_ascii_overlay::CELL_WIDTH;
        const int top = (cell / c_xni_ascii_overlay::CELLS_PER_ROW) * c_xni_ascii_overlay::CELL_HEIGHT;
        for (int y = top; y < top + c_xni_ascii_overlay::GLYPH_HEIGHT; ++y)
            for (int x = left; x < left + c_xni_ascii_overlay::GLYPH_WIDTH; ++x)
                for (int channel = 0; channel < 4; ++channel)
                    picture.rgba[(y * 128 + x) * 4 + channel] = 255;
    }
    std::filesystem::create_directories("data/game/graphics");
    WriteLooseImage("data/game/graphics/ascii_con.tga", ImageForge::TgaTrueColour(picture, 32, true, false));
}

// The lit columns of a pixel row: first and last.
std::pair<int, int> LitColumns(Dx8Window& window, int y, int left, int right)
{
    std::pair<int, int> lit(-1, -1);
    for (int x = left; x <= right; ++x)
    {
        if (window.pixel(x, y).sum() > 60)
        {
            if (lit.first < 0)
                lit.first = x;
            lit.second = x;
        }
    }
    return lit;
}
} // namespace

TEST_CASE("drawn text: a string window's centred row fades in through its effect; the overlay's text shows")
{
    LooseFilesHere files;
    Dx8Window window;
    RecordingScreen screen(static_cast<int>(window.renderer->GetScreenWidth()),
                           static_cast<int>(window.renderer->GetScreenHeight()));
    xni_services& services = screen.services;
    TextClock clock(services);
    c_xni_texture_pool pool;
    pool.init();
    services.text_pool = &pool;
    c_xni_font font;
    LoadTextTestFont(font); // glyphs of 8 x 16 solid texels, advance 10

    c_xni_string_wnd text;
    text.set_services(&services);
    REQUIRE(text.init(&font, nullptr, 60, 40, 200, 100) == 0);
    const xni_effect_step fade_in_yellow[] = {{&xni_effect_fade_in, 0, 100, {1, 1, 1, 1, 0, 1}},
                                              {&xni_effect_hold, 0, 100, {}},
                                              {nullptr, 0, -1, {}}};
    REQUIRE(text.print_at(fade_in_yellow, -1, -1, "%s", "AB") == 0);

    WriteOverlayFont();
    c_xni_ascii_overlay overlay(64);
    overlay.set_position(20, 150);
    overlay.set_text("KV");
    overlay.layout();

    auto frame = [&](float seconds)
    {
        TextClock::Advance(seconds);
        text.update(1);
        window.renderer->BeginFrame();
        window.renderer->ClearBuffer(nullptr, NiRenderer::CLEAR_ALL);
        screen.draw(window.renderer);
        overlay.get_screen_texture()->Draw(window.renderer);
        window.renderer->EndFrame();
    };

    // The row "AB" is 20 wide, centred: from 60 + (200 - 20) / 2 + border 6 + 1; the glyphs' top
    // at the top border.
    const int row_y = 40 + 6 + 8;
    // Halfway through the fade-in the row is a dim yellow.
    frame(0.5f);
    const Dx8Pixel halfway = window.pixel(160, row_y);
    window.renderer->DisplayFrame();
    CHECK(halfway.r >= 8);
    CHECK(halfway.r <= 64);
    CHECK(std::abs(halfway.g - halfway.r) <= 4);
    CHECK(halfway.b <= 4);

    // Then held in white.
    frame(1.0f);
    const Dx8Pixel shown = window.pixel(160, row_y);
    const std::pair<int, int> lit = LitColumns(window, row_y, 60, 260);
    const Dx8Pixel between = window.pixel(166, row_y);
    // The overlay's line 0 lies one line (13) below its position: 'K' at 20..27, 'V' at 29..36.
    const int overlay_y = 150 + 13 + 6;
    const Dx8Pixel k = window.pixel(23, overlay_y);
    const Dx8Pixel v = window.pixel(32, overlay_y);
    const Dx8Pixel gap = window.pixel(28, overlay_y);
    const Dx8Pixel past = window.pixel(40, overlay_y);
    window.renderer->DisplayFrame();
    CHECK(shown.sum() >= 3 * 240);
    // Each cell is the glyph's texels and one more: 'A' at 157..165, 'B' at 167..175.
    CHECK(lit.first == 157);
    CHECK(lit.second == 175);
    CHECK(between.sum() == 0);
    CHECK(k.sum() >= 3 * 240);
    CHECK(v.sum() >= 3 * 240);
    CHECK(gap.sum() == 0);
    CHECK(past.sum() == 0);

    text.release(0);
}

TEST_CASE("drawn text: the game's overlay font draws each character's own shape within its cell")
{
    // The font the build forged into the game folder, scrambled as the game keeps it.
    const std::filesystem::path built = std::filesystem::path(KV_GAME_DIR) / "ShipRelease/data/Game/Graphics/ascii_con.tga";
    REQUIRE(std::filesystem::exists(built));
    LooseFilesHere files;
    std::filesystem::create_directories("data/game/graphics");
    std::filesystem::copy_file(built, "data/game/graphics/ascii_con.tga",
                               std::filesystem::copy_options::overwrite_existing);
    Dx8Window window;
    const char* const text = "l.Wm-I:";
    c_xni_ascii_overlay overlay(64);
    overlay.set_position(20, 100);
    overlay.set_text(text);
    overlay.layout();
    REQUIRE(c_xni_ascii_overlay::get_font_texture());
    window.renderer->BeginFrame();
    window.renderer->ClearBuffer(nullptr, NiRenderer::CLEAR_ALL);
    overlay.get_screen_texture()->Draw(window.renderer);
    window.renderer->EndFrame();

    // Each character's cell (line 0 one line below the position): its lit pixels, and its
    // columns' pattern; the gap column after it stays dark.
    std::map<char, int> lit;
    std::map<char, std::vector<int>> columns;
    int gap_lit = 0;
    for (int i = 0; text[i]; ++i)
    {
        const int left = 20 + 9 * i, top = 100 + 13;
        std::vector<int> pattern;
        for (int x = left; x < left + 8; ++x)
        {
            int in_column = 0;
            for (int y = top; y < top + 12; ++y)
                in_column += window.pixel(x, y).sum() > 3 * 70 ? 1 : 0;
            pattern.push_back(in_column);
            lit[text[i]] += in_column;
        }
        columns[text[i]] = pattern;
        for (int y = top; y < top + 12; ++y)
            gap_lit += window.pixel(left + 8, y).sum() > 3 * 70 ? 1 : 0;
    }
    window.renderer->DisplayFrame();
    for (const auto& glyph : lit)
    {
        CAPTURE(glyph.first);
        // Drawn, and a glyph's shape, not its whole 8 x 12 box.
        CHECK(glyph.second >= 2);
        CHECK(glyph.second <= 60);
    }
    CHECK(gap_lit == 0);
    // Shapes of their own: the dot the smallest, the wide letters the largest.
    CHECK(lit['.'] < lit['l']);
    CHECK(lit['-'] < lit['W']);
    CHECK(lit['l'] < lit['W']);
    CHECK(lit['l'] < lit['m']);
    CHECK(columns['W'] != columns['m']);
    CHECK(columns['I'] != columns['l']);
    // The colon is two dots one above the other.
    CHECK(lit[':'] == 2 * lit['.']);
}
