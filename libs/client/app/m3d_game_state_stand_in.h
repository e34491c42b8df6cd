// m3d_game_state_stand_in: stands in for the match state until the match exists. It starts
// with the arguments the match state takes and, when run, does what the base state does:
// nothing (window moves and the system menu stay swallowed).
#pragma once

#include "libs/client/app/m3d_state_slot.h"

class m3d_game_state_stand_in : public c_m3d_state
{
public:
    m3d_game_state_stand_in() { name = "m3d_game_state_stand_in"; }
    // The match state's start: the shell and its services are kept; 0.
    int init(c_m3d_app* app, c_m3d_mouse* mouse, void* lobby_client, NiNode* scene, NiRenderer* renderer,
             int width, int height);
};
