// menu_screen_factory: makes the screen of an id for the menu state that will own it; none
// for an id outside the table (the state then registers nothing in its place).
#pragma once

#include "libs/client/screens/state/menu_screen_ids.h"

#include <memory>

class c_ctrl_window;
class c_menu_state;

std::unique_ptr<c_ctrl_window> make_menu_screen(menu_screen_id id, c_menu_state& state);
