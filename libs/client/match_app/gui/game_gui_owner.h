// What the in-match GUI and its quit dialog take from the game state: the settings (scripts,
// texts, pack), the sounds of the controls, and the answer of the quit dialog, which the game
// state turns into the end of the match.
#pragma once

class c_settings_manager;
class c_sound_manager;

class game_gui_owner
{
public:
    virtual ~game_gui_owner() {}
    virtual c_settings_manager* gui_settings() = 0;
    virtual c_sound_manager* gui_sounds() = 0;
    // The quit dialog closed with that result in that mode (0 yes, 1 no).
    virtual void quit_answered(int mode, int result) = 0;
};
