// The start-up settings of the game client: what "m3d_app.ini" and "xni_app.ini" decide
// before any window exists, kept process-wide for the parts that read them later. Every
// key missing from "xni_app.ini" (but stats) is written back with its default, so later
// starts find a nearly complete file.
#pragma once

struct xni_startup_values
{
    int windowed = 0;                       // colour depth 0: the game runs in a window
    unsigned char render_when_inactive = 1; // [App] render_when_inactive
    int stats = 0;                          // [App] stats, the lobby list's statistics switch
    unsigned char direct3d8 = 0;            // the Direct3D 8 renderer was chosen
    int specular = 0;                       // [App] Specular, Alpha and Dither
    int alpha = 0;
    int dither = 0;
    int frame_rate_x = 0; // [Framerate] PositionX and PositionY, kept only
    int frame_rate_y = 0;
    char console_font[200] = {}; // [Ascii] File
    int console_x_offset = -1;   // [Ascii] XOffset, YOffset, XSize, YSize, CharWidth, CharHeight
    int console_y_offset = -1;
    int console_x_size = -1;
    int console_y_size = -1;
    int console_char_width = -1;
    int console_char_height = -1;
    int quality = 16; // 32 when [GRAPHICS] QUALITY is above 0
};

extern xni_startup_values g_xni_startup;

// What the application object is made with.
struct xni_window_settings
{
    char caption[401] = {};
    int width = 640;
    int height = 480;
    int depth = 16;
    int quality = 16;
};

struct xni_run_context;

// The factory's read: the run's region and the quality from "m3d_app.ini", window and logging
// from "xni_app.ini" (both in the current folder). 0.
int xni_read_startup_settings(xni_window_settings& window, xni_run_context& run);

// Renderer types of the application framework.
enum
{
    XNI_RENDERER_DX7 = 0,
    XNI_RENDERER_OPENGL = 1,
    XNI_RENDERER_DX8 = 5
};

// What the application object hands to its framework.
struct xni_framework_settings
{
    int renderer_type = XNI_RENDERER_DX8;
    bool device_dialog = false;
    bool frame_rate_on = false;
};

// The other "xni_app.ini" keys: frame-rate display, device dialog, renderer, the scene
// root's property values and the console's font and placement. The application object
// reads them at construction and again in Initialize, so the file overrides the command
// line's renderer switches. 0.
int xni_read_app_settings(xni_framework_settings& framework);
