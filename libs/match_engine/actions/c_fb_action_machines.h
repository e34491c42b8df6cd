// c_fb_action_machines: the field-player and keeper action machines. A due command becomes
// keyframes on the footballer's timelines (where he goes, which way he faces, what he plays)
// and ball commands; kicks also fill the kicker's kick outputs and plan a pass's reception.
// The machines keep no state of their own: one object serves every player of a match.
#pragma once

#include "libs/match_engine/player/fb_player_actions.h"

class c_fb_action_machines : public fb_player_actions
{
public:
    int apply_field_command(c_fb_player& player, float t, kf_cmd_t& k) override;
    int apply_keeper_command(c_fb_player& player, float t, kf_cmd_t& k) override;
};
