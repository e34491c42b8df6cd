/*
 * Sets the engine up once per process; later calls return at the flag.
 */
#include "NiEngineStartup.h"

#include "NiMath.h"
#include "NiTransformRoutines.h"

namespace {
bool g_bStarted = false;
}

void NiEngineStartup()
{
    if (g_bStarted)
        return;
    g_bStarted = true;
    // Called only to build the table now.
    NiSqrtTable();
    SelectTransformRoutines();
    NiRegisterCoreClasses();
}

bool NiIsEngineStarted()
{
    return g_bStarted;
}
