// The ball's trajectory: a launch becomes a chain of flight segments with their contacts and
// sounds; placing, holding and blending write single segments.
#include "libs/match_engine/ball/c_fb_ball.h"

#include "libs/match_engine/ball/fb_ball_collision.h"
#include "libs/match_engine/ball/fb_ball_math.h"
#include "libs/match_engine/objects/fb_ball_settings.h"
#include "libs/match_engine/field/c_fb_field.h"

#include <utility>
#include <vector>

namespace
{
const NiPoint3 kZero(0.0f, 0.0f, 0.0f);
const int kSafetyCounter = 200;
// From this counter value on every ground contact ends the bouncing.
const int kLastBounces = 100;
} // namespace

bool c_fb_ball::check_collision(const NiPoint3& p, const NiPoint3& v, const NiPoint3& a, float& dt,
                                int& flags)
{
    if (!is_initialized() || !m_match)
    {
        debug.error_msg(" %s(%d) : check_collision, fb_ball not initialized \n", __FILE__, __LINE__);
        return false;
    }
    return check_ball_collision(m_match->field(), settings(), p, v, a, dt, flags);
}

int c_fb_ball::compute_flight(float t0, int launcher_id, const NiPoint3& start_position,
                              const NiPoint3& start_velocity, const NiPoint3& effect)
{
    const fb_ball_settings& s = settings();
    m_kfv_position.delete_from(t0);
    // A window keeping the ball from the players written ahead (a keeper's catch decided for
    // later in the flight) outlives the launch: the client that had the launch run before the
    // catch arrived holds it as the one that had the catch first.
    std::vector<std::pair<float, float>> kept;
    for (int i = m_kfv_player_guid.count() - 1; i >= 0 && m_kfv_player_guid.get(i)->start > t0; --i)
    {
        const auto* k = static_cast<const kf_int_state_t*>(m_kfv_player_guid.get(i));
        if (k->value == FB_BALL_KICKED && k->end > k->start)
            kept.emplace_back(k->start, k->end - k->start);
    }
    attach_to_player(t0, FB_BALL_FREE, 0.01f);
    for (auto w = kept.rbegin(); w != kept.rend(); ++w)
        write_owner(w->first, FB_BALL_KICKED, w->second);

    int counter = kSafetyCounter;
    float t = t0;
    NiPoint3 p = start_position;
    NiPoint3 v = start_velocity;
    while (v != kZero)
    {
        if (--counter <= 0)
        {
            debug.error_msg(" %s(%d) : error : safety_counter <= 0\n", __FILE__, __LINE__);
            return 1;
        }
        const fb_ball_step step = next_ball_step(s, p, v, effect);
        float dt = step.duration;
        if (dt <= 0.0f)
        {
            v = kZero;
            break;
        }
        int flags = 0;
        check_collision(p, v, step.acceleration, dt, flags);

        kf_ball_nipoint3_t* segment = new kf_ball_nipoint3_t();
        segment->set(t, t + dt, p, v, step.acceleration, launcher_id);
        if (m_kfv_position.add_keyframe(segment) != 0)
        {
            delete segment;
            debug.error_msg(" %s(%d) : error : could not add keyframe???\n", __FILE__, __LINE__);
        }
        p = ball_position_after(p, v, step.acceleration, dt);
        v = ball_velocity_after(v, step.acceleration, dt);
        t = t + dt;
        if (-0.005f < v.x && v.x < 0.005f)
            v.x = 0.0f;
        if (-0.005f < v.y && v.y < 0.005f)
            v.y = 0.0f;

        const float net = s.energy_left_after_bounce_net;
        if (flags & FB_HIT_POST)
        {
            v = v * net;
            v.y = -v.y;
            add_sound(t, FB_BALL_SOUND_POST);
        }
        if (flags & FB_HIT_ROOF)
        {
            v = v * net;
            if (v.z <= 0.5f && v.z >= -0.5f)
            {
                // The roof of goal 0; both goals have the same height.
                p.z = m_match->field().goal(0).height + s.radius;
                v.z = 0.0f;
            }
            else
            {
                v.z = -v.z;
            }
            add_sound(t, FB_BALL_SOUND_NET);
        }
        if (flags & FB_HIT_BACK_NET)
        {
            v = v * net;
            v.y = -v.y;
            add_sound(t, FB_BALL_SOUND_NET);
        }
        if (flags & FB_HIT_SIDE_NET)
        {
            v = v * net;
            v.x = -v.x;
            add_sound(t, FB_BALL_SOUND_NET);
        }
        if (flags & FB_HIT_END_BOUNDARY)
        {
            v = v * net;
            v.y = -v.y;
            add_sound(t, FB_BALL_SOUND_BOUNDARY);
        }
        if (flags & FB_HIT_SIDE_BOUNDARY)
        {
            v = v * net;
            v.x = -v.x;
            add_sound(t, FB_BALL_SOUND_BOUNDARY);
        }
        if (flags & FB_HIT_GROUND)
        {
            const float bounce = s.energy_left_after_bounce;
            v.x = v.x * bounce;
            v.y = v.y * bounce;
            v.z = -(v.z * bounce);
            if ((v.z <= 0.5f && v.z >= -0.5f) || counter <= kLastBounces)
            {
                v.z = 0.0f;
                p.z = s.radius;
            }
            else if (v.z > 0.9f || v.z < -0.9f)
            {
                add_sound(t, FB_BALL_SOUND_BOUNCE);
            }
        }
        else if (v == kZero && p.z > s.radius && !(flags & FB_HIT_ROOF))
        {
            // Stopped above the ground: let it drop. A ball that came to rest on a roof net
            // stays there (dropping it would only meet the roof again, segment after segment).
            v.z = -0.01f;
        }
    }
    return 0;
}

int c_fb_ball::set_position_segment(float t, const NiPoint3& position, int mode)
{
    if (mode == 2)
    {
        if (m_kfv_position.delete_from(t) != 0)
            debug.error_msg(" %s(%d) : error : could not delete key frames for kfv_position\n", __FILE__,
                            __LINE__);
        if (m_kfv_sound.delete_from(t) != 0)
            debug.error_msg(" %s(%d) : error : could not delete sound commands for kfv_sound\n", __FILE__,
                            __LINE__);
    }
    kf_ball_nipoint3_t* segment = new kf_ball_nipoint3_t();
    segment->set(t, t + 1.0f, position, kZero, kZero, -1);
    if (m_kfv_position.add_keyframe(segment) != 0)
        delete segment;
    if (!m_kfv_position.get_keyframe_at(t + 5.0f))
        debug.error_msg(" %s(%d) : error : could not add position as kf\n", __FILE__, __LINE__);
    return 0;
}

int c_fb_ball::add_blend_segment(float t, const NiPoint3& from, float end_time, const NiPoint3& to)
{
    m_write_undo.keep(m_kfv_position, nullptr, t);
    m_kfv_position.delete_from(t);
    kf_ball_blended_nipoint3_t* segment = new kf_ball_blended_nipoint3_t();
    segment->start = t;
    segment->end = end_time;
    segment->start_point = from;
    segment->end_point = to;
    // The velocity slots of a blend carry its start point; they mean nothing.
    segment->start_velocity = from;
    segment->end_velocity = from;
    if (m_kfv_position.add_keyframe(segment) != 0)
    {
        delete segment;
        m_write_undo.written(nullptr);
        debug.error_msg(" %s(%d) : error : could not add blend segment\n", __FILE__, __LINE__);
        return 0;
    }
    m_write_undo.written(segment);
    return 0;
}
