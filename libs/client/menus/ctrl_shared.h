// ctrl_shared: the values every control and window of the menus share: the focused control,
// the tab-stop list, the sound player, the modal dialog and the live counters. What the toolkit asks of the
// application (its screen, its texture pool, whether it is active, the clock the windows run
// on and its frame clock the model behaviours read) comes from the services a control was
// given; the design scale and the sound face from the menu manager's context (ctrl_context).
#pragma once

#include "libs/foundation/containers/QNVList.h"

class c_control;
class c_ctrl_window;
class c_sound_manager;
class c_xni_texture_pool;
struct xni_services;

struct ctrl_shared
{
    c_control* focused = nullptr;
    QNVList tab_stops; // c_control*, not owned, in registration order
    c_sound_manager* sound_player = nullptr;
    c_ctrl_window* modal_window = nullptr; // the one modal dialog shown
    c_ctrl_window* modal_caller = nullptr; // told its result when it closes
    int modal_result = -1;
    int decal_init_count = 0; // decals initialised minus released
    int base_init_count = 0;  // controls initialised minus released
    int decal_show_count = 0; // decals filed minus removed
};

// Process-wide: the menus have one focus, one Tab order, one modal dialog and one sound
// player, whichever window or manager the control belongs to.
ctrl_shared& ctrl_get_shared();

// What the services answer; without services, or for a member left empty, the stand-ins
// xni_services describes.
c_xni_texture_pool* ctrl_texture_pool(const xni_services* services);
bool ctrl_application_active(const xni_services* services);
float ctrl_clock_ms(const xni_services* services);
float ctrl_frame_delta(const xni_services* services);
float ctrl_app_time(const xni_services* services);
