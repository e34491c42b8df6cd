// NiRenderer::DrawImmediate: drawing one object now with its own states. It needs the scene's
// objects and states, which sit above the renderer face; the cluster accumulator beside it
// calls it.
#include "libs/engine/core/render/NiRenderer.h"

#include "libs/engine/core/properties/NiPropertyState.h"
#include "libs/engine/core/render/NiAccumulator.h"
#include "libs/engine/core/scene/NiAVObject.h"
#include "libs/engine/core/scene/NiDynamicEffectState.h"

void NiRenderer::DrawImmediate(NiCamera* pkCamera, NiAVObject* pkGeometry)
{
    if (!pkGeometry)
        return;
    NiPointer<NiAccumulator> spAccumulator = m_spAccumulator;
    m_spAccumulator = nullptr;

    NiPointer<NiDynamicEffectState> spSavedEffects = m_pkCurrentEffects;
    NiPointer<NiDynamicEffectState> spEffects = pkGeometry->GetEffectState();
    m_pkCurrentEffects = spEffects;
    NiPointer<NiPropertyState> spSavedProperties = m_pkCurrentProperties;
    NiPointer<NiPropertyState> spProperties = pkGeometry->GetPropertyState();
    m_pkCurrentProperties = spProperties;

    pkGeometry->Display(pkCamera);

    m_pkCurrentProperties = spSavedProperties;
    m_pkCurrentEffects = spSavedEffects;
    if (m_spAccumulator != spAccumulator)
        m_spAccumulator = spAccumulator;
}
