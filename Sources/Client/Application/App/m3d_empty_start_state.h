// m3d_empty_start_state: the state the shell enters after its start while the menus are not
// there yet. It only draws the frame (scene and screen layers) and waits for the window to
// close, which ends the program.
#pragma once

#include "Sources/Client/Application/App/m3d_state_slot.h"

class m3d_empty_start_state : public c_m3d_state
{
public:
    m3d_empty_start_state();
    // Draws one frame; 1.
    int update() override;
    // Asks the shell to end the program.
    void on_close() override;
    void request_state_change(int id) override;
    // The window may be moved.
    bool on_system_move() override { return false; }
};

typedef m3d_owned_state_slot<m3d_empty_start_state> m3d_empty_start_state_slot;
