/*
 * Builds a footballer from a model file and keeps him in step with the match. init hangs the model
 * under a root node in the scene, then adds meshes, animations, bones, shadow and bonus decal, and
 * sets the state last; release undoes it all, also for a half-built one. Each update reads
 * visibility, rotation, position and bonus from the player core at time t, applies them to the
 * model and decal, and queues a pre-render updater. Most setters refuse to work until init has
 * succeeded.
 */
#include "libs/client/match_view/players/c_game_player.h"

#include "libs/client/engines/dyn/game_dyn_settings.h"
#include "libs/client/engines/ini/m3d_utils.h"
#include "libs/client/engines/scene/c_pre_render_updater.h"
#include "libs/client/engines/scene/xni_scene_app.h"
#include "libs/client/engines/textures/c_xni_texture_pool.h"
#include "libs/client/engines/xni_services.h"
#include "libs/client/match_view/decals/c_decal_program.h"
#include "libs/client/match_view/players/c_pre_render_player_updater.h"
#include "libs/client/match_view/players/game_player_meshes.h"
#include "libs/engine/core/math/NiMath.h"
#include "libs/engine/core/properties/NiStencilProperty.h"
#include "libs/match_engine/player/c_fb_animation_table.h"
#include "libs/match_engine/player/c_game_player_core.h"

#include "libs/foundation/system/QNVResult.h"

#include <cmath>
#include <cstdio>
#include <new>
#include <string>

#define GAME_PLAYER_SOURCE "Sources/Client/Application/game_player"

namespace
{
const char* const kBonusTextures[c_game_player::kBonusLevels] = {
    "data\\game\\graphics\\decal_bonus1.tga", "data\\game\\graphics\\decal_bonus2.tga",
    "data\\game\\graphics\\decal_bonus3.tga", "data\\game\\graphics\\decal_bonus4.tga",
    "data\\game\\graphics\\decal_bonus5.tga"};
const int kTextureFlags = 272;
// Degrees turn into radians with pi taken as 3.141596 here.
const float kFacingPi = 3.141596f;
} // namespace

c_game_player::c_game_player()
{
    name = "c_game_player";
    set_uninitialized();
}

c_game_player::~c_game_player()
{
    // The scene releases its footballers before they go: one released already holds nothing
    // more (its counted references go with it), and is no error.
    if (is_initialized())
        release(0);
}

c_xni_texture* c_game_player::graphics_texture(const char* file_name) const
{
    c_xni_texture_pool* pool = xni_scene_app_of(m_settings.services).get_texture_pool();
    return pool ? pool->get_texture(file_name) : nullptr;
}

bool c_game_player::dynamic_shadows_allowed() const
{
    // A null pointer in the settings means allowed. The flag is read through the pointer at each
    // call, so a change to it takes effect without a new init.
    return !m_settings.dynamic_shadows_allowed || *m_settings.dynamic_shadows_allowed;
}

// Lets init log, clean up and return in one statement. The text must hold one %s and then one %d,
// filled with the source name and the line. The release is forced because the state isn't set
// until init is nearly done, and an unforced one would stop early.
int c_game_player::fail_released(int line, const char* text)
{
    error_msg(text, GAME_PLAYER_SOURCE, line);
    release(1);
    return kFailure;
}

// The order matters: the services go to the parts before any of them loads, the meshes exist
// before materials and stencils are put on them, and the model is loaded before the environment
// map and animations use it. From the model load on, each failure ends in a forced release, here
// or inside the helper that failed.
int c_game_player::init(const char* model_path, c_m3d_object* stadium, int shadows_on, int shadow_detail,
                        int lighting_on)
{
    debug_msg("Init Game Player\n");
    drop_effects();
    const xni_services* services = m_settings.services;
    m_root.set_services(services);
    m_model.set_services(services);
    m_shadow_decal.set_services(services);
    m_bonus_decal.set_services(services);
    m_dynamic_shadow.set_services(services);
    m_env_map.set_services(services);

    const char* path = model_path ? model_path : "";
    if (m_root.create_empty(nullptr) != 0)
        return kFailure;
    // The root enters the scene before the model loads, so a failure after this point has to take
    // it out again, which release does.
    xni_scene_app_of(services).add_node(m_root.get_node());
    debug_msg("Init Nif file : <%s>\n", path);
    if (m_model.load(&m_root, path, 0, nullptr, 1) != 0)
    {
        error_msg(" %s(%d) : error : init scene object <%s>\n", GAME_PLAYER_SOURCE, __LINE__, path);
        release(1);
        return kFailure;
    }
    m_model.set_scale(0.025f);

    // init_meshes and find_bones release the footballer themselves when they fail, so a plain
    // return is enough.
    if (init_meshes() != 0)
        return kFailure;

    if (m_animations.init(&m_model) != 0)
        return fail_released(__LINE__, " %s(%d) : error : initializing animation manager.\n");
    if (m_animations.load_animations(g_footballer_animations) != 0)
        return fail_released(__LINE__, " %s(%d) : error : loading animation(s).\n");
    if (find_bones() != 0)
        return kFailure;

    set_materials(lighting_on);
    if (m_settings.direct3d8)
        replace_stencils();

    if (m_settings.graphic_quality == 1 || m_settings.graphic_quality == 2)
    {
        // Released like the other failures: a half-built footballer would stay in the scene.
        if (m_env_map.create(m3d_graphics_path("envmap3.bmp").c_str()) != 0)
            return fail_released(__LINE__, " %s(%d) : error : initializing environment map ball\n");
        m_env_map.attach(m_model.get_node());
        m_env_map.set_enabled(1);
    }

    // A shadow on the stadium needs shadows switched on and a stadium that is initialised; in
    // every other case the static kind is set up without a receiving node.
    if (shadows_on && stadium && stadium->is_initialized())
    {
        if (init_shadow(2, stadium->get_node(), shadow_detail) != 0)
            return fail_released(__LINE__, " %s(%d) : error : could not initialize shadow\n");
    }
    else if (init_shadow(1, nullptr, 0) != 0)
        return fail_released(__LINE__, " %s(%d) : error : could not initialize static shadow\n");
    if (init_bonus() != 0)
        return fail_released(__LINE__, " %s(%d) : error : could not initialize bonus effect\n");

    NiNode* node = m_model.get_node();
    if (!node)
        return fail_released(__LINE__, " %s(%d) : error : NULL node ptr for scene\n");
    // Textures, stencils and effects were changed on the shapes since loading, and the engine
    // keeps using the old property and effect state until it is refreshed.
    node->Update(0.0f, true);
    node->RefreshPropertyState();
    node->RefreshEffectState();

    // Set before set_mesh_type, which refuses an uninitialised footballer and would leave the
    // meshes of all types attached.
    state = 1;
    set_mesh_type(m_settings.graphic_quality == 2 ? 1 : 0);

    // Choosing the mesh type took shapes out of the graph, so the transforms and bounds are worked
    // out again before the bound is read.
    node->UpdateDownward(0.0f, true);
    const NiBound& bound = node->GetWorldBound();
    set_bound(bound.GetCenter(), bound.GetRadius());
    // The distance from the node's origin to the centre of its bound. update adds it to each new
    // position instead of measuring again: with an offset of (0, 0, 0.9), a footballer at (10, 5,
    // 0) gets the centre (10, 5, 0.9).
    m_bound_offset = bound.GetCenter() - node->GetTranslate();
    char line[200];
    std::snprintf(line, sizeof(line),
                  "pos [%.2f,%.2f,%.2f] center [%.2f,%.2f,%.2f] offset [%.2f,%.2f,%.2f] dist %.2f\r\n",
                  node->GetTranslate().x, node->GetTranslate().y, node->GetTranslate().z, m_bound[0], m_bound[1],
                  m_bound[2], m_bound_offset.x, m_bound_offset.y, m_bound_offset.z, m_bound_offset.Length());
    debug_msg("%s", line);
    return 0;
}

// Sizes the array by the number of meshes counted in the model, then looks up the known names type
// by type and fills the slots in the order found. A name the model lacks is skipped, and at least
// one must be recognised. On failure the footballer is already released when this returns.
int c_game_player::init_meshes()
{
    const int count = game_player_count_meshes(m_model);
    if (count < 1 || count > kMaxMeshes)
    {
        error_msg(" %s(%d) : error : unexpected mesh count (%d)\n", GAME_PLAYER_SOURCE, __LINE__, count);
        release(1);
        return kFailure;
    }
    m_meshes = new (std::nothrow) c_game_mesh[count];
    if (!m_meshes)
    {
        error_msg(" %s(%d) : error : could not allocate %d mesh(es).\n", GAME_PLAYER_SOURCE, __LINE__, count);
        release(1);
        return kFailure;
    }
    m_mesh_count = count;
    int found = 0;
    for (int type = 0; type < game_player_mesh_types; ++type)
    {
        const game_player_mesh_list& list = game_player_mesh_names[type];
        bool failed = false;
        for (int i = 0; i < list.count && !failed; ++i)
        {
            debug_msg("Attempt %d, Looking for <%s>.\n", i, list.names[i]);
            NiAVObject* object = m_model.find_object(list.names[i]);
            if (!object)
                continue;
            debug_msg("Found, initializing..\n");
            // The array has just as many slots as meshes were counted, so a further match must
            // stop before it writes past the end.
            if (found >= m_mesh_count)
            {
                error_msg(" %s(%d) : error : breaking because too many meshes found %d of %d\n", GAME_PLAYER_SOURCE,
                          __LINE__, found + 1, m_mesh_count);
                failed = true;
                break;
            }
            NiTriShape* shape = NiDynamicCast<NiTriShape>(object);
            if (m_meshes[found].init(this, list.names[i], shape, type) != 0)
            {
                error_msg(" %s(%d) : error : failed to init mesh <%s>\n", GAME_PLAYER_SOURCE, __LINE__,
                          list.names[i]);
                // Ends the search in this type's list alone; the next type starts afresh. As found
                // hasn't moved, the next match takes over the same slot.
                failed = true;
                break;
            }
            debug_msg("Removing texture propetries..\n");
            if (shape)
            {
                // The texturing property that came with the model goes, leaving the look to the
                // textures set later through set_mesh_texture.
                if (shape->RemovePropertyByType(NiProperty::TEXTURING))
                    debug_msg("Removing prop ptr\n");
            }
            else
                debug_msg("Null ptr (?)\n");
            ++found;
        }
        debug_msg(" Type %d : %d meshes.\n", type, found);
        if (failed)
            error_msg(" %s(%d) : error : initializing %d mesh(es).\n", GAME_PLAYER_SOURCE, __LINE__, m_mesh_count);
    }
    if (found == 0)
    {
        error_msg(" %s(%d) : error : could not recognize mesh\n", GAME_PLAYER_SOURCE, __LINE__);
        release(1);
        return kFailure;
    }
    // Narrowed to the filled slots, so later loops meet just initialised meshes. With 12 counted
    // and 9 recognised, slots 9 to 11 stay idle until the whole array is deleted.
    m_mesh_count = found;
    return 0;
}

// Tries "Bip01" to "Bip09" and takes the first node present as the hip; the head is looked up with
// the same digit, so "Bip03" leads to "Bip03 Head". A missing head leaves a null pointer and is no
// failure, but a missing hip releases the footballer.
int c_game_player::find_bones()
{
    int digit = 1;
    char bone[32];
    for (; digit <= 9; ++digit)
    {
        std::snprintf(bone, sizeof(bone), "%s0%d", "Bip", digit);
        if (NiNode* hip = NiDynamicCast<NiNode>(m_model.find_node(bone)))
        {
            m_hip_node = hip;
            std::snprintf(bone, sizeof(bone), "%s0%d%s", "Bip", digit, " Head");
            m_head_node = NiDynamicCast<NiNode>(m_model.find_node(bone));
            break;
        }
    }
    if (!m_hip_node)
        return fail_released(__LINE__, " %s(%d) : error : could not find any relevant nodes\n");
    debug_msg("BIP node nr found :%d\n", digit);
    // The model must have a node named "ball", yet the one kept is "Sphere01", which may be null.
    if (!m_model.find_node("ball"))
        return fail_released(__LINE__, " %s(%d) : error : could not find any ball node\n");
    m_ball_node = NiDynamicCast<NiNode>(m_model.find_node("Sphere01"));
    return 0;
}

void c_game_player::set_materials(int lighting_on)
{
    const NiColor white(1.0f, 1.0f, 1.0f);
    // Without lighting the meshes give off full white themselves, so their textures show at full
    // brightness; with it they keep a faint glow of 0.2.
    const NiColor emissive = lighting_on ? NiColor(0.2f, 0.2f, 0.2f) : white;
    for (int i = 0; i < m_mesh_count; ++i)
        m_meshes[i].set_material(1.0f, 126.3f, white, white, NiColor(0.7f, 0.6f, 0.1f), emissive);
}

// Gives all meshes one shared property that draws both faces of each triangle. The old stencil
// property is removed first so that a shape doesn't carry two of the same type.
void c_game_player::replace_stencils()
{
    NiStencilProperty* stencil = new NiStencilProperty;
    stencil->SetDrawMode(NiStencilProperty::DRAW_BOTH);
    m_stencil = stencil;
    for (int i = 0; i < m_mesh_count; ++i)
        if (NiTriBasedGeom* shape = m_meshes[i].get_shape())
        {
            shape->RemovePropertyByType(NiProperty::STENCIL);
            shape->AddProperty(stencil);
        }
}

// Copies name and length of each loaded animation into the table. The table must hand out the same
// ids, 0, 1, 2 and so on, because ids chosen by the core index this manager in
// get_animation_info_at; the first mismatch ends the copy with a failure.
int c_game_player::fill_animation_table(c_fb_animation_table& table) const
{
    if (!is_initialized())
        return kFailure;
    c_game_animation_manager& animations = const_cast<c_game_animation_manager&>(m_animations);
    for (int id = 0; id < animations.get_count(); ++id)
    {
        const game_animation_info_t* info = animations.get_info(id);
        if (table.add(info->name.get(), info->length()) != id)
            return kFailure;
    }
    return 0;
}

game_animation_info_t* c_game_player::get_animation_info_at(float t)
{
    if (!is_initialized() || !m_core || !m_core->is_initialized())
        return nullptr;
    return m_animations.get_info(m_core->get_animation_id_at(t));
}

// Effects and the circle cache are let go even when an unforced call finds nothing initialised. A
// forced call also handles a half-built footballer. Meshes, decals and environment map go before
// the model, and the model before the root. The counters return to their starting values so that
// init can run again.
int c_game_player::release(int force)
{
    debug_msg("Releasing game Player\n");
    drop_effects();
    // The scene's shared circle cache (and its ring texture) goes with the scene, not with
    // the last footballer's destruction.
    m_circle_cache = nullptr;
    if (!force && !is_initialized())
    {
        error_msg("Error: releasing game Player\n");
        return 0;
    }
    debug_msg("Releasing Animation Manager\n");
    m_animations.release(1);
    debug_msg("Deleting %d meshes\n", m_mesh_count);
    delete[] m_meshes;
    m_meshes = nullptr;
    m_mesh_count = 0;
    m_dynamic_shadow.release(1);
    m_shadow_decal.release(1);
    m_shadow_receiver = nullptr;
    m_bonus_decal.release(1);
    m_env_map.release(1);
    m_stencil = nullptr;
    m_model.release(1);
    // The node is null if the root was never created, and then there is nothing in the scene to
    // remove.
    if (m_root.get_node())
        xni_scene_app_of(m_settings.services).remove_node(m_root.get_node());
    m_root.release(1);
    m_hip_node = m_head_node = m_ball_node = nullptr;
    m_shadow_type = 0;
    m_bonus_level = 0;
    m_bonus_changes = -1;
    m_shown = true;
    set_uninitialized();
    return 1;
}

int c_game_player::set_position(const NiPoint3& position)
{
    if (!is_initialized())
        return kFailure;
    m_model.get_node()->SetTranslate(position);
    return 0;
}

NiPoint3 c_game_player::get_position() const
{
    if (!is_initialized())
        return NiPoint3(0.0f, 0.0f, 0.0f);
    return m_model.get_node()->GetTranslate();
}

void c_game_player::set_facing(float angle)
{
    if (!is_initialized())
        return;
    // Degrees less 90, times 1/180 and pi: an angle of 90 gives a = 0 and, up to rounding, the
    // identity matrix, so the model stands as loaded; 180 gives a quarter turn from there.
    const float a = (angle + -90.0f) * 0.0055555557f * kFacingPi;
    const float quarter = 1.570798f;
    // Turns a model whose front is its +x (our figure's content is turned so in the file).
    m_model.get_node()->SetRotate(
        NiMatrix3(NiSin(a + quarter), NiSin(a), 0.0f, NiCos(a + quarter), NiCos(a), 0.0f, 0.0f, 0.0f, 1.0f));
}

int c_game_player::set_mesh_type(int type)
{
    if (!is_initialized())
        return kFailure;
    game_mesh_select_type(m_meshes, m_mesh_count, type);
    // Remembered because set_texture, and through it set_skin, reaches just the meshes of the
    // current type.
    m_mesh_type = type;
    return 0;
}

// A null texture is logged for each matching mesh and the result is still 0. A mesh that refuses
// its texture ends the loop with a failure, while those before it keep the new one.
int c_game_player::set_mesh_texture(int mesh_type, c_xni_texture* texture, int texture_flags)
{
    if (!is_initialized())
        return kFailure;
    for (int i = 0; i < m_mesh_count; ++i)
    {
        if (m_meshes[i].get_mesh_type() != mesh_type)
            continue;
        debug_msg("Setting texture for mesh %d\n", i);
        if (!texture)
        {
            error_msg(" %s(%d) : error : could not set NULL texture\n", GAME_PLAYER_SOURCE, __LINE__);
            continue;
        }
        if (m_meshes[i].set_texture(texture, texture_flags) != 0)
        {
            error_msg(" %s(%d) : error : setting texture <%s>\n", GAME_PLAYER_SOURCE, __LINE__,
                      m_meshes[i].get_mesh_name());
            return kFailure;
        }
    }
    return 0;
}

int c_game_player::set_texture(c_xni_texture* texture, int texture_flags)
{
    return set_mesh_texture(m_mesh_type, texture, texture_flags);
}

// The name is checked before it is joined to the shirts folder. A rejected name, a missing texture
// and a failed setting are each logged and still answered with 0, so a caller can't tell from the
// result whether the shirt changed.
int c_game_player::set_skin(const char* name)
{
    if (!name || !game_dyn_plain_file_name(name))
    {
        error_msg("(%d) : error : Unbable to load texture %s\n", __LINE__, name ? name : "");
        return 0;
    }
    const std::string path = std::string("Data\\Game\\Graphics\\Shirts\\") + name;
    c_xni_texture* texture = graphics_texture(path.c_str());
    if (!texture || set_texture(texture, kTextureFlags) != 0)
        error_msg("(%d) : error : Unbable to load texture %s\n", __LINE__, path.c_str());
    return 0;
}

void c_game_player::set_bound(const NiPoint3& centre, float radius)
{
    // The old bound moves to m_previous_bound before the new one is written, so both the last two
    // are at hand; the other order would lose the old one.
    for (int i = 0; i < 4; ++i)
        m_previous_bound[i] = m_bound[i];
    m_bound[0] = centre.x;
    m_bound[1] = centre.y;
    m_bound[2] = centre.z;
    m_bound[3] = radius;
}

// Visibility comes first: show and hide run just when it changes, and a hidden footballer is left
// where he was. A missing or uninitialised core counts as hidden. The position is set before the
// decal and the bound, which both read it back.
int c_game_player::update(float t)
{
    if (!is_initialized())
        return kFailure;
    const bool visible = m_core && m_core->is_initialized() && m_core->is_visible();
    if (visible != m_shown)
        visible ? show() : hide();
    if (!visible)
        return 0;
    set_facing(m_core->get_shown_rotation_at(t));
    set_position(m_core->get_position_at(t));
    if (m_core->get_bonus_shown() >= 0)
    {
        // Set before the decal is shown: while it is hidden any level is accepted, but once shown
        // a lower one is refused.
        set_bonus_level(m_core->get_bonus_shown());
        show_bonus(1);
        place_bonus(t, get_position());
    }
    else
        show_bonus(0);
    // The radius is a fixed 1.1 rather than the measured one, so it doesn't vary with the pose.
    set_bound(get_position() + m_bound_offset, 1.1f);
    xni_add_pre_render_updater(new c_pre_render_player_updater(this, t));
    return 0;
}

int c_game_player::show()
{
    if (!is_initialized())
        return kFailure;
    drop_effects();
    m_root.get_node()->SetAppCulled(false);
    if (m_shadow_decal.is_initialized())
        m_shadow_decal.show();
    // The bonus starts hidden on either switch; update turns it on again in the same call if the
    // core still reports one.
    show_bonus(0);
    m_shown = true;
    return 0;
}

int c_game_player::hide()
{
    if (!is_initialized())
        return kFailure;
    drop_effects();
    m_root.get_node()->SetAppCulled(true);
    if (m_shadow_decal.is_initialized())
        m_shadow_decal.hide();
    show_bonus(0);
    m_shown = false;
    return 0;
}

int c_game_player::init_bonus()
{
    // Made with the root and not the model, whose scale is 0.025; update moves it to the
    // footballer's position through place_bonus.
    if (m_bonus_decal.init_with_texture_name(&m_root, kBonusTextures[0], 1.0f) != 0)
    {
        error_msg(" %s(%d) : error : could not create bonus_effect\n", GAME_PLAYER_SOURCE, __LINE__);
        return kFailure;
    }
    m_bonus_decal.get_node()->SetScale(1.0f);
    m_bonus_decal.add_program(new c_decal_rotate(8.0f));
    if (m_bonus_decal.load_texture(kBonusTextures[0], kTextureFlags) != 0)
    {
        error_msg(" %s(%d) : error : could not set texture for ground decal\n", GAME_PLAYER_SOURCE, __LINE__);
        return kFailure;
    }
    return 0;
}

int c_game_player::set_bonus_level(int level)
{
    if (!is_initialized())
        return kFailure;
    // A shown bonus can rise but not fall: at level 3 a request for 2 changes nothing until
    // show_bonus(0) has hidden the decal and put the level back to 0.
    if (!m_bonus_decal.is_hidden() && m_bonus_level > level)
        return 0;
    // A level outside the range takes the first picture, but the level as given is what gets
    // stored and compared.
    const int picture = level >= 0 && level < kBonusLevels ? level : 0;
    m_bonus_decal.load_texture(kBonusTextures[picture], kTextureFlags);
    if (level != m_bonus_level)
    {
        ++m_bonus_changes;
        m_bonus_level = level;
    }
    return 0;
}

int c_game_player::show_bonus(int on)
{
    if (!is_initialized())
        return kFailure;
    if (on && m_bonus_decal.is_hidden())
        m_bonus_decal.show();
    else if (!on && !m_bonus_decal.is_hidden())
    {
        m_bonus_level = 0;
        // Hiding counts as a change as well, so the same level shown again afterwards can be told
        // from one that never stopped.
        ++m_bonus_changes;
        m_bonus_decal.hide();
    }
    return 0;
}

int c_game_player::place_bonus(float t, const NiPoint3& position)
{
    if (!is_initialized())
        return kFailure;
    m_bonus_decal.update(t);
    m_bonus_decal.move(position, 1);
    return 0;
}

int c_game_player::set_assist_circle(float inner, float outer)
{
    if (inner <= 0.0f && outer <= 0.0f)
    {
        m_assist_circle = nullptr;
        return 0;
    }
    if (m_assist_circle && std::fabs(m_assist_circle->GetInner() - inner) < 0.2f &&
        std::fabs(m_assist_circle->GetOuter() - outer) < 0.2f)
        return 0;
    m_assist_circle = m_circle_cache ? m_circle_cache->Get(inner, outer) : nullptr;
    return 0;
}

// Called from init, show, hide and release, so no circle or particles carry over from one
// appearance of the footballer to the next.
void c_game_player::drop_effects()
{
    m_assist_circle = nullptr;
    m_particles = nullptr;
    m_particles_seen = -1;
}
