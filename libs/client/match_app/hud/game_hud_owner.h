// What the in-match HUD takes from the game state: the settings (script, texts, pack) and the
// controls' sounds, the match and its clock, the statistics record it counts into, the local user's selected player and cursor,
// the input actions, the camera's screen mapping, the quit dialog and the user's ground marker.
#pragma once

#include "libs/engine/core/math/NiPoint3.h"

class c_fb_match;
class c_fb_player;
class c_game_input_manager;
class c_game_statistics;
class c_settings_manager;
class c_sound_manager;

class game_hud_owner
{
public:
    virtual ~game_hud_owner() {}
    virtual c_settings_manager* hud_settings() = 0;
    virtual c_sound_manager* hud_sounds() = 0;
    virtual c_fb_match* hud_match() = 0;
    // The game clock: initialised, its time and its last step.
    virtual bool hud_clock_ready() const = 0;
    virtual float hud_time() const = 0;
    virtual float hud_last_step() const = 0;
    virtual c_game_statistics* hud_statistics() = 0;
    virtual c_game_input_manager* hud_input() = 0;
    // The local user's team index (side 1), -1 without one.
    virtual int hud_user_team() const = 0;
    virtual c_fb_player* hud_selected_player(float t) = 0;
    virtual void hud_select_player(float t, int player_id) = 0;
    // The pitch cursor back to its plain mode; a card's aiming pointer.
    virtual void hud_reset_cursor() = 0;
    virtual void hud_aim_cursor(const char* first_frame, int frames, float rate) = 0;
    // Hides the ground marker of the user's current action and forgets its point.
    virtual void hud_clear_action_decal() = 0;
    // The point on the screen; false when it is not in front of the camera.
    virtual bool hud_project(const NiPoint3& point, int& x, int& y) = 0;
    // Opens the quit dialog with the user's question; false while it is up.
    virtual bool hud_ask_quit() = 0;
    // The sponsor whose logo the offence card carries (empty: none).
    virtual const char* hud_sponsor() const { return ""; }
    // The auto-play bot steers the user's side.
    virtual bool hud_bot_plays() const { return false; }
};
