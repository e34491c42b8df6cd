// The match's camera and application faces for a headless match: every call is dropped; the
// application keeps the last state the match switched it to.
#pragma once

#include "libs/match_engine/match/fb_match_outside.h"

class matchsim_null_camera : public fb_match_camera
{
public:
    void select_behaviour(int) override {}
    void select_user_behaviour() override {}
    void set_user_behaviour(int) override {}
    void select_behaviour_at(int, const NiPoint3&, const NiPoint3&) override {}
    void select_behaviour_looking(int, const NiPoint3&, const NiPoint3&) override {}
    void select_behaviour_with_points(int, const NiPoint3&, const NiPoint3&, const NiPoint3&) override {}
    void set_pitch(float, float, float, float) override {}
};

class matchsim_null_application : public fb_match_application
{
public:
    void switch_state(int state_id) override { switched_to = state_id; }
    // -1 until the match switches the application's state (at its end).
    int switched_to = -1;
};
