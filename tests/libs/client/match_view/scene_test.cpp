// The match scene over our stadium files: what "scene.ini" and the graphic quality give, the
// sky drawn under everything, the stadium lowered under its field node, the stadium choice,
// sponsor pictures, and every missing or broken file giving its log lines and no crash (a
// missing sky or stadium leaves only that piece out).
#include "libs/client/engines/ini/c_xni_ini.h"
#include "libs/client/engines/scene/xni_clone_cache.h"
#include "libs/client/match_view/scene/c_game_renderer.h"
#include "libs/client/match_view/scene/c_game_scene.h"
#include "libs/client/match_view/scene/game_scene_settings.h"
#include "libs/engine/core/properties/NiAlphaProperty.h"
#include "libs/engine/core/properties/NiDitherProperty.h"
#include "libs/engine/core/properties/NiVertexColorProperty.h"
#include "libs/engine/core/properties/NiZBufferProperty.h"
#include "libs/match_engine/timeline/fb_match_context.h"
#include "tests/libs/client/match_view/scene_test_support.h"
#include "tests/libs/engine/core/render/recording_renderer.h"

#include <doctest/doctest.h>

#include <fstream>

namespace
{
const char* const kOurSettings = "[BACK]\nSKY=Data\\Game\\Graphics\\sky.nif\nBKG1=Data\\Game\\BKG\\stadium1.nif\n"
                                 "BKG2=other\\folder\\stadium1.nif\n[VARS]\nLIGHT=1\n";
} // namespace

TEST_CASE("match scene: our stadium and sky load, the sky under everything and the stadium under its field")
{
    MatchSceneFiles files;
    WriteOurStadiumFiles();
    WriteOurFigureFiles();
    WriteSceneSettings(kOurSettings);
    SceneAppStandIn app;
    // The client's match context outlives the footballers' timelines.
    fb_match_context context;
    c_game_scene scene;
    REQUIRE(scene.init(app.services(), 3) == 0);
    CHECK(scene.is_initialized());

    // The scene root joined the application's scene; the sky did not (it has its own camera).
    CHECK(scene.get_scene_object()->get_node()->GetParent() == app.m_root);
    c_m3d_object* sky = scene.get_sky_object();
    REQUIRE(sky->get_camera());
    CHECK(sky->get_camera()->GetScene() == sky->get_node());
    NiZBufferProperty* depth =
        NiDynamicCast<NiZBufferProperty>(sky->get_node()->FindPropertyByType(NiProperty::ZBUFFER));
    REQUIRE(depth);
    CHECK_FALSE(depth->GetZBufferTest());
    CHECK_FALSE(depth->GetZBufferWrite());

    // Both listed stadiums load (the folder comes from the game's, the file name from the
    // key); the first is shown, lowered 0.05 under its field node.
    c_game_stadium_array* stadiums = scene.get_stadium_array();
    REQUIRE(stadiums->get_count() == 2);
    CHECK(stadiums->get_active_index() == 0);
    c_game_stadium* first = stadiums->get_stadium(0);
    REQUIRE(first);
    CHECK(first->get_field_node());
    CHECK(first->get_node()->GetTranslate().z == doctest::Approx(-0.05f));
    CHECK_FALSE(first->is_hidden());
    CHECK(stadiums->get_stadium(1)->is_hidden());
    CHECK(DebugLogCount("Field was found") == 2);

    // Switching shows one and hides the other; the same index again changes nothing; one
    // past the end is refused with its line and leaves the shown stadium alone.
    CHECK(stadiums->select_stadium(1) == 0);
    CHECK(first->is_hidden());
    CHECK_FALSE(stadiums->get_stadium(1)->is_hidden());
    CHECK(stadiums->select_stadium(1) == 0);
    CHECK(DebugLogCount("stadium already initialized [1]") == 1);
    CHECK(stadiums->select_stadium(2) == 0);
    CHECK(ErrorLogCount("out of bounds 2 [0..2]") == 1);
    CHECK(stadiums->get_active() == stadiums->get_stadium(1));

    // Seven ground decals, hidden under the scene root; an eighth is refused with its line.
    for (int i = 0; i < 7; ++i)
    {
        REQUIRE(scene.get_gnd_decal(i));
        CHECK(scene.get_gnd_decal(i)->is_hidden());
        CHECK(scene.get_gnd_decal(i)->get_node()->GetParent() == scene.get_scene_object()->get_node());
    }
    CHECK_FALSE(scene.get_gnd_decal(7));
    CHECK(ErrorLogCount("get_gnd_decal, invalid type 7 given") == 1);

    // The ball under the scene root; the 28 footballers each under a root of its own in the
    // application's scene, placed along the diagonal, and the match's table of our animations.
    CHECK(scene.get_ball()->get_node()->GetParent() == scene.get_scene_object()->get_node());
    CHECK(scene.get_ball_layer()->is_initialized());
    CHECK(app.m_root->GetChildCount() == 1 + c_game_scene::kPlayers);
    for (int i = 0; i < c_game_scene::kPlayers; ++i)
    {
        c_game_player* player = scene.get_player(i);
        REQUIRE(player);
        CHECK(player->is_initialized());
        CHECK(player->get_position().x == static_cast<float>(i));
        CHECK(player->get_position().y == static_cast<float>(i));
        CHECK(player->get_core() == scene.get_footballers() + i);
    }
    CHECK_FALSE(scene.get_player(28));
    CHECK(scene.get_animation_table().count() == footballer_animation_count);
    // Their timelines for a match: numbered in order in the client's context.
    REQUIRE(scene.init_footballers(context) == 0);
    CHECK(scene.get_footballers()[27].get_number() == 27);
    CHECK(scene.get_footballers()[0].get_animation_id("RENNEN") == scene.get_animation_table().find("rennen"));

    CHECK(scene.release(0) == 1);
    CHECK_FALSE(scene.is_initialized());
    CHECK_FALSE(scene.get_gnd_decal(0));
    CHECK(ErrorLogCount("game scene was not initialized") == 1);
    CHECK(app.m_root->GetChildCount() == 0);
    CHECK(scene.release(0) == 0);
    CHECK(ErrorLogCount("Error: releasing game Scene") == 1);
}

TEST_CASE("match scene: the root shares the application's vertex-colour and dither properties, turns its specular "
          "light off and keeps blending off")
{
    // An application with properties of its own and specular light on.
    struct PropertyApp : SceneAppStandIn
    {
        NiVertexColorProperty* get_vertex_colour_property() override { return colours; }
        NiDitherProperty* get_dither_property() override { return dither; }
        void set_specular(bool on) override { specular = on; }

        NiPointer<NiVertexColorProperty> colours = new NiVertexColorProperty;
        NiPointer<NiDitherProperty> dither = new NiDitherProperty;
        bool specular = true;
    };
    MatchSceneFiles files;
    WriteOurStadiumFiles();
    WriteOurFigureFiles();
    for (const int light : {0, 1})
    {
        CAPTURE(light);
        std::string settings = kOurSettings;
        settings.replace(settings.find("LIGHT=1"), 7, "LIGHT=" + std::to_string(light));
        WriteSceneSettings(settings);
        PropertyApp app;
        fb_match_context context;
        c_game_scene scene;
        REQUIRE(scene.init(app.services(), 3) == 0);
        NiNode* root = scene.get_scene_object()->get_node();
        CHECK(root->FindPropertyByType(NiProperty::VERTEX_COLOR) == app.colours);
        CHECK(root->FindPropertyByType(NiProperty::DITHER) == app.dither);
        // The ground decals draw unsorted: a blended pitch would be drawn over them.
        const auto* alpha = static_cast<const NiAlphaProperty*>(root->FindPropertyByType(NiProperty::ALPHA));
        REQUIRE(alpha);
        CHECK_FALSE(alpha->GetAlphaBlending());
        CHECK_FALSE(app.specular);
        CHECK(app.colours->GetSourceMode() == (light ? NiVertexColorProperty::SOURCE_IGNORE
                                                     : NiVertexColorProperty::SOURCE_EMISSIVE));
        CHECK(app.colours->GetLightingMode() == (light ? NiVertexColorProperty::LIGHTING_E_A_D
                                                       : NiVertexColorProperty::LIGHTING_E));
        scene.release(1);
    }
}

TEST_CASE("match scene: the settings file's keys, written back where missing, and the quality's shadows")
{
    MatchSceneFiles files;
    struct Case
    {
        int quality;
        int shadows;
        int detail;
    };
    const Case cases[] = {{0, 0, 0}, {1, 1, 2}, {2, 1, 6}, {3, 1, 4}, {-1, 1, 4}};
    for (const Case& one : cases)
    {
        CAPTURE(one.quality);
        WriteSceneSettings("[SHADOW]\nONOFF=1\nDETAIL=4\n");
        c_xni_ini ini;
        REQUIRE(ini.open("scene.ini") == 0);
        game_scene_settings settings;
        game_scene_read_settings(ini, one.quality, settings);
        CHECK(settings.shadows == one.shadows);
        CHECK(settings.shadow_detail == one.detail);
        CHECK(std::string(settings.sky_file) == "sky.nif");
        CHECK(settings.lighting == 0);
        CHECK(settings.shadow_mesh_type == 2);
    }
    // The missing sky, light and mesh keys are in the file now.
    const std::string written = ReadFileText("scene.ini");
    INFO(written);
    CHECK(written.find("SKY = sky.nif") != std::string::npos);
    CHECK(written.find("LIGHT = 0") != std::string::npos);
    CHECK(written.find("ACTIVE = 2") != std::string::npos);
}

TEST_CASE("match scene: missing or broken files give their log lines; without a sky or a stadium the match plays on")
{
    MatchSceneFiles files;
    WriteOurStadiumFiles();
    SceneAppStandIn app;
    struct Case
    {
        const char* what;
        const char* settings; // none: no "scene.ini"
        const char* logged;
        bool made;     // the scene is made without the piece
        bool sky;      // it has its sky
        int stadiums;  // stadiums loaded
    };
    const Case cases[] = {
        {"no settings file", nullptr, "no <scene.ini> ini file found", false, false, 0},
        // Before the footballer's files are written (a loaded model stays cached).
        {"no footballer", "[BACK]\nSKY=sky.nif\nBKG1=stadium1.nif\n", "initializing player #0", false, false, 0},
        {"no stadium listed", "[BACK]\nSKY=sky.nif\n", "illegal background count (0)", true, true, 0},
        {"a missing stadium file", "[BACK]\nBKG1=stadium1.nif\nBKG2=gone.nif\n",
         "failed to initialize the stadium <Data\\Game\\BKG\\gone.nif>", true, true, 1},
        {"a missing first stadium file", "[BACK]\nBKG1=gone.nif\nBKG2=stadium1.nif\n",
         "failed to initialize the stadium <Data\\Game\\BKG\\gone.nif>", true, true, 1},
        {"a missing sky", "[BACK]\nSKY=nothing.nif\nBKG1=stadium1.nif\n", "loading skybox <nothing.nif>", true, false,
         1},
        {"a sky that is no scene file", "[BACK]\nSKY=broken.nif\nBKG1=stadium1.nif\n", "loading skybox <broken.nif>",
         true, false, 1},
        {"a sky without its camera", "[BACK]\nSKY=stadium1.nif\nBKG1=stadium1.nif\n",
         "loading skybox <stadium1.nif>", true, false, 1},
    };
    {
        std::ofstream broken("Data/Game/Graphics/broken.nif", std::ios::binary);
        broken << "NetImmerse File Format, Version 4.2.2.0\n\x01\x02";
    }
    {
        // A stadium file where the sky is looked for: a scene without a camera.
        std::ifstream in("Data/Game/BKG/stadium1.nif", std::ios::binary);
        std::ofstream out("Data/Game/Graphics/stadium1.nif", std::ios::binary);
        out << in.rdbuf();
    }
    bool figures = false;
    for (const Case& one : cases)
    {
        const std::string what = one.what;
        CAPTURE(what);
        // A model an earlier case of this run loaded stays cached: it cannot go missing then.
        if (what == "no footballer" && xni_get_clone_cache() &&
            xni_get_clone_cache()->get_node_clone("Data\\Game\\Graphics\\player1.nif"))
        {
            MESSAGE("the footballer's model is cached from an earlier case: not missing in this run");
            continue;
        }
        std::remove("scene.ini");
        if (one.settings)
            WriteSceneSettings(one.settings);
        if (one.made && !figures)
        {
            WriteOurFigureFiles();
            figures = true;
        }
        const int logged_before = ErrorLogCount(one.logged);
        c_game_scene scene;
        CHECK(scene.init(app.services(), 0) == (one.made ? 0 : 10000));
        CHECK(scene.is_initialized() == one.made);
        CHECK(ErrorLogCount(one.logged) == logged_before + 1);
        if (one.made)
        {
            CHECK((scene.get_sky_object()->get_camera() != nullptr) == one.sky);
            c_game_stadium_array& stadiums = *scene.get_stadium_array();
            int loaded = 0;
            for (int i = 0; i < stadiums.get_count(); ++i)
                loaded += stadiums.get_stadium(i) ? 1 : 0;
            CHECK(loaded == one.stadiums);
            // The ball, the decals and the footballers are there all the same.
            CHECK(scene.get_gnd_decal(0) != nullptr);
            CHECK(scene.get_player(27)->get_model()->get_node() != nullptr);
            // A match on the first stadium's slot: it shows or logs its empty slot.
            stadiums.select_stadium(1);
            stadiums.select_stadium(0);
            scene.update(0.0f);
        }
        else
        {
            CHECK(app.m_root->GetChildCount() == 0);
        }
        scene.release(1);
        CHECK(app.m_root->GetChildCount() == 0);
        // A released scene releases again without harm.
        scene.release(1);
    }
}

TEST_CASE("stadium: sponsor pictures from the schedule's lines, up to a line without its three fields")
{
    MatchSceneFiles files;
    WriteOurStadiumFiles();
    SceneAppStandIn app;
    struct Case
    {
        std::vector<std::string> lines;
        int result;
        bool dressed; // the boards' mesh got the picture
        const char* logged;
    };
    const Case cases[] = {
        {{" boards , board_1 , ad.tga "}, 0, true, nullptr},
        {{"BOARDS,Board_1,ad.tga", "stands,crowd"}, 10000, true, "Not enough parameters for Line 1"},
        {{"stands,crowd", "boards,board_1,ad.tga"}, 10000, false, "Not enough parameters for Line 0"},
        {{"no_node,board_1,ad.tga", "boards,no_mesh,ad.tga", ",board_1,ad.tga"}, 0, false, nullptr},
    };
    for (const Case& one : cases)
    {
        CAPTURE(one.lines.size());
        c_game_stadium stadium;
        stadium.set_services(app.services());
        // Nothing scheduled while it loads.
        stadium.set_sponsor_lines([](std::vector<std::string>&) { return 10000; });
        REQUIRE(stadium.init(nullptr, "Data\\Game\\BKG\\stadium1.nif") == 0);
        const std::vector<std::string> lines = one.lines;
        stadium.set_sponsor_lines(
            [&lines](std::vector<std::string>& out)
            {
                out = lines;
                return 0;
            });
        CHECK(stadium.apply_sponsor_textures() == one.result);
        NiAVObject* boards = stadium.find_object("board_1");
        REQUIRE(boards);
        CHECK((boards->FindPropertyByType(NiProperty::TEXTURING) != nullptr) == one.dressed);
        if (one.logged)
            CHECK(DebugLogCount(one.logged) == 1);
        stadium.release(1);
    }
}

TEST_CASE("match renderer: init checks its parts in order; uninitialised it draws nothing")
{
    MatchSceneFiles files;
    WriteOurStadiumFiles();
    WriteOurFigureFiles();
    WriteSceneSettings(kOurSettings);
    SceneAppStandIn app;
    // The client's match context outlives the footballers' timelines.
    fb_match_context context;
    c_game_scene scene;
    REQUIRE(scene.init(app.services(), 0) == 0);
    c_game_scene unready;
    NiPointer<RecordingRenderer> device = new RecordingRenderer;
    struct GuiStandIn : game_render_layer
    {
        bool ready = true;
        bool is_initialized() const override { return ready; }
        void draw(NiCamera*) override {}
    } gui, unready_gui;
    unready_gui.ready = false;
    struct Case
    {
        const xni_services* services;
        c_game_scene* scene;
        game_render_layer* gui;
        NiRenderer* renderer;
        const char* logged;
    };
    // No camera is given in any case: each earlier part is tested first.
    const Case cases[] = {
        {nullptr, &scene, &gui, device, "application ptr was not initiliazed"},
        {app.services(), &scene, &gui, nullptr, "renderer ptr was not initiliazed"},
        {app.services(), &unready, &gui, device, "scene ptr was not initiliazed"},
        {app.services(), &scene, &gui, device, "camera ptr was not initiliazed"},
        {app.services(), &scene, &unready_gui, device, "camera ptr was not initiliazed"},
    };
    c_game_renderer renderer;
    int camera_lines = 0;
    for (const Case& one : cases)
    {
        CAPTURE(std::string(one.logged));
        CHECK(renderer.init(one.services, one.scene, one.gui, nullptr, one.renderer) == 10000);
        camera_lines += std::string(one.logged) == "camera ptr was not initiliazed" ? 1 : 0;
        CHECK(ErrorLogCount(one.logged) == (std::string(one.logged) == "camera ptr was not initiliazed" ? camera_lines : 1));
    }
    CHECK(renderer.render(0.0f, scene.get_sky_object(), nullptr) == 10000);
    CHECK(device->m_kLog.empty());
    CHECK(renderer.release(0) == 0);
    CHECK(ErrorLogCount("Error: releasing game state") == 1);
}
