// What the local user and its cursor take from the game state that owns them: the match, the
// input actions, the scene's ground decals, and the screen side of pointing (the camera's
// screen-to-pitch mapping, the pick ray's hits on the ball and the footballers, the mouse
// pointer's image). The game state answers them from its camera, scene, GUI and mouse; tests
// answer them from a headless match.
#pragma once

#include "libs/engine/core/math/NiPoint3.h"

class c_fb_match;
class c_fb_player;
class c_game_ground_decal;
class c_game_input_manager;

class game_user_owner
{
public:
    virtual ~game_user_owner() {}

    // The parts the user checks at init, in this order.
    virtual bool camera_ready() const = 0;
    virtual bool network_ready() const = 0;
    virtual bool gui_ready() const = 0;
    // The initialised match, or none.
    virtual c_fb_match* user_match() = 0;
    virtual c_game_input_manager* input() = 0;
    // The scene's ground decal of that index, none when the scene has none.
    virtual c_game_ground_decal* ground_decal(int index) = 0;
    // The primary language of the keyboard layout (7 German, 10 Spanish, 12 French, 16 Italian,
    // 19 Dutch, ...).
    virtual int keyboard_language() const = 0;
    // The GUI's menu manager holds the input (a modal window is open).
    virtual bool input_locked() const = 0;
    virtual float game_time() const = 0;

    // The camera's mapping of a window point.
    virtual NiPoint3 screen_to_pitch(int x, int y, bool clamp) = 0;
    virtual NiPoint3 screen_to_direction(int x, int y) = 0;
    virtual NiPoint3 camera_position() = 0;
    virtual void next_user_camera() = 0;
    // Whether the pick ray through the window point meets the ball on screen, or the bound
    // sphere of the footballer on screen (only one in view).
    virtual bool ray_hits_ball(int x, int y) = 0;
    virtual bool ray_hits_player(c_fb_player& player, int x, int y) = 0;
    // A footballer's assist circle on screen (the assist-target marker's player).
    virtual void set_assist_circle(c_fb_player&, float, float) {}

    // The mouse pointer: an icon by file name with its hot spot (false: the picture is missing),
    // the default arrow, shown or hidden; and a line on the GUI's screen window.
    virtual bool has_pointer_image(const char* file_name) = 0;
    virtual void set_pointer_image(const char* file_name, float hot_x, float hot_y) = 0;
    virtual void set_default_pointer() = 0;
    virtual void show_pointer(bool on) = 0;
    virtual void print_screen(int x, int y, const char* text) = 0;
};
