/*
 * Runs the core's start-up steps once, in a fixed order, guarded by a flag local to this file.
 */
#include "libs/engine/core/startup/NiEngineStartup.h"

#include "libs/engine/core/image/NiImageConverter.h"
#include "libs/engine/core/math/NiMath.h"
#include "libs/engine/core/math/NiTransformRoutines.h"
#include "libs/engine/core/properties/NiPropertyState.h"

namespace
{
bool g_bStarted = false;
}

void NiEngineStartup()
{
    if (g_bStarted)
        return;
    // Set before the steps, so a nested call returns at once.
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
