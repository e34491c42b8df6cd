// What turns a due command into movement, animation and ball actions: the field-player and
// the keeper action machines. The match hands them to its players; without them commands
// wait unexecuted.
#pragma once

class c_fb_player;
class kf_cmd_t;

class fb_player_actions
{
public:
    virtual ~fb_player_actions() {}
    // Runs command k of a field player at t; sets k's executed flag when it handled it, and
    // may set the player's kick outputs.
    virtual int apply_field_command(c_fb_player& player, float t, kf_cmd_t& k) = 0;
    // The same for the keeper (slot 0), who hands shared commands to the field machine.
    virtual int apply_keeper_command(c_fb_player& player, float t, kf_cmd_t& k) = 0;
};
