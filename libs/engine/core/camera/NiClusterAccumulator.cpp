/*
 * Collects geometry while a scene is culled and draws it only when the pass finishes. Each
 * registered object is stored with the plane bits the camera held at that moment. Finishing sorts
 * the list, draws each object under its own saved bits, then empties the list and drops the
 * camera. Registering works only between a successful start and the finish, since it needs the
 * camera.
 */
#include "libs/engine/core/camera/NiClusterAccumulator.h"

#include "libs/engine/core/camera/NiCamera.h"
#include "libs/engine/core/render/NiRenderer.h"

NiImplementTypeRecord(NiClusterAccumulator, NiAccumulator);

NiClusterAccumulator::NiClusterAccumulator(bool bBoundsAsPoints)
    : m_kCollected(2)
    , m_kSorter(bBoundsAsPoints)
{
}

NiClusterAccumulator::~NiClusterAccumulator() = default;

NiObject* NiClusterAccumulator::CreateObject()
{
    return new NiClusterAccumulator(false);
}

NiObject* NiClusterAccumulator::CopyForClone()
{
    NiClusterAccumulator* pkCopy = new NiClusterAccumulator(false);
    RememberClone(this, pkCopy);
    return pkCopy;
}

bool NiClusterAccumulator::StartAccumulating(NiCamera* pkCamera)
{
    if (!NiAccumulator::StartAccumulating(pkCamera))
        return false;
    m_kSorter.SetCamera(pkCamera);
    return true;
}

void NiClusterAccumulator::Collect(NiAVObject* pkGeometry)
{
    // Drawing happens after the cull has moved on, so the bits valid for this object must be
    // stored with it now.
    pkGeometry->SetSavedPlaneBits(m_pkCamera->GetPlaneBits());
    m_kCollected.AddTail(pkGeometry);
}

bool NiClusterAccumulator::RegisterObject(NiAVObject* pkGeometry)
{
    if (!pkGeometry || !m_pkCamera)
        return false;
    Collect(pkGeometry);
    return true;
}

void NiClusterAccumulator::FinishAccumulating()
{
    if (!m_pkCamera)
        return;
    NiCamera* pkCamera = m_pkCamera;
    NiRenderer* pkRenderer = pkCamera->GetRenderer();

    m_kSorter.Sort(m_kCollected);
    m_kSorter.BeginIteration();
    while (NiAVObject* pkGeometry = m_kSorter.Next())
    {
        // GetPlaneBits points into the camera's live array, which SetPlaneBits is about to
        // overwrite, so the words are copied out first.
        unsigned int auiSaved[4];
        const unsigned int* puiBits = pkCamera->GetPlaneBits();
        for (int i = 0; i < 4; ++i)
            auiSaved[i] = puiBits[i];
        pkCamera->SetPlaneBits(pkGeometry->GetSavedPlaneBits());
        if (pkRenderer)
            pkRenderer->DrawImmediate(pkCamera, pkGeometry);
        pkCamera->SetPlaneBits(auiSaved);
    }
    m_kSorter.EndIteration();

    // The nodes go back to the list's free chain; the blocks stay for the next frame.
    NiTListIterator kPos = m_kCollected.GetHeadPos();
    while (kPos)
        m_kCollected.RemoveAt(kPos);
    m_kSorter.SetCamera(nullptr);
    NiAccumulator::FinishAccumulating();
}
