/*
 * Keeps the ball's scene node, rolling sphere, ground shadow and spark trail in step. init builds
 * the parts, hangs them on one node and then makes a first placement, so set_position already runs
 * there. Later placements derive the roll from the distance between the node's old and new spot,
 * which makes the node's translation the memory between calls. render_effects reads the node's
 * world bound, so the frame's placement should come before it. The view class at the end forwards
 * the match engine's calls and tolerates a null ball.
 */
#include "libs/client/match_view/ball/c_game_ball.h"

#include "libs/client/engines/ini/m3d_utils.h"
#include "libs/client/engines/scene/xni_render_pass.h"
#include "libs/client/engines/scene/xni_scene_app.h"
#include "libs/client/engines/textures/c_xni_texture_pool.h"
#include "libs/client/engines/xni_services.h"

#include "libs/engine/core/render/NiRenderer.h"

#include "libs/foundation/system/QNVResult.h"

#include <cmath>

#define GAME_BALL_SOURCE "Sources/Client/Application/game_ball"

namespace
{
const int kTextureFlags = 272;
// The trail's sparks: a pool of 1000, at most 200 alive; the spawner's own seed.
const int kTrailPool = 1000;
const int kTrailCapacity = 200;
const unsigned int kTrailSeed = 20081;

// The unit vector, or zero when it is too short to have a direction.
NiPoint3 unit_or_zero(const NiPoint3& v)
{
    const float length = v.Length();
    // The limit keeps a ball that has not moved from causing a division by zero; callers get a
    // zero vector and must cope with it.
    if (length <= 1e-6f)
        return NiPoint3(0.0f, 0.0f, 0.0f);
    return NiPoint3(v.x / length, v.y / length, v.z / length);
}
} // namespace

c_game_ball::c_game_ball()
{
    name = "c_game_ball";
    set_uninitialized();
}

c_game_ball::~c_game_ball()
{
    // Unforced, so a ball that was never initialised or is already released is left alone.
    release(0);
}

// A failed init gives back what it built.
int c_game_ball::fail_released(int line, const char* text)
{
    // The text must hold %s and then %d, filled with the source name and the line. The release is
    // forced so that it runs whatever state the half-built ball is in.
    error_msg(text, GAME_BALL_SOURCE, line);
    release(1);
    return kFailure;
}

int c_game_ball::init(c_m3d_object* parent, float radius, const NiPoint3& start, int lighting_on)
{
    debug_msg("Init Ball\n");
    const xni_services* services = get_services();
    m_env_map.set_services(services);
    m_shadow.set_services(services);
    c_xni_texture_pool* pool = xni_scene_app_of(services).get_texture_pool();
    c_xni_texture* flare = pool ? pool->get_texture("data\\game\\graphics\\flare.tga") : nullptr;
    m_trail = new NiSimpleParticleSystem(new NiSimpleParticlePool(kTrailPool), kTrailCapacity);
    m_spawner = new BallParticleSpawner;
    m_spawner->SetSeed(kTrailSeed);
    m_trail->m_spSpawner = m_spawner;
    if (flare)
        m_trail->SetTexture(flare->get_texture());
    m_trail->GetGeometry()->Update(0.0f);
    m_trail->GetGeometry()->RefreshPropertyState();
    // A request made before init is dropped, so a rebuilt ball starts without a trail.
    m_trail_requested = false;
    if (create_empty(nullptr) != 0)
    {
        error_msg(" %s(%d) : error : not enough memory for trail node ptrs of ball\n", GAME_BALL_SOURCE, __LINE__);
        return kFailure;
    }
    get_node()->SetName("Ball");

    m_material.create();
    m_material.set_ambient_color(NiColor(0.9f, 0.9f, 0.9f));
    m_material.set_shininess(126.3f);
    m_material.set_diffuse_color(NiColor(1.0f, 1.0f, 1.0f));
    m_material.set_specular_color(NiColor(0.9f, 0.9f, 0.9f));
    // Without lighting the ball glows at full white, so its texture shows without depending on
    // lamps.
    m_material.set_emissive_color(lighting_on ? NiColor(0.2f, 0.2f, 0.2f) : NiColor(1.0f, 1.0f, 1.0f));
    m_material.set_alpha(1.0f);

    m_texture = pool ? pool->get_texture(m3d_graphics_path("soccer.bmp").c_str()) : nullptr;
    if (!m_texture)
    {
        return fail_released(__LINE__, " %s(%d) : error : could not find texture\n");
    }
    if (m_env_map.create(m3d_graphics_path("envmap3.bmp").c_str()) != 0)
    {
        return fail_released(__LINE__, " %s(%d) : error : initializing environment map ball\n");
    }
    m_colours.create(NiVertexColorProperty::SOURCE_IGNORE, NiVertexColorProperty::LIGHTING_E_A_D);
    m_alpha.create(1);
    // Blending has to be on for the alpha that set_position puts on the material to show.
    m_alpha.get_property()->SetAlphaBlending(true);

    // Must be set before the first placement below, which clamps the height to it.
    m_minimum_height = radius;
    if (m_sphere.build(start, 20, 20, radius, radius, radius) != 0)
    {
        return fail_released(__LINE__, " %s(%d) : error : sphere initialization failed\n");
    }
    m_sphere.set_texture(m_texture, kTextureFlags);
    get_node()->SetTranslate(NiPoint3(0.1f, 0.1f, 0.0f));

    c_m3d_object* shadow_parent = parent ? parent : this;
    if (m_shadow.init_with_colour(shadow_parent, nullptr, NiColorA(0.0f, 0.0f, 0.0f, 1.0f), 0.5f) != 0 ||
        m_shadow.load_texture("data\\game\\graphics\\ball_shadow.tga", kTextureFlags) != 0)
    {
        return fail_released(__LINE__, " %s(%d) : error : could not create shadow decal for the ball\n");
    }
    m_shadow.show();

    m_env_map.attach(get_node());
    m_env_map.set_enabled(1);
    add_property(m_material.get_property());
    add_property(m_colours.get_property());
    add_property(m_alpha.get_property());
    add_vertex_buffer(&m_sphere);

    // Lifts the ball to z = radius and, through the alpha, turns the ambient 0.9 set above into
    // 1.0. The jump from (0.1, 0.1, 0) counts as movement: with a radius of 0.11 it is about 0.18
    // long, enough to turn the ball.
    set_position(NiPoint3(0.0f, 0.0f, 0.0f), 1.0f);
    get_node()->Update(0.0f, true);
    get_node()->RefreshPropertyState();
    get_node()->RefreshEffectState();

    if (parent)
    {
        m_parent = parent;
        if (parent->is_initialized())
            parent->add_node(get_node());
    }
    else
        xni_scene_app_of(services).add_node(get_node());
    return 0;
}

int c_game_ball::release(int force)
{
    if (!force && !is_initialized())
        return 0;
    debug_msg("Releasing ball\n");
    // The node leaves its parent or the scene before the base class is released. m_parent decides
    // which of the two is asked, so it is cleared only afterwards.
    if (NiNode* node = get_node())
    {
        if (m_parent)
            m_parent->remove_node(node);
        else
            xni_scene_app_of(get_services()).remove_node(node);
    }
    m_parent = nullptr;
    m_trail = nullptr;
    m_spawner = nullptr;
    m_shadow.release(1);
    m_sphere.release(1);
    m_env_map.release(1);
    m_material.release(1);
    m_colours.release(1);
    m_alpha.release(1);
    // The texture belongs to the pool, so just the pointer is dropped.
    m_texture = nullptr;
    c_m3d_object::release(1);
    set_uninitialized();
    return 1;
}

int c_game_ball::set_position(const NiPoint3& position, float alpha)
{
    NiNode* node = get_node();
    if (!is_initialized() || !node)
        return kFailure;
    NiPoint3 p = position;
    if (p.z < m_minimum_height)
        p.z = m_minimum_height;
    // Has to be read before SetTranslate below overwrites the old spot. It points from the new
    // place back to the old one.
    const NiPoint3 moved = node->GetTranslate() - p;
    const float distance = moved.Length();
    const NiPoint3 d = unit_or_zero(moved);
    // A quarter turn of the ground movement gives the horizontal axis to roll about. For a purely
    // vertical move it is zero, and the blend below then keeps the old axis.
    const NiPoint3 across = unit_or_zero(NiPoint3(d.y, -d.x, 0.0f));
    // Near the ground and moving, the step follows the distance: 0.1 gives a step of -0.8, and the
    // matrix below turns by twice the summed angle.
    if (p.z < 0.4f && distance > 0.00615f)
    {
        m_angle_step = -8.0f * distance;
        m_roll_angle += m_angle_step;
        // A quarter of the new axis is mixed in per placement, so a change of direction bends the
        // roll instead of snapping it. From (1, 0, 0) towards (0, 1, 0) the first result is (0.75,
        // 0.25, 0), normalised to about (0.95, 0.32, 0).
        m_roll_axis = unit_or_zero(across * 0.25f + m_roll_axis * 0.75f);
    }
    else
    {
        m_roll_angle += m_angle_step;
        // In the air or nearly at rest the ball goes on turning with its last step, which shrinks
        // per placement and not per second. Above 0.4 about 61% is left after 100 placements;
        // lower down about 12% is left after five.
        m_angle_step *= p.z > 0.4f ? 0.995f : 0.65f;
    }
    NiMatrix3 rotation = kIdentityMatrix;
    if (m_roll_axis.Length() > 1e-6f)
        rotation.MakeRotation(2.0f * m_roll_angle, m_roll_axis.x, m_roll_axis.y, m_roll_axis.z);
    node->SetRotate(rotation);
    node->SetTranslate(p);
    m_material.set_alpha(alpha);
    m_material.set_ambient_color(NiColor(alpha, alpha, alpha));
    const xni_services* services = get_services();
    // Brings the world transform and bound up to date; render_effects takes the ball's centre from
    // that bound.
    node->Update(services && services->app_time ? services->app_time() : 0.0f, true);
    m_shadow.set_position(p);
    return 0;
}

int c_game_ball::set_texture(const char* file_name)
{
    if (!is_initialized() || !file_name)
        return kFailure;
    c_xni_texture_pool* pool = xni_scene_app_of(get_services()).get_texture_pool();
    c_xni_texture* texture = pool ? pool->get_texture(m3d_graphics_path(file_name).c_str()) : nullptr;
    // Checked before anything is switched, so a missing picture leaves the ball with its present
    // texture.
    if (!texture)
    {
        error_msg(" %s(%d) : error : could not find texture\n", GAME_BALL_SOURCE, __LINE__);
        return kFailure;
    }
    m_sphere.set_texture(texture, kTextureFlags);
    m_texture = texture;
    return 0;
}

int c_game_ball::render_effects(NiCamera* camera)
{
    if (!is_initialized() || !camera || !m_trail)
        return kFailure;
    const xni_services* services = get_services();
    const float now = services && services->app_time ? services->app_time() : 0.0f;
    if (!m_effects_held)
    {
        // Mode 0 stands for a running trail here and mode 1 for none. The start time is taken only
        // on the change to mode 0, so repeating the request while the trail runs does not prolong
        // it.
        if (m_trail_requested)
        {
            if (m_spawner->GetMode() != 0)
            {
                m_spawner->SetMode(0);
                m_trail_started = now;
            }
            else if (now > m_trail_started + kTrailSeconds)
            {
                // A trail started at 10.0 still runs at 13.0 and ends on the first frame after
                // that. Clearing the request keeps the next frame from starting it again.
                m_spawner->SetMode(1);
                m_trail_requested = false;
            }
        }
        else if (m_spawner->GetMode() != 1)
            m_spawner->SetMode(1);
        m_spawner->set_position(get_node()->GetWorldBound().GetCenter());
        m_trail->UpdateAt(now);
    }

    // Drawn at once, the sorting accumulator set aside meanwhile.
    NiRenderer* renderer = camera->GetRenderer();
    if (!renderer)
        return 0;
    // The smart pointer holds a reference, so the accumulator stays alive while the renderer lets
    // go of it.
    NiPointer<NiAccumulator> sorting = renderer->GetAccumulator();
    renderer->SetAccumulator(nullptr);
    {
        xni_render_pass pass(camera, services);
        pass.draw(m_trail->GetGeometry());
        pass.end();
    }
    renderer->SetAccumulator(sorting);
    return 0;
}

void c_game_ball_view::set_visible(bool visible)
{
    // An uninitialised ball is skipped here, while set_position and set_texture below leave that
    // check to the ball itself.
    if (m_ball && m_ball->is_initialized())
        m_ball->set_visible(visible ? 1 : 0);
}

void c_game_ball_view::set_decal_visible(bool visible)
{
    if (m_ball && m_ball->is_initialized())
        visible ? m_ball->get_shadow_decal().show() : m_ball->get_shadow_decal().hide();
}

void c_game_ball_view::set_position(const NiPoint3& position)
{
    if (m_ball)
        m_ball->set_position(position, 1.0f);
}

void c_game_ball_view::set_texture(const char* file_name)
{
    if (m_ball)
        m_ball->set_texture(file_name);
}
