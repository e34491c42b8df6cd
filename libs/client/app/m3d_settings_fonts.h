// m3d_settings_fonts: the settings manager's fonts: one c_xni_font per ascii set file named
// in "m3d_app.ini", read like every data file (the loose-file folder first, then the
// resource pack). Each file's outcome is a line in the error log.
#pragma once

#include "libs/gamedata/settings/c_settings_services.h"

#include "libs/foundation/log/c_xni_debug.h"

class m3d_settings_fonts : public c_settings_font_loader, public c_xni_debug
{
public:
    m3d_settings_fonts();

    c_xni_font* load_font(const QNVString& file) override;
    void release_font(c_xni_font* font) override;
};
