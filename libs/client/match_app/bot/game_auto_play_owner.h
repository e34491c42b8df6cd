// What the auto-play bot takes from the game state: the engine clock, the camera's mapping of a
// pitch point to window pixels and whether a footballer covers a pixel, the window's own input path (the same mouse and key events a
// user's hand makes), the held state of a key for its debug keys, the HUD's answer whether a
// card may be played now, the assist circles on screen and a place for its text overlay. Tests answer them from a staged
// headless match.
#pragma once

#include "libs/engine/core/math/NiPoint3.h"

class c_fb_player;
class NiScreenTexture;

class game_auto_play_owner
{
public:
    virtual ~game_auto_play_owner() {}

    // Real seconds of the engine clock.
    virtual float bot_engine_seconds() = 0;
    // The window pixel of a pitch point; false when the camera does not show it.
    virtual bool bot_world_to_screen(const NiPoint3& point, int& x, int& y) = 0;
    // The window's events (button 1 left, 2 right).
    virtual void bot_mouse_move(int x, int y) = 0;
    virtual void bot_button_down(int button, int x, int y) = 0;
    virtual void bot_button_up(int button, int x, int y) = 0;
    virtual void bot_key_down(int key) = 0;
    virtual void bot_key_up(int key) = 0;
    // Whether the key is held now, and whether the application takes input at all.
    virtual bool bot_key_held(int key) = 0;
    virtual bool bot_accepts_input() = 0;
    // The HUD's test whether the card may be played on the player now.
    virtual bool bot_can_play_card(float t, int card_id, c_fb_player* player) = 0;
    // Whether the footballer's assist circle shows on screen.
    virtual bool bot_assist_circle(c_fb_player& player) = 0;
    // Whether a field player of either side covers the window pixel: a click there points at
    // him (a pass or a run), not at the pitch or the goal behind him.
    virtual bool bot_player_under(int x, int y) = 0;
    // The debug text overlay drawn over the match picture (shown) or no more.
    virtual void bot_overlay(NiScreenTexture*, bool) {}
};
