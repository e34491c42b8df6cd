// m3d_empty_start_state: the state the shell enters after its start while the menus are not
// there yet. It only draws the frame (scene and screen layers) and waits for the window to
// close, which ends the program. The software pointer shows where the mouse is.
#pragma once

#include "libs/client/app/m3d_state_slot.h"

class m3d_empty_start_state : public c_m3d_state
{
public:
    m3d_empty_start_state();
    // Shows the pointer (the system cursor is hidden over the window).
    int enter() override;
    int leave() override;
    // Moves the pointer on and draws one frame; 1.
    int update() override;
    // Asks the shell to end the program.
    void on_close() override;
    void request_state_change(int id) override;
    // The window may be moved.
    bool on_system_move() override { return false; }
};

typedef m3d_owned_state_slot<m3d_empty_start_state> m3d_empty_start_state_slot;
