/*
 * Picks the geometry to hold back for sorted drawing. RegisterObject judges by the alpha property
 * in the renderer's current property state, not by the object itself, so that state must already
 * belong to the geometry being registered.
 */
#include "libs/engine/core/camera/NiAlphaAccumulator.h"

#include "libs/engine/core/properties/NiAlphaProperty.h"
#include "libs/engine/core/properties/NiPropertyState.h"
#include "libs/engine/core/camera/NiCamera.h"
#include "libs/engine/core/render/NiRenderer.h"

NiImplementTypeRecord(NiAlphaAccumulator, NiClusterAccumulator);

NiAlphaAccumulator::NiAlphaAccumulator()
    : NiClusterAccumulator(false)
    , m_bObserveNoSortHint(true)
{
}

NiAlphaAccumulator::~NiAlphaAccumulator() = default;

NiObject* NiAlphaAccumulator::CreateObject()
{
    return new NiAlphaAccumulator;
}

NiObject* NiAlphaAccumulator::CopyForClone()
{
    NiAlphaAccumulator* pkCopy = new NiAlphaAccumulator;
    pkCopy->m_bObserveNoSortHint = m_bObserveNoSortHint;
    RememberClone(this, pkCopy);
    return pkCopy;
}

bool NiAlphaAccumulator::RegisterObject(NiAVObject* pkGeometry)
{
    if (!pkGeometry || !m_pkCamera)
        return false;
    NiRenderer* pkRenderer = m_pkCamera->GetRenderer();
    NiPropertyState* pkState = pkRenderer ? pkRenderer->GetCurrentPropertyState() : nullptr;
    NiProperty* pkAlpha = pkState ? pkState->GetProperty(NiProperty::ALPHA) : nullptr;
    if (!pkAlpha)
        return false;
    const unsigned short usFlags = pkAlpha->GetFlags();
    // Bit 0 must be set for an object to be kept. With the hint observed, flags of 0x0001 are
    // collected while 0x2001 is refused by the next test.
    if (!(usFlags & 0x0001))
        return false;
    if (m_bObserveNoSortHint && (usFlags & NO_SORTER_FLAG))
        return false;
    Collect(pkGeometry);
    return true;
}
