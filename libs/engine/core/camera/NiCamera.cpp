/*
 * Turns a world transform, a frustum and a port into culling planes, view axes and a world-to-clip
 * matrix, and draws a scene with them. ComputePlanesAndMatrix rebuilds the derived values that
 * culling and the conversions read, so it has to run after the transform or frustum changes.
 * Render hands the camera to the renderer, culls and draws the scene, then draws the screen
 * polygons and textures. Loading works in two steps: link ids are read first and turned into
 * objects later, in the same order.
 */
#include "libs/engine/core/camera/NiCamera.h"

#include "libs/engine/core/object/NiViewerStrings.h"
#include "libs/engine/core/render/NiAccumulator.h"
#include "libs/engine/core/scene/NiNode.h"
#include "libs/engine/core/stream/NiStream.h"

NiImplementTypeRecord(NiCamera, NiAVObject);

namespace
{

// Files from this version on carry a second link list, the one for screen textures.
constexpr unsigned int kVersion4104 = NiStream::PackVersion("4.1.0.4");

// Cameras link themselves in on construction and out on destruction. The nodes lie inside the
// cameras, so the list owns nothing.
NiIntrusiveList g_kCameras;

NiPoint3 Normalised(NiPoint3 kVector)
{
    kVector.Normalize();
    return kVector;
}

} // namespace

NiCamera::NiCamera()
    : m_kScreenPolygons(5, 5)
    , m_kScreenTextures(5, 5)
    , m_fLODAdjust(1.0f)
{
    // The culling record points at this camera's own plane array, so recomputed planes take effect
    // without setting it again.
    m_kCulling.m_pkPlanes = m_akPlanes;
    m_kCulling.m_uiPlaneCount = MAX_PLANES;
    m_kCulling.m_uiActivePlanes = MAX_PLANES;
    ComputePlanesAndMatrix();
    m_kWorldBound.SetCenter(m_kWorld.m_Translate);
    // The back pointer is what lets FromCameraLink get from a list node to its camera.
    m_kCameraLink.m_pkCamera = this;
    g_kCameras.PushFront(&m_kCameraLink);
}

NiCamera::~NiCamera()
{
    // The node is part of this object, so it must leave the list before the memory goes. The
    // shared culling pointer is cleared for the same reason if it still refers to this camera.
    g_kCameras.Unlink(&m_kCameraLink);
    if (NiAVObject::GetCullingPlanes() == &m_kCulling)
        NiAVObject::SetCullingPlanes(nullptr);
}

NiObject* NiCamera::CreateObject()
{
    return new NiCamera;
}

NiIntrusiveList& NiCamera::GetCameraList()
{
    return g_kCameras;
}

// The node must come from the camera list, since the cast does not check it. Null gives null.
NiCamera* NiCamera::FromCameraLink(NiIntrusiveNode* pkNode)
{
    return pkNode ? static_cast<CameraLink*>(pkNode)->m_pkCamera : nullptr;
}

// --- Frustum, planes and matrix ---

void NiCamera::SetViewFrustum(const NiFrustum& kFrustum)
{
    m_kFrustum = kFrustum;
    ComputePlanesAndMatrix();
}

void NiCamera::UpdateWorldBound()
{
    // The bound is centred on the camera's position; its radius is not touched here.
    m_kWorldBound.SetCenter(m_kWorld.m_Translate);
}

void NiCamera::UpdateWorldTransform()
{
    // The base call has to come first because the planes and matrix are derived from the new
    // m_kWorld.
    NiAVObject::UpdateWorldTransform();
    ComputePlanesAndMatrix();
}

// Column 0 of the world rotation is the view direction, column 1 up and column 2 right. The
// frustum must have a non-zero width, height and depth, as all three are divisors.
void NiCamera::ComputePlanesAndMatrix()
{
    const NiMatrix3& kRotate = m_kWorld.m_Rotate;
    const NiPoint3& L = m_kWorld.m_Translate;
    const NiPoint3 D = kRotate.GetCol(0);
    const NiPoint3 U = kRotate.GetCol(1);
    const NiPoint3 R = kRotate.GetCol(2);
    m_kWorldDir = D;
    m_kWorldUp = U;
    m_kWorldRight = R;

    const NiFrustum& F = m_kFrustum;
    // Plane normals point into the frustum. Near and far face each other along the view direction,
    // at their distances from the camera.
    m_akPlanes[NEAR_PLANE] = NiPlane(D, L + D * F.m_fNear);
    m_akPlanes[FAR_PLANE] = NiPlane(-D, L + D * F.m_fFar);
    // The side values are slopes at unit distance, not extents on the near plane. With left at
    // -0.5 the normal runs along R + 0.5 D, so a point 2 ahead and 1 to the left gives -1 + 1 = 0
    // and lies on the plane. All four side planes pass through the camera's position.
    m_akPlanes[LEFT_PLANE] = NiPlane(Normalised((D + R * F.m_fLeft).Cross(U)), L);
    m_akPlanes[RIGHT_PLANE] = NiPlane(Normalised((D + R * F.m_fRight).Cross(-U)), L);
    m_akPlanes[TOP_PLANE] = NiPlane(Normalised((D + U * F.m_fTop).Cross(R)), L);
    m_akPlanes[BOTTOM_PLANE] = NiPlane(Normalised((D + U * F.m_fBottom).Cross(-R)), L);

    // Rows with a point written as (P, 1): x, y, depth, w.
    const float afW[4] = {D.x, D.y, D.z, -D.Dot(L)};
    // The fourth term subtracts the camera's position, so a row times (P, 1) gives the offset of P
    // from the camera along that axis.
    const float afR[4] = {R.x, R.y, R.z, -R.Dot(L)};
    const float afU[4] = {U.x, U.y, U.z, -U.Dot(L)};
    const float fWidth = F.m_fRight - F.m_fLeft;
    const float fHeight = F.m_fTop - F.m_fBottom;
    const float fDepth = F.m_fFar - F.m_fNear;
    for (int i = 0; i < 4; ++i)
    {
        // The second term shifts an off-centre frustum back to the middle. For sides at -0.5 and
        // 0.5, a point 10 ahead and 5 to the right gives x = 10 and w = 10, which is 1 after
        // division: the right edge.
        m_aafWorldToClip[0][i] = 2.0f / fWidth * afR[i] - (F.m_fRight + F.m_fLeft) / fWidth * afW[i];
        m_aafWorldToClip[1][i] = 2.0f / fHeight * afU[i] - (F.m_fTop + F.m_fBottom) / fHeight * afW[i];
        m_aafWorldToClip[2][i] = F.m_fFar / fDepth * afW[i];
        m_aafWorldToClip[3][i] = afW[i];
    }
    // Makes depth run from 0 at near to 1 at far after division by w. With near 1 and far 101,
    // distance 1 gives 1.01 - 1.01 = 0, and distance 101 gives 102.01 - 1.01 = 101, divided by
    // 101.
    m_aafWorldToClip[2][3] -= F.m_fNear * F.m_fFar / fDepth;
}

// Gives the value before division by w. Row 3 is the distance along the view direction.
float NiCamera::Row(int iRow, const NiPoint3& P) const
{
    const float* pfRow = m_aafWorldToClip[iRow];
    return pfRow[0] * P.x + pfRow[1] * P.y + pfRow[2] * P.z + pfRow[3];
}

void NiCamera::SetPlaneBits(const unsigned int* puiBits)
{
    for (int i = 0; i < 4; ++i)
        m_kCulling.m_auiPlaneBits[i] = puiBits[i];
}

// --- Drawing ---

void NiCamera::Render()
{
    // The local pointer keeps the renderer alive until EndFrame, even if the camera's own pointer
    // changes during drawing.
    NiPointer<NiRenderer> spRenderer = m_spRenderer;
    if (!spRenderer)
        return;
    spRenderer->SetCameraData(m_kWorld.m_Translate, m_kWorldDir, m_kWorldUp, m_kWorldRight, m_kFrustum,
                              m_kPort);
    spRenderer->BeginFrame();

    if (m_spScene && m_spScene->IsVisual())
    {
        // Held here so that it can be put back after the cull. If it refuses to start, the
        // renderer works without one for this scene.
        NiPointer<NiAccumulator> spAccumulator = spRenderer->GetAccumulator();
        if (spAccumulator && !spAccumulator->StartAccumulating(this))
            spRenderer->SetAccumulator(nullptr);

        // This camera's planes for the cull; a render inside a render gets its own back.
        NiFrustumPlanes* pkOuter = NiAVObject::GetCullingPlanes();
        // Each cull starts with clear plane bits and the full plane count, so nothing carries over
        // from the previous render.
        for (unsigned int& uiWord : m_kCulling.m_auiPlaneBits)
            uiWord = 0;
        m_kCulling.m_uiActivePlanes = MAX_PLANES;
        NiAVObject::SetCullingPlanes(&m_kCulling);
        m_spScene->CullAndDisplay(this);

        // Asks the renderer again instead of using spAccumulator, so an accumulator that failed to
        // start is not finished.
        if (NiAccumulator* pkAccumulator = spRenderer->GetAccumulator())
            pkAccumulator->FinishAccumulating();
        NiAVObject::SetCullingPlanes(pkOuter);
        spRenderer->SetAccumulator(spAccumulator);
    }

    // Drawn after the scene and its accumulated objects, and also when there is no visible scene.
    // Both calls must stay before EndFrame.
    DrawScreenPolygons();
    DrawScreenTextures();
    spRenderer->EndFrame();
}

void NiCamera::ClearViewport(unsigned int uiFlags)
{
    if (m_spRenderer)
        m_spRenderer->ClearBuffer(&m_kPort, uiFlags);
}

void NiCamera::DisplayFrame()
{
    if (m_spRenderer)
        m_spRenderer->DisplayFrame();
}

void NiCamera::PassPlaneMask()
{
    // The mask is the inverse of the low six plane bits: clear bits give 0x3F, and bits of 0x05
    // give 0x3A.
    if (m_spRenderer)
        m_spRenderer->SetPlaneMask(0, 0, 0, ~m_kCulling.m_auiPlaneBits[0] & 0x3F);
}

void NiCamera::DrawScreenPolygons()
{
    if (!m_spRenderer)
        return;
    for (unsigned int i = 0; i < m_kScreenPolygons.GetSize(); ++i)
    {
        // Slots in the array may be empty, so each entry is tested before use.
        if (NiScreenPolygon* pkPolygon = m_kScreenPolygons.GetAt(i))
            pkPolygon->Draw(m_spRenderer);
    }
}

void NiCamera::DrawScreenTextures()
{
    if (!m_spRenderer)
        return;
    for (unsigned int i = 0; i < m_kScreenTextures.GetSize(); ++i)
    {
        if (NiScreenTexture* pkTexture = m_kScreenTextures.GetAt(i))
            pkTexture->Draw(m_spRenderer);
    }
}

void NiCamera::InvalidateScreenPolygons()
{
    for (unsigned int i = 0; i < m_kScreenPolygons.GetSize(); ++i)
    {
        // Only bit 0 is added; change bits that are already set stay set.
        if (NiScreenPolygon* pkPolygon = m_kScreenPolygons.GetAt(i))
            pkPolygon->SetChanged(static_cast<unsigned short>(pkPolygon->GetChanged() | 1));
    }
}

void NiCamera::DetachScreenTexture(NiScreenTexture* pkScreenTexture)
{
    if (!pkScreenTexture)
        return;
    for (unsigned int i = 0; i < m_kScreenTextures.GetSize(); ++i)
    {
        if (m_kScreenTextures.GetAt(i) == pkScreenTexture)
        {
            // Removes the first match only and leaves at once, so the loop does not go on over a
            // changed array.
            m_kScreenTextures.RemoveAt(i);
            return;
        }
    }
}

// --- Conversions ---

bool NiCamera::WorldPointToScreen(const NiPoint3& kPoint, float& fX, float& fY) const
{
    // This is the distance in front of the camera. Points at or behind it are refused, which also
    // keeps the divisions below away from zero.
    const float fW = Row(3, kPoint);
    if (fW <= 0.00001f)
        return false;
    const float fClipX = Row(0, kPoint) / fW;
    const float fClipY = Row(1, kPoint) / fW;
    if (fClipX < -1.0f || fClipX > 1.0f || fClipY < -1.0f || fClipY > 1.0f)
        return false;
    // Maps -1 to 1 onto the port. With a port from 0 to 1, a clip x of 0.5 gives 0.25 + 0.5 =
    // 0.75. fX and fY are written only on success.
    fX = fClipX * (m_kPort.m_fRight - m_kPort.m_fLeft) * 0.5f + (m_kPort.m_fLeft + m_kPort.m_fRight) * 0.5f;
    fY = fClipY * (m_kPort.m_fTop - m_kPort.m_fBottom) * 0.5f + (m_kPort.m_fBottom + m_kPort.m_fTop) * 0.5f;
    return true;
}

bool NiCamera::ViewportPointToFrustum(float fX, float fY, float& fFrustumX, float& fFrustumY) const
{
    const NiFloatRect& P = m_kPort;
    const NiFrustum& F = m_kFrustum;
    // A linear map from port to frustum: with a port from 0 to 1 and sides at -0.5 and 0.5, 0.75
    // gives 0.25. Both results are written even when the point lies outside the port and the
    // return value is false.
    fFrustumX = F.m_fLeft + (fX - P.m_fLeft) / (P.m_fRight - P.m_fLeft) * (F.m_fRight - F.m_fLeft);
    fFrustumY = F.m_fBottom + (fY - P.m_fBottom) / (P.m_fTop - P.m_fBottom) * (F.m_fTop - F.m_fBottom);
    return fX >= P.m_fLeft && fX <= P.m_fRight && fY >= P.m_fBottom && fY <= P.m_fTop;
}

bool NiCamera::WindowPointToRay(unsigned int uiX, unsigned int uiY, NiPoint3& kOrigin, NiPoint3& kDir) const
{
    if (!m_spRenderer)
        return false;
    float fX = 0.0f;
    float fY = 0.0f;
    if (!m_spRenderer->WindowToViewportPoint(uiX, uiY, fX, fY))
        return false;
    float fFrustumX = 0.0f;
    float fFrustumY = 0.0f;
    if (!ViewportPointToFrustum(fX, fY, fFrustumX, fFrustumY))
        return false;
    // Frustum coordinates are slopes at unit distance, so they scale the right and up axes
    // directly. The ray starts at the camera, and neither output is written on failure.
    kDir = Normalised(m_kWorldDir + m_kWorldRight * fFrustumX + m_kWorldUp * fFrustumY);
    kOrigin = m_kWorld.m_Translate;
    return true;
}

bool NiCamera::FitNearFarToBound(const NiBound& kBound)
{
    // The distance is measured along the view direction, so it is negative for a centre behind the
    // camera. A bound wholly behind is refused and the frustum stays as it was.
    const float fDistance = (kBound.GetCenter() - m_kWorld.m_Translate).Dot(m_kWorldDir);
    const float fRadius = kBound.GetRadius();
    if (fDistance + fRadius <= 0.0f)
        return false;
    m_kFrustum.m_fFar = fDistance + fRadius;
    float fNear = fDistance - fRadius;
    // Near is kept to at least a ten-thousandth of far and at least 0.1. Distance 50 with radius
    // 10 gives 40 and 60; distance 5 with radius 10 gives far 15 and near -5, raised first to
    // 0.0015 and then to 0.1.
    if (fNear < m_kFrustum.m_fFar / 10000.0f)
        fNear = m_kFrustum.m_fFar / 10000.0f;
    if (fNear < 0.1f)
        fNear = 0.1f;
    m_kFrustum.m_fNear = fNear;
    UpdateWorldTransform();
    UpdateWorldBound();
    return true;
}

bool NiCamera::LookAtWorldPoint(const NiPoint3& kTarget, const NiPoint3& kUp)
{
    // Points from the target back to the camera, so its negative becomes the view direction. A
    // target practically at the camera's position gives no direction and is refused.
    NiPoint3 kBack = m_kWorld.m_Translate - kTarget;
    if (kBack.SqrLength() < 1e-10f)
        return false;
    kBack = Normalised(kBack);
    NiPoint3 kSide = Normalised(kUp.Cross(kBack));
    // A proper unit vector has a squared length of 1. A smaller value means kUp was zero or
    // parallel to the view, so there was nothing to normalise.
    if (kSide.SqrLength() < 0.5f)
        return false;
    NiPoint3 kNewUp = Normalised(kBack.Cross(kSide));
    if (kNewUp.SqrLength() < 0.5f)
        return false;
    if (m_pkParent)
    {
        // The axes were built in world space but m_kLocal is relative to the parent. Multiplying
        // with the vector on the left applies the transposed rotation, which undoes the parent's.
        const NiMatrix3& kParent = m_pkParent->GetWorldRotate();
        kBack = kBack * kParent;
        kSide = kSide * kParent;
        kNewUp = kNewUp * kParent;
    }
    NiMatrix3 kRotate;
    // The column order of direction, up and right must match what ComputePlanesAndMatrix reads.
    kRotate.SetColumns(-kBack, kNewUp, kSide);
    m_kLocal.m_Rotate = kRotate;
    InvalidateScreenPolygons();
    UpdateWorldTransform();
    UpdateWorldBound();
    return true;
}

// Computes a box around a sphere, with x and y in clip units from -1 to 1 and z from 0 to 1.
void NiCamera::ComputeBoundScreenBox(const NiPoint3& S, float fRadius, NiPoint3& kMin, NiPoint3& kMax) const
{
    const NiPoint3& L = m_kWorld.m_Translate;
    const float fDepth = m_kFrustum.m_fFar - m_kFrustum.m_fNear;
    const float fE = (S - L).Dot(m_kWorldDir) - m_kFrustum.m_fNear;
    // Depth is linear here, unlike the matrix's depth row. With near 1, far 101, a centre 51 ahead
    // and radius 10, z runs from 0.4 to 0.6.
    kMin.z = (fE - fRadius) / fDepth;
    kMax.z = (fE + fRadius) / fDepth;

    // kA points to the right and kB up, both at right angles to the line of sight. The four points
    // are therefore the left, right, bottom and top of the sphere as seen from the camera.
    const NiPoint3 kA = Normalised((S - L).Cross(m_kWorldUp));
    const NiPoint3 kB = Normalised(m_kWorldRight.Cross(S - L));
    const NiPoint3 akPoints[4] = {S - kA * fRadius, S + kA * fRadius, S - kB * fRadius, S + kB * fRadius};
    float afW[4];
    bool bBehind = false;
    for (int i = 0; i < 4; ++i)
    {
        afW[i] = Row(3, akPoints[i]);
        if (afW[i] <= 0.00001f)
            bBehind = true;
    }
    // A point at or behind the camera cannot be projected, so the box takes the full width and
    // height.
    if (bBehind)
    {
        kMin.x = kMin.y = -1.0f;
        kMax.x = kMax.y = 1.0f;
    }
    else
    {
        kMin.x = Row(0, akPoints[0]) / afW[0];
        kMax.x = Row(0, akPoints[1]) / afW[1];
        kMin.y = Row(1, akPoints[2]) / afW[2];
        kMax.y = Row(1, akPoints[3]) / afW[3];
    }

    // Limits both ends while keeping their order. With limits of -1 and 1, the range 0.5 to 1.7
    // becomes 0.5 to 1, and -1.5 to -1.2 collapses to -1 at both ends.
    auto Clamp = [](float& fMin, float& fMax, float fLow, float fHigh)
    {
        if (fMin < fLow)
        {
            fMin = fLow;
            if (fMax < fLow)
                fMax = fLow;
            else if (fMax > fHigh)
                fMax = fHigh;
        }
        else if (fMax > fHigh)
        {
            fMax = fHigh;
            if (fMin > fHigh)
                fMin = fHigh;
        }
    };
    Clamp(kMin.x, kMax.x, -1.0f, 1.0f);
    Clamp(kMin.y, kMax.y, -1.0f, 1.0f);
    Clamp(kMin.z, kMax.z, 0.0f, 1.0f);
}

// --- Scene file ---

NiObject* NiCamera::CopyForClone()
{
    NiCamera* pkCopy = new NiCamera;
    CopyMembers(pkCopy);
    // The matrix, axes and planes are copied as they stand, so the clone has matching values
    // without a fresh transform update.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            pkCopy->m_aafWorldToClip[r][c] = m_aafWorldToClip[r][c];
    pkCopy->m_kWorld.m_Translate = m_kWorld.m_Translate;
    pkCopy->m_kWorldDir = m_kWorldDir;
    pkCopy->m_kWorldUp = m_kWorldUp;
    pkCopy->m_kWorldRight = m_kWorldRight;
    pkCopy->m_kFrustum = m_kFrustum;
    pkCopy->m_kPort = m_kPort;
    pkCopy->m_fLODAdjust = m_fLODAdjust;
    for (int i = 0; i < MAX_PLANES; ++i)
        pkCopy->m_akPlanes[i] = m_akPlanes[i];
    for (unsigned int i = 0; i < m_kScreenPolygons.GetSize(); ++i)
    {
        NiScreenPolygon* pkPolygon = m_kScreenPolygons.GetAt(i);
        // Empty slots are stored as null so that entries keep their index in the clone. Existing
        // entries are cloned, not shared.
        pkCopy->m_kScreenPolygons.StoreAtGrowing(
            i, pkPolygon ? static_cast<NiScreenPolygon*>(pkPolygon->CopyForClone()) : nullptr);
    }
    for (unsigned int i = 0; i < m_kScreenTextures.GetSize(); ++i)
    {
        NiScreenTexture* pkTexture = m_kScreenTextures.GetAt(i);
        pkCopy->m_kScreenTextures.StoreAtGrowing(
            i, pkTexture ? static_cast<NiScreenTexture*>(pkTexture->CopyForClone()) : nullptr);
    }
    return pkCopy;
}

bool NiCamera::ReadFromStream(NiStream& kStream)
{
    if (!NiAVObject::ReadFromStream(kStream))
        return false;
    NiBoundedReader& kIn = kStream.GetInput();
    NiFrustum& F = m_kFrustum;
    // The order of these values is the file's layout and must match WriteToStream.
    float* apfValues[] = {&F.m_fLeft, &F.m_fRight, &F.m_fTop, &F.m_fBottom, &F.m_fNear, &F.m_fFar};
    for (float* pfValue : apfValues)
        kIn.ReadFloat(*pfValue);
    kIn.ReadFloat(m_kPort.m_fLeft);
    kIn.ReadFloat(m_kPort.m_fRight);
    kIn.ReadFloat(m_kPort.m_fTop);
    kIn.ReadFloat(m_kPort.m_fBottom);
    kIn.ReadFloat(m_fLODAdjust);
    // Reads the scene's id, then the polygon list, then the texture list if the version has one.
    // ResolveLinks has to take them in this same order.
    kStream.ReadLinkId();
    kStream.ReadLinkIdList();
    if (kStream.GetFileVersion() >= kVersion4104)
        kStream.ReadLinkIdList();
    ComputePlanesAndMatrix();
    // The single reads are not checked; the reader's failure state is tested once at the end.
    return !kIn.Failed();
}

void NiCamera::ResolveLinks(NiStream& kStream)
{
    NiAVObject::ResolveLinks(kStream);
    m_spScene = static_cast<NiAVObject*>(kStream.GetNextLinkedObject(&NiAVObject::ms_kTypeRecord));
    const unsigned int uiPolygons = kStream.GetNextLinkCount();
    for (unsigned int i = 0; i < uiPolygons; ++i)
        m_kScreenPolygons.StoreAtGrowing(
            i, static_cast<NiScreenPolygon*>(kStream.GetNextLinkedObject(&NiScreenPolygon::ms_kTypeRecord)));
    // This must be the same version test as in ReadFromStream, or the links that follow would no
    // longer line up.
    if (kStream.GetFileVersion() >= kVersion4104)
    {
        const unsigned int uiTextures = kStream.GetNextLinkCount();
        for (unsigned int i = 0; i < uiTextures; ++i)
            m_kScreenTextures.StoreAtGrowing(i, static_cast<NiScreenTexture*>(kStream.GetNextLinkedObject(
                                                    &NiScreenTexture::ms_kTypeRecord)));
    }
}

bool NiCamera::RegisterForSave(NiStream& kStream)
{
    // When the base refuses, the scene, polygons and textures are not visited from here.
    if (!NiAVObject::RegisterForSave(kStream))
        return false;
    if (m_spScene)
        m_spScene->RegisterForSave(kStream);
    for (unsigned int i = 0; i < m_kScreenPolygons.GetSize(); ++i)
    {
        if (NiScreenPolygon* pkPolygon = m_kScreenPolygons.GetAt(i))
            pkPolygon->RegisterForSave(kStream);
    }
    for (unsigned int i = 0; i < m_kScreenTextures.GetSize(); ++i)
    {
        if (NiScreenTexture* pkTexture = m_kScreenTextures.GetAt(i))
            pkTexture->RegisterForSave(kStream);
    }
    return true;
}

// Writes the count and then one link per slot, empty ones included, so each entry keeps its index
// when loaded.
template <class T>
void NiCamera::WriteEntries(NiStream& kStream, const NiTArray<NiPointer<T>>& kEntries)
{
    kStream.GetOutput().WriteUInt32(kEntries.GetSize());
    for (unsigned int i = 0; i < kEntries.GetSize(); ++i)
        kStream.WriteLinkId(kEntries.GetAt(i));
}

void NiCamera::WriteToStream(NiStream& kStream)
{
    NiAVObject::WriteToStream(kStream);
    NiBinaryWriter& kOut = kStream.GetOutput();
    const NiFrustum& F = m_kFrustum;
    const float afValues[] = {F.m_fLeft,      F.m_fRight,        F.m_fTop,        F.m_fBottom,
                              F.m_fNear,      F.m_fFar,          m_kPort.m_fLeft, m_kPort.m_fRight,
                              m_kPort.m_fTop, m_kPort.m_fBottom, m_fLODAdjust};
    // The count must equal the length of afValues: six frustum values, four port values and the
    // detail adjustment.
    kOut.WriteFloats(afValues, 11);
    kStream.WriteLinkId(m_spScene);
    WriteEntries(kStream, m_kScreenPolygons);
    WriteEntries(kStream, m_kScreenTextures);
}

// Compares slot by slot by content, not by pointer. Two empty slots match, but an empty one never
// matches a filled one.
template <class T>
bool NiCamera::EqualEntries(const NiTArray<NiPointer<T>>& kA, const NiTArray<NiPointer<T>>& kB)
{
    if (kA.GetSize() != kB.GetSize())
        return false;
    for (unsigned int i = 0; i < kA.GetSize(); ++i)
    {
        const NiObject* pkA = kA.GetAt(i);
        const NiObject* pkB = kB.GetAt(i);
        if (!pkA || !pkB)
        {
            if (pkA || pkB)
                return false;
        }
        else if (!pkA->EqualTo(pkB))
        {
            return false;
        }
    }
    return true;
}

bool NiCamera::EqualTo(const NiObject* pkObject) const
{
    if (!NiAVObject::EqualTo(pkObject))
        return false;
    // The cast relies on the base comparison having turned away objects of another type.
    const NiCamera* pkOther = static_cast<const NiCamera*>(pkObject);
    // The scene, the renderer and the derived planes and matrix are not compared here.
    return m_kFrustum == pkOther->m_kFrustum && m_kPort == pkOther->m_kPort &&
           m_fLODAdjust == pkOther->m_fLODAdjust &&
           EqualEntries(m_kScreenPolygons, pkOther->m_kScreenPolygons) &&
           EqualEntries(m_kScreenTextures, pkOther->m_kScreenTextures);
}

void NiCamera::DescribeFields(NiTArray<char*>& kLines) const
{
    NiAVObject::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
    const NiFrustum& F = m_kFrustum;
    kLines.Add(DescribeLine("%s = (N=%g,F=%g,L=%g,R=%g,T=%g,B=%g)", "m_kFrustum", F.m_fNear, F.m_fFar,
                            F.m_fLeft, F.m_fRight, F.m_fTop, F.m_fBottom));
    kLines.Add(DescribeLine("%s = (L=%g,R=%g,T=%g,B=%g)", "m_kPort", m_kPort.m_fLeft, m_kPort.m_fRight,
                            m_kPort.m_fTop, m_kPort.m_fBottom));
    kLines.Add(DescribePoint3("m_kWorldDir", m_kWorldDir));
    kLines.Add(DescribePoint3("m_kWorldUp", m_kWorldUp));
    kLines.Add(DescribePoint3("m_kWorldRight", m_kWorldRight));
}
