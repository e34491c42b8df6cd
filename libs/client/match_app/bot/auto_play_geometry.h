// The bot's arithmetic, free of the match: where a runner meets a moving target, how far a
// holder shoots well, and how a pass receiver scores.
#pragma once

#include "libs/engine/core/math/NiPoint3.h"

struct auto_play_intercept
{
    bool found = false;
    NiPoint3 point{0.0f, 0.0f, 0.0f};
    float time = 0.0f;
};

// A target moves from a toward b at speed target_speed; the runner at r runs at runner_speed.
auto_play_intercept auto_play_intercept_point(const NiPoint3& a, const NiPoint3& b, float target_speed,
                                              const NiPoint3& r, float runner_speed);

// The shot's near and far distances from the holder's kick range, and the range term of a
// distance between them.
struct auto_play_shot_range
{
    float near_m;
    float far_m;
};
auto_play_shot_range auto_play_shot_distances(float kick_range);
float auto_play_in_range(const auto_play_shot_range& range, float distance);

// The pass chance when no shot comes first: 1 up to 10 m from the goal, 0.2 from 15 m on.
float auto_play_pass_chance(float ball_goal_distance, bool passing_allowed);

// A receiver's score from his distance to the ball, his distance to the goal and the ball's.
float auto_play_pass_score(float distance, float receiver_goal, float ball_goal);

float auto_play_ground_distance(const NiPoint3& a, const NiPoint3& b);
