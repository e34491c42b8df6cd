// The menus' control toolkit: loads and lays out a screen of 200 controls (forty panels,
// each holding a text, an image or a line, and a group with a text of its own) from a
// scrambled menu script 100 times, then runs frames of that screen with every control
// animated (slides, wobbles and fades) and draws them through a renderer that only counts.
// Baselines of the same run: reading the script's unscrambled bytes alone, and per frame the
// same number of plain linear slides computed in a loop.
#include "libs/client/menus/c_ctrl_window.h"
#include "libs/client/menus/ctrl_shared.h"
#include "libs/client/engines/screen/xni_screen.h"
#include "libs/client/engines/text/c_xni_font.h"
#include "libs/client/engines/textures/c_xni_texture_pool.h"
#include "libs/client/engines/xni_services.h"
#include "libs/engine/core/startup/NiEngineStartup.h"
#include "libs/foundation/streams/QNVMemoryStream.h"
#include "libs/foundation/streams/QNVXORFileStream.h"
#include "libs/gamedata/settings/c_settings_manager.h"
#include "tests/libs/engine/core/render/recording_renderer.h"
#include "tools/assetforge/GlyphSetForge.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
const int kBlocks = 40; // five controls each
const int kLoads = 100;
const int kFrames = 1000;
const char* const kScript = "menu_bench.cml";

// The menus' clock in milliseconds, read through bench_clock. It moves only when main adds 16 for
// a frame, so the animations go through the same times in every run, whatever the machine's speed.
float g_now_ms = 1000.0f;

float bench_clock()
{
    return g_now_ms;
}

// The override counts the polygon and does not pass it on to the recording base class, so the draw
// time holds the toolkit's own work and no recording.
class CountingRenderer : public RecordingRenderer
{
public:
    long long draws = 0;
    void DrawScreenPolygon(NiScreenPolygon*) override { ++draws; }
};

// Reports a fixed 1024 x 768 screen at 32 bits and ignores the layer calls; the benchmark draws
// the window itself.
class BenchScreen : public xni_screen
{
public:
    int get_width() const override { return 1024; }
    int get_height() const override { return 768; }
    int get_color_depth() const override { return 32; }
    void add_to_layer(int, NiScreenPolygon*) override {}
    void remove_from_layers(NiScreenPolygon*) override {}
};

class BenchState
{
};

// Lays the blocks out in eight columns and five rows. Block 13 is in column 5, row 1, so its panel
// starts at x = 640, y = 150. The last column ends at 896 + 120 = 1016 and the last row at 600 +
// 140 = 740, so everything fits on the screen.
std::string Script()
{
    std::string text = "' bench screen\r\n<window\r\n";
    for (int block = 0; block < kBlocks; ++block)
    {
        const int x = (block % 8) * 128;
        const int y = (block / 8) * 150;
        text += "<control type=panel id=" + std::to_string(block * 10) + " left=" + std::to_string(x) +
                " top=" + std::to_string(y) + " width=120 height=140\r\n";
        text += "  <border size=2 color=FFFFFFFF> <background color=10203040> <blink speed=300 on=0>\r\n";
        // Odd blocks get an image and even ones a line, twenty of each, so the control count of a
        // block stays at five either way.
        if (block % 2)
            text += "  <control type=image left=4 top=4 width=64 height=64 <texture tx=8 spacing=2>>\r\n";
        else
            text += "  <control type=line left=4 top=90 width=112 height=2 style=HORZ>\r\n";
        text += "  <control type=text left=4 top=70 width=112 height=16 <text font=Font12b1s value=\"Block " +
                std::to_string(block) + "\" align=CENTER>>\r\n";
        // The four closing brackets end the text element, the text control, the group and the
        // panel. The window stays open until the bracket added after the loop.
        text += "  <control type=group left=0 top=96 width=120 height=40\r\n"
                "    <control type=text left=4 top=4 width=112 height=16 <text font=Font12b1s length=12 "
                "value=\"Score 100\">>>>\r\n";
    }
    return text + ">\r\n";
}

// Covers the printable characters 32 to 126, which include all that the script's texts use. Each
// glyph is a filled block six wide and twelve high, and the advance of 7 leaves a gap of one.
GlyphSetForge::Bytes Font()
{
    GlyphSetForge::GlyphSource source;
    for (int code = 32; code < 127; ++code)
    {
        GlyphSetForge::Glyph glyph;
        glyph.code = code;
        glyph.advance = 7;
        glyph.rows.assign(12, "######");
        source.glyphs.push_back(glyph);
    }
    return GlyphSetForge::AsciiSet(source);
}

// Counts everything below the control but not the control itself. A panel adds 1 plus its three
// children and the text inside the group, which is 5, so the forty panels give 200.
int CountControls(c_control& control)
{
    int count = 0;
    for (int i = 0; i < control.get_control_count(); ++i)
        count += 1 + CountControls(*control.get_control(i));
    return count;
}

// Reads the script's bytes through the scrambling stream kLoads times; false on a read error.
bool ReadScriptBytes(std::vector<char>& bytes)
{
    // The file is opened anew in each pass, as a screen load has to do, so the baseline includes
    // the cost of opening. The buffer keeps the last pass, whose size main prints.
    for (int load = 0; load < kLoads; ++load)
    {
        QNVXORFileStream file;
        if (!file.OpenRead(kScript))
            return false;
        bytes.resize(static_cast<size_t>(file.Size()));
        if (!file.Read(bytes.data(), static_cast<int>(bytes.size())))
            return false;
    }
    return true;
}

// kFrames frames of `count` plain linear slides (a position and an alpha each); the sum keeps
// the work from being dropped.
float PlainSlides(int count)
{
    std::vector<float> positions(static_cast<size_t>(count));
    std::vector<float> alphas(static_cast<size_t>(count));
    float now = 0.0f;
    float sum = 0.0f;
    for (int frame = 0; frame < kFrames; ++frame)
    {
        now += 16.0f;
        for (int i = 0; i < count; ++i)
        {
            // The divisor differs for each slide, so that no two share the same value. By the last
            // frame now is 16000, and t for slide 0 has reached 0.32: no slide comes to its end
            // during the run.
            const float t = now / (50000.0f + static_cast<float>(i));
            positions[static_cast<size_t>(i)] = static_cast<float>(i) + 40.0f * t;
            alphas[static_cast<size_t>(i)] = t;
            sum += positions[static_cast<size_t>(i)] * alphas[static_cast<size_t>(i)];
        }
    }
    return sum;
}

// Walks the tree from the top down, a parent before its children. The index runs on through the
// recursion and ends as the number of animated controls, which main uses as the size of the
// baseline.
void Animate(c_control& control, int& index)
{
    for (int i = 0; i < control.get_control_count(); ++i)
    {
        c_control& child = *control.get_control(i);
        const std::string x =
            "m: " + std::to_string(child.get_x()) + ", " + std::to_string(child.get_x() + 40) + ", 50000";
        const std::string y = "b: " + std::to_string(child.get_y()) + ", 8, 60000, 100";
        // The index varies the mix: 0 gets the colour string only, 1 the "f:" string only, 2
        // neither and 3 both. An empty string is passed where a control gets none.
        child.start_animation(x.c_str(), y.c_str(), (index % 2) ? "f: 0.0, 1.0, 70000" : "",
                              (index % 3) ? "" : "c: FF0000, 00FF00, 70000");
        ++index;
        Animate(child, index);
    }
}
} // namespace

int main()
{
    // The engine is started before the renderer and the texture pool are created. The services
    // structure holds plain pointers to locals of main, which stay alive until the end.
    NiEngineStartup();
    BenchScreen screen;
    NiPointer<CountingRenderer> renderer = new CountingRenderer;
    c_xni_texture_pool pool;
    pool.init();
    xni_services services;
    services.screen = &screen;
    services.clock = &bench_clock;
    services.texture_pool = &pool;

    c_xni_font font;
    {
        const GlyphSetForge::Bytes bytes = Font();
        QNVMemoryStream stream;
        stream.Write(bytes.data(), static_cast<int>(bytes.size()));
        // Writing leaves the stream at its end, so it is set back to the start before the font is
        // read from it.
        stream.Seek(0);
        if (font.load_from_stream(stream, "bench.img") != 0)
            return 1;
    }
    c_settings_manager settings;
    // The settings hold a pointer to the local font, and the font name has to be the one that
    // Script writes after font=. Both lists are emptied at the end of main.
    settings.m_font_files.AddWithValue("bench.img", &font);
    settings.m_font_names.Add("Font12b1s");
    {
        const std::string script = Script();
        // The inner block ends the life of the stream that wrote the script before the loads open
        // the same file.
        QNVXORFileStream file;
        if (!file.OpenWrite(kScript) || !file.Write(script.data(), static_cast<int>(script.size())))
            return 1;
    }
    BenchState state;
    c_m3d_state* owner = reinterpret_cast<c_m3d_state*>(&state);

    int controls = 0;
    const auto load_begin = std::chrono::steady_clock::now();
    // Each pass builds a new window, so no load profits from controls made by an earlier one. The
    // measured time also covers setting up the window, counting its controls and releasing it.
    for (int load = 0; load < kLoads; ++load)
    {
        c_ctrl_window window;
        window.set_services(&services);
        window.init_window(owner, 0, 0, 0, 1024, 768);
        if (!window.load_from_file(kScript, nullptr, ".", nullptr, &settings))
            return 1;
        controls = CountControls(window);
        window.release(false);
    }
    const double load_seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - load_begin).count();

    std::vector<char> bytes;
    const auto read_begin = std::chrono::steady_clock::now();
    // Does the same number of passes as the loads, so the two times can be divided without
    // scaling.
    if (!ReadScriptBytes(bytes))
        return 1;
    const double read_seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - read_begin).count();

    c_ctrl_window window;
    window.set_services(&services);
    window.init_window(owner, 0, 0, 0, 1024, 768);
    if (!window.load_from_file(kScript, nullptr, ".", nullptr, &settings))
        return 1;
    window.open();
    int animated = 0;
    Animate(window, animated);
    double update_seconds = 0.0;
    double draw_seconds = 0.0;
    for (int frame = 0; frame < kFrames; ++frame)
    {
        // The clock moves before the update, so update and draw of one frame work at the same time
        // value.
        g_now_ms += 16.0f;
        const auto update_begin = std::chrono::steady_clock::now();
        window.update(0);
        const auto draw_begin = std::chrono::steady_clock::now();
        window.draw(renderer, true);
        const auto draw_end = std::chrono::steady_clock::now();
        update_seconds += std::chrono::duration<double>(draw_begin - update_begin).count();
        draw_seconds += std::chrono::duration<double>(draw_end - draw_begin).count();
    }

    const auto slides_begin = std::chrono::steady_clock::now();
    // The baseline gets the number of controls just animated and runs the same 1000 frames, which
    // makes its total comparable with update and draw together.
    const float slides_sum = PlainSlides(animated);
    const double slides_seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - slides_begin).count();

    std::printf("menus: %d controls per screen, %d loads in %.3f s: %.3f ms per screen load\n", controls,
                kLoads, load_seconds, load_seconds * 1000.0 / kLoads);
    std::printf("menus: baseline, reading the script's %zu bytes: %.4f ms per load; ratio %.1f\n",
                bytes.size(), read_seconds * 1000.0 / kLoads, load_seconds / read_seconds);
    // The draws come from the frame loop alone, since the loads do not use the renderer. The total
    // is divided as an integer, so a fraction of a decal per frame is lost.
    std::printf("menus: %d animated controls, %d frames: update %.4f ms per frame, draw %.4f ms per frame "
                "(%lld decals drawn per frame)\n",
                animated, kFrames, update_seconds * 1000.0 / kFrames, draw_seconds * 1000.0 / kFrames,
                renderer->draws / kFrames);
    // Printing the sum keeps the compiler from removing the slide loop as unused work.
    std::printf("menus: baseline, %d plain slides per frame: %.4f ms per frame (sum %.0f); ratio %.1f\n",
                animated, slides_seconds * 1000.0 / kFrames, static_cast<double>(slides_sum),
                (update_seconds + draw_seconds) / slides_seconds);
    // The window is released while the settings, font and texture pool it was loaded with still
    // exist; the lists are cleared after that and the script file is deleted last.
    window.release(false);
    settings.m_font_files.Clear();
    settings.m_font_names.Clear();
    std::remove(kScript);
    return 0;
}
