/*
 * Runs the engine's one-time setup steps and reports whether they have been started.
 */
#include "engine/core/object/NiEngineStartup.h"

#include "engine/core/image/NiImageConverter.h"
#include "engine/core/math/NiMath.h"
#include "engine/core/math/NiTransformRoutines.h"
#include "engine/core/properties/NiPropertyState.h"

namespace
{
bool g_bStarted = false;
}

void NiEngineStartup()
{
    if (g_bStarted)
        return;
    // Set before the steps, so a nested call returns at once instead of running them again.
    g_bStarted = true;
    NiSqrtTable();
    SelectTransformRoutines();
    NiRegisterCoreClasses();
    NiImageConverter::GetCurrent();
    NiPropertyState::CreateDefaultProperties();
}

bool NiIsEngineStarted()
{
    return g_bStarted;
}
