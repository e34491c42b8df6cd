// A stand-in match whose players run the real action machines, with the footballers' whole
// animation set, and the readers the action tests share.
#pragma once

#include "tests/libs/match_engine/support/team_test_support.h"

#include "libs/match_engine/actions/c_fb_action_machines.h"
#include "libs/match_engine/ball/kf_ball_records.h"

#include <string>
#include <vector>

class action_match : public team_match
{
public:
    // Both sides set up and started at 0, the ball on the centre spot.
    action_match();
    fb_player_actions* actions() override { return &real_machines; }

    c_fb_player& home(int slot) { return *teams[0].get_player(slot); }
    c_fb_player& away(int slot) { return *teams[1].get_player(slot); }
    // Stands the player at the point facing the angle from 0 on.
    void stand(c_fb_player& player, const NiPoint3& at, float facing);
    // The name of the animation the player plays at t, "" when none.
    std::string playing(c_fb_player& player, float t);
    // The ball commands written, in order.
    std::vector<const kf_ball_cmd_base_t*> ball_commands();
    const kf_ball_cmd_launch_t* launch_at(float t);
    // The sound due at t, 0 when none starts there.
    int sound_at(float t);

    c_fb_action_machines real_machines;
};

bool near_point(const NiPoint3& a, const NiPoint3& b, float eps = 1e-4f);
// Error log lines containing the text.
int error_lines_with(const std::string& text);
