/*
 * Fills the match scene's settings from an opened ini file, with the graphic quality deciding
 * whether the stored shadow keys are read at all.
 */
#include "libs/client/match_view/scene/game_scene_settings.h"

#include "libs/client/engines/ini/c_xni_ini.h"

#include <cstdio>
#include <cstring>

void game_scene_read_settings(c_xni_ini& ini, int graphic_quality, game_scene_settings& settings)
{
    char sky[sizeof(settings.sky_file)];
    ini.get_string("BACK", "SKY", sky, sizeof(sky));
    // A "!" stands for no sky chosen: the default goes into both the settings and the ini.
    if (std::strcmp(sky, "!") == 0)
    {
        std::snprintf(settings.sky_file, sizeof(settings.sky_file), "%s", "sky.nif");
        ini.set_string("BACK", "SKY", settings.sky_file);
    }
    else
    {
        std::snprintf(settings.sky_file, sizeof(settings.sky_file), "%s", sky);
    }
    settings.lighting = ini.get_int("VARS", "LIGHT", 0);
    settings.shadow_mesh_type = ini.get_int("MESH", "ACTIVE", 2);
    switch (graphic_quality)
    {
    case 0:
        settings.shadows = 0;
        settings.shadow_detail = 0;
        break;
    case 1:
        settings.shadows = 1;
        settings.shadow_detail = 2;
        break;
    case 2:
        settings.shadows = 1;
        settings.shadow_detail = 6;
        break;
    // Qualities 0 to 2 neither read nor write the SHADOW keys, so values stored there survive a
    // change of quality.
    default:
        settings.shadows = ini.get_int("SHADOW", "ONOFF", 0);
        settings.shadow_detail = ini.get_int("SHADOW", "DETAIL", 0);
        break;
    }
}
