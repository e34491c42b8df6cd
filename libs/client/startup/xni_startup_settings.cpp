/*
 * Reads the two ini files into the run's start-up values and into the structures for the window
 * and the framework. The first read takes region and quality from "m3d_app.ini", then window,
 * logging and inactive rendering from "xni_app.ini"; the second reads the remaining keys of
 * "xni_app.ini". For keys read with read_int, -1 stands for a missing key and is handled here key
 * by key.
 */
#include "libs/client/startup/xni_startup_settings.h"

#include "libs/client/startup/xni_region.h"
#include "libs/client/startup/xni_run_context.h"
#include "libs/client/engines/ini/c_xni_ini.h"
#include "libs/foundation/log/c_xni_log.h"
#include "libs/foundation/tables/QNVIniFile.h"

#include <cstring>

namespace
{
// A text read from the ini; a missing one ("!" from the read) is written back with the
// default and used.
void read_text(c_xni_ini& ini, const char* section, const char* key, const char* default_text, char* buffer,
               int size)
{
    ini.get_string(section, key, buffer, size);
    if (buffer[0] != '!')
        return;
    ini.set_string(section, key, default_text);
    // strncpy adds no end mark when the text fills the length given, so the last byte is set by
    // hand. A 401-byte caption holds at most 400 characters.
    std::strncpy(buffer, default_text, size_t(size - 1));
    buffer[size - 1] = 0;
}

void read_region(xni_run_context& run)
{
    QNVIniFile file;
    // Without the file the region stays as the run had it and the quality stays at the 16 set by
    // the caller.
    if (!file.LoadFromFile("m3d_app.ini"))
        return;
    QNVString value = file.ReadString("LANGUAGE", "region", "UNKNOWN");
    const char* key = "region";
    // "id" is tried only when "region" gives nothing. If both are missing, the text "UNKNOWN"
    // matches no region code and selects region 0.
    if (value == "UNKNOWN")
    {
        value = file.ReadString("LANGUAGE", "id", "UNKNOWN");
        key = value == "UNKNOWN" ? "nothing" : "id";
    }
    int region = xni_set_region(run, value.c_str());
    xni_error_msg("P83 found '%s' value '%s' -> region %d\n", key, value.c_str(), region);

    // Anything that is not a number counts as 1.
    if (file.ReadString("GRAPHICS", "QUALITY", "1").ToInt(1) > 0)
        run.startup.quality = 32;
}
} // namespace

int xni_read_startup_settings(xni_window_settings& window, xni_run_context& run)
{
    xni_startup_values& startup = run.startup;
    // Set before read_region, which only ever raises it to 32; the window's copy is taken
    // afterwards so that it sees the final value.
    startup.quality = 16;
    read_region(run);
    window.quality = startup.quality;

    c_xni_ini ini("xni_app.ini");
    read_text(ini, "App", "Name", "Xni Application", window.caption, int(sizeof(window.caption)));
    window.width = ini.get_int("App", "width", 640);
    window.height = ini.get_int("App", "height", 480);
    window.depth = ini.get_int("App", "depth", 16);
    if (window.depth == 0)
        startup.windowed = 1;

    // The log mode is changed only when the key is present; a missing key is written as 0 and
    // leaves the mode alone.
    int debug = ini.read_int("App", "debug");
    if (debug == -1)
        ini.set_int("App", "debug", 0);
    else
        xni_set_log_mode(debug, debug != 0);

    // Unlike debug, a missing stats key is read as 0 without being written back.
    int stats = ini.read_int("App", "stats");
    startup.stats = stats == -1 ? 0 : stats;

    // The value already held, 1 in a new run, serves as the default; any number but 0 is then
    // stored as 1.
    startup.render_when_inactive =
        ini.get_int("App", "render_when_inactive", startup.render_when_inactive) != 0;
    xni_debug_msg("g_render_when_inactive: %d", startup.render_when_inactive);
    return 0;
}

int xni_read_app_settings(xni_framework_settings& framework, xni_startup_values& startup)
{
    c_xni_ini ini("xni_app.ini");
    startup.frame_rate_x = ini.get_int("Framerate", "PositionX", 0);
    startup.frame_rate_y = ini.get_int("Framerate", "PositionY", 0);
    // A missing switch is written on, but the display stays off until the next start.
    int on = ini.read_int("Framerate", "OnOff");
    if (on == -1)
        ini.set_int("Framerate", "OnOff", 1);
    framework.frame_rate_on = on != -1 && on != 0;

    framework.device_dialog = ini.get_int("App", "Dialog", 0) != 0;
    // Renderer 0, a missing key and any number other than 1 or 2 lead to the Direct3D 8 default.
    // Only that branch touches direct3d8.
    switch (ini.get_int("App", "Renderer", 0))
    {
        case 1:
            framework.renderer_type = XNI_RENDERER_DX7;
            xni_debug_msg("SetRendererType( NI_DX7 )\n");
            break;
        case 2:
            framework.renderer_type = XNI_RENDERER_OPENGL;
            xni_debug_msg("SetRendererType( NI_OPENGL )\n");
            break;
        default:
            framework.renderer_type = XNI_RENDERER_DX8;
            xni_debug_msg("SetRendererType( NI_DX8 )\n");
            startup.direct3d8 = 1;
            break;
    }

    startup.specular = ini.get_int("App", "Specular", 0);
    startup.alpha = ini.get_int("App", "Alpha", 0);
    startup.dither = ini.get_int("App", "Dither", 0);

    read_text(ini, "Ascii", "File", "ascii2.img", startup.console_font,
              int(sizeof(startup.console_font)));
    startup.console_x_offset = ini.get_int("Ascii", "XOffset", -1);
    startup.console_y_offset = ini.get_int("Ascii", "YOffset", -1);
    startup.console_x_size = ini.get_int("Ascii", "XSize", -1);
    startup.console_y_size = ini.get_int("Ascii", "YSize", -1);
    startup.console_char_width = ini.get_int("Ascii", "CharWidth", -1);
    startup.console_char_height = ini.get_int("Ascii", "CharHeight", -1);
    return 0;
}
