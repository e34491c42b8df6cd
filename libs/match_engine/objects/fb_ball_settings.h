// The ball's settings, section "Ball" of "FieldDb.ini", read by every flight computation and
// prediction; a match context holds those of its match (fb_match_context::ball_config).
#pragma once

class QNVIniFile;

struct fb_ball_settings
{
    float radius = 0.11f;
    float air_resistance = 0.0f;    // horizontal deceleration in flight
    float ground_resistance = 0.0f; // horizontal deceleration of a rolling ball
    float gravity = 9.81f;
    float energy_left_after_bounce = 0.6f;     // ground bounces
    float energy_left_after_bounce_net = 0.3f; // posts, crossbar, nets, outer boundary

    // Reads the keys of section "Ball"; a missing or non-numeric key keeps the value held.
    void apply(const QNVIniFile& ini);
};
