// ctrl_shared: the values every control and window of the menus share, one of each for the
// whole program: the focused control, the tab-stop list, the sound player, the two design
// scale factors (pixels per design unit of the 1024 x 768 design screen), the live
// counters, and what the toolkit asks of the application (its texture pool, whether it is
// active, the clock the windows run on, and its frame clock the model behaviours read).
#pragma once

#include "libs/foundation/containers/QNVList.h"

class c_control;
class c_sound_manager;
class c_xni_texture_pool;

struct ctrl_shared
{
    c_control* focused = nullptr;
    QNVList tab_stops; // c_control*, not owned, in registration order
    c_sound_manager* sound_player = nullptr;
    float scale_x = 1.0f;
    float scale_y = 1.0f;
    int decal_init_count = 0; // decals initialised minus released
    int base_init_count = 0;  // controls initialised minus released
    int decal_show_count = 0; // decals filed minus removed
    c_xni_texture_pool* texture_pool = nullptr;
    bool (*is_active)() = nullptr; // none: always active
    float (*clock)() = nullptr;    // milliseconds; none: the engine clock
    float (*frame_delta)() = nullptr; // seconds since the previous frame; none: 0
    float (*app_time)() = nullptr;    // accumulated frame time in seconds; none: the engine clock
};

ctrl_shared& ctrl_get_shared();

// Screen width / 1024 and screen height / 768, set when the menus start on a screen.
void ctrl_set_design_scale(float horizontal, float vertical);
// The application's texture pool (none: controls stay untextured).
void ctrl_set_texture_pool(c_xni_texture_pool* pool);
// Whether the application draws (none: always).
void ctrl_set_active_query(bool (*is_active)());
// The windows' clock in milliseconds (none: the engine clock's seconds x 1000).
void ctrl_set_clock(float (*clock)());

// The application's frame clock: the frame delta and the accumulated time, in seconds.
void ctrl_set_app_clock(float (*frame_delta)(), float (*app_time)());

bool ctrl_application_active();
float ctrl_clock_ms();
float ctrl_frame_delta();
float ctrl_app_time();
