/*
 * Turns a subtree towards the camera at draw time. The update methods save the time, leave the
 * world rotation unturned and widen the bound about the node's origin. Display then recomputes the
 * world transform, multiplies in a turn chosen by the mode, updates the children again with the
 * saved values so that they follow it, and draws. An update must come before drawing for the saved
 * time to be current.
 */
#include "libs/engine/core/scene/nodes/NiBillboardNode.h"

#include "libs/engine/core/math/NiMath.h"
#include "libs/engine/core/object/NiEnumLine.h"
#include "libs/engine/core/camera/NiCamera.h"
#include "libs/engine/core/stream/NiStream.h"

#include <cmath>

NiImplementTypeRecord(NiBillboardNode, NiNode);

namespace
{

constexpr unsigned int kVersion4203 = NiStream::PackVersion("4.2.0.3");

// Indexed by the mode's value, so the order must match FaceMode.
const char* const kModeNames[] = {"ALWAYS_FACE_CAMERA", "ROTATE_ABOUT_UP", "RIGID_FACE_CAMERA",
                                  "ALWAYS_FACE_CENTER", "RIGID_FACE_CENTER"};

// Columns from an axis to face along, an up and a right vector (all in the node's space): the
// turn about the facing axis that brings the up vector nearest to the node's y axis.
NiMatrix3 FacingRotation(const NiPoint3& kAt, const NiPoint3& kUp, const NiPoint3& kRight)
{
    NiMatrix3 kRotation;
    // The node's y axis projected onto the up/right plane is up * up.y + right * right.y, and this
    // is its length. Normalised, it becomes the y column; the x column is perpendicular to it in
    // the same plane. With up (0, 1, 0) and right (1, 0, 0) the columns are right and up
    // themselves.
    const float fLength = std::sqrt(kUp.y * kUp.y + kRight.y * kRight.y);
    if (fLength > 1e-6f)
    {
        kRotation.SetColumns((kRight * kUp.y - kUp * kRight.y) / fLength,
                             (kUp * kUp.y + kRight * kRight.y) / fLength, kAt);
    }
    else
    {
        // The facing axis runs along the node's y axis, so the projection vanishes and cannot be
        // divided by its length.
        kRotation.SetColumns(-kRight, -kUp, kAt);
    }
    return kRotation;
}

// The camera's axes turned so that its back axis points from the node at the camera; false when
// the camera sits at the node.
bool TurnTowardsCenter(const NiCamera* pkCamera, const NiPoint3& kPosition, NiPoint3& kBack, NiPoint3& kUp,
                       NiPoint3& kRight)
{
    NiPoint3 kToCamera = pkCamera->GetWorldTranslate() - kPosition;
    // The limit is on the squared distance: about 0.032 units.
    if (kToCamera.Dot(kToCamera) < 0.001f)
        return false;
    kToCamera.Normalize();
    kBack = -pkCamera->GetWorldDirection();
    kUp = pkCamera->GetWorldUpVector();
    kRight = pkCamera->GetWorldRightVector();
    const float fCos = kToCamera.Dot(kBack);
    // Nearly aligned already: the cross product below would be too short to give an axis.
    if (fCos >= 0.999999f)
        return true;
    NiPoint3 kAxis = kToCamera.Cross(kBack);
    kAxis.Normalize();
    NiMatrix3 kTurn;
    kTurn.MakeRotation(NiACos(fCos), kAxis.x, kAxis.y, kAxis.z);
    kBack = kToCamera;
    kUp = kTurn * kUp;
    kRight = kTurn * kRight;
    return true;
}

} // namespace

NiBillboardNode::NiBillboardNode()
    : m_fSavedTime(0.0f)
    , m_bSavedUpdateControllers(true)
{
    SetMode(ROTATE_ABOUT_UP);
}

NiBillboardNode::~NiBillboardNode() = default;

NiObject* NiBillboardNode::CreateObject()
{
    return new NiBillboardNode;
}

void NiBillboardNode::SetMode(FaceMode eMode)
{
    // Only the three mode bits change; mode 4 becomes 0x1000 and the other flags stay.
    m_usFlags =
        static_cast<unsigned short>((m_usFlags & ~FACE_MODE_MASK) |
                                    ((static_cast<unsigned int>(eMode) << FACE_MODE_SHIFT) & FACE_MODE_MASK));
}

// --- Update ---

void NiBillboardNode::UpdateDownward(float fTime, bool bUpdateControllers)
{
    m_fSavedTime = fTime;
    m_bSavedUpdateControllers = bUpdateControllers;
    NiNode::UpdateDownward(fTime, bUpdateControllers);
    UpdateWorldBound();
}

void NiBillboardNode::SelectiveUpdate(float fTime)
{
    // The controller setting is not touched, so Display reuses that of the last UpdateDownward.
    m_fSavedTime = fTime;
    NiNode::SelectiveUpdate(fTime);
    UpdateWorldBound();
}

void NiBillboardNode::SelectiveUpdateRigid(float fTime)
{
    m_fSavedTime = fTime;
    NiNode::SelectiveUpdateRigid(fTime);
    UpdateWorldBound();
}

void NiBillboardNode::UpdateWorldBound()
{
    // The merged bound is made fresh each time, so the widening below does not pile up.
    NiNode::UpdateWorldBound();
    if (m_kChildren.GetEffectiveSize() == 0)
        return;
    const NiPoint3& kCenter = m_kWorld.m_Translate;
    const float fMoved = (m_kWorldBound.GetCenter() - kCenter).Length();
    // The subtree turns about the node's origin, so a sphere centred there must reach the far side
    // of the merged one: radius 2 with its centre 3 away gives radius 5.
    m_kWorldBound.SetCenterAndRadius(kCenter, m_kWorldBound.GetRadius() + fMoved);
}

// --- Drawing ---

void NiBillboardNode::RotateToCamera(const NiCamera* pkCamera)
{
    // Drops the turn of the previous draw, which would otherwise be multiplied in again below.
    UpdateWorldTransform();
    const NiMatrix3& kR = m_kWorld.m_Rotate;
    // Vectors in the node's space: transpose(R) x v.
    auto Local = [&kR](const NiPoint3& kVector) { return kVector * kR; };

    // Stays the identity for modes 5-7 and for a camera at the node.
    NiMatrix3 kTurn = kIdentityMatrix;
    NiPoint3 kBack;
    NiPoint3 kUp;
    NiPoint3 kRight;
    switch (GetMode())
    {
        case ALWAYS_FACE_CAMERA:
            kTurn = FacingRotation(Local(-pkCamera->GetWorldDirection()), Local(pkCamera->GetWorldUpVector()),
                                   Local(pkCamera->GetWorldRightVector()));
            break;
        case ROTATE_ABOUT_UP:
        {
            const NiPoint3 kToCamera =
                Local(pkCamera->GetWorldTranslate() - m_kWorld.m_Translate) / m_kWorld.m_fScale;
            const float fLength = std::sqrt(kToCamera.x * kToCamera.x + kToCamera.y * kToCamera.y);
            // Straight above or below the node there is no turn to choose.
            if (fLength >= 1e-12f)
            {
                // The negative y axis ends up towards the camera: a camera at (0, -5, 0) gives the
                // identity, one at (5, 0, 0) gives the columns (0, 1, 0), (-1, 0, 0), (0, 0, 1).
                kTurn.SetColumns(NiPoint3(-kToCamera.y, kToCamera.x, 0.0f) / fLength,
                                 NiPoint3(-kToCamera.x, -kToCamera.y, 0.0f) / fLength,
                                 NiPoint3(0.0f, 0.0f, 1.0f));
            }
            break;
        }
        case RIGID_FACE_CAMERA:
            kTurn.SetColumns(Local(pkCamera->GetWorldRightVector()), Local(pkCamera->GetWorldUpVector()),
                             Local(-pkCamera->GetWorldDirection()));
            break;
        case ALWAYS_FACE_CENTER:
            if (TurnTowardsCenter(pkCamera, m_kWorld.m_Translate, kBack, kUp, kRight))
                kTurn = FacingRotation(Local(kBack), Local(kUp), Local(kRight));
            break;
        case RIGID_FACE_CENTER:
            if (TurnTowardsCenter(pkCamera, m_kWorld.m_Translate, kBack, kUp, kRight))
                kTurn.SetColumns(Local(kRight), Local(kUp), Local(kBack));
            break;
    }
    // The turn is expressed in the node's space, so it goes on the right.
    m_kWorld.m_Rotate = kR * kTurn;
}

void NiBillboardNode::Display(NiCamera* pkCamera)
{
    RotateToCamera(pkCamera);
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i)
    {
        NiAVObject* pkChild = m_kChildren.GetAt(i);
        // The last update placed the children under the unturned rotation, so they are updated
        // again before drawing.
        if (pkChild)
            pkChild->UpdateDownward(m_fSavedTime, m_bSavedUpdateControllers);
    }
    NiNode::Display(pkCamera);
}

// --- Scene file ---

bool NiBillboardNode::ReadFromStream(NiStream& kStream)
{
    if (!NiNode::ReadFromStream(kStream))
        return false;
    // Older files keep the mode one bit lower: bits 12-15 move up by one.
    if (kStream.GetFileVersion() < kVersion4203)
        m_usFlags = static_cast<unsigned short>(((m_usFlags & 0xF000) << 1) | (m_usFlags & 0x0FFF));
    return true;
}

bool NiBillboardNode::EqualTo(const NiObject* pkObject) const
{
    return NiNode::EqualTo(pkObject) && GetMode() == static_cast<const NiBillboardNode*>(pkObject)->GetMode();
}

void NiBillboardNode::DescribeFields(NiTArray<char*>& kLines) const
{
    NiNode::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
    kLines.Add(DescribeEnum("m_eMode", static_cast<int>(GetMode()), kModeNames, 5));
}

NiObject* NiBillboardNode::CopyForClone()
{
    NiBillboardNode* pkCopy = new NiBillboardNode;
    CopyChildren(pkCopy);
    return pkCopy;
}
