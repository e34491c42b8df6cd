/*
 * Defines the one object counter, zero before any global constructor runs.
 */
#include "libs/foundation/system/NiTotalObjectCount.h"

int g_iNiTotalObjectCount = 0;
