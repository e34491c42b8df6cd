/*
 * Fills a footballer animation table with fixed names and lengths in seconds, so that no animation
 * files are read. Two alternative sets exist: the simulator's, which is the match rows followed by
 * the machine rows, and the game's, which is one list in the client's order. Names found in both
 * carry equal lengths, but the order differs, and with it the ids: "idle" goes in first in one and
 * forty-first in the other.
 */
#include "libs/match_engine/sim/fb_sim_animations.h"

#include "libs/match_engine/player/c_fb_animation_table.h"

#include <utility>

namespace
{
// The footballer's files give these lengths (data/figures/animations.txt); a test holds both
// tables equal.
const std::pair<const char*, float> k_match_animations[] = {
    {"idle", 0.8f},  {"schieten1", 0.8f}, {"sliding", 0.8f}, {"rise", 0.8f},   {"fall", 0.8f}, {"shout", 0.8f},
    {"free_kick", 1.4f}, {"SchaarL", 0.8f}, {"shoveL", 0.8f}, {"duwen", 0.8f},
};

// Left and right variants need not be equally long: "shoveR" lasts 0.6 here, while "shoveL" among
// the match rows lasts 0.8.
const std::pair<const char*, float> k_machine_animations[] = {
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
// The game's footballer table (the client's animation manager loads its files in this order,
// so the ids are the game's), with the lengths of data/figures/animations.txt; a test of the
// client's footballer holds it equal to the table the client fills from its files.
const std::pair<const char*, float> k_game_animations[] = {
    {"k_alert_init", 0.5f}, {"k_alert_exit", 0.5f}, {"k_alert_idle", 1.0f}, {"k_alert_l", 1.0f},
    {"k_alert_r", 1.0f}, {"k_catch_chest", 1.0f}, {"k_catch_high", 0.9f}, {"k_catch_lowA", 1.1f},
    {"k_dive_high_l", 1.4f}, {"k_dive_high_r", 1.4f}, {"k_dive_low_l", 1.3f}, {"k_dive_low_r", 1.3f},
    {"k_steal_l", 1.2f}, {"k_steal_r", 1.2f}, {"k_hasball_idle", 1.0f}, {"k_alert_backw", 1.0f},
    {"k_ball_pickup", 0.8f}, {"k_ball_throw", 1.6f}, {"k_ball_run", 1.0f}, {"koppen", 1.3f},
    {"schieten1", 0.8f}, {"ingooi", 3.2f}, {"fall1", 0.8f}, {"fall", 0.8f}, {"rise", 0.8f},
    {"elleboogstootL", 0.7f}, {"elleboogstootR", 0.7f}, {"lopen", 0.3f}, {"sliding", 0.8f},
    {"sliding_mega", 1.4f}, {"rennen", 1.0f}, {"ren_end", 0.5f}, {"renspring", 0.8f}, {"duwen", 0.8f},
    {"trekshirt", 1.0f}, {"aannemenL", 0.6f}, {"aannemenR", 0.6f}, {"omhaal", 1.2f}, {"volleyL", 1.0f},
    {"volleyR", 1.0f}, {"idle", 0.8f}, {"is_pulled", 1.1f}, {"SchaarL", 0.8f}, {"SchaarR", 0.8f},
    {"ZigZag", 1.0f}, {"free_kick", 1.4f}, {"shout", 0.8f}, {"shoveL", 0.8f}, {"shoveR", 0.6f},
    {"stunned", 2.0f}, {"kopstoot", 0.9f}, {"360", 1.2f}, {"scheermes", 1.5f},
};
} // namespace

// Rows go in strictly in array order, since an animation's id follows from its place; sorting or
// regrouping the array would change the ids. Nothing here clears the table, so entries added
// earlier come before these.
void fb_add_game_animations(c_fb_animation_table& table)
{
    for (const auto& animation : k_game_animations)
        table.add(animation.first, animation.second);
}

// Leaves out the match's own rows, such as "idle", "fall" and "sliding"; a caller that needs those
// too uses fb_add_sim_animations.
void fb_add_machine_animations(c_fb_animation_table& table)
{
    for (const auto& animation : k_machine_animations)
        table.add(animation.first, animation.second);
}

// Gives 50 animations, 10 from the match and 40 from the machines. The game's table has 53:
// "k_alert_init", "k_alert_exit" and "fall1" are in that one only.
void fb_add_sim_animations(c_fb_animation_table& table)
{
    for (const auto& animation : k_match_animations)
        table.add(animation.first, animation.second);
    fb_add_machine_animations(table);
}
