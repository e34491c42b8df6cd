/*
 * Each step sets a ground marker by where its player stands at that time: a following marker moves
 * onto him, while the others stay put and grow fainter as he nears.
 */
#include "libs/client/match_app/user/c_decal_run_dest.h"

#include "libs/client/match_view/decals/c_game_ground_decal.h"
#include "libs/match_engine/player/c_fb_player.h"

#include <cmath>

c_decal_run_dest::c_decal_run_dest(float near_distance, float far_distance, bool follow)
    : c_decal_program(60.0f)
    , m_follow(follow)
    , m_player(nullptr)
    , m_near(near_distance)
    , m_far(far_distance)
{
    name = "c_decal_run_dest";
}

float c_decal_run_dest::alpha_at(float d) const
{
    // The far test comes first, so equal distances never reach the division. With near 0.2 and far
    // 2.0, a distance of 1.1 gives 0.5, and 0.2 itself gives 0, not the hidden value.
    if (d >= m_far)
        return 1.0f;
    if (d >= m_near)
        return (d - m_near) / (m_far - m_near);
    return -1.0f;
}

void c_decal_run_dest::step(float time)
{
    if (!m_decal || !m_player)
    {
        error_msg("(%d) rundest decal program failed\n", __LINE__);
        return;
    }
    const NiPoint3 at = m_player->get_position_at(time);
    if (m_follow)
    {
        m_decal->set_alpha(1.0f);
        m_decal->move(at, 1);
        return;
    }
    const NiPoint3 here = m_decal->get_position();
    const float dx = here.x - at.x, dy = here.y - at.y;
    const float alpha = alpha_at(std::sqrt(dx * dx + dy * dy));
    if (alpha < 0.0f)
        m_decal->hide();
    else
        m_decal->set_alpha(alpha);
}
