// fb_match_context: the state one client's match shares between its objects and with nothing
// else, so that two matches (or the two clients of one match) in one process share nothing.
//
// The program that holds a client owns it: the footballers are numbered and the clock is
// initialised before the match is, so neither the match nor the clock can own it. It hands the
// context to the footballers', the clock's and the match's init (fb_match_setup::context), and
// declares it before them: their timelines use it until they are destroyed. The sides, their
// players and AIs and the ball reach it through the match faces they already hold
// (fb_team_match::context, fb_ball_match::context); the period timer and the crowd, which only
// keep timelines, are handed it at their init.
//
// Members that were globals of the design keep their names.
#pragma once

#include "libs/match_engine/objects/fb_ball_settings.h"
#include "libs/match_engine/timeline/c_game_var_mgr.h"
#include "libs/match_engine/timeline/kf_recycle.h"

class fb_match_context
{
public:
    fb_match_context() = default;
    fb_match_context(const fb_match_context&) = delete;
    fb_match_context& operator=(const fb_match_context&) = delete;

    // The ring records leave their timelines through.
    kf_recycle_ring recycle_ring;
    // The timelines initialised with this context; the match trims their history.
    c_game_var_mgr var_mgr;
    // The ball's settings, read by every flight and prediction (section "Ball" of the match's
    // FieldDb.ini, which the ball reads at its init).
    fb_ball_settings ball_config;

    // The command lead time every writer of a local command adds to the game time; the clock
    // sets it at its updates while it synchronises.
    float g_command_lead_time = 0.0f;
    // The lateness of the other client's commands that the players add up and the clock
    // consumes at every update.
    float g_lateness_sum = 0.0f;
    float g_lateness_count = 0.0f;
    // The next footballer number and player id. Both clients set their sides up in the same
    // order from fresh contexts, so they give every footballer the same number and id.
    int g_next_footballer_number = 0;
    int g_next_player_id = 0;
};
