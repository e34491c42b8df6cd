// Points in ini files: "x,y" or "x,y,z"; a missing or non-numeric number reads 0.
#pragma once

#include "libs/engine/core/math/NiPoint3.h"

class QNVIniFile;

struct fb_point2
{
    float x;
    float y;
};

fb_point2 read_ini_point2(const QNVIniFile& ini, const char* section, const char* key, fb_point2 fallback);
NiPoint3 read_ini_point3(const QNVIniFile& ini, const char* section, const char* key,
                         const NiPoint3& fallback);
// The number of ','-separated numbers the key's value holds (0 when the key is absent).
int ini_value_field_count(const QNVIniFile& ini, const char* section, const char* key);
