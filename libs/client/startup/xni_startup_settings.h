// The start-up settings of the game client: what "m3d_app.ini" and "xni_app.ini" decide
// before any window exists, kept in the run's context for the parts that read them later.
// Every key missing from "xni_app.ini" (but stats) is written back with its default, so
// later starts find a nearly complete file.
#pragma once

#include "libs/client/startup/xni_startup_values.h"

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
// from "xni_app.ini" (both in the current folder), kept in the run's start-up values. 0.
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
// line's renderer switches; what the parts read later goes into the start-up values. 0.
int xni_read_app_settings(xni_framework_settings& framework, xni_startup_values& startup);
