// Menu scripts: the input, scrambled as the game keeps its scripts, loaded into a screen
// window with every control kind it names. Loaded or not, the window draws what its lists
// hold, and releasing it leaves no live control and no decal behind.
#include "tests/fuzz/FuzzSupport.h"

#include "libs/client/menus/c_ctrl_model_behavior_complex.h"
#include "libs/client/menus/c_ctrl_model_behavior_simple_animation.h"
#include "libs/client/menus/c_ctrl_window.h"
#include "libs/client/engines/text/c_xni_font.h"
#include "libs/client/engines/textures/c_xni_texture_pool.h"
#include "libs/client/engines/xni_services.h"
#include "libs/engine/core/startup/NiEngineStartup.h"
#include "libs/foundation/streams/QNVXORFileStream.h"
#include "libs/gamedata/settings/c_settings_manager.h"
#include "tests/libs/engine/core/render/recording_renderer.h"
#include "tools/assetforge/GlyphSetForge.h"

namespace
{
struct menu_fuzz_world
{
    c_xni_font font;
    c_settings_manager settings;
    c_xni_texture_pool pool;
    xni_services services;
    NiPointer<RecordingRenderer> renderer;

    menu_fuzz_world()
    {
        NiEngineStartup();
        GlyphSetForge::GlyphSource source;
        GlyphSetForge::Glyph glyph;
        glyph.code = 'A';
        glyph.advance = 9;
        glyph.rows = {"####"};
        source.glyphs = {glyph};
        const GlyphSetForge::Bytes bytes = GlyphSetForge::AsciiSet(source);
        QNVMemoryStream stream;
        FuzzFillStream(stream, bytes.data(), bytes.size());
        font.load_from_stream(stream, "fuzz.img");
        settings.m_font_files.AddWithValue("fuzz.img", &font);
        settings.m_font_names.Add("Font12b1s");
        pool.init();
        services.texture_pool = &pool;
        renderer = new RecordingRenderer;
        // The game's model behaviours, which model controls name in their scripts.
        static c_ctrl_model_behavior_simple_animation_factory simple;
        static c_ctrl_model_behavior_complex_factory complex;
        KV_FUZZ_CHECK(c_ctrl_model_behavior_factory::add_factory(&simple));
        KV_FUZZ_CHECK(c_ctrl_model_behavior_factory::add_factory(&complex));
    }
};

int check_lists(c_ctrl_window& window)
{
    int total = 0;
    for (int layer = 0; layer < c_control::LAYER_COUNT; ++layer)
        total += window.get_draw_list(layer).Count();
    return total;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    static menu_fuzz_world* sWorld = new menu_fuzz_world;
    static const FuzzScratchFile sFile("menu.cml");
    {
        QNVXORFileStream file;
        KV_FUZZ_CHECK(file.OpenWrite(sFile.Path().c_str()));
        if (aSize > 0)
            KV_FUZZ_CHECK(file.Write(aData, static_cast<int>(aSize)));
    }
    const int controls = c_control::get_base_init_count();
    const int decals = c_control::get_decal_init_count();
    const int filed = c_control::get_decal_show_count();
    {
        c_ctrl_window window;
        static char state;
        window.set_services(&sWorld->services);
        KV_FUZZ_CHECK(window.init_window(reinterpret_cast<c_m3d_state*>(&state), 0, 0, 0, 1024, 768) == 0);
        // Found as the game finds its scripts: by name below a base folder.
        const std::filesystem::path path(sFile.Path());
        const bool loaded =
            window.load_from_file(path.filename().string().c_str(), nullptr,
                                  path.parent_path().string().c_str(), nullptr, &sWorld->settings);
        KV_FUZZ_CHECK(loaded == window.is_loaded());
        // A seed is a whole script: it loads and makes its controls.
        KV_FUZZ_SEED_REACHED(loaded && c_control::get_base_init_count() > controls);
        const int listed = check_lists(window);
        KV_FUZZ_CHECK(window.draw(sWorld->renderer, true) == listed);
        window.open();
        window.update(0);
        window.close(true);
        window.release(false);
        KV_FUZZ_CHECK(check_lists(window) == 0);
    }
    KV_FUZZ_CHECK(c_control::get_base_init_count() == controls);
    KV_FUZZ_CHECK(c_control::get_decal_init_count() == decals);
    KV_FUZZ_CHECK(c_control::get_decal_show_count() == filed);
    return 0;
}
