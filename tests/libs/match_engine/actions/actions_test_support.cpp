/*
 * Builds a match for the action tests, stands players in it through motion on their graphics
 * nodes, and reads back what the actions left in the animation, ball command, sound and error log
 * records.
 */
#include "tests/libs/match_engine/actions/actions_test_support.h"

#include "tests/libs/match_engine/match_test_support.h"

#include "libs/match_engine/sim/fb_sim_animations.h"

#include <doctest/doctest.h>

#include <cmath>
#include <utility>

action_match::action_match()
{
    fb_add_machine_animations(animations);
    set_up();
    match_ball.on_start(0.0f);
}

void action_match::stand(c_fb_player& player, const NiPoint3& at, float facing)
{
    // Equal end points make a move that holds the player still until a command's own motion takes
    // over.
    player.get_gfx_node()->add_move(0.0f, 300.0f, at, at);
    player.get_gfx_node()->add_rotation(0.0f, 300.0f, facing, facing);
}

std::string action_match::playing(c_fb_player& player, float t)
{
    return animations.name_of(player.get_gfx_node()->get_animation_id_at(t));
}

std::vector<const kf_ball_cmd_base_t*> action_match::ball_commands()
{
    std::vector<const kf_ball_cmd_base_t*> found;
    for (int i = 0; i < match_ball.commands().count(); ++i)
        found.push_back(static_cast<const kf_ball_cmd_base_t*>(match_ball.commands().get(i)));
    return found;
}

const kf_ball_cmd_launch_t* action_match::launch_at(float t)
{
    // Exact float comparison: t must be the very value the launch was written with; the first
    // match wins.
    for (const kf_ball_cmd_base_t* command : ball_commands())
        if (command->command == FB_BALL_CMD_LAUNCH && command->start == t)
            return static_cast<const kf_ball_cmd_launch_t*>(command);
    return nullptr;
}

int action_match::sound_at(float t)
{
    for (int i = 0; i < match_ball.sounds().count(); ++i)
    {
        const kf_base_t* record = match_ball.sounds().get(i);
        if (record->start == t)
            return static_cast<const kf_int_state_t*>(record)->value;
    }
    return 0;
}

bool near_point(const NiPoint3& a, const NiPoint3& b, float eps)
{
    // Each axis is tested alone and inclusively, so an eps of 0 demands equal coordinates.
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
}

int error_lines_with(const std::string& text)
{
    const std::string log = read_error_log();
    int count = 0;
    // Resumes past each hit, so text must not be empty; two hits in one line count twice.
    for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size()))
        ++count;
    return count;
}
