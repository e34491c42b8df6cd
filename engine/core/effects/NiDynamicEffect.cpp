/*
 * Keeps the list of nodes an effect acts on and tells each node when it is added or removed, so
 * both sides hold the link. The first list entry is embedded in the effect and the rest are on the
 * heap, which shapes the attach and detach code. An empty list is one whose embedded entry has no
 * node.
 */
#include "engine/core/effects/NiDynamicEffect.h"

#include "engine/core/scene/NiNode.h"
#include "engine/core/stream/NiStream.h"
#include "engine/core/object/NiViewerStrings.h"

NiImplementTypeRecord(NiDynamicEffect, NiAVObject);

namespace {
unsigned int g_uiNextEffectIndex = 1;
constexpr unsigned int kVersion4100 = NiStream::PackVersion("4.1.0.0");
}  // namespace

// Each constructed effect takes the next number from a shared counter that starts at 1, so a clone
// built through a constructor gets its own index.
NiDynamicEffect::NiDynamicEffect(int eEffectType)
    : m_bOn(true), m_uiIndex(g_uiNextEffectIndex++), m_uiPushCount(0), m_uiRevID(1), m_eEffectType(eEffectType)
{
}

NiDynamicEffect::~NiDynamicEffect()
{
    // Without this the nodes would keep links to a destroyed effect.
    DetachAllAffectedNodes();
}

bool NiDynamicEffect::AttachAffectedNode(NiNode* pkNode)
{
    if (!pkNode)
        return false;
    for (const NodeEntry* pkEntry = GetAffectedNodeList(); pkEntry; pkEntry = pkEntry->m_pkNext) {
        if (pkEntry->m_pkNode == pkNode)
            return false;
    }
    // New nodes go to the front: the embedded entry's content moves to a heap entry, then the
    // embedded one is overwritten. Attaching A, B and C in turn gives the list C, B, A.
    if (m_kFirstNode.m_pkNode) {
        NodeEntry* pkMoved = new NodeEntry;
        pkMoved->m_pkNode = m_kFirstNode.m_pkNode;
        pkMoved->m_pkNext = m_kFirstNode.m_pkNext;
        m_kFirstNode.m_pkNext = pkMoved;
    }
    m_kFirstNode.m_pkNode = pkNode;
    // The link is recorded before the node is told, so a call back into this method for the same
    // node stops at the duplicate test.
    pkNode->AttachEffect(this);
    return true;
}

void NiDynamicEffect::DetachAffectedNode(NiNode* pkNode)
{
    if (!pkNode || !m_kFirstNode.m_pkNode)
        return;
    bool bFound = false;
    if (m_kFirstNode.m_pkNode == pkNode) {
        // The embedded entry cannot be deleted, so the second entry is copied into it and the heap
        // copy freed. Its next pointer must be saved first, because the copy overwrites it.
        NodeEntry* pkNext = m_kFirstNode.m_pkNext;
        if (pkNext) {
            m_kFirstNode = *pkNext;
            delete pkNext;
        } else {
            m_kFirstNode.m_pkNode = nullptr;
        }
        bFound = true;
    } else {
        for (NodeEntry* pkPrev = &m_kFirstNode; pkPrev->m_pkNext; pkPrev = pkPrev->m_pkNext) {
            NodeEntry* pkEntry = pkPrev->m_pkNext;
            if (pkEntry->m_pkNode == pkNode) {
                pkPrev->m_pkNext = pkEntry->m_pkNext;
                delete pkEntry;
                bFound = true;
                break;
            }
        }
    }
    // The node is told only after its entry is gone, so a call back for the same node finds
    // nothing to remove.
    if (bFound)
        pkNode->DetachEffect(this);
}

void NiDynamicEffect::DetachAllAffectedNodes()
{
    while (m_kFirstNode.m_pkNode)
        DetachAffectedNode(m_kFirstNode.m_pkNode);
}

unsigned int NiDynamicEffect::GetAffectedNodeCount() const
{
    unsigned int uiCount = 0;
    for (const NodeEntry* pkEntry = GetAffectedNodeList(); pkEntry; pkEntry = pkEntry->m_pkNext)
        ++uiCount;
    return uiCount;
}

bool NiDynamicEffect::IsVisual() const
{
    return false;
}

void NiDynamicEffect::UpdatePropertyState(NiPropertyState*) {}

void NiDynamicEffect::UpdateEffectState(NiDynamicEffectState*) {}

void NiDynamicEffect::Display(NiCamera*) {}

void NiDynamicEffect::UpdateWorldBound() {}

bool NiDynamicEffect::ReadFromStream(NiStream& kStream)
{
    if (!NiAVObject::ReadFromStream(kStream))
        return false;
    // Older files list their affected nodes here; the node side is what counts.
    if (kStream.GetFileVersion() < kVersion4100) {
        unsigned int uiCount = 0;
        // The count is checked against the remaining data before it is used. Entries take 4 bytes
        // each, so a count of 3 skips 12 bytes.
        if (!kStream.GetInput().ReadUInt32(uiCount) || !kStream.CheckRemaining(uiCount, 4))
            return false;
        kStream.GetInput().Skip(uiCount * 4);
    }
    return !kStream.GetInput().Failed();
}

void NiDynamicEffect::WriteToStream(NiStream& kStream)
{
    NiAVObject::WriteToStream(kStream);
}

bool NiDynamicEffect::EqualTo(const NiObject* pkObject) const
{
    if (!NiAVObject::EqualTo(pkObject))
        return false;
    // Only the number of nodes is compared, not which nodes they are.
    return GetAffectedNodeCount() == static_cast<const NiDynamicEffect*>(pkObject)->GetAffectedNodeCount();
}

void NiDynamicEffect::DescribeFields(NiTArray<char*>& kLines) const
{
    NiAVObject::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
    int iIndex = 0;
    for (const NodeEntry* pkEntry = GetAffectedNodeList(); pkEntry; pkEntry = pkEntry->m_pkNext, ++iIndex)
        kLines.Add(DescribeLine("node[%d] = %p", iIndex, static_cast<const void*>(pkEntry->m_pkNode)));
}

void NiDynamicEffect::CopyMembers(NiDynamicEffect* pkCopy)
{
    // The node list is not copied: its heap entries belong to this effect, and the nodes have not
    // been told of the copy.
    NiAVObject::CopyMembers(pkCopy);
    pkCopy->m_uiPushCount = m_uiPushCount;
    pkCopy->m_uiRevID = m_uiRevID;
}
