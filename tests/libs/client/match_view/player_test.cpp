// The footballer on screen over our figure and key-frame files: what init finds in the model
// (meshes by level of detail, bones, the ball node) and refuses, the animation table it hands
// the match engine (the lengths of our files), the frame's placement from the timelines, the
// animation a record starts once, level of detail and shadow by distance, and the bonus decal.
#include "libs/client/engines/scene/c_pre_render_updater.h"
#include "libs/client/engines/scene/timed_entry_list.h"
#include "libs/client/match_view/players/c_game_player.h"
#include "libs/client/match_view/players/c_pre_render_player_updater.h"
#include "libs/engine/core/camera/NiCamera.h"
#include "libs/engine/core/properties/NiStencilProperty.h"
#include "libs/match_engine/player/c_fb_animation_table.h"
#include "libs/match_engine/player/c_game_player_core.h"
#include "libs/match_engine/sim/fb_sim_animations.h"
#include "libs/match_engine/timeline/fb_match_context.h"
#include "tests/libs/client/match_view/scene_test_support.h"
#include "tools/scenetool/FigureSource.h"
#include "tools/scenetool/SceneFiles.h"

#include <doctest/doctest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
const char* const kModel = "Data\\Game\\Graphics\\player1.nif";

// One footballer of our figure with its timelines.
struct Figure
{
    explicit Figure(int quality = 0, bool direct3d8 = false)
    {
        WriteOurFigureFiles();
        game_player_settings settings;
        settings.services = app.services();
        settings.graphic_quality = quality;
        settings.direct3d8 = direct3d8;
        settings.dynamic_shadows_allowed = &dynamic_shadows;
        player.set_settings(settings);
        REQUIRE(player.init(kModel, nullptr, 0, 0, 1) == 0);
        REQUIRE(player.fill_animation_table(table) == 0);
        REQUIRE(core.init(context, &table) == 0);
        core.set_visible(true);
        player.set_core(&core);
    }
    ~Figure()
    {
        xni_delete_pre_render_updaters();
        player.release(1);
    }

    MatchSceneFiles files;
    SceneAppStandIn app;
    bool dynamic_shadows = true;
    c_game_player player;
    c_fb_animation_table table;
    fb_match_context context;
    c_game_player_core core;
};

// A model of bare named meshes under one root (and the bones and ball node a footballer needs).
void WriteMeshModel(const std::string& path, const std::vector<std::string>& mesh_names)
{
    NiNodePtr root = new NiNode;
    NiNodePtr hips = new NiNode;
    hips->SetName("Bip01");
    root->AttachChild(hips);
    NiNodePtr ball = new NiNode;
    ball->SetName("ball");
    root->AttachChild(ball);
    for (const std::string& name : mesh_names)
    {
        NiPoint3* points = new NiPoint3[3]{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        NiTriShape* shape = new NiTriShape(3, points, nullptr, nullptr, nullptr, 1, new unsigned short[3]{0, 1, 2});
        shape->SetName(name.c_str());
        root->AttachChild(shape);
    }
    std::string error;
    REQUIRE_MESSAGE(SaveSceneObjects({root}, path, true, error), error);
}
} // namespace

TEST_CASE("footballer: our figure loads with both levels of detail, its bones and the quality's meshes")
{
    for (const int quality : {0, 1, 2})
    {
        CAPTURE(quality);
        Figure figure(quality);
        c_game_player& player = figure.player;
        REQUIRE(player.get_mesh_count() == 2);
        CHECK(std::string(player.get_mesh(0)->get_mesh_name()) == "Footballer_Low01");
        CHECK(player.get_mesh(0)->get_mesh_type() == 0);
        CHECK(player.get_mesh(1)->get_mesh_type() == 1);
        const int shown = quality == 2 ? 1 : 0;
        CHECK(player.get_mesh_type() == shown);
        CHECK(player.get_mesh(shown)->get_shape()->GetParent() != nullptr);
        CHECK(player.get_mesh(1 - shown)->get_shape()->GetParent() == nullptr);
        CHECK(std::string(player.get_hip_node()->GetName()) == "Bip01");
        CHECK(std::string(player.get_head_node()->GetName()) == "Bip01 Head");
        CHECK(DebugLogCount("BIP node nr found :1") == 1);
        // The environment map only at qualities 1 and 2; without a stadium the static shadow.
        CHECK((player.get_env_map().get_effect() != nullptr) == (quality == 1 || quality == 2));
        CHECK(player.get_shadow_type() == 1);
        CHECK(player.get_model()->get_node()->GetScale() == doctest::Approx(0.025f));
        // A footballer's bound is about his height across.
        CHECK(player.get_bound()[3] > 0.5f);
        CHECK(player.get_bound()[3] < 1.5f);
    }
}

TEST_CASE("footballer: only under the Direct3D 8 renderer do his meshes draw both faces")
{
    for (const bool direct3d8 : {false, true})
    {
        CAPTURE(direct3d8);
        Figure figure(0, direct3d8);
        for (int i = 0; i < figure.player.get_mesh_count(); ++i)
        {
            const auto* stencil = static_cast<const NiStencilProperty*>(
                figure.player.get_mesh(i)->get_shape()->FindPropertyByType(NiProperty::STENCIL));
            const bool both = stencil && stencil->GetDrawMode() == NiStencilProperty::DRAW_BOTH;
            CHECK(both == direct3d8);
        }
    }
}

TEST_CASE("footballer: the match engine plans with the lengths of our key-frame files")
{
    Figure figure;
    // The table the footballer hands over holds every loaded animation in id order ...
    REQUIRE(figure.table.count() == footballer_animation_count);
    c_game_animation_manager& animations = figure.player.get_animations();
    for (int id = 0; id < footballer_animation_count; ++id)
    {
        CAPTURE(g_footballer_animations[id].name);
        CHECK(std::string(figure.table.name_of(id)) == animations.get_info(id)->name.get());
        CHECK(figure.table.length_of(id) == animations.get_info(id)->length());
    }
    // ... with the lengths our sources give and the headless match plans with.
    const std::string sources = std::string(KV_DATA_SOURCE_DIR) + "/figures/";
    std::string poses, timings, error;
    REQUIRE(ReadSourceFile(sources + "poses.txt", poses));
    REQUIRE(ReadSourceFile(sources + "animations.txt", timings));
    std::vector<FigureSource::Animation> ours;
    REQUIRE_MESSAGE(FigureSource::Parse({{"poses.txt", poses}, {"animations.txt", timings}}, ours, error), error);
    REQUIRE(ours.size() == static_cast<size_t>(footballer_animation_count));
    for (const FigureSource::Animation& animation : ours)
    {
        CAPTURE(animation.name);
        CHECK(figure.table.length_of(animation.name.c_str()) == doctest::Approx(animation.length).epsilon(1e-5));
    }
    // ... and the game's table a replay of a real match plays with: the same ids, the same bits.
    c_fb_animation_table game;
    fb_add_game_animations(game);
    REQUIRE(game.count() == figure.table.count());
    for (int id = 0; id < game.count(); ++id)
    {
        CAPTURE(game.name_of(id));
        CHECK(std::string(game.name_of(id)) == figure.table.name_of(id));
        CHECK(game.length_of(id) == figure.table.length_of(id));
    }
    c_fb_animation_table headless;
    fb_add_sim_animations(headless);
    for (int id = 0; id < headless.count(); ++id)
    {
        CAPTURE(headless.name_of(id));
        CHECK(figure.table.length_of(headless.name_of(id)) == doctest::Approx(headless.length_of(id)).epsilon(1e-5));
    }
}

TEST_CASE("footballer: a model without the footballer's meshes, or with too many, is refused")
{
    MatchSceneFiles files;
    SceneAppStandIn app;
    WriteOurFigureFiles();
    struct Case
    {
        const char* what;
        const char* file;
        std::vector<std::string> meshes;
        const char* line;
    };
    const Case cases[] = {
        {"no mesh of the lists", "bare", {"Torso", "Legs"}, "unexpected mesh count (0)"},
        {"eleven meshes of the lists", "eleven",
         {"Footballer_Low01", "Footballer_Low02", "Footballer_Low03", "Footballer_Low04", "Footballer_Med01",
          "Footballer_Med02", "Footballer_Med03", "Footballer_Med04", "Footballer_High01", "Footballer_High02",
          "Footballer_High03"},
         "unexpected mesh count (11)"},
    };
    for (const Case& c : cases)
    {
        CAPTURE(std::string(c.what));
        // Models are cloned from the first load of a path: each case has its own file.
        WriteMeshModel(std::string("Data/Game/Graphics/") + c.file + ".nif", c.meshes);
        c_game_player player;
        game_player_settings settings;
        settings.services = app.services();
        player.set_settings(settings);
        CHECK(player.init((std::string("Data\\Game\\Graphics\\") + c.file + ".nif").c_str(), nullptr, 0, 0, 0) ==
              10000);
        CHECK(ErrorLogCount(c.line) == 1);
        CHECK_FALSE(player.is_initialized());
    }
    // A missing model names its path.
    c_game_player player;
    CHECK(player.init("Data\\Game\\Graphics\\none.nif", nullptr, 0, 0, 0) == 10000);
    CHECK(ErrorLogCount("init scene object <Data\\Game\\Graphics\\none.nif>") == 1);
}

TEST_CASE("footballer: each frame places and turns the model from the timelines and queues one pooled updater")
{
    Figure figure;
    c_game_player& player = figure.player;
    const NiPoint3 a(0.0f, 0.0f, 0.0f), b(8.0f, 4.0f, 0.0f);
    figure.core.add_move(0.0f, 2.0f, a, b);
    figure.core.add_rotation(0.0f, 2.0f, 90.0f, 180.0f);

    REQUIRE(player.update(0.0f) == 0);
    CHECK(xni_pre_render_updater_count() == 1);
    // The match's facing angle: 0 along +y, 90 along +x (as the engine's direction angle);
    // the model's front is its +x.
    struct Facing
    {
        float angle;
        NiPoint3 front;
    };
    const Facing facings[] = {{0.0f, NiPoint3(0, 1, 0)},
                              {90.0f, NiPoint3(1, 0, 0)},
                              {180.0f, NiPoint3(0, -1, 0)},
                              {-90.0f, NiPoint3(-1, 0, 0)}};
    for (const Facing& f : facings)
    {
        CAPTURE(f.angle);
        player.set_facing(f.angle);
        const NiPoint3 front = player.get_model()->get_node()->GetRotate() * NiPoint3(1.0f, 0.0f, 0.0f);
        CHECK(front.x == doctest::Approx(f.front.x).epsilon(1e-4));
        CHECK(front.y == doctest::Approx(f.front.y).epsilon(1e-4));
        CHECK(front.z == doctest::Approx(0.0f).epsilon(1e-4));
        // Our figure's own front (the ball node before its feet) turns the same way.
        NiNode* model = player.get_model()->get_node();
        model->Update(0.0f);
        NiPoint3 ahead = model->FindByName("ball")->GetWorldTranslate() - model->GetWorldTranslate();
        ahead.z = 0.0f;
        ahead = ahead * (1.0f / ahead.Length());
        CHECK(ahead.x == doctest::Approx(f.front.x).epsilon(1e-3));
        CHECK(ahead.y == doctest::Approx(f.front.y).epsilon(1e-3));
    }

    REQUIRE(player.update(2.0f) == 0);
    CHECK(player.get_position().x == doctest::Approx(8.0f));
    CHECK(player.get_position().y == doctest::Approx(4.0f));
    // The turn's end: 180, along -y.
    const NiPoint3 front = player.get_model()->get_node()->GetRotate() * NiPoint3(1.0f, 0.0f, 0.0f);
    CHECK(front.y == doctest::Approx(-1.0f).epsilon(1e-4));
    // The bound follows the model, its radius 1.1, the last one kept.
    CHECK(player.get_bound()[3] == doctest::Approx(1.1f));
    CHECK(player.get_bound()[0] - player.get_previous_bound()[0] == doctest::Approx(8.0f));

    // The updaters run and go back to the pool, which the next frames take from.
    NiCameraPtr camera = new NiCamera;
    xni_run_pre_render_updaters(0.0f, camera, nullptr);
    const int pooled = c_pre_render_player_updater::pooled();
    CHECK(pooled >= 2);
    player.update(2.0f);
    CHECK(c_pre_render_player_updater::pooled() == pooled - 1);
    xni_delete_pre_render_updaters();

    SUBCASE("without a record the footballer stands far off the pitch; hidden it queues nothing")
    {
        figure.core.reset_timelines(0.0f);
        player.update(1.0f);
        CHECK(player.get_position().x == doctest::Approx(10000.0f));
        CHECK(player.get_position().z == doctest::Approx(10000.0f));
        xni_delete_pre_render_updaters();
        figure.core.set_visible(false);
        player.update(1.0f);
        CHECK_FALSE(player.is_shown());
        CHECK(player.get_model()->get_node()->GetParent()->GetAppCulled());
        CHECK(player.get_shadow_decal().is_hidden());
        CHECK(xni_pre_render_updater_count() == 0);
    }
}

TEST_CASE("footballer: a record starts its animation once; run and stand pose the legs differently")
{
    Figure figure;
    c_game_player& player = figure.player;
    c_game_player_core& core = figure.core;
    const int run = core.get_animation_id("rennen");
    const int stand = core.get_animation_id("idle");
    REQUIRE(run >= 0);
    REQUIRE(stand >= 0);
    NiNode* left_foot = NiDynamicCast<NiNode>(player.get_model()->find_node("Bip01 L Foot"));
    NiNode* right_foot = NiDynamicCast<NiNode>(player.get_model()->find_node("Bip01 R Foot"));
    REQUIRE(left_foot);
    REQUIRE(right_foot);
    auto stride = [&]()
    {
        const NiPoint3 d = left_foot->GetWorldTranslate() - right_foot->GetWorldTranslate();
        return std::sqrt(d.x * d.x + d.y * d.y);
    };

    core.add_animation(0.0f, 2.0f, 1.0f, stand);
    core.add_animation(2.0f, 2.0f, 1.0f, run);
    timed_entry_list draw_list;
    REQUIRE(player.render_update(0.5f, &draw_list) == 0);
    CHECK(player.get_animations().get_current()->id == stand);
    CHECK(player.get_animation_info_at(2.5f) == player.get_animations().get_info(run));
    const float standing = stride();
    // The meshes of the shown level of detail, the shadow and the bonus decal.
    CHECK(draw_list.size() == 3);
    draw_list.age(0, 1);

    REQUIRE(player.render_update(2.01f, nullptr) == 0);
    game_animation_info_t* current = player.get_animations().get_current();
    CHECK(current->id == run);
    CHECK(current->start_time == 2.0f);
    CHECK(current->stop_time == 4.0f);
    CHECK(stride() > standing + 0.3f);
    // Later frames of the same record do not start it again.
    current->stop_time = 3.0f;
    player.render_update(2.5f, nullptr);
    CHECK(current->stop_time == 3.0f);
    // The record is over: the sequence stops.
    player.render_update(4.0f, nullptr);
    CHECK(current->active == 0);
}

TEST_CASE("footballer: distance switches the environment map and the shadow with a band between")
{
    Figure figure(2);
    c_game_player& player = figure.player;
    figure.core.add_move(0.0f, 1.0f, NiPoint3(0, 0, 0), NiPoint3(0, 0, 0));
    player.update(0.0f);
    xni_delete_pre_render_updaters();
    const float r = player.get_bound()[3];
    const NiPoint3 centre(player.get_bound()[0], player.get_bound()[1], player.get_bound()[2]);
    NiCameraPtr camera = new NiCamera;
    NiFrustum frustum = camera->GetViewFrustum();
    frustum.m_fNear = 1.0f;
    frustum.m_fFar = 1000.0f;
    camera->SetViewFrustum(frustum);
    // Looking along +x at the footballer from radii away.
    auto from = [&](float radii)
    {
        camera->SetTranslate(centre - NiPoint3(radii * r, 0.0f, 0.0f));
        camera->Update(0.0f);
        player.update(0.0f);
        xni_run_pre_render_updaters(0.0f, camera, nullptr);
        CHECK(player.is_in_view());
    };
    struct Step
    {
        float radii;
        bool dynamic_allowed;
        int env_map;
        int shadow_type;
    };
    // Without a stadium to fall on, a wanted projected shadow falls back to the decal (once:
    // the band keeps the decal until distance asks again).
    const Step steps[] = {
        {61.0f, true, 0, 1}, {50.0f, true, 0, 1}, {39.0f, true, 1, 1},
        {50.0f, true, 1, 1}, {61.0f, true, 0, 1}, {39.0f, false, 1, 1},
    };
    for (const Step& step : steps)
    {
        CAPTURE(step.radii);
        figure.dynamic_shadows = step.dynamic_allowed;
        from(step.radii);
        CHECK(player.get_env_map().get_enabled() == step.env_map);
        CHECK(player.get_shadow_type() == step.shadow_type);
    }
    CHECK(ErrorLogCount("could not init dynamic shadow with NULL shaded node (switching to STATIC)") == 1);

    // Out of view nothing of the frame's work is done.
    camera->SetTranslate(centre + NiPoint3(10.0f, 0.0f, 0.0f));
    camera->Update(0.0f);
    player.update(0.0f);
    xni_run_pre_render_updaters(0.0f, camera, nullptr);
    CHECK_FALSE(player.is_in_view());
}

TEST_CASE("footballer: the bonus decal keeps the higher level shown and counts its changes")
{
    Figure figure;
    c_game_player& player = figure.player;
    CHECK(player.get_bonus_decal().is_hidden());
    player.set_bonus_level(3);
    player.show_bonus(1);
    const int changes = player.get_bonus_change_count();
    struct Step
    {
        int level;
        int shown_level;
        int changes;
    };
    const Step steps[] = {{4, 4, 1}, {3, 4, 1}, {4, 4, 1}};
    for (const Step& step : steps)
    {
        CAPTURE(step.level);
        player.set_bonus_level(step.level);
        CHECK(player.get_bonus_level() == step.shown_level);
        CHECK(player.get_bonus_change_count() == changes + step.changes);
    }
    // Ending the bonus hides the decal at once and counts a change.
    player.show_bonus(0);
    CHECK(player.get_bonus_decal().is_hidden());
    CHECK(player.get_bonus_level() == 0);
    CHECK(player.get_bonus_change_count() == changes + 2);

    // The engine's bonus state drives it each frame.
    figure.core.add_move(0.0f, 1.0f, NiPoint3(3, 4, 0), NiPoint3(3, 4, 0));
    figure.core.show_bonus(2, NiPoint3(3, 4, 0));
    player.update(0.5f);
    CHECK_FALSE(player.get_bonus_decal().is_hidden());
    CHECK(player.get_bonus_level() == 2);
    CHECK(player.get_bonus_decal().get_position().x == doctest::Approx(3.0f));
    figure.core.hide_bonus();
    player.update(0.6f);
    CHECK(player.get_bonus_decal().is_hidden());
}

TEST_CASE("footballer: the assist circle from the shared cache, kept within 0.2, placed where he stands")
{
    Figure figure;
    c_game_player& player = figure.player;
    // Without a cache no circle is made.
    CHECK(player.set_assist_circle(1.0f, 1.5f) == 0);
    CHECK(player.get_assist_circle() == nullptr);

    NiPointer<AssistCircleCache> cache = new AssistCircleCache(AssistCircleCache::kSceneMaximum, nullptr);
    player.set_assist_circle_cache(cache);
    REQUIRE(player.set_assist_circle(1.1f, 1.6f) == 0);
    AssistCircle* first = player.get_assist_circle();
    REQUIRE(first != nullptr);
    struct Request
    {
        const char* what;
        float inner, outer;
        bool kept;
    };
    const Request requests[] = {
        {"both radii within 0.2: kept", 1.0f, 1.5f, true},
        {"one radius 0.3 off: a new circle", 1.1f, 1.9f, false},
    };
    for (const Request& r : requests)
    {
        CAPTURE(r.what);
        REQUIRE(player.set_assist_circle(1.1f, 1.6f) == 0);
        first = player.get_assist_circle();
        player.set_assist_circle(r.inner, r.outer);
        REQUIRE(player.get_assist_circle() != nullptr);
        CHECK((player.get_assist_circle() == first) == r.kept);
    }

    // Each frame's updater lays it 0.1 over the footballer's place, in the draw list.
    figure.core.add_move(0.0f, 2.0f, NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(8.0f, 4.0f, 0.0f));
    REQUIRE(player.update(1.0f) == 0);
    NiCameraPtr camera = new NiCamera;
    timed_entry_list draw_list;
    xni_run_pre_render_updaters(1.0f, camera, &draw_list);
    NiTriangles* circle = player.get_assist_circle()->GetNode();
    REQUIRE(circle != nullptr);
    CHECK(circle->GetTranslate().x == doctest::Approx(4.0f));
    CHECK(circle->GetTranslate().y == doctest::Approx(2.0f));
    CHECK(circle->GetTranslate().z == doctest::Approx(0.1f));
    bool listed = false;
    for (unsigned int i = 0; i < draw_list.size(); ++i)
        listed = listed || (draw_list[i].object == circle && draw_list[i].flag == 1);
    CHECK(listed);

    // Both radii at most 0 drop it; showing the footballer again drops it too.
    player.set_assist_circle(0.0f, 0.0f);
    CHECK(player.get_assist_circle() == nullptr);
    player.set_assist_circle(1.0f, 1.5f);
    player.hide();
    CHECK(player.get_assist_circle() == nullptr);
}

TEST_CASE("footballer: the bonus ring in the level's colour and size, remade on a change, stopped with the bonus")
{
    Figure figure;
    c_game_player& player = figure.player;
    float now = 10.0f;
    figure.app.m_services.app_time = [&]() { return now; };
    figure.core.add_move(0.0f, 100.0f, NiPoint3(3, 4, 0), NiPoint3(3, 4, 0));
    NiCameraPtr camera = new NiCamera;
    auto frame = [&](timed_entry_list* list = nullptr) {
        now += 0.05f;
        REQUIRE(player.update(1.0f) == 0);
        xni_run_pre_render_updaters(1.0f, camera, list);
    };
    frame();
    CHECK(player.get_particles() == nullptr);

    struct Level
    {
        int level;
        NiColorA start;
        float radius_factor;
    };
    const Level levels[] = {{1, NiColorA(0.462745f, 0.921569f, 0.988235f, 0.4f), 1.0f},
                            {4, NiColorA(1.0f, 0.1f, 0.1f, 0.4f), 1.5f}};
    PlayerParticles* previous = nullptr;
    for (const Level& l : levels)
    {
        CAPTURE(l.level);
        figure.core.show_bonus(l.level, NiPoint3(3, 4, 0));
        timed_entry_list list;
        frame(&list);
        frame(&list);
        PlayerParticles* ring = player.get_particles();
        REQUIRE(ring != nullptr);
        CHECK(ring != previous);
        previous = ring;
        REQUIRE(ring->GetSystem()->GetLiveCount() > 0);
        const NiColorA start = ring->GetSystem()->GetLive(0)->m_kStartColor;
        CHECK(start.r == doctest::Approx(l.start.r));
        CHECK(start.g == doctest::Approx(l.start.g));
        CHECK(start.b == doctest::Approx(l.start.b));
        CHECK(start.a == doctest::Approx(0.4f));
        CHECK(ring->GetSpawner()->m_fRingRadiusFactor == doctest::Approx(l.radius_factor));
        CHECK(ring->GetSystem()->GetLiveCount() > 0);
        // Around the footballer's feet, in the draw list.
        CHECK(ring->GetUpdater()->m_kPosition.x == doctest::Approx(3.0f));
        bool listed = false;
        for (unsigned int i = 0; i < list.size(); ++i)
            listed = listed || list[i].object == ring->GetSystem()->GetGeometry();
        CHECK(listed);
    }
    // The same level again keeps the ring.
    figure.core.show_bonus(4, NiPoint3(3, 4, 0));
    frame();
    CHECK(player.get_particles() == previous);

    // The bonus ends: the decal goes at once, the ring's spawner is told to stop.
    figure.core.hide_bonus();
    frame();
    frame();
    REQUIRE(player.get_particles() != nullptr);
    CHECK(player.get_particles()->GetSpawner()->GetMode() != 0);
}
