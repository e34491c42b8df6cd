/*
 * Sets up a match for the action tests and reads back what the actions left in it: the animation a
 * player shows, the ball's commands and sounds, and the error log. The constructor sets up the
 * match and starts the ball at time 0, so a test can begin at once. launch_at() and sound_at()
 * compare start times exactly, so a test has to pass the very time a record carries.
 */
#include "tests/Sources/Client/Engines/Football/actions/actions_test_support.h"

#include "tests/Sources/Client/Engines/Football/match_test_support.h"

#include <doctest/doctest.h>

#include <cmath>
#include <utility>

namespace
{
// Besides the stand-in's own: every animation the machines play (lengths in seconds).
const std::pair<const char*, float> k_more_animations[] = {
    {"rennen", 1.0f},         {"ren_end", 0.5f},       {"lopen", 0.3f},         {"aannemenL", 0.6f},
    {"aannemenR", 0.6f},      {"ingooi", 3.2f},        {"koppen", 1.3f},        {"omhaal", 1.2f},
    {"volleyL", 1.0f},        {"volleyR", 1.0f},       {"renspring", 0.8f},     {"stunned", 2.0f},
    {"shoveR", 0.6f},         {"sliding_mega", 1.4f},  {"scheermes", 1.5f},     {"elleboogstootL", 0.7f},
    {"elleboogstootR", 0.7f}, {"kopstoot", 0.9f},      {"trekshirt", 1.0f},     {"is_pulled", 1.1f},
    {"SchaarR", 0.8f},        {"ZigZag", 1.0f},        {"360", 1.2f},           {"k_alert_idle", 1.0f},
    {"k_alert_backw", 1.0f},  {"k_alert_l", 1.0f},     {"k_alert_r", 1.0f},     {"k_hasball_idle", 1.0f},
    {"k_catch_chest", 1.0f},  {"k_catch_lowA", 1.1f},  {"k_catch_high", 0.9f},  {"k_dive_low_l", 1.3f},
    {"k_dive_low_r", 1.3f},   {"k_dive_high_l", 1.4f}, {"k_dive_high_r", 1.4f}, {"k_steal_l", 1.2f},
    {"k_steal_r", 1.2f},      {"k_ball_pickup", 0.8f}, {"k_ball_throw", 1.6f},  {"k_ball_run", 1.0f},
};

const char* const k_stand_in_animations[] = {"idle",  "schieten1", "sliding", "rise",   "fall",
                                             "shout", "free_kick", "SchaarL", "shoveL", "duwen"};
} // namespace

action_match::action_match()
{
    // Added before set_up(), so the animations are already known while the match is built.
    for (const auto& [name, length] : k_more_animations)
        animations.add(name, length);
    set_up();
    match_ball.on_start(0.0f);
}

void action_match::stand(c_fb_player& player, const NiPoint3& at, float facing)
{
    // Equal start and end values keep the player in place, facing one way, from time 0 to 300.
    player.get_gfx_node()->add_move(0.0f, 300.0f, at, at);
    player.get_gfx_node()->add_rotation(0.0f, 300.0f, facing, facing);
}

std::string action_match::playing(c_fb_player& player, float t)
{
    // The node gives only an id, so each known name is looked up until one has that id; an empty
    // result means that no listed animation is playing.
    const int id = player.get_gfx_node()->get_animation_id_at(t);
    for (const char* name : k_stand_in_animations)
        if (animations.find(name) == id)
            return name;
    for (const auto& entry : k_more_animations)
        if (animations.find(entry.first) == id)
            return entry.first;
    return "";
}

std::vector<const kf_ball_cmd_base_t*> action_match::ball_commands()
{
    // Holds pointers to the ball's own records, not copies, so they are good only as long as those
    // records are.
    std::vector<const kf_ball_cmd_base_t*> found;
    for (int i = 0; i < match_ball.commands().count(); ++i)
        found.push_back(static_cast<const kf_ball_cmd_base_t*>(match_ball.commands().get(i)));
    return found;
}

const kf_ball_cmd_launch_t* action_match::launch_at(float t)
{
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
    // A record whose value is 0 cannot be told from no record at all.
    return 0;
}

bool near_point(const NiPoint3& a, const NiPoint3& b, float eps)
{
    // Each axis is checked by itself: with eps 0.1, points 0.09 apart on all three axes pass,
    // though their distance is about 0.156.
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
}

int error_lines_with(const std::string& text)
{
    const std::string log = read_error_log();
    int count = 0;
    // Counts occurrences, so a line holding the text twice adds two. The text must not be empty,
    // or the search would not advance.
    for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size()))
        ++count;
    return count;
}
