/*
 * Gives triangle geometry its ray picking and the box tree that can speed it up. The tree is built
 * on demand over the world vertices and remembered together with the array it was built on;
 * replacing the model data, baking a transform or dropping the world vertices discards it. A pick
 * passes the culling and bound tests, then goes either through the tree or over the active
 * triangles in model space. AddPickResult turns a triangle hit into a record with the details the
 * picker asks for.
 */
#include "libs/engine/core/geometry/NiTriBasedGeom.h"

#include "libs/engine/core/geometry/IntersectRayTriangle.h"
#include "libs/engine/core/geometry/ScenePickerRayQuery.h"
#include "libs/engine/core/collision/OBBTree.h"
#include "libs/engine/core/object/NiViewerStrings.h"
#include "libs/engine/core/scene/ScenePicker.h"

NiImplementTypeRecord(NiTriBasedGeom, NiGeometry);

NiTriBasedGeom::NiTriBasedGeom()
    : m_pkOBBRoot(nullptr)
    , m_pkTreeVertices(nullptr)
{
}

NiTriBasedGeom::NiTriBasedGeom(NiTriBasedGeomData* pkData)
    : NiGeometry(pkData)
    , m_pkOBBRoot(nullptr)
    , m_pkTreeVertices(nullptr)
{
}

NiTriBasedGeom::~NiTriBasedGeom()
{
    DestroyOBBTree();
}

void NiTriBasedGeom::CopyMembers(NiTriBasedGeom* pkCopy)
{
    NiGeometry::CopyMembers(pkCopy);
    // The copy builds a tree of its own, since leaves point into the world vertices of the object
    // they were made for. Its bin size is 1, whatever the source's tree was built with.
    if (m_pkOBBRoot)
        pkCopy->CreateOBBTree(1);
}

void NiTriBasedGeom::DescribeFields(NiTArray<char*>& kLines) const
{
    NiGeometry::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
    kLines.Add(DescribePointer("m_pkOBBRoot", m_pkOBBRoot));
}

void NiTriBasedGeom::SetModelData(NiGeometryData* pkData)
{
    NiGeometry::SetModelData(pkData);
    DestroyOBBTree();
}

void NiTriBasedGeom::BakeTransform(const NiMatrix3& kRotate, const NiPoint3& kTranslate, bool bRelative)
{
    NiGeometry::BakeTransform(kRotate, kTranslate, bRelative);
    DestroyOBBTree();
}

void NiTriBasedGeom::DestroyWorldVertices()
{
    // The tree goes first, while the vertices its leaves point to still exist.
    DestroyOBBTree();
    NiGeometry::DestroyWorldVertices();
}

// --- Box tree ---

unsigned short* NiTriBasedGeom::BuildTriangleList() const
{
    NiTriBasedGeomData* pkData = GetTriData();
    const unsigned short usTriangles = pkData ? pkData->GetTriangleCount() : 0;
    // The caller frees the list with delete[]. The extra entry keeps the array from having no
    // elements when there are no triangles.
    unsigned short* pusList = new unsigned short[3u * usTriangles + 1];
    for (unsigned short t = 0; t < usTriangles; ++t)
        pkData->GetTriangleIndices(t, pusList[3u * t], pusList[3u * t + 1], pusList[3u * t + 2]);
    return pusList;
}

OBBTree* NiTriBasedGeom::CreateOBBTree(int iBinSize)
{
    NiTriBasedGeomData* pkData = GetTriData();
    if (!pkData)
        return m_pkOBBRoot;
    // The leaves keep pointers into the world vertices, so they must exist, and a tree over an
    // array that has since been replaced is built anew.
    const NiPoint3* pkWorld = CreateWorldVertices();
    // A tree that is still valid is returned as it is, so iBinSize counts only when a new one is
    // built.
    if (m_pkOBBRoot && m_pkTreeVertices == pkWorld)
        return m_pkOBBRoot;
    DestroyOBBTree();
    unsigned short* pusList = BuildTriangleList();
    m_pkOBBRoot = new OBBTree(pkData->GetTriangleCount(), pusList, pkData->GetVertexCount(),
                              pkData->GetVertices(), pkWorld, iBinSize);
    m_pkTreeVertices = pkWorld;
    delete[] pusList;
    return m_pkOBBRoot;
}

void NiTriBasedGeom::DestroyOBBTree()
{
    delete m_pkOBBRoot;
    m_pkOBBRoot = nullptr;
    // Cleared along with the root, so a later array at the same address can't be mistaken for the
    // one a tree was built on.
    m_pkTreeVertices = nullptr;
}

// Yields pointers into pkArray, not copies, and either all three or none: one index out of range
// makes all of them null. Without model data the count is 0, so each index is refused.
void NiTriBasedGeom::CornersAt(NiPoint3* pkArray, unsigned int i0, unsigned int i1, unsigned int i2,
                               NiPoint3*& pkP0, NiPoint3*& pkP1, NiPoint3*& pkP2) const
{
    const unsigned int usVertices = GetModelData() ? GetModelData()->GetVertexCount() : 0;
    if (!pkArray || i0 >= usVertices || i1 >= usVertices || i2 >= usVertices)
    {
        pkP0 = pkP1 = pkP2 = nullptr;
        return;
    }
    pkP0 = pkArray + i0;
    pkP1 = pkArray + i1;
    pkP2 = pkArray + i2;
}

void NiTriBasedGeom::LookUpCorners(NiPoint3* pkArray, unsigned short usTriangle, NiPoint3*& pkP0,
                                   NiPoint3*& pkP1, NiPoint3*& pkP2) const
{
    NiTriBasedGeomData* pkData = GetTriData();
    // 0xFFFF can't be a valid index when the vertex count has 16 bits, so a triangle out of range
    // runs into the check in CornersAt and comes back as three nulls.
    unsigned short i0 = 0xFFFF, i1 = 0xFFFF, i2 = 0xFFFF;
    if (pkData && usTriangle < pkData->GetTriangleCount())
        pkData->GetTriangleIndices(usTriangle, i0, i1, i2);
    CornersAt(pkArray, i0, i1, i2, pkP0, pkP1, pkP2);
}

// --- Picking ---

bool NiTriBasedGeom::FindRayIntersections(const NiPoint3& kOrigin, const NiPoint3& kDir, ScenePicker& kPicker)
{
    if (kPicker.m_bObserveAppCulled && GetAppCulled())
        return false;
    if (!RayHitsBound(kOrigin, kDir))
        return false;
    // For kind 0 touching the bound is already a hit. The record gets no triangle, point or
    // distance from here, just a zero colour.
    if (kPicker.m_iIntersectionKind == 0)
    {
        kPicker.AddResult(this)->m_kColor = NiColorA(0.0f, 0.0f, 0.0f, 0.0f);
        return true;
    }
    if (kPicker.m_bAllowBoxTrees && GetPropagationMode() == PROPAGATE_USE_OBBS)
        return PickThroughOBBTree(kOrigin, kDir, kPicker);
    return PickTriangles(kOrigin, kDir, kPicker);
}

bool NiTriBasedGeom::PickThroughOBBTree(const NiPoint3& kOrigin, const NiPoint3& kDir, ScenePicker& kPicker)
{
    OBBTree* pkTree = CreateOBBTree(1);
    if (!pkTree)
        return false;
    // The leaves read world vertices through stored pointers, so the transform is set and the
    // vertices are brought up to date before the ray enters the tree.
    pkTree->SetTransform(m_kWorld);
    UpdateWorldVertices();
    // The tree's own flag tells only about the last triangle it tried; any recorded hit counts.
    ScenePickerRayQuery kQuery(kPicker, *this);
    bool bLastHit = false;
    pkTree->FindRayIntersection(kOrigin, kDir, kQuery, bLastHit, this);
    return kQuery.GetHitCount() != 0;
}

bool NiTriBasedGeom::PickTriangles(const NiPoint3& kOrigin, const NiPoint3& kDir, ScenePicker& kPicker)
{
    NiTriBasedGeomData* pkData = GetTriData();
    // A scale of 0 has no inverse, so the ray couldn't be taken into model space.
    if (!pkData || !pkData->GetVertices() || m_kWorld.m_fScale == 0.0f)
        return false;
    // The ray in model space.
    const float fInvScale = 1.0f / m_kWorld.m_fScale;
    const NiPoint3 kModelOrigin =
        m_kWorld.m_Rotate.Transpose() * (kOrigin - m_kWorld.m_Translate) * fInvScale;
    // The direction is scaled like the origin and not normalised, so a parameter t marks the same
    // point on both rays. With scale 2, a world ray from z = -10 along (0,0,1) becomes one from -5
    // along (0,0,0.5); both reach z = 0 at t = 10.
    const NiPoint3 kModelDir = m_kWorld.m_Rotate.Transpose() * kDir * fInvScale;

    const NiPoint3* pkVertex = pkData->GetVertices();
    const unsigned short usVertices = pkData->GetVertexCount();
    const unsigned short usTriangles = pkData->GetActiveTriangleCount();
    bool bFound = false;
    for (unsigned short t = 0; t < usTriangles; ++t)
    {
        unsigned short i0, i1, i2;
        pkData->GetTriangleIndices(t, i0, i1, i2);
        if (i0 >= usVertices || i1 >= usVertices || i2 >= usVertices)
            continue;
        NiPoint3 kPoint;
        float fT, fU, fV;
        if (!IntersectRayTriangle(kModelOrigin, kModelDir, pkVertex[i0], pkVertex[i1], pkVertex[i2],
                                  kPicker.m_bFrontOnly, kPoint, fT, fU, fV))
            continue;
        if (!AddPickResult(kPicker, t, kPoint, fT, fU, fV))
            continue;
        bFound = true;
        // The first hit here is the first in triangle order, which need not be the one nearest to
        // the origin.
        if (kPicker.StopAtFirstHit())
            break;
    }
    return bFound;
}

bool NiTriBasedGeom::AddPickResult(ScenePicker& kPicker, unsigned short usTriangle,
                                   const NiPoint3& kModelPoint, float fT, float fU, float fV)
{
    NiTriBasedGeomData* pkData = GetTriData();
    // The tree is built over all triangles, so a hit found through it may lie beyond the active
    // count; such a hit is refused here.
    if (!pkData || !pkData->GetVertices() || usTriangle >= pkData->GetActiveTriangleCount())
        return false;
    unsigned short ai[3];
    pkData->GetTriangleIndices(usTriangle, ai[0], ai[1], ai[2]);
    const unsigned short usVertices = pkData->GetVertexCount();
    if (ai[0] >= usVertices || ai[1] >= usVertices || ai[2] >= usVertices)
        return false;

    const bool bWorld = kPicker.m_iCoordinateKind == 1;
    // Added only after the checks, so a refused hit leaves no empty record in the picker.
    ScenePickResult* pkResult = kPicker.AddResult(this);
    pkResult->m_kIntersection = bWorld ? m_kWorld * kModelPoint : kModelPoint;
    pkResult->m_fDistance = fT;
    pkResult->m_usTriangle = usTriangle;
    for (int c = 0; c < 3; ++c)
        pkResult->m_ausVertex[c] = ai[c];
    // Barycentric weights of the three corners, adding up to 1: fU = 0.25 and fV = 0.5 give 0.25,
    // 0.25 and 0.5. Texture, colour and smooth normal are all blended with them.
    const float afWeight[3] = {1.0f - fU - fV, fU, fV};
    const NiPoint2* pkTexture = pkData->GetTextureSet(0);
    if (kPicker.m_bReturnTexture && pkTexture)
    {
        NiPoint2 kUV(0.0f, 0.0f);
        for (int c = 0; c < 3; ++c)
        {
            kUV.x += pkTexture[ai[c]].x * afWeight[c];
            kUV.y += pkTexture[ai[c]].y * afWeight[c];
        }
        pkResult->m_kTexture = kUV;
    }
    const NiColorA* pkColor = pkData->GetColors();
    if (kPicker.m_bReturnColor && pkColor)
    {
        NiColorA kColor(0.0f, 0.0f, 0.0f, 0.0f);
        for (int c = 0; c < 3; ++c)
            kColor = kColor + pkColor[ai[c]] * afWeight[c];
        pkResult->m_kColor = kColor;
    }
    if (kPicker.m_bReturnNormal)
    {
        const NiPoint3* pkVertex = pkData->GetVertices();
        const NiPoint3* pkNormal = pkData->GetNormals();
        NiPoint3 kNormal(0.0f, 0.0f, 0.0f);
        if (kPicker.m_bSmoothNormal && pkNormal)
        {
            for (int c = 0; c < 3; ++c)
                kNormal += pkNormal[ai[c]] * afWeight[c];
        }
        else
        {
            const NiPoint3& P = pkVertex[ai[0]];
            const NiPoint3& Q = pkVertex[ai[1]];
            const NiPoint3& R = pkVertex[ai[2]];
            // The face normal follows the winding: P (0,0,0), Q (1,0,0), R (0,1,0) give (1,0,0) x
            // (-1,1,0) = (0,0,1). It also stands in when smooth normals are wanted but the data
            // has none.
            kNormal = (Q - P).Cross(R - Q);
        }
        const float fLength = kNormal.Length();
        // A degenerate triangle or normals that cancel out yield a zero normal instead of a
        // division by almost nothing.
        kNormal = fLength > 1e-6f ? kNormal * (1.0f / fLength) : NiPoint3(0.0f, 0.0f, 0.0f);
        // Rotation alone is enough: translation doesn't apply to directions, and leaving out the
        // scale keeps the unit length.
        pkResult->m_kNormal = bWorld ? m_kWorld.m_Rotate * kNormal : kNormal;
    }
    return true;
}
