/*
 * Gives a menu window what it needs to run without a real device, picture files or wall clock. The
 * MenuFixture constructor puts screen, clock and texture pool into the services, loads a font made
 * in memory and a small language table, then empties the error log. Load hands services and
 * context to a window before its script is read. The clock value is file-wide, so a new fixture
 * sets it back, and the destructor clears the focus and tab stops that windows share.
 */
#include "tests/libs/client/menus/menu_test_support.h"

#include "libs/client/menus/c_control.h"
#include "libs/client/menus/ctrl_shared.h"
#include "libs/foundation/streams/QNVMemoryStream.h"
#include "libs/foundation/streams/QNVXORFileStream.h"
#include "tools/assetforge/GlyphSetForge.h"

#include <doctest/doctest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace
{
float g_now = 100000.0f; // ms

// Carries a size with no pixels behind it, enough for code that asks a texture for its dimensions.
class SizedData : public NiTextureRendererData
{
public:
    SizedData(unsigned int width, unsigned int height)
        : m_width(width)
        , m_height(height)
    {
    }
    unsigned int GetWidth() const override { return m_width; }
    unsigned int GetHeight() const override { return m_height; }

private:
    unsigned int m_width;
    unsigned int m_height;
};

GlyphSetForge::Bytes TestFontBytes()
{
    GlyphSetForge::GlyphSource source;
    source.default_width = 10;
    source.default_height = 16;
    std::string codes = " *.";
    for (char c = 'A'; c <= 'Z'; ++c)
        codes += c;
    for (char c = 'a'; c <= 'z'; ++c)
        codes += c;
    for (char c = '0'; c <= '9'; ++c)
        codes += c;
    for (char c : codes)
    {
        GlyphSetForge::Glyph glyph;
        glyph.code = static_cast<unsigned char>(c);
        glyph.advance = 10;
        glyph.offset = c == 'H' ? 2 : 0;
        glyph.rows.assign(16, "########");
        source.glyphs.push_back(glyph);
    }
    return GlyphSetForge::AsciiSet(source);
}

// Tab-separated with a header row; the constructor selects the column "English" by name, so the
// two must match.
const char* const kLanguages = "SECTION\tTOKEN\tEnglish\r\n"
                               "layout\ttitle\tTitle\r\n"
                               "main\tplay\tPlay now\r\n";
} // namespace

bool SizingRenderer::CreateSourceTextureRendererData(NiSourceTexture* texture)
{
    const char* name = texture->GetFileName();
    unsigned int width = 0;
    unsigned int height = 0;
    if (!name || !std::strstr(name, ".tga"))
        return true; // made from pixels (the font's texture)
    // The last underscore counts, so "big_frame_64x32.tga" still gives 64 and 32. A tail without
    // both numbers makes the picture fail.
    const char* underscore = std::strrchr(name, '_');
    if (!underscore || std::sscanf(underscore + 1, "%ux%u", &width, &height) != 2)
        return false;
    texture->AddRendererData(new SizedData(width, height));
    return true;
}

int SizingRenderer::DrawCount() const
{
    int count = 0;
    for (const std::string& line : m_kLog)
        count += line == "DrawScreenPolygon" ? 1 : 0;
    return count;
}

void RecordingWindow::on_click(c_control* control)
{
    events.push_back("click " + std::to_string(control->get_id()));
}

float TestClockMs()
{
    return g_now;
}

c_m3d_state* TestState()
{
    static char state;
    return reinterpret_cast<c_m3d_state*>(&state);
}

MenuFixture::MenuFixture(int width, int height)
    : screen(width, height)
    , renderer(new SizingRenderer)
{
    // A 1024 x 768 screen gives 1 and 1, a 2048 x 768 screen 2 and 1. The casts keep the
    // fractions.
    context.set_design_scale(static_cast<float>(width) / 1024.0f, static_cast<float>(height) / 768.0f);
    services.screen = &screen;
    services.clock = TestClockMs;
    services.texture_pool = &pool;
    g_now = 100000.0f;
    pool.init();

    const GlyphSetForge::Bytes bytes = TestFontBytes();
    QNVMemoryStream stream;
    stream.Write(bytes.data(), static_cast<int>(bytes.size()));
    // Writing leaves the position at the end, so the font has to be read after a rewind.
    stream.Seek(0);
    REQUIRE(font.load_from_stream(stream, "test.img") == 0);
    settings.m_font_files.AddWithValue("test.img", &font);
    settings.m_font_names.Add("Font12b1s");

    QNVMemoryStream texts;
    texts.Write(kLanguages, static_cast<int>(std::strlen(kLanguages)));
    texts.Seek(0);
    REQUIRE(settings.m_main_texts.LoadFromStream(&texts));
    REQUIRE(settings.m_main_texts.SelectLanguage("English"));
    TakeErrors();
}

MenuFixture::~MenuFixture()
{
    // This state outlives the fixture: a focus or tab stop left in it would point at a control of
    // a finished test.
    ctrl_shared& shared = ctrl_get_shared();
    shared.focused = nullptr;
    shared.tab_stops.Clear();
    settings.m_font_files.Clear();
    settings.m_font_names.Clear();
}

void MenuFixture::WriteScrambled(const std::string& file, const std::string& text)
{
    QNVXORFileStream stream;
    REQUIRE(stream.OpenWrite(file.c_str()));
    REQUIRE(stream.Write(text.data(), static_cast<int>(text.size())));
}

void MenuFixture::WriteScript(const std::string& name)
{
    std::ifstream in(std::string(KV_TEST_SOURCE_DIR) + "/scripts/" + name, std::ios::binary);
    REQUIRE(in);
    WriteScrambled(name, std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
}

bool MenuFixture::Load(c_ctrl_window& window, const std::string& file)
{
    window.set_user_data(renderer);
    window.set_services(&services);
    window.set_context(&context);
    // The window is set up for the design screen whatever size the fixture has. A failed init ends
    // the test here, while a failed script load is returned to the caller.
    REQUIRE(window.init_window(TestState(), 0, 0, 0, 1024, 768) == 0);
    return window.load_from_file(file.c_str(), nullptr, ".", nullptr, &settings);
}

void MenuFixture::Advance(int ms)
{
    g_now += static_cast<float>(ms);
}

std::string MenuFixture::TakeErrors()
{
    std::ifstream in("xni_error.txt", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Closed before the removal, since Windows does not delete an open file. Without a log file
    // the text is empty.
    in.close();
    std::remove("xni_error.txt");
    return text;
}
