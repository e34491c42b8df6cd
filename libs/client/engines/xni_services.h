// xni_services: what the application hands down to the client libraries it builds on: its
// clocks, whether it is active, its screen, its texture pool and console, its key states, its
// screen-picture settings and what the 3D wrappers and the cameras take from it. The
// application owns one and fills it; a library object gets it from whoever owns that object,
// never from a process-wide register, so two applications (or two test fixtures) in one
// process share nothing. A member left empty gives that library's stand-in answer.
#pragma once

#include <functional>
#include <string>

class c_xni_cons;
class c_xni_texture_pool;
class xni_camera_app;
class xni_screen;
class xni_scene_app;

struct xni_services
{
    // The screen the 2D layer draws on: its size, colour depth and screen layers (none: the
    // stand-in of screen/xni_screen.h, 640 x 480 at 32 bits, keeping nothing).
    xni_screen* screen = nullptr;

    // The pool holding the text windows' frame textures (none: a window given a frame fails).
    c_xni_texture_pool* text_pool = nullptr;
    // The console whose font serves a text window given none (none: such a window fails).
    c_xni_cons* console = nullptr;

    // The pool the menu controls take their pictures from (none: they stay untextured).
    c_xni_texture_pool* texture_pool = nullptr;
    // Whether the application draws (none: always).
    std::function<bool()> is_active;
    // The menu windows' clock in milliseconds (none: the engine clock's seconds x 1000).
    std::function<float()> clock;
    // The application's frame clock in seconds: the time since the previous frame (none: 0)
    // and the accumulated frame time (none: the engine clock).
    std::function<float()> frame_delta;
    std::function<float()> app_time;
    // The clock the text decals' effects run on, in seconds (none: the engine clock).
    std::function<float()> effect_clock;

    // The application time in seconds, read when a state is entered (none: 0).
    const float* state_clock = nullptr;

    // The key state of a Windows virtual-key code (none: the system's asynchronous state).
    std::function<bool(int virtual_key)> key_state_source;

    // The dated screen-texture settings: true with the replacement picture name for the key
    // ("Startup", "Background", "Logo", "lrm_Logo", "Shutdown"); none: no replacement.
    std::function<bool(const char* key, std::string& name)> screen_texture_lookup;

    // What the scene objects, the viewer, the render pass, the shadows and the environment
    // map take from the application (none: the stand-in of scene/xni_scene_app.h).
    xni_scene_app* scene = nullptr;
    // What the camera wrappers take from it (none: the stand-in of camera/xni_camera_app.h).
    xni_camera_app* cameras = nullptr;

    float read_state_clock() const { return state_clock ? *state_clock : 0.0f; }
};
