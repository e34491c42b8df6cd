// What the match, the duels and the cards ask of a keeper's AI: its state timeline, the
// intercept data a save outcome hands it, its action timings and its reading of a shot.
#pragma once

#include "libs/engine/core/math/NiPoint3.h"

class c_fb_goal;

class fb_keeper_ai
{
public:
    virtual ~fb_keeper_ai() {}
    // Writes keeper state `state` over [t, t + duration).
    virtual int set_state(float t, int state, float duration) = 0;
    // The state valid at t, 0 when none.
    virtual int get_state_at(float t) = 0;
    // Drops the states and the keeper's commands after t and takes a stance for a second.
    virtual int reset_after(float t) = 0;
    virtual bool is_running() const = 0;
    // Lead time of keeper action i (0..9), 0 for other i.
    virtual float get_action_lead(int i) const = 0;
    virtual float get_action_length(int i) const = 0;
    virtual float get_keeper_speed() const = 0;
    virtual float get_look_distance_alert() const = 0;
    // Metres the keeper reaches at t.
    virtual float get_reach(float t) = 0;
    // True when the recorded shot crosses the goal's line between the posts and under the bar;
    // `crossing` is where.
    virtual bool will_enter_goal(const c_fb_goal& goal, NiPoint3& crossing) = 0;
    // A disturbance from radius to three quarters of it over [t, t + duration].
    virtual int disturb(float t, float duration, float radius) = 0;
    // What a save outcome sets before it writes a catch or dive state.
    virtual void set_intercept_point(const NiPoint3& point) = 0;
    virtual void set_target_point(const NiPoint3& point) = 0;
    virtual void set_stored_facing(float facing) = 0;
    virtual void set_catch_kind(int kind) = 0;
};
