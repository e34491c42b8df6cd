/*
 * Builds the match's scene graph once, keeps it through play and takes it down again. init reads
 * the settings first, since they steer later steps, then makes the scene root, the sky's separate
 * root, the stadiums, ball and decals, with the footballers last because each is handed the active
 * stadium and the shared circle cache. init_footballers needs a finished init, which fills the
 * animation table it passes on. After that, update runs each frame, and release takes the parts
 * down before the root.
 */
#include "libs/client/match_view/scene/c_game_scene.h"

#include "libs/client/engines/ini/c_xni_ini.h"
#include "libs/client/engines/ini/m3d_utils.h"
#include "libs/client/engines/scene/xni_scene_app.h"
#include "libs/client/engines/textures/c_xni_texture_pool.h"
#include "libs/engine/core/properties/NiAlphaProperty.h"
#include "libs/engine/core/properties/NiDitherProperty.h"
#include "libs/engine/core/properties/NiStencilProperty.h"
#include "libs/engine/core/properties/NiVertexColorProperty.h"
#include "libs/engine/core/properties/NiZBufferProperty.h"
#include "libs/foundation/platform/PlatformFiles.h"
#include "libs/foundation/system/QNVResult.h"

#include <string>

#define GAME_SCENE_SOURCE "Sources/Client/Application/game_scene"

namespace
{
const char* const kSettingsFile = "scene.ini";

// Every node below the object loses its depth-buffer property.
void drop_depth_properties(NiAVObject* object)
{
    // A child slot of a node may be empty, which ends the recursion here.
    if (!object)
        return;
    // The object passed in loses its own property too, so init_sky can clear the sky's top node
    // and then put a single one there.
    object->RemovePropertyByType(NiProperty::ZBUFFER);
    if (NiNode* node = NiDynamicCast<NiNode>(object))
    {
        for (unsigned int i = 0; i < node->GetChildCount(); ++i)
            drop_depth_properties(node->GetAt(i));
    }
}
} // namespace

c_game_scene::c_game_scene()
{
    name = "c_game_scene";
    set_uninitialized();
}

c_game_scene::~c_game_scene()
{
    // Forced, so a scene whose init stopped halfway is taken down as well.
    release(1);
}

int c_game_scene::get_player_shadow_mesh_type() const
{
    return m_settings.shadow_mesh_type;
}

// Logs, releases all that was made so far and gives the failure code, so a failing step of init
// ends in one statement. The text is a format that takes a string and then an int; the line comes
// from the caller because __LINE__ used here would name this function.
int c_game_scene::fail_released(int line, const char* text)
{
    error_msg(text, GAME_SCENE_SOURCE, line);
    release(1);
    return kFailure;
}

int c_game_scene::init(const xni_services* services, int graphic_quality)
{
    debug_msg("Init Game Scene\n");
    if (!services)
    {
        error_msg(" %s(%d) : error : application ptr was not initiliazed\n", GAME_SCENE_SOURCE, __LINE__);
        return kFailure;
    }
    // Stored before any part is made: the root's properties, the circle texture, the footballers
    // and release all reach the application through it.
    m_services = services;
    c_xni_ini ini;
    if (ini.open(kSettingsFile) != 0 || !ini.get_path() || !KvPlatform::PathAccessible(ini.get_path(), 4))
    {
        error_msg(" %s(%d) : error : no <%s> ini file found\n", GAME_SCENE_SOURCE, __LINE__, kSettingsFile);
        error_msg(" %s(%d) : error : could not get ini settings for scene graph\n", GAME_SCENE_SOURCE,
                  __LINE__);
        return kFailure;
    }
    game_scene_read_settings(ini, graphic_quality, m_settings);

    debug_msg("Init Scene\n");
    // The services go in before anything is created. The stadium array hands its copy to each
    // stadium inside load, so it must have it by then.
    m_scene.set_services(services);
    m_sky_parent.set_services(services);
    m_sky.set_services(services);
    m_player_node.set_services(services);
    m_stadiums.set_services(services);
    if (m_scene.create_empty(nullptr) != 0)
    {
        error_msg(" %s(%d) : error : init scene object\n", GAME_SCENE_SOURCE, __LINE__);
        return kFailure;
    }
    // From here the application knows the root; release takes it out again with remove_node.
    xni_scene_app_of(services).add_node(m_scene.get_node());
    // Made without a parent and, unlike the root, not added to the application, so the sky stays
    // apart from the main scene.
    if (m_sky_parent.create_empty(nullptr) != 0)
    {
        error_msg(" %s(%d) : error : init m_skybox_parent object\n", GAME_SCENE_SOURCE, __LINE__);
        return kFailure;
    }
    set_up_root_properties();

    // With lighting off the test stops before init_sun and no sun is made, which fits the
    // emissive-only colours chosen for the root.
    if (m_settings.lighting && init_sun() != 0)
        return fail_released(__LINE__, " %s(%d) : error : could not initialize light (sun)\n");
    // A missing or broken sky or stadium file is logged and the match plays without it.
    if (init_sky() != 0)
        error_msg(" %s(%d) : error : loading skybox <%s>\n", GAME_SCENE_SOURCE, __LINE__,
                  m_settings.sky_file);

    debug_msg("Loading Stadiums\n");
    // A failure is returned even when a single stadium is bad, while the others stay loaded. This
    // has to come before init_players, which asks for the active stadium.
    if (m_stadiums.load(&m_scene, "BACK", "BKG") != 0)
        error_msg(" %s(%d) : error : loading stadiums\n", GAME_SCENE_SOURCE, __LINE__);

    m_ball.set_services(services);
    if (m_ball.init(&m_scene, 0.11f, NiPoint3(0.0f, 0.0f, 0.0f), m_settings.lighting) != 0)
        return fail_released(__LINE__, " %s(%d) : error : initializing ball\n");

    for (int i = 0; i < kGroundDecals; ++i)
    {
        m_decals[i].set_services(services);
        if (m_decals[i].init(&m_scene, nullptr, 1.0f) != 0)
        {
            error_msg(" %s(%d) : error : initializing ground decal %d\n", GAME_SCENE_SOURCE, __LINE__, i);
            release(1);
            return kFailure;
        }
    }

    if (m_player_node.create_empty(&m_scene) != 0)
    {
        error_msg(" %s(%d) : error : init DynamicShadowScene object\n", GAME_SCENE_SOURCE, __LINE__);
        return kFailure;
    }
    // Made before init_players, which hands this one cache to every footballer.
    m_assist_circles = new AssistCircleCache(AssistCircleCache::kSceneMaximum, assist_circle_texture());
    if (init_players(graphic_quality) != 0)
        return kFailure;
    m_player_node.update(0.0f, 1);
    m_scene.update(0.0f, 1);
    // Properties and lights reach the geometry by a refresh down the tree, so this waits until the
    // last part hangs under the root; parts attached later would miss them.
    m_scene.get_node()->RefreshPropertyState();
    m_scene.get_node()->RefreshEffectState();
    state = 1;
    return 0;
}

// The cache is made even when this gives none, so a missing pool or picture does not fail init.
NiTexture* c_game_scene::assist_circle_texture()
{
    c_xni_texture_pool* pool = xni_scene_app_of(m_services).get_texture_pool();
    c_xni_texture* white = pool ? pool->get_texture("data\\game\\graphics\\white.bmp") : nullptr;
    return white ? white->get_texture() : nullptr;
}

void c_game_scene::set_up_root_properties()
{
    // The root shares the application's vertex-colour and dither properties (a scene without
    // an application makes its own) and the application's specular light goes off; its
    // vertex colours follow the lighting switch. Blending stays off under a property of the
    // root's own: blended, the pitch and stands would be sorted and drawn after the ground
    // decals, which are not, and cover them.
    xni_scene_app& app = xni_scene_app_of(m_services);
    NiNode* root = m_scene.get_node();
    NiVertexColorProperty* colours = app.get_vertex_colour_property();
    NiDitherProperty* dither = app.get_dither_property();
    // Made only when the application has none; the root then holds the reference that keeps it
    // alive.
    if (!colours)
        colours = new NiVertexColorProperty;
    if (!dither)
        dither = new NiDitherProperty;
    root->AddProperty(colours);
    root->AddProperty(new NiAlphaProperty);
    root->AddProperty(dither);
    // The engine keeps the choice of drawn faces in the stencil property, so one is added although
    // the stencil test itself is off. DRAW_CCW draws the faces wound counter-clockwise and culls
    // the others.
    NiStencilProperty* faces = new NiStencilProperty;
    faces->SetDrawMode(NiStencilProperty::DRAW_CCW);
    faces->SetStencilOn(false);
    root->AddProperty(faces);
    app.set_specular(false);
    // Lit, the vertex colours are ignored and emissive, ambient and diffuse light are summed;
    // unlit, the vertex colours stand in as emissive and are all that shows. The property may be
    // the application's own, so whatever else shares it changes too.
    colours->SetSourceMode(m_settings.lighting ? NiVertexColorProperty::SOURCE_IGNORE
                                               : NiVertexColorProperty::SOURCE_EMISSIVE);
    colours->SetLightingMode(m_settings.lighting ? NiVertexColorProperty::LIGHTING_E_A_D
                                                 : NiVertexColorProperty::LIGHTING_E);
}

// Called only with lighting on. The light is set up before it is attached to the root, and the
// result of add_light is passed on, so a failure there fails init as well.
int c_game_scene::init_sun()
{
    if (m_sun.create() != 0)
        return kFailure;
    // The light falls 5.25 for every 4 it goes sideways, about 53 degrees below the horizontal,
    // with no part along y.
    NiPoint3 direction(-4.0f, 0.0f, -5.25f);
    m_sun.set_direction(direction);
    m_sun.set_ambient_color(NiColor(0.4f, 0.4f, 0.4f));
    m_sun.set_diffuse_color(NiColor(0.96f, 0.8f, 0.15f));
    m_sun.set_specular_color(NiColor(0.8f, 0.7f, 0.7f));
    // The dimmer scales the light's colours: the diffuse red of 0.96 comes to about 0.85.
    m_sun.set_dimmer(0.89f);
    if (m_sun.attach(m_scene.get_node()) != 0)
        return kFailure;
    return m_scene.add_light(m_sun.get_light());
}

// A sky file without a camera counts as broken, because the sky is drawn through its own. On
// failure only m_sky is released; its parent stays, empty, and init goes on.
int c_game_scene::init_sky()
{
    debug_msg("Init Skybox [%s]\n", m_settings.sky_file);
    if (m_sky.load(&m_sky_parent, m3d_graphics_path(m_settings.sky_file).c_str(), 1, nullptr, 1) != 0 ||
        !m_sky.get_camera())
    {
        m_sky.release(1);
        return kFailure;
    }
    NiNode* sky = m_sky.get_node();
    // A property nearer the geometry wins over one higher up, so the model's own depth settings
    // must go before the one below can hold for the whole sky.
    drop_depth_properties(sky);
    NiZBufferProperty* depth = new NiZBufferProperty;
    // Neither testing nor writing depth, the sky cannot hide anything drawn after it.
    depth->SetZBufferTest(false);
    depth->SetZBufferWrite(false);
    depth->SetTestFunction(3);
    sky->AddProperty(depth);
    // The sky is not under m_scene, so the update and refresh at the end of init do not reach it.
    m_sky_parent.update(0.0f, 0);
    m_sky_parent.get_node()->RefreshPropertyState();
    return 0;
}

// Gives all footballers the same settings and model and ties player i to timelines i, the pairing
// player_of relies on. A footballer that fails to initialise or to take its texture releases the
// whole scene here, which is why init only passes the failure on.
int c_game_scene::init_players(int graphic_quality)
{
    game_player_settings settings;
    settings.services = m_services;
    settings.graphic_quality = graphic_quality;
    settings.direct3d8 = m_direct3d8;
    // These are addresses of scene members, so a later set_dynamic_shadows can be seen without
    // initialising the footballers again, and the shadow counter is one for all of them.
    settings.dynamic_shadows_allowed = &m_dynamic_shadows;
    settings.shadows_made = &m_shadows_made;
    // None when the stadium list could not be read or stadium 0 failed to load; the footballers
    // are then initialised without one.
    c_m3d_object* stadium = m_stadiums.get_active();
    c_xni_texture_pool* pool = xni_scene_app_of(m_services).get_texture_pool();
    const std::string model = m3d_graphics_path("player1.nif");
    const std::string shadow_texture = m3d_graphics_path("Ball_Shadow.tga");
    for (int i = 0; i < kPlayers; ++i)
    {
        c_game_player& player = m_players[i];
        player.set_settings(settings);
        if (player.init(model.c_str(), stadium, m_settings.shadows, m_settings.shadow_detail,
                        m_settings.lighting) != 0)
        {
            error_msg(" %s(%d) : error : initializing player #%d\n", GAME_SCENE_SOURCE, __LINE__, i);
            release(1);
            return kFailure;
        }
        player.set_core(&m_footballers[i]);
        player.set_assist_circle_cache(m_assist_circles);
        const float at = static_cast<float>(i);
        // The footballers start along a diagonal, (0, 0), (1, 1) and so on to (27, 27), so no two
        // share a spot.
        player.set_position(NiPoint3(at, at, 0.0f));
        if (player.set_mesh_texture(m_settings.shadow_mesh_type, pool ? pool->get_texture(shadow_texture.c_str()) : nullptr,
                                    272) != 0)
        {
            error_msg(" %s(%d) : error : setting texture <%s>\n", GAME_SCENE_SOURCE, __LINE__,
                      shadow_texture.c_str());
            release(1);
            return kFailure;
        }
        // Besides the root, each footballer's model gets the sun. It exists by now, as init makes
        // it under the same switch.
        if (m_settings.lighting)
            m_sun.attach(player.get_model()->get_node());
    }
    // Starts from an empty table, so nothing of an earlier init remains. Player 0 can fill it for
    // everyone because all load the same model file.
    m_animation_table = c_fb_animation_table();
    return m_players[0].fill_animation_table(m_animation_table);
}

// The timelines take the context in index order, 0 to 27, which puts team 0's 14 first. The first
// failure ends the loop and leaves the earlier ones initialised.
int c_game_scene::init_footballers(fb_match_context& context)
{
    if (!is_initialized())
        return kFailure;
    for (c_game_player_core& footballer : m_footballers)
        if (footballer.init(context, &m_animation_table) != 0)
            return kFailure;
    return 0;
}

int c_game_scene::update(float time)
{
    for (c_game_ground_decal& decal : m_decals)
        decal.update(time);
    for (c_game_player& player : m_players)
        player.update(time);
    return 0;
}

c_game_ground_decal* c_game_scene::get_gnd_decal(int index)
{
    if (!is_initialized())
    {
        error_msg(" %s(%d) : error : game scene was not initialized\n", GAME_SCENE_SOURCE, __LINE__);
        return nullptr;
    }
    if (index < 0 || index >= kGroundDecals)
    {
        error_msg(" %s(%d) : error : get_gnd_decal, invalid type %d given\n", GAME_SCENE_SOURCE, __LINE__,
                  index);
        return nullptr;
    }
    return &m_decals[index];
}

// With force it runs from whatever point init reached, which the failing steps and the destructor
// depend on. Without force an uninitialised scene is only logged.
int c_game_scene::release(int force)
{
    debug_msg("Releasing game Scene\n");
    if (!force && !is_initialized())
    {
        error_msg("Error: releasing game Scene\n");
        return 0;
    }
    for (c_game_ground_decal& decal : m_decals)
        decal.release(1);
    for (c_game_player& player : m_players)
        player.release(1);
    m_ball.release(1);
    m_stadiums.release(1);
    m_sky.release(1);
    m_sky_parent.release(1);
    m_sun.release(1);
    m_player_node.release(1);
    // Dropped after the footballers, who share the cache, have been released.
    m_assist_circles = nullptr;
    // There is a node only once init has created the root, so a scene destroyed without init never
    // looks for the application through null services.
    if (m_scene.get_node())
        xni_scene_app_of(m_services).remove_node(m_scene.get_node());
    m_scene.release(1);
    set_uninitialized();
    return 1;
}
