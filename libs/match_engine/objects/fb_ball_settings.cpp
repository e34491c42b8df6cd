/*
 * Overlays the ball's flight and bounce values with those of an ini file; the value held is passed
 * as each read's fallback, so applying a second file changes just the keys it holds.
 */
#include "libs/match_engine/objects/fb_ball_settings.h"

#include "libs/foundation/tables/QNVIniFile.h"

void fb_ball_settings::apply(const QNVIniFile& ini)
{
    const char* const section = "Ball";
    radius = ini.ReadFloat(section, "Radius", radius);
    air_resistance = ini.ReadFloat(section, "AirResistance", air_resistance);
    ground_resistance = ini.ReadFloat(section, "GroundResistance", ground_resistance);
    gravity = ini.ReadFloat(section, "Gravity", gravity);
    energy_left_after_bounce = ini.ReadFloat(section, "EnergyLeftAfterBounce", energy_left_after_bounce);
    energy_left_after_bounce_net =
        ini.ReadFloat(section, "EnergyLeftAfterBounceNet", energy_left_after_bounce_net);
}
