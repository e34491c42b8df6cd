#include "libs/engine/core/scene/nodes/NiBSPNode.h"

#include "libs/engine/core/object/NiViewerStrings.h"
#include "libs/engine/core/camera/NiCamera.h"
#include "libs/engine/core/stream/NiStream.h"

NiImplementTypeRecord(NiBSPNode, NiNode);

NiBSPNode::NiBSPNode()
{
    // Two children, one per side. The array still grows by one: a further child must be
    // held, or it would keep a parent that does not know it.
    m_kChildren.SetCapacity(2);
}

NiBSPNode::~NiBSPNode() = default;

NiObject* NiBSPNode::CreateObject()
{
    return new NiBSPNode;
}

void NiBSPNode::UpdateWorldTransform()
{
    NiNode::UpdateWorldTransform();
    const NiPoint3 kNormal = m_kWorld.m_Rotate * m_kModelPlane.GetNormal();
    m_kWorldPlane.SetNormal(kNormal);
    m_kWorldPlane.SetConstant(m_kModelPlane.GetConstant() * m_kWorld.m_fScale +
                              kNormal.Dot(m_kWorld.m_Translate));
}

void NiBSPNode::BakeTransform(const NiMatrix3& kRotate, const NiPoint3& kTranslate, bool bRelative)
{
    NiMatrix3 kOwnRotate = kRotate;
    NiPoint3 kOwnTranslate = kTranslate;
    if (bRelative && !BakeTransformToOwnSpace(kRotate, kTranslate, kOwnRotate, kOwnTranslate))
        return;
    // A plane n . x = c moved by x' = R x + T is n' . x' = c + n' . T with n' = inverse(R)t n.
    // A singular rotation has no such plane: the plane then stays as it is.
    NiMatrix3 kInverse;
    if (kOwnRotate.Inverse(kInverse))
    {
        const NiPoint3 kNormal = kInverse.Transpose() * m_kModelPlane.GetNormal();
        m_kModelPlane.SetConstant(m_kModelPlane.GetConstant() + kNormal.Dot(kOwnTranslate));
        m_kModelPlane.SetNormal(kNormal);
    }
    NiNode::BakeTransform(kOwnRotate, kOwnTranslate, false);
}

void NiBSPNode::Display(NiCamera* pkCamera)
{
    const NiPoint3& kNormal = m_kWorldPlane.GetNormal();
    const float fConstant = m_kWorldPlane.GetConstant();
    // The camera's side; on the plane, the side its view direction points to.
    float fSide = kNormal.Dot(pkCamera->GetWorldTranslate()) - fConstant;
    if (fSide == 0.0f)
        fSide = kNormal.Dot(pkCamera->GetWorldDirection()) - fConstant;

    NiAVObject* pkFirst = m_kChildren.GetAt(0);
    NiAVObject* pkSecond = m_kChildren.GetAt(1);
    if (fSide < 0.0f)
    {
        NiAVObject* pkSwap = pkFirst;
        pkFirst = pkSecond;
        pkSecond = pkSwap;
    }
    if (pkFirst)
        pkFirst->CullAndDisplay(pkCamera);
    if (pkSecond)
        pkSecond->CullAndDisplay(pkCamera);
}

// --- Scene file ---

bool NiBSPNode::ReadFromStream(NiStream& kStream)
{
    if (!NiNode::ReadFromStream(kStream))
        return false;
    float afPlane[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (!kStream.GetInput().ReadFloats(afPlane, 4))
        return false;
    m_kModelPlane = NiPlane(NiPoint3(afPlane[0], afPlane[1], afPlane[2]), afPlane[3]);
    return true;
}

void NiBSPNode::WriteToStream(NiStream& kStream)
{
    NiNode::WriteToStream(kStream);
    const NiPoint3& kNormal = m_kModelPlane.GetNormal();
    const float afPlane[4] = {kNormal.x, kNormal.y, kNormal.z, m_kModelPlane.GetConstant()};
    kStream.GetOutput().WriteFloats(afPlane, 4);
}

bool NiBSPNode::EqualTo(const NiObject* pkObject) const
{
    return NiNode::EqualTo(pkObject) &&
           m_kModelPlane == static_cast<const NiBSPNode*>(pkObject)->m_kModelPlane;
}

void NiBSPNode::DescribeFields(NiTArray<char*>& kLines) const
{
    NiNode::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
    kLines.Add(DescribePlane(m_kModelPlane));
    kLines.Add(DescribePlane(m_kWorldPlane));
}

NiObject* NiBSPNode::CopyForClone()
{
    NiBSPNode* pkCopy = new NiBSPNode;
    CopyChildren(pkCopy);
    pkCopy->m_kModelPlane = m_kModelPlane;
    return pkCopy;
}
