// The footballer's frame before drawing: culling, shadow and environment map by distance,
// the animation its timeline plays, and what it adds to the draw list; and its shadows.
#include "libs/client/engines/camera/c_xni_camera.h"
#include "libs/client/engines/scene/timed_entry_list.h"
#include "libs/client/engines/scene/xni_scene_app.h"
#include "libs/client/engines/textures/c_xni_texture_pool.h"
#include "libs/client/engines/xni_services.h"
#include "libs/client/match_view/players/c_game_player.h"
#include "libs/match_engine/player/c_game_player_core.h"
#include "libs/match_engine/player/kf_animation.h"

#include "libs/foundation/system/QNVResult.h"

#include <cmath>

#define GAME_PLAYER_SOURCE "Sources/Client/Application/game_player"

namespace
{
const char* const kStaticShadow = "data\\game\\graphics\\Player_shadow.tga";
const char* const kDynamicShadow = "data\\game\\graphics\\Player_shadow2.tga";
const int kTextureFlags = 272;

// The bonus ring by bonus level: start colour (alpha 0.4, fading to clear white) and the
// factors on the particles' sizes and speeds, the ring's radius and its turn.
struct bonus_ring
{
    NiColor colour;
    float size, speed, radius, turn;
};
// Indexed by bonus level, 0 to 4. update_particles checks the level against kBonusLevels and not
// against the length of this table, so raising that constant needs a new row here as well.
const bonus_ring kBonusRings[] = {
    {NiColor(1.0f, 0.65098f, 0.105882f), 1.0f, 1.0f, 1.0f, 1.0f},
    {NiColor(0.462745f, 0.921569f, 0.988235f), 1.0f, 1.0f, 1.0f, 1.0f},
    {NiColor(0.996078f, 0.94902f, 0.415686f), 1.0f, 1.0f, 1.0f, 1.0f},
    {NiColor(1.0f, 1.0f, 1.0f), 2.0f, 0.5f, 1.5f, 0.5f},
    {NiColor(1.0f, 0.1f, 0.1f), 2.0f, 0.5f, 1.5f, 0.5f},
};
// A projected shadow's silhouette is drawn anew every other frame, half the footballers in
// each; in the frames between it follows its footballer with the pose of the frame before.
const unsigned int kShadowRefresh = 2;
const int kRingParticles = 200;
// Each ring's spawner draws from its own source: this seed and the bonus change count.
const unsigned int kRingSeed = 7717u;
} // namespace

// Moves the footballer through one frame: circle first, then the cull, and only for a footballer
// in view the shadow choice, the pose and the draw list. Without a camera nothing happens, not
// even the circle or the ring.
void c_game_player::pre_render(float t, NiCamera* camera, timed_entry_list* draw_list)
{
    if (!is_initialized() || !camera)
        return;
    // The assist circle, in view or not, 0.1 over the ground where the footballer stands.
    if (m_assist_circle && m_assist_circle->GetNode() && m_core && m_core->is_initialized())
    {
        NiTriangles* circle = m_assist_circle->GetNode();
        circle->SetTranslate(m_core->get_position_at(t) + NiPoint3(0.0f, 0.0f, 0.1f));
        circle->Update(t);
        if (draw_list)
            draw_list->add(circle, 1, 0.0f);
    }
    // The cull has to use the stored bound, because this frame's pose is made only afterwards in
    // render_update. Its radius is doubled to leave room for that change: a stored radius of 1 is
    // tested as 2.
    NiBound sphere;
    sphere.SetCenterAndRadius(NiPoint3(m_bound[0], m_bound[1], m_bound[2]), m_bound[3] * 2.0f);
    m_in_view = !xni_bound_outside_frustum(camera, sphere);
    if (m_in_view)
    {
        pick_detail_by_distance(camera);
        render_update(t, draw_list);
        // Read after render_update, which has just posed the model, and kept for the next frame's
        // cull and distance choice. A footballer out of view is not posed here, so this refresh is
        // skipped for it.
        const NiBound& bound = m_model.get_node()->GetWorldBound();
        set_bound(bound.GetCenter(), bound.GetRadius());
    }
    // Runs in view or not, so that a ring whose bonus has ended can still finish and be dropped.
    update_particles(t, draw_list);
}

void c_game_player::update_particles(float t, timed_entry_list* draw_list)
{
    if (!m_bonus_decal.is_hidden())
    {
        // The change count tells a new bonus from the one the ring was made for. The null test is
        // needed too: both counts start at -1, and a finished ring leaves its count behind.
        if (!m_particles || m_particles_seen != m_bonus_changes)
        {
            m_particles_seen = m_bonus_changes;
            m_particles = PlayerParticles::create(kRingParticles, kRingSeed + static_cast<unsigned int>(m_bonus_changes));
            if (c_xni_texture* flare = graphics_texture("data\\game\\graphics\\flare.tga"))
                m_particles->GetSystem()->SetTexture(flare->get_texture());
            // A level outside 0 to 4 takes the first row, so the table is never read past its end.
            const int level = m_bonus_level >= 0 && m_bonus_level < kBonusLevels ? m_bonus_level : 0;
            const bonus_ring& ring = kBonusRings[level];
            PlayerParticleSpawner* spawner = m_particles->GetSpawner();
            // The factors multiply what the new spawner already holds, so they may be applied only
            // once per ring; repeating them each frame would compound. Level 3, for example,
            // doubles the sizes, halves the speeds and makes the radius half as large again.
            spawner->m_fMinStartSize *= ring.size;
            spawner->m_fMaxStartSize *= ring.size;
            spawner->m_fMinEndSize *= ring.size;
            spawner->m_fMaxEndSize *= ring.size;
            spawner->m_fMinSpeed *= ring.speed;
            spawner->m_fMaxSpeed *= ring.speed;
            spawner->ClearColors();
            spawner->AddColor(NiColorA(ring.colour.r, ring.colour.g, ring.colour.b, 0.4f),
                              NiColorA(1.0f, 1.0f, 1.0f, 0.0f));
            spawner->m_fRingRadiusFactor *= ring.radius;
            m_particles->GetUpdater()->m_fTurnRateFactor *= ring.turn;
            NiAutoNormalParticles* geometry = m_particles->GetSystem()->GetGeometry();
            geometry->Update(0.0f);
            geometry->RefreshPropertyState();
        }
    }
    else if (m_particles)
    {
        // With the decal hidden, a spawner in mode 0 is put into mode 1 and the ring is still
        // updated and drawn below. Only when the spawner reports mode 2 is the ring let go, so it
        // isn't cut off in mid-flight.
        PlayerParticleSpawner* spawner = m_particles->GetSpawner();
        if (spawner->GetMode() == 0)
            spawner->SetMode(1);
        else if (spawner->GetMode() == 2)
            m_particles = nullptr;
    }
    if (!m_particles)
        return;
    if (m_core && m_core->is_initialized())
        m_particles->GetUpdater()->set_position(m_core->get_position_at(t));
    const xni_services* services = m_settings.services;
    // The ring runs on the application's clock when the services supply one, and on the frame's
    // time t otherwise.
    m_particles->GetSystem()->UpdateAt(services && services->app_time ? services->app_time() : t);
    if (draw_list)
        draw_list->add(m_particles->GetSystem()->GetGeometry(), 0, 0.0f);
}

// Limits grow with the footballer's bound and are compared as squares, which saves a root. With a
// radius of 1 the near limit is 40 (1600 squared) and the far one 60 (3600 squared). At a distance
// of 50 neither branch runs, so shadow and environment map stay as they were and don't flicker at
// a single border.
void c_game_player::pick_detail_by_distance(NiCamera* camera)
{
    const float r = m_bound[3];
    const float near_limit = (40.0f * r) * (40.0f * r);
    const float far_limit = (60.0f * r) * (60.0f * r);
    const NiPoint3 d = NiPoint3(m_bound[0], m_bound[1], m_bound[2]) - camera->GetWorldTranslate();
    const float d2 = d.x * d.x + d.y * d.y + d.z * d.z;
    int wanted = m_shadow_type;
    if (d2 > far_limit)
    {
        if (m_env_map.get_enabled())
            m_env_map.set_enabled(0);
        wanted = 1;
    }
    else if (d2 < near_limit)
    {
        if (m_env_map.get_effect() && !m_env_map.get_enabled())
            m_env_map.set_enabled(1);
        wanted = 2;
    }
    // Overrides the distance: with the guard off or quality 0 the shadow is the plain decal even
    // close up. The environment map keeps the choice made above.
    if (!dynamic_shadows_allowed() || m_settings.graphic_quality == 0)
        wanted = 1;
    // Only on a change, since set_shadow_type loads the decal's texture again each time.
    if (wanted != m_shadow_type)
        set_shadow_type(wanted);
}

// The order matters: animations are started before the manager updates, the manager before the
// model is posed, and the shadow comes after the pose because it is cast from the model. The
// decals are moved before they are listed.
int c_game_player::render_update(float t, timed_entry_list* draw_list)
{
    if (!is_initialized())
        return kFailure;
    if (m_core && m_core->is_initialized())
    {
        kf_base_t* record = m_core->animation_timeline().get_keyframe_at(t);
        kf_animation_t* animation = dynamic_cast<kf_animation_t*>(record);
        // The record's user field marks it as started, so one record is activated once and not in
        // every frame it covers. It is set only when activate returns non-zero; a refused start is
        // tried again next frame. The manager gets a length, not an end: 12.0 to 14.5 is passed as
        // 2.5.
        if (animation && animation->animation_id != -1 && animation->user == 0 &&
            m_animations.activate(animation->start, animation->end - animation->start, animation->rate,
                                  animation->animation_id) != 0)
            animation->user = 1;
    }
    m_animations.update(t);
    m_model.update(t, 1);
    update_shadow(t);
    const NiPoint3 position = get_position();
    if (m_shadow_decal.is_initialized())
        m_shadow_decal.move(position, 1);
    if (!m_bonus_decal.is_hidden())
        place_bonus(t, position);
    if (draw_list)
    {
        for (int i = 0; i < m_mesh_count; ++i)
            if (m_meshes[i].get_mesh_type() == m_mesh_type && m_meshes[i].get_shape())
                draw_list->add(m_meshes[i].get_shape(), 0, 0.0f);
        if (m_shadow_decal.get_node())
            draw_list->add(m_shadow_decal.get_node(), 0, 0.0f);
        if (m_bonus_decal.get_node())
            draw_list->add(m_bonus_decal.get_node(), 0, 0.0f);
    }
    return 0;
}

// Builds the decal and, for type 2 with a stadium node, what a projected shadow will need later;
// the projected shadow itself is created by the first update_shadow that finds type 2. Without a
// stadium node type 2 becomes 1.
int c_game_player::init_shadow(int type, NiNode* stadium_node, int detail)
{
    if (m_shadow_decal.init_with_colour(&m_root, nullptr, NiColorA(1.0f, 0.0f, 0.0f, 1.0f), 1.0f) != 0 ||
        m_shadow_decal.load_texture(kStaticShadow, kTextureFlags) != 0)
    {
        error_msg(" %s(%d) : error : could not create shadow decal for the ball\n", GAME_PLAYER_SOURCE, __LINE__);
        return kFailure;
    }
    if (type == 2 && stadium_node)
    {
        m_light_direction = NiPoint3(1.0f, 1.0f, 1.25f);
        m_light_direction.Normalize();
        m_shadow_receiver = m_shadow_decal.get_node();
        m_shadow_detail = detail;
        m_shadow_decal.get_node()->SetScale(4.0f);
        if (m_shadow_decal.load_texture(kDynamicShadow, kTextureFlags) != 0)
        {
            error_msg(" %s(%d) : error : could not set texture for ground decal\n", GAME_PLAYER_SOURCE, __LINE__);
            return kFailure;
        }
    }
    else if (type == 2)
        type = 1;
    // If set_shadow_type fails, the type stays 0 and update_shadow does nothing.
    m_shadow_type = 0;
    return set_shadow_type(type) == 0 ? 0 : kFailure;
}

// Types 1 and 2 share one decal node and differ in its picture and scale. While projected shadows
// are not allowed, any request becomes 1. Other types are just recorded and leave the decal alone.
// The new type is stored only after the texture has loaded, so after a failure the old one still
// holds.
int c_game_player::set_shadow_type(int type)
{
    if (!dynamic_shadows_allowed())
        type = 1;
    if (type != 1 && type != 2)
    {
        m_shadow_type = type;
        return 0;
    }
    if (m_shadow_decal.load_texture(type == 1 ? kStaticShadow : kDynamicShadow, kTextureFlags) != 0)
    {
        error_msg(" %s(%d) : error : could not set texture for ground decal\n", GAME_PLAYER_SOURCE, __LINE__);
        return kFailure;
    }
    m_shadow_decal.get_node()->SetScale(type == 1 ? 1.0f : 4.0f);
    // The projected shadow outlives a switch to type 1, so coming back to 2 reuses it with its old
    // phase.
    if (type == 2 && m_dynamic_shadow.is_initialized())
        m_dynamic_shadow.set_refresh(kShadowRefresh, m_shadow_phase);
    // A hidden footballer's decal must not appear because its shadow type changed.
    if (m_shown)
        m_shadow_decal.show();
    m_shadow_decal.get_node()->Update(0.0f, true);
    m_shadow_type = type;
    return 0;
}

// The first frame at type 2 creates the projected shadow and later frames render it. If either
// fails, the footballer falls back to the plain decal, with its own picture and scale.
void c_game_player::update_shadow(float t)
{
    if (m_shadow_type != 2)
        return;
    const bool failed =
        m_dynamic_shadow.is_initialized() ? render_dynamic_shadow(t) == kFailure : init_dynamic_shadow() != 0;
    if (failed)
        set_shadow_type(1);
}

int c_game_player::init_dynamic_shadow()
{
    if (!m_shadow_receiver)
    {
        m_shadow_type = 1;
        error_msg(" %s(%d) : error : could not init dynamic shadow with NULL shaded node (switching to STATIC)\n",
                  GAME_PLAYER_SOURCE, __LINE__);
        return kFailure;
    }
    // Detail has a floor of 4: a setting of 2 is raised to 4, while 6 stays.
    if (m_shadow_detail < 4)
        m_shadow_detail = 4;
    if (m_dynamic_shadow.create(m_model.get_node(), m_shadow_receiver,
                                xni_scene_app_of(m_settings.services).get_renderer(),
                                static_cast<unsigned int>(m_shadow_detail)) != 0)
    {
        error_msg(" %s(%d) : error : could not init dynamic shadow\n", GAME_PLAYER_SOURCE, __LINE__);
        return kFailure;
    }
    // Taken only after create succeeded, so a failed attempt uses up no number. Successive
    // footballers get 0, 1, 2 and so on, which spreads their redraws over alternate frames;
    // without the shared counter all get 0.
    m_shadow_phase = m_settings.shadows_made ? (*m_settings.shadows_made)++ : 0;
    m_dynamic_shadow.set_refresh(kShadowRefresh, m_shadow_phase);
    return 0;
}

int c_game_player::render_dynamic_shadow(float t)
{
    if (!m_dynamic_shadow.is_initialized())
        return 0;
    if (!m_shadow_receiver)
        return kFailure;
    NiPoint3 direction = m_light_direction;
    // A direction of almost no length is passed on as zero, because normalising it would divide by
    // nearly nothing.
    if (direction.Length() <= 1e-6f)
        direction = NiPoint3(0.0f, 0.0f, 0.0f);
    else
        direction.Normalize();
    m_dynamic_shadow.m_direction = direction;
    m_dynamic_shadow.set_affected_node(m_shadow_receiver);
    return m_dynamic_shadow.render(t);
}
