// xni_run_context: what one run of the game client fixes at start-up, handed to what reads
// it instead of kept in process-wide values: the current region (set by the start-up
// settings; read by the internet check, the fatal messages, the exit action and the settings
// manager), whether the once-per-run internet check was made, and what the crash guard needs
// to end a crashed run (the region's message, the display given back in full screen). The
// program's entry owns one and hands it to xni_guarded_main, which hands it to the run
// routine; the application object fills in the display release.
#pragma once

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
};
