// area_screens: the five screens a global dialog disables while it is shown and enables
// again when it closes: the main screen and the world, account, online club and lobby main
// screens (those the menus have).
#pragma once

class c_menu_state;

void disable_area_screens(c_menu_state* state);
// instant: without the fade (a dialog closed without animation).
void enable_area_screens(c_menu_state* state, bool instant);
