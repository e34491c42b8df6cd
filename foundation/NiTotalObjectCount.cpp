/*
 * Defines one global int counter that starts at zero.
 */
#include "NiTotalObjectCount.h"

int g_iNiTotalObjectCount = 0;
