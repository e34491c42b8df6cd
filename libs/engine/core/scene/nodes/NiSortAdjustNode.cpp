/*
 * Draws a subtree under a chosen accumulator and saves, loads, compares and clones that choice.
 * Display swaps the renderer's accumulator around the plain NiNode drawing. When loading,
 * ReadFromStream takes the mode and a link id, and ResolveLinks later turns that id into the
 * accumulator.
 */
#include "libs/engine/core/scene/nodes/NiSortAdjustNode.h"

#include "libs/engine/core/camera/NiCamera.h"
#include "libs/engine/core/stream/NiStream.h"

NiImplementTypeRecord(NiSortAdjustNode, NiNode);

NiSortAdjustNode::NiSortAdjustNode()
    : m_uiSortingMode(SORTING_INHERIT)
{
}

NiSortAdjustNode::~NiSortAdjustNode() = default;

NiObject* NiSortAdjustNode::CreateObject()
{
    return new NiSortAdjustNode;
}

void NiSortAdjustNode::Display(NiCamera* pkCamera)
{
    NiRenderer* pkRenderer = pkCamera->GetRenderer();
    // Without a renderer there is no accumulator to swap, and an unknown mode such as 7 also lands
    // here.
    if (!pkRenderer || (m_uiSortingMode != SORTING_OFF && m_uiSortingMode != SORTING_SUBSORT))
    {
        NiNode::Display(pkCamera);
        return;
    }

    // The counted pointer keeps the renderer's accumulator alive until it is put back at the end.
    NiPointer<NiAccumulator> spSaved = pkRenderer->GetAccumulator();
    if (m_uiSortingMode == SORTING_OFF)
    {
        pkRenderer->SetAccumulator(nullptr);
        NiNode::Display(pkCamera);
    }
    else
    {
        pkRenderer->SetAccumulator(m_spAccumulator);
        if (m_spAccumulator && m_spAccumulator->StartAccumulating(pkCamera))
        {
            NiNode::Display(pkCamera);
            m_spAccumulator->FinishAccumulating();
        }
        else
        {
            // A missing accumulator, or one that fails to start, falls back to drawing at once, as
            // in SORTING_OFF.
            pkRenderer->SetAccumulator(nullptr);
            NiNode::Display(pkCamera);
        }
    }
    pkRenderer->SetAccumulator(spSaved);
}

// --- Scene file ---

bool NiSortAdjustNode::ReadFromStream(NiStream& kStream)
{
    if (!NiNode::ReadFromStream(kStream))
        return false;
    return kStream.GetInput().ReadUInt32(m_uiSortingMode) && kStream.ReadLinkId();
}

void NiSortAdjustNode::ResolveLinks(NiStream& kStream)
{
    // The base goes first because links are handed out in the order their ids were read.
    NiNode::ResolveLinks(kStream);
    m_spAccumulator =
        static_cast<NiAccumulator*>(kStream.GetNextLinkedObject(&NiAccumulator::ms_kTypeRecord));
}

bool NiSortAdjustNode::RegisterForSave(NiStream& kStream)
{
    if (!NiNode::RegisterForSave(kStream))
        return false;
    if (m_spAccumulator)
        m_spAccumulator->RegisterForSave(kStream);
    return true;
}

void NiSortAdjustNode::WriteToStream(NiStream& kStream)
{
    NiNode::WriteToStream(kStream);
    kStream.GetOutput().WriteUInt32(m_uiSortingMode);
    kStream.WriteLinkId(m_spAccumulator);
}

bool NiSortAdjustNode::EqualTo(const NiObject* pkObject) const
{
    if (!NiNode::EqualTo(pkObject))
        return false;
    const NiSortAdjustNode* pkOther = static_cast<const NiSortAdjustNode*>(pkObject);
    if (m_uiSortingMode != pkOther->m_uiSortingMode)
        return false;
    // With one accumulator missing, the nodes are equal only if both are missing.
    if (!m_spAccumulator || !pkOther->m_spAccumulator)
        return !m_spAccumulator && !pkOther->m_spAccumulator;
    return m_spAccumulator->EqualTo(pkOther->m_spAccumulator);
}

NiObject* NiSortAdjustNode::CopyForClone()
{
    NiSortAdjustNode* pkCopy = new NiSortAdjustNode;
    CopyChildren(pkCopy);
    pkCopy->m_uiSortingMode = m_uiSortingMode;
    // The clone gets its own copy, so the two nodes never accumulate into the same object.
    if (m_spAccumulator)
        pkCopy->m_spAccumulator = static_cast<NiAccumulator*>(m_spAccumulator->CopyForClone());
    return pkCopy;
}
