// m3d_menu_state_stand_in: stands in for the menu state until the menus exist. The shell
// enters it after its start; it only draws the frame (scene and screen layers), shows the
// software pointer where the mouse is and waits for the window to close or for Escape, either
// of which ends the program. It keeps no lobby client.
#pragma once

#include "libs/client/app/m3d_state_slot.h"

class m3d_menu_state_stand_in : public c_m3d_state
{
public:
    m3d_menu_state_stand_in();
    // The menu state's start: the shell and its services are kept; 0.
    int init(c_m3d_app* app, c_m3d_mouse* mouse, NiNode* scene, NiRenderer* renderer, int width, int height);
    void* lobby_client_for_match() { return nullptr; }

    // Shows the pointer (the system cursor is hidden over the window).
    int enter() override;
    int leave() override;
    // Moves the pointer on and draws one frame; 1.
    int update() override;
    // Asks the shell to end the program.
    void on_close() override;
    // Escape ends the program too (the window has no close box); 1 for it, else 0.
    int on_key_down(int key) override;
    void request_state_change(int id) override;
    // The window may be moved.
    bool on_system_move() override { return false; }
};
