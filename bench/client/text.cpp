// Text through the 2D layer: every frame lays out 2,000 strings of 40 characters as glyph
// decals of a forge-made font (start with a show step), updates them and draws the screen
// layers through a renderer that only counts its draw calls.
#include "libs/client/engines/screen/xni_screen.h"
#include "libs/client/engines/text/c_xni_ascii_decal.h"
#include "libs/client/engines/text/c_xni_font.h"
#include "libs/client/engines/xni_services.h"
#include "libs/engine/core/startup/NiEngineStartup.h"
#include "libs/foundation/streams/QNVMemoryStream.h"
#include "tests/libs/engine/core/render/recording_renderer.h"
#include "tools/assetforge/GlyphSetForge.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{
const int kStrings = 2000;
const int kLength = 40;
const int kFrames = 10;

class CountingRenderer : public RecordingRenderer
{
public:
    long long draws = 0;
    void DrawScreenPolygon(NiScreenPolygon*) override { ++draws; }
};

// Collects polygons in one list whatever layer they name. Removal does nothing, so main has to
// empty the list for each frame, or old polygons would be drawn again.
class BenchScreen : public xni_screen
{
public:
    std::vector<NiScreenPolygon*> layer;
    int get_width() const override { return 1024; }
    int get_height() const override { return 768; }
    int get_color_depth() const override { return 32; }
    void add_to_layer(int, NiScreenPolygon* polygon) override { layer.push_back(polygon); }
    void remove_from_layers(NiScreenPolygon*) override {}
};

GlyphSetForge::GlyphSource Glyphs()
{
    GlyphSetForge::GlyphSource source;
    for (int code = 32; code < 127; ++code)
    {
        GlyphSetForge::Glyph glyph;
        glyph.code = code;
        // Widths run from 5 to 10: code 65 gives 5 + 65 % 6 = 10, and being odd it is filled with
        // '#' in all 12 rows.
        glyph.advance = 5 + code % 6;
        glyph.rows.assign(12, std::string(static_cast<size_t>(glyph.advance), code % 2 ? '#' : '5'));
        source.glyphs.push_back(glyph);
    }
    return source;
}
} // namespace

int main()
{
    NiEngineStartup();
    BenchScreen screen;
    xni_services services;
    services.screen = &screen;
    NiPointer<CountingRenderer> renderer = new CountingRenderer;

    c_xni_font font;
    {
        const GlyphSetForge::Bytes bytes = GlyphSetForge::AsciiSet(Glyphs());
        QNVMemoryStream stream;
        stream.Write(bytes.data(), static_cast<int>(bytes.size()));
        // Writing left the position at the end; loading has to start at the first byte.
        stream.Seek(0);
        if (font.load_from_stream(stream, "bench.img") != 0)
            return 1;
    }
    const xni_effect_step show[] = {{&xni_effect_show, 0, 100000, {}}, {nullptr, 0, -1, {}}};
    std::vector<std::unique_ptr<c_xni_ascii_decal>> decals;
    xni_texture_slots slots;
    // Makes 2,000 x 40 = 80,000 decals before the clock starts, so creating them and giving them
    // the font is not measured.
    for (int i = 0; i < kStrings * kLength; ++i)
    {
        decals.emplace_back(new c_xni_ascii_decal);
        decals.back()->set_services(&services);
        decals.back()->init_font(&font, slots);
    }
    char text[kLength + 1];

    const auto begin = std::chrono::steady_clock::now();
    for (int frame = 0; frame < kFrames; ++frame)
    {
        screen.layer.clear();
        for (int s = 0; s < kStrings; ++s)
        {
            for (int c = 0; c < kLength; ++c)
                text[c] = static_cast<char>(32 + (s * 7 + c * 13 + frame) % 95);
            int x = (s % 4) * 256;
            const int y = (s / 4) % 64 * 12;
            for (int c = 0; c < kLength; ++c)
            {
                const unsigned char ch = static_cast<unsigned char>(text[c]);
                // Each character place keeps its own decal through all frames: string 3, character
                // 5 uses decal 125.
                c_xni_ascii_decal& decal = *decals[static_cast<size_t>(s * kLength + c)];
                // The offset shifts only this glyph; the pen position x moves on by the advance
                // alone.
                decal.start(show, ch, x + font.get_char_offset(ch), y, font.get_char_width(ch),
                            font.get_default_height(), 0.002f, 3);
                x += font.get_char_advance(ch);
            }
        }
        // Updates run after all strings are laid out and before drawing, so each frame passes
        // through the three stages in turn.
        for (std::unique_ptr<c_xni_ascii_decal>& decal : decals)
            decal->update();
        for (NiScreenPolygon* polygon : screen.layer)
            polygon->Draw(renderer);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    // Counts whole strings, 2,000 x 10 = 20,000, so the glyph rate below multiplies by 40.
    const double strings = static_cast<double>(kStrings) * kFrames;
    std::printf("text: %d strings of %d characters per frame, %d frames in %.3f s\n", kStrings, kLength,
                kFrames, seconds);
    std::printf("text decals per second: %.0f (glyph decals per second: %.0f)\n", strings / seconds,
                strings * kLength / seconds);
    std::printf("draw calls per frame: %lld\n", renderer->draws / kFrames);
    // Released while slots still exists: it is declared after decals and would be destroyed before
    // them.
    for (std::unique_ptr<c_xni_ascii_decal>& decal : decals)
        decal->release();
    return 0;
}
