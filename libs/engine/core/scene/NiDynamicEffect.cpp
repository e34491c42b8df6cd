/*
 * Keeps the two-sided link between an effect and the nodes it affects, and gives each effect its
 * index. Attaching and detaching change the effect's own list first and then tell the node; the
 * destructor detaches whatever nodes are left. The update and display overrides at this level are
 * empty, so those calls do nothing unless a derived effect overrides them.
 */
#include "libs/engine/core/scene/NiDynamicEffect.h"

#include "libs/engine/core/render/NiRenderer.h"
#include "libs/engine/core/scene/NiNode.h"
#include "libs/engine/core/stream/NiStream.h"
#include "libs/engine/core/object/NiViewerStrings.h"

NiImplementTypeRecord(NiDynamicEffect, NiAVObject);

namespace
{
// One counter serves all effect types, so indices rise in creation order; effect states sort by
// them.
unsigned int g_uiNextEffectIndex = 1;
constexpr unsigned int kVersion4100 = NiStream::PackVersion("4.1.0.0");
} // namespace

NiDynamicEffect::NiDynamicEffect(int eEffectType)
    : m_bOn(true)
    , m_uiIndex(g_uiNextEffectIndex++)
    , m_uiPushCount(0)
    , m_uiRevID(1)
    , m_eEffectType(eEffectType)
{
}

NiDynamicEffect::~NiDynamicEffect()
{
    NiRenderer::NotifyEffectDestroyed(this);
    DetachAllAffectedNodes();
}

bool NiDynamicEffect::AttachAffectedNode(NiNode* pkNode)
{
    if (!pkNode || m_kAffectedNodes.Contains(pkNode))
        return false;
    m_kAffectedNodes.AddHead(pkNode);
    // The entry is already in the list here, so a nested call for the same node returns false.
    pkNode->AttachEffect(this);
    return true;
}

void NiDynamicEffect::DetachAffectedNode(NiNode* pkNode)
{
    if (m_kAffectedNodes.Remove(pkNode))
        pkNode->DetachEffect(this);
}

void NiDynamicEffect::DetachAllAffectedNodes()
{
    // The head is read afresh each time because the detach removes that entry.
    while (const NodeEntry* pkFirst = m_kAffectedNodes.GetHead())
        DetachAffectedNode(pkFirst->m_kItem);
}

bool NiDynamicEffect::IsVisual() const
{
    return false;
}

void NiDynamicEffect::UpdatePropertyState(NiPropertyState*)
{
}

void NiDynamicEffect::UpdateEffectState(NiDynamicEffectState*)
{
}

void NiDynamicEffect::Display(NiCamera*)
{
}

void NiDynamicEffect::UpdateWorldBound()
{
}

bool NiDynamicEffect::ReadFromStream(NiStream& kStream)
{
    if (!NiAVObject::ReadFromStream(kStream))
        return false;
    // Older files list their affected nodes here; the node side is what counts.
    if (kStream.GetFileVersion() < kVersion4100)
    {
        unsigned int uiCount = 0;
        // The count is checked before the multiplication: 0x40000000 entries would wrap uiCount *
        // 4 to 0.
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
    // Only the counts are compared, so effects on different nodes can still be equal.
    return GetAffectedNodeCount() == static_cast<const NiDynamicEffect*>(pkObject)->GetAffectedNodeCount();
}

void NiDynamicEffect::DescribeFields(NiTArray<char*>& kLines) const
{
    NiAVObject::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
    int iIndex = 0;
    for (const NodeEntry* pkEntry = GetAffectedNodeList(); pkEntry; pkEntry = pkEntry->m_pkNext, ++iIndex)
        kLines.Add(DescribeLine("node[%d] = %p", iIndex, static_cast<const void*>(pkEntry->m_kItem)));
}

void NiDynamicEffect::CopyMembers(NiDynamicEffect* pkCopy)
{
    NiAVObject::CopyMembers(pkCopy);
    // The copy keeps the index from its own construction, and its node list is left alone.
    pkCopy->m_uiPushCount = m_uiPushCount;
    pkCopy->m_uiRevID = m_uiRevID;
}
