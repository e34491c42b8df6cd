/*
 * Draws line geometry through the renderer and keeps its effect state free of texture effects.
 * UpdateEffectState reduces an incoming state to its lights and stores it in the geometry, and
 * Display later hands the line data, world transform and bound to the renderer. The reduction goes
 * through one shared state, so neighbouring objects with equal lights can hold the same object.
 */
#include "libs/engine/core/geometry/NiLines.h"

#include "libs/engine/core/object/NiViewerStrings.h"
#include "libs/engine/core/render/NiRenderer.h"

NiImplementTypeRecord(NiLines, NiGeometry);

NiLines::NiLines() = default;

NiLines::NiLines(unsigned short usVertices, NiPoint3* pkVertex, NiColorA* pkColor, NiPoint2* pkTexture,
                 unsigned char* pucFlags)
    : NiGeometry(new NiLinesData(usVertices, pkVertex, pkColor, pkTexture, pucFlags))
{
}

NiObject* NiLines::CreateObject()
{
    return new NiLines;
}

NiObject* NiLines::CopyForClone()
{
    NiLines* pkCopy = new NiLines;
    CopyMembers(pkCopy);
    return pkCopy;
}

void NiLines::DescribeFields(NiTArray<char*>& kLines) const
{
    NiGeometry::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
}

void NiLines::StoreLightsOnly(NiPointer<NiDynamicEffectState>& spStored, NiDynamicEffectState* pkState)
{
    if (!pkState)
    {
        spStored = nullptr;
        return;
    }
    // Texture effects are dropped before the comparison, so that the same state reaching
    // several lines objects leaves them all holding one lights-only state.
    NiPointer<NiDynamicEffectState> spLights = pkState;
    if (pkState->GetProjectedLightList() || pkState->GetProjectedShadowList() ||
        pkState->GetEnvironmentMap() || pkState->GetFogMap())
    {
        spLights = new NiDynamicEffectState;
        for (const NiDynamicEffectState::ListNode* pkNode = pkState->GetLightList(); pkNode;
             pkNode = pkNode->m_pkNext)
            spLights->Add(pkNode->m_pkEffect);
    }
    // Only the latest stored state is shared. If states A, B and then an equal of A arrive, the
    // third finds B here, does not match, and becomes the shared state itself.
    NiDynamicEffectState* pkShared = NiDynamicEffectState::GetShared();
    if (pkShared && spLights->Equal(pkShared))
    {
        spStored = pkShared;
        return;
    }
    spStored = spLights;
    NiDynamicEffectState::SetShared(spLights);
}

void NiLines::UpdateEffectState(NiDynamicEffectState* pkState)
{
    StoreLightsOnly(m_spEffectState, pkState);
}

void NiLines::Display(NiCamera* pkCamera)
{
    // A null renderer from PrepareDisplay means nothing is drawn this time.
    if (NiRenderer* pkRenderer = PrepareDisplay(pkCamera))
        pkRenderer->DrawLines(static_cast<NiLinesData*>(GetModelData()), m_kWorld, m_kWorldBound);
}
