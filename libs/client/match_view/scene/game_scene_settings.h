// game_scene_settings: what the match scene reads from "scene.ini" (current folder) through
// the settings wrapper, which writes a missing key back: the sky's file ([BACK] SKY, "sky.nif"
// when missing), the lighting switch ([VARS] LIGHT, 0), the footballers' shadow mesh type
// ([MESH] ACTIVE, 2) and the shadows, which the graphic quality decides (0: off, 1: on with
// detail 2, 2: on with detail 6) unless it is another value ([SHADOW] ONOFF and DETAIL, 0).
#pragma once

class c_xni_ini;

struct game_scene_settings
{
    char sky_file[200] = "sky.nif";
    int lighting = 0;
    int shadow_mesh_type = 2;
    int shadows = 0;
    int shadow_detail = 0;
};

// Reads the opened file's keys into the settings.
void game_scene_read_settings(c_xni_ini& ini, int graphic_quality, game_scene_settings& settings);
