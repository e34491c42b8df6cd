/*
 * Times the start-up and shows it as a bar over a picture. run() must succeed first: it sets up
 * the bar, the start time and the background decal; step() then measures the elapsed time, widens
 * the scale if needed and draws a frame; finish() saves the measured time and undoes the set-up.
 * Failures are logged and returned as kFailure.
 */
#include "libs/client/app/m3d_startup_screen.h"

#include "libs/client/app/c_xni_app.h"
#include "libs/client/engines/ini/c_xni_ini.h"
#include "libs/client/engines/ini/m3d_utils.h"
#include "libs/client/engines/xni_services.h"
#include "libs/foundation/log/c_xni_log.h"
#include "libs/foundation/platform/NiSystem.h"
#include "libs/foundation/system/QNVResult.h"

#include <cstdlib>

#define M3D_APP_SOURCE "Engines/m3d_app"

namespace
{
const int BAR_X = 312;
const int BAR_WIDTH = 400;
const int BAR_HEIGHT = 20;
const float BAR_ALPHA = 1.25f;
const float PICTURE_DEPTH = 0.7f;
const unsigned int PICTURE_TEXTURE_FLAGS = 272;

// Without a lookup, or when it returns false, name keeps its value; the local string shields it
// from a partly written answer.
void replace(const xni_services& services, const char* key, std::string& name)
{
    std::string replacement;
    if (services.screen_texture_lookup && services.screen_texture_lookup(key, replacement))
        name = replacement;
}
} // namespace

void m3d_apply_screen_texture_settings(m3d_screen_names& names, const xni_services& services)
{
    replace(services, "Startup", names.startup);
    replace(services, "Background", names.background);
    replace(services, "Logo", names.logo);
    replace(services, "lrm_Logo", names.maker_logo);
    replace(services, "Shutdown", names.shutdown);
}

// With duration 20, an elapsed time of 20.0 keeps 20 and 20.4 gives 21, so the result is never
// below elapsed.
int m3d_startup_next_duration(int duration, float elapsed)
{
    if (elapsed > float(duration))
        return int(elapsed) + 1;
    return duration;
}

// 12.4 s gives 13 and 12.7 s gives 14: the saved length exceeds the real one by more than half a
// second.
int m3d_startup_saved_duration(float elapsed)
{
    return int(elapsed + 1.5f);
}

int m3d_startup_bar_y(bool windowed)
{
    return windowed ? 640 : 655;
}

float m3d_startup_screen::now() const
{
    return m_clock ? m_clock() : ClockSeconds();
}

int m3d_startup_screen::run(c_xni_app& app, const xni_services& services)
{
    // A second run before finish() is refused, which keeps the running bar and its start time.
    if (m_bar.is_initialized())
        return kFailure;
    m_app = &app;
    c_xni_ini ini("m3d_app.ini");
    m_duration = ini.get_int("App", "startup", m_duration);

    c_xni_texture_pool& pool = app.get_texture_pool();
    m_bar.set_screen(services.screen);
    if (m_bar.init(BAR_X, m3d_startup_bar_y(app.get_run_context().startup.windowed != 0), BAR_WIDTH, BAR_HEIGHT,
                   pool.get_texture(m3d_graphics_path("progress.tga").c_str())) != 0)
    {
        xni_error_msg("%s(%d) : error : could not initialize the game state\n", M3D_APP_SOURCE, __LINE__);
        return kFailure;
    }
    m_bar.show(true);
    // Timing starts once the bar is ready, so the ini read and the bar's texture load are not
    // counted.
    m_start_time = now();

    xni_texture_slots slots;
    m_background.set_screen(services.screen);
    if (m_background.init(0, 0, app.get_screen_width(), app.get_screen_height(), slots) != 0)
    {
        xni_error_msg(" %s(%d) : error : bkg decal failure\n", M3D_APP_SOURCE, __LINE__);
        return kFailure;
    }
    // Has to precede the picture's load, which uses the possibly replaced startup name.
    m3d_apply_screen_texture_settings(m_names, services);
    c_xni_texture* picture = pool.get_texture(m3d_graphics_path(m_names.startup.c_str()).c_str());
    m_background.set_depth(PICTURE_DEPTH);
    if (picture)
    {
        xni_texture_slots picture_slots;
        m_background.set_texture(picture, PICTURE_TEXTURE_FLAGS, picture_slots);
    }
    else
        m_background.set_color(NiColorA(0.0f, 0.0f, 0.0f, 0.7f));
    m_background.upload();
    // The camera is given the address of a member, so finish() takes the decal off the camera
    // before releasing it.
    app.get_main_camera()->add_decal(&m_background);
    return 0;
}

int m3d_startup_screen::step()
{
    const float elapsed = now() - m_start_time;
    // The scale is widened before the bar gets the value, which therefore stays within the maximum
    // passed with it.
    m_duration = m3d_startup_next_duration(m_duration, elapsed);
    if (m_bar.set_value(elapsed, 0.0f, float(m_duration), BAR_ALPHA) != 0)
    {
        xni_error_msg("%s(%d) : error : could not initialize the game state\n", M3D_APP_SOURCE, __LINE__);
        if (m_end)
            m_end(1);
        else
            std::exit(1);
        return kFailure;
    }
    if (m_app)
        m_app->draw_frame();
    return 0;
}

int m3d_startup_screen::finish()
{
    // Nothing is saved when the bar is not initialised. If only the background failed in run(),
    // the bar is still released here and the time is saved.
    if (!m_bar.is_initialized())
        return 0;
    const float elapsed = now() - m_start_time;
    c_xni_ini ini("m3d_app.ini");
    ini.set_int("App", "startup", m3d_startup_saved_duration(elapsed));
    if (m_background.is_initialized())
    {
        if (m_app)
            m_app->get_main_camera()->remove_decal(&m_background);
        m_background.release(0);
    }
    return m_bar.release(0);
}
