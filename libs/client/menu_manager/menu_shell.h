// menu_shell: what the menu manager asks of the application shell: the screen transitions
// over its three wipes, the state switch, drawing its screen layers over the screens, and
// the application's services its windows run on, and its sound and settings managers.
#pragma once

class c_settings_manager;
class c_sound_manager;
struct xni_services;

class menu_shell
{
public:
    virtual ~menu_shell() = default;

    // The services the manager hands to its windows and its tooltip (none: stand-ins).
    virtual const xni_services* get_services() const { return nullptr; }
    // The sound manager the controls' samples and the menu music play through (none: silent).
    virtual c_sound_manager* menu_sounds() { return nullptr; }
    // The settings whose fonts the tooltip writes in (none: the tooltip has no font).
    virtual c_settings_manager* menu_settings() { return nullptr; }

    // The covering transition (variant 1: the shut-down picture); 0 or 10000.
    virtual int start_transition(int pattern, int variant) = 0;
    // The revealing transition; 0 or 10000.
    virtual int start_transition_b(int pattern) = 0;
    // Stops every wipe and compacts the screen layers; 0 or 10000.
    virtual int stop_wipes() = 0;
    // Stops every wipe without compacting the screen layers.
    virtual void stop_each_wipe() = 0;
    // Advances the wipes once a frame; 0 or 10000.
    virtual int update_wipes() = 0;
    // The state the shell switches to next.
    virtual void request_state(int state_id) = 0;
    // Draws the screen layers 19 down to 0 (pointer and wipe tiles over the screens).
    virtual void draw_screen_layers() = 0;
};
