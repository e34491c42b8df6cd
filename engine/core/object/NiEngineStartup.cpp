/*
 * Runs the engine's one-time setup in a fixed order; later calls return at once.
 */
#include "engine/core/object/NiEngineStartup.h"

#include "engine/core/image/NiImageConverter.h"
#include "engine/core/math/NiMath.h"
#include "engine/core/math/NiTransformRoutines.h"

namespace
{
bool g_bStarted = false;
}

void NiEngineStartup()
{
    if (g_bStarted)
        return;
    // Set before the work, so a nested call does not start the setup again.
    g_bStarted = true;
    NiSqrtTable();
    SelectTransformRoutines();
    NiRegisterCoreClasses();
    NiImageConverter::GetCurrent();
}

bool NiIsEngineStarted()
{
    return g_bStarted;
}
