// What the settings manager needs from subsystems that come later. Each is a small
// interface owned here; its owner implements it and hands it to the manager before
// init. Without one, the manager goes on with empty answers.
#pragma once

#include "libs/foundation/text/QNVString.h"

class c_xni_font; // the font system's bitmap font

// The font system: loads the fonts named in "m3d_app.ini".
class c_settings_font_loader
{
public:
    virtual ~c_settings_font_loader() {}
    // A new font object for the file, found like the data files (beside the program or in
    // the resource pack); returned even when loading failed, as the manager keeps one
    // object per font file.
    virtual c_xni_font* load_font(const QNVString& file) = 0;
    // Releases and destroys a font made by load_font.
    virtual void release_font(c_xni_font* font) = 0;
};

// The match presentation's command executer with the dynamic-settings command table.
class c_settings_command_runner
{
public:
    virtual ~c_settings_command_runner() {}
    // Builds a fresh dynamic-settings table, runs the '|'-separated command list through
    // it and clears the table again. Only the table's own commands run.
    virtual void run_command_list(const QNVString& commands) = 0;
};

// The program shell: the region, the local date and the manual.
class c_settings_platform
{
public:
    virtual ~c_settings_platform() {}
    // The current region's row of the region table.
    virtual int current_region() const = 0;
    virtual QNVString current_language_code() const = 0;
    virtual QNVString current_region_world_host() const = 0;
    // Day of the week (0 Sunday), day of the month and month (1 to 12).
    virtual void local_date(int& weekday, int& day, int& month) const = 0;
    // The full path of "manual.htm" beside the program.
    virtual QNVString manual_path() const = 0;
    // 0 when the path exists, else a non-zero code.
    virtual int check_path(const QNVString& path) const = 0;
    // Opens the path with the shell's "open" verb; the shell's result.
    virtual int shell_open(const QNVString& path) = 0;
};
