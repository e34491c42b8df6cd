/*
 * Picks a child from the time and lets the switch node draw it. Display maps the saved time into
 * one period, scales it to a frame number and stores that as the active index before the base
 * class draws. The period is a member with its own place in the file, while the bounce setting is
 * a flag bit.
 */
#include "libs/engine/core/scene/nodes/NiFltAnimationNode.h"

#include "libs/engine/core/object/NiViewerStrings.h"
#include "libs/engine/core/stream/NiStream.h"

#include <cmath>

NiImplementTypeRecord(NiFltAnimationNode, NiSwitchNode);

NiFltAnimationNode::NiFltAnimationNode()
    : m_fPeriod(1.0f)
{
}

NiFltAnimationNode::~NiFltAnimationNode() = default;

NiObject* NiFltAnimationNode::CreateObject()
{
    return new NiFltAnimationNode;
}

void NiFltAnimationNode::SetBounce(bool bBounce)
{
    m_usFlags = static_cast<unsigned short>(bBounce ? (m_usFlags | BOUNCE_MASK) : (m_usFlags & ~BOUNCE_MASK));
}

void NiFltAnimationNode::AttachChild(NiAVObject* pkChild, bool bFirstEmpty)
{
    NiSwitchNode::AttachChild(pkChild, bFirstEmpty);
    // Counted after the attach, so one means that the node holds a single child.
    if (m_kChildren.GetEffectiveSize() == 1)
        m_iIndex = 0;
}

NiPointer<NiAVObject> NiFltAnimationNode::SetAt(unsigned int uiIndex, NiAVObject* pkChild)
{
    NiPointer<NiAVObject> spOld = NiSwitchNode::SetAt(uiIndex, pkChild);
    if (m_kChildren.GetEffectiveSize() == 1)
        m_iIndex = 0;
    return spOld;
}

void NiFltAnimationNode::ComputeSelectiveUpdateFlags(bool& bSelectiveUpdate, bool bSelectiveUpdateTransforms,
                                                     bool& bRigid)
{
    NiNode::ComputeSelectiveUpdateFlags(bSelectiveUpdate, bSelectiveUpdateTransforms, bRigid);
    // Set after the base call, so that whatever it works out cannot leave this node out.
    bSelectiveUpdate = true;
    m_usFlags |= SELECTIVE_UPDATE;
}

void NiFltAnimationNode::SelectFrame(float fTime)
{
    const unsigned int uiCount = m_kChildren.GetEffectiveSize();
    // A period that is not a positive number (NaN included) selects nothing.
    if (uiCount == 0 || !(m_fPeriod > 0.0f))
        return;
    // fmod keeps the sign of the time: -0.25 with period 1 gives -0.25, which is moved to 0.75
    // below.
    float fR = std::fmod(fTime, m_fPeriod);
    if (fR < 0.0f)
        fR += m_fPeriod;
    float fFrame;
    if (GetBounce())
    {
        // The second half is mirrored onto the first. With 4 children and period 2, times 0.5 and
        // 1.5 both give frame 2.
        if (fR > m_fPeriod * 0.5f)
            fR = m_fPeriod - fR;
        fFrame = fR * (2.0f / m_fPeriod * static_cast<float>(uiCount));
    }
    else
    {
        fFrame = static_cast<float>(uiCount) * (fR / m_fPeriod);
    }
    // An infinite time or period leaves no frame to convert.
    if (!(fFrame >= 0.0f) || !std::isfinite(fFrame))
        return;
    // At the turning point of a bounce the frame equals the count (time 1 in that example gives
    // 4), so it is held at the last index, 3.
    m_iIndex =
        fFrame < static_cast<float>(uiCount) ? static_cast<int>(fFrame) : static_cast<int>(uiCount) - 1;
}

void NiFltAnimationNode::Display(NiCamera* pkCamera)
{
    SelectFrame(m_fSavedTime);
    NiSwitchNode::Display(pkCamera);
}

// --- Scene file ---

bool NiFltAnimationNode::ReadFromStream(NiStream& kStream)
{
    if (!NiSwitchNode::ReadFromStream(kStream))
        return false;
    // The period follows the switch node's data, the order WriteToStream uses.
    return kStream.GetInput().ReadFloat(m_fPeriod);
}

void NiFltAnimationNode::WriteToStream(NiStream& kStream)
{
    NiSwitchNode::WriteToStream(kStream);
    kStream.GetOutput().WriteFloat(m_fPeriod);
}

bool NiFltAnimationNode::EqualTo(const NiObject* pkObject) const
{
    if (!NiSwitchNode::EqualTo(pkObject))
        return false;
    const NiFltAnimationNode* pkOther = static_cast<const NiFltAnimationNode*>(pkObject);
    return m_fPeriod == pkOther->m_fPeriod && GetBounce() == pkOther->GetBounce();
}

void NiFltAnimationNode::DescribeFields(NiTArray<char*>& kLines) const
{
    NiSwitchNode::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
    kLines.Add(DescribeFloat("m_fPeriod", m_fPeriod));
    kLines.Add(DescribeBool("m_bBounce", GetBounce()));
}

NiObject* NiFltAnimationNode::CopyForClone()
{
    NiFltAnimationNode* pkCopy = new NiFltAnimationNode;
    CopyMembers(pkCopy);
    pkCopy->m_fPeriod = m_fPeriod;
    return pkCopy;
}
