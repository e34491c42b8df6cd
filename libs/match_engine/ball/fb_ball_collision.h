// Contacts of one flight segment with the goals and the outer boundary of the field.
#pragma once

#include "libs/engine/core/math/NiPoint3.h"

class c_fb_field;
class c_fb_goal;
struct fb_ball_settings;

// Contact bits of a segment.
enum
{
    FB_HIT_GROUND = 1,
    FB_HIT_POST = 2, // goal post or crossbar
    FB_HIT_ROOF = 8,
    FB_HIT_BACK_NET = 16,
    FB_HIT_SIDE_NET = 32,
    FB_HIT_SIDE_BOUNDARY = 64,
    FB_HIT_END_BOUNDARY = 128,
};

// May shorten dt to the first contact; sets the contact bits; whether any is set.
bool check_ball_collision(c_fb_field& field, const fb_ball_settings& settings, const NiPoint3& p,
                          const NiPoint3& v, const NiPoint3& a, float& dt, int& flags);
// A contact with the goal's posts, crossbar, roof or nets within [0, t]: its time and bits.
bool check_goal_collision(const c_fb_goal& goal, const fb_ball_settings& settings, const NiPoint3& p,
                          const NiPoint3& v, const NiPoint3& a, float t, int& flags, float& time);
