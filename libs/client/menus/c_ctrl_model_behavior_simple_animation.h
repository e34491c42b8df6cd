// The "simple_animation" behaviour: plays the model's animation between the control's start
// and end times, looping, or (without a time range) follows the application's accumulated
// time; the picture is drawn through the model's own camera every frame.
#pragma once

#include "libs/client/menus/c_ctrl_model_behavior.h"

class c_ctrl_model_behavior_simple_animation : public c_ctrl_model_behavior
{
public:
    explicit c_ctrl_model_behavior_simple_animation(c_ctrl_model* model);

    void behave(int elapsed_ms) override;

    // The animation time reached (0 until the first frame with a time range).
    float get_time() const { return m_time; }

private:
    float m_time = 0.0f;
};

class c_ctrl_model_behavior_simple_animation_factory : public c_ctrl_model_behavior_factory
{
public:
    c_ctrl_model_behavior_simple_animation_factory();
    c_ctrl_model_behavior* create(c_ctrl_model* model) override;
};
