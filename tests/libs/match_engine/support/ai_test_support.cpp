/*
 * Runs a match of two sides with real player AIs for tests. The constructor supplies the
 * animations, make_ai() builds each AI through the same factory for either kind, and run() steps
 * the frames. A test can place a free ball first and afterwards read the commands sent as text.
 */
#include "tests/libs/match_engine/support/ai_test_support.h"

#include "libs/match_engine/ai/fb_player_ai_factory.h"

#include <cmath>
#include <cstdio>

ai_match::ai_match()
{
    for (const char* name : {"k_steal_l", "k_steal_r", "k_catch_chest", "k_catch_high", "k_catch_lowA",
                             "k_dive_low_l", "k_dive_high_r"})
        animations.add(name, 1.2f);
}

std::unique_ptr<fb_player_ai> ai_match::make_ai(int kind, c_fb_player& player)
{
    return fb_make_player_ai(kind, player, data.source());
}

// The cast is unchecked: the slot must hold a player whose AI is a field player's, so not slot 0,
// where keeper_ai() looks.
c_fb_player_ai* ai_match::field_ai(int team_index, int slot)
{
    return static_cast<c_fb_player_ai*>(teams[team_index].get_player(slot)->get_ai());
}

c_fb_keeper_ai* ai_match::keeper_ai(int team_index)
{
    return static_cast<c_fb_keeper_ai*>(teams[team_index].get_player(0)->get_ai());
}

void ai_match::run(float from, float to)
{
    // Whole frames counted from `from`, so two runs see the same times.
    const int frames = static_cast<int>(std::lround((to - from) / step));
    // Both ends are included: one second at a step of 0.05 is 20 steps and 21 frames.
    for (int i = 0; i <= frames; ++i)
        frame(from + static_cast<float>(i) * step);
}

void ai_match::lay_ball(float t, const NiPoint3& p)
{
    match_ball.set_position_segment(t, p, 2);
    match_ball.attach_to_player(t, FB_BALL_FREE, 0.01f);
}

std::vector<std::string> ai_match::sent_lines()
{
    std::vector<std::string> lines;
    for (const fb_player_command_message& m : net.plain)
    {
        c_fb_player* player = get_player(m.player_id);
        // A command for an unknown player id is still listed, with team and slot -1.
        const int team = player && player->get_team() ? player->get_team()->get_index() : -1;
        const int slot = player ? player->get_team()->find_player_index(m.player_id) : -1;
        char line[160];
        std::snprintf(line, sizeof line, "%d/%d %d %.4f %.4f (%.3f,%.3f)", team, slot, m.command,
                      static_cast<double>(m.start), static_cast<double>(m.end), static_cast<double>(m.to.x),
                      static_cast<double>(m.to.y));
        lines.push_back(line);
    }
    return lines;
}
