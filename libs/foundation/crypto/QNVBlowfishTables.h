// The standard initial Blowfish tables (see QNVBlowfishTables.cpp).
#pragma once

#include <cstdint>

extern const uint32_t kQNVBlowfishInitP[18];
extern const uint32_t kQNVBlowfishInitS[4][256];
