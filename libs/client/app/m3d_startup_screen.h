// m3d_startup_screen: the picture and progress bar shown while the shell builds its parts.
// The bar is scaled to the expected start-up length, which each start saves in
// "m3d_app.ini" [App] "startup" as the time it took plus 1.5 s, so the next start's bar fits
// its real length; a start that takes longer stretches the scale to the elapsed whole
// seconds plus one, so the bar never passes its end.
#pragma once

#include "libs/client/engines/shell/c_m3d_progress_bar.h"

#include <string>

class c_xni_app;
struct xni_services;

// The shell's screen pictures: default names, replaced by the dated screen-texture settings
// when they name one for the key.
struct m3d_screen_names
{
    std::string startup = "front.tga";
    std::string background = "achtergrond.tga";
    std::string logo = "logo_main_alpha_glow.tga";
    std::string maker_logo = "lrm logo.tga";
    std::string shutdown = "shutdown.tga";
};

// Replaces each name the services' dated screen-texture settings (screen_texture_lookup)
// name one for; without a lookup the names stay.
void m3d_apply_screen_texture_settings(m3d_screen_names& names, const xni_services& services);

// The expected length after a step at elapsed seconds: unchanged while elapsed stays within
// it, else elapsed cut to whole seconds plus one.
int m3d_startup_next_duration(int duration, float elapsed);
// What the end of a start-up saves: elapsed + 1.5, cut to whole seconds.
int m3d_startup_saved_duration(float elapsed);
// The bar's top edge: 655, or 640 in a window.
int m3d_startup_bar_y(bool windowed);

class m3d_startup_screen
{
public:
    static const int DEFAULT_DURATION = 20;
    typedef float (*seconds_source)();
    typedef void (*process_end)(int exit_code);

    // Reads the expected length, shows the bar and the start-up picture (named through the
    // services' screen-texture settings); 0 or 10000.
    int run(c_xni_app& app, const xni_services& services);
    // Moves the bar on and draws one frame; 0. A value the bar refuses ends the process
    // with exit code 1 after the error line (10000 comes back only when a test's process end
    // returns).
    int step();
    // Saves the length this start took and removes picture and bar; the bar's release
    // result (0 when it never ran).
    int finish();

    int get_duration() const { return m_duration; }
    m3d_screen_names& get_names() { return m_names; }
    c_m3d_progress_bar& get_bar() { return m_bar; }
    // None reads the engine clock.
    void set_clock(seconds_source source) { m_clock = source; }
    // None ends the process for real.
    void set_process_end(process_end end) { m_end = end; }

private:
    float now() const;

    int m_duration = DEFAULT_DURATION;
    float m_start_time = 0.0f;
    c_xni_decal m_background;
    c_m3d_progress_bar m_bar;
    m3d_screen_names m_names;
    c_xni_app* m_app = nullptr;
    seconds_source m_clock = nullptr;
    process_end m_end = nullptr;
};
