// The cases of the action machines, grouped by what they do; each sets the command's
// executed flag unless it says otherwise and answers 0.
#pragma once

#include "libs/engine/core/math/NiPoint3.h"

class c_fb_player;
class fb_action;

// Standing, runs, jumps, tricks, shouts, attacks and the set-piece stand.
int fb_field_stand(fb_action& act);
int fb_field_stand_facing(fb_action& act);
int fb_field_place(fb_action& act);
// A run of no length only sets the flag and answers 10000.
int fb_field_run(fb_action& act);
int fb_field_turn_run(fb_action& act);
int fb_field_jump(fb_action& act);
int fb_field_scissors(fb_action& act);
int fb_field_zigzag(fb_action& act);
int fb_field_spin(fb_action& act);
int fb_field_in_place(fb_action& act, const char* animation);
int fb_field_shout(fb_action& act);
int fb_field_shove(fb_action& act, const char* right, const char* left);
int fb_field_sliding(fb_action& act);
int fb_field_hard_tackle(fb_action& act, const char* animation);
int fb_field_head_butt(fb_action& act);
int fb_field_push(fb_action& act);
int fb_field_shirt_pull(fb_action& act);
int fb_field_is_pulled(fb_action& act);
int fb_field_leave(fb_action& act);
int fb_field_set_piece(fb_action& act);

// The ball: shots, passes, the throw-in, receiving, headers and free kicks.
int fb_field_kick(fb_action& act, int sound, bool curl);
int fb_field_pass(fb_action& act);
int fb_field_throw_in(fb_action& act);
int fb_field_receive(fb_action& act);
int fb_field_header(fb_action& act);
int fb_field_free_kick(fb_action& act);
int fb_field_free_kick_pass(fb_action& act);

// A thrown ball (throw-in, keeper's throw) leaving at s + contact towards the command's target:
// the receiver waits there and receives it 0.2 s before it arrives, steered from then on.
// Answers the time from s to the receive, 0 when there is none.
float fb_plan_throw_reception(fb_action& act, c_fb_player& receiver, float contact, const NiPoint3& start,
                              const NiPoint3& velocity);

// The keeper's own commands.
int fb_keeper_position(fb_action& act);
int fb_keeper_alert(fb_action& act);
int fb_keeper_hold(fb_action& act);
int fb_keeper_catch(fb_action& act, const char* animation);
int fb_keeper_dive(fb_action& act, const char* animation);
int fb_keeper_steal(fb_action& act, const char* animation);
int fb_keeper_pickup(fb_action& act);
int fb_keeper_throw(fb_action& act);
int fb_keeper_run_with_ball(fb_action& act);
