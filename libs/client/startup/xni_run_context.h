// xni_run_context: what one run of the game client fixes at start-up, handed to what reads
// it instead of kept in process-wide values: the current region (set by the start-up
// settings; read by the internet check, the fatal messages, the exit action and the settings
// manager), whether the once-per-run internet check was made, and what the crash guard needs
// to end a crashed run (the region's message, the display given back in full screen), and
// the start-up values of "m3d_app.ini" and "xni_app.ini" (xni_startup_settings.h). The
// program's entry owns one and hands it to xni_guarded_main, which hands it to the run
// routine; the application object fills in the display release.
#pragma once

#include "libs/client/startup/xni_startup_values.h"

struct xni_run_context
{
    // The current region's index in the region table, 0..7 (xni_set_region).
    int region = 0;
    // The internet check was made (xni_check_internet).
    bool internet_checked = false;
    // Called on a crash in full-screen mode before the message is shown, with its owner:
    // deletes the renderer so the display mode is given back. None: nothing to give back.
    void (*release_display)(void* owner) = nullptr;
    void* display_owner = nullptr;
    // What the start-up settings read (xni_read_startup_settings, xni_read_app_settings).
    xni_startup_values startup;
};
