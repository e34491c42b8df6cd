/*
 * Connects a box tree's ray query to a scene picker. The triangle test and the wish for normals
 * follow the picker's settings, and each reported hit becomes a result record of the picker. Hits
 * come in world space and are turned back into the geometry's model space unless the picker wants
 * them as they are.
 */
#include "engine/core/geometry/ScenePickerRayQuery.h"

#include "engine/core/geometry/IntersectRayTriangle.h"
#include "engine/core/scene/ScenePicker.h"

// Both arguments are kept by reference, so they must outlive the query.
ScenePickerRayQuery::ScenePickerRayQuery(ScenePicker& kPicker, const NiTransform& kWorld)
    : m_kPicker(kPicker)
    , m_kWorld(kWorld)
{
}

bool ScenePickerRayQuery::IntersectTriangle(const NiPoint3& kOrigin, const NiPoint3& kDir,
                                            const NiPoint3& kP0, const NiPoint3& kP1, const NiPoint3& kP2,
                                            NiPoint3& kPoint, float& fT)
{
    float fU, fV;
    return IntersectRayTriangle(kOrigin, kDir, kP0, kP1, kP2, m_kPicker.m_bFrontOnly, kPoint, fT, fU, fV);
}

bool ScenePickerRayQuery::WantsNormals() const
{
    return m_kPicker.m_bReturnNormal;
}

void ScenePickerRayQuery::AddHit(NiAVObject* pkOwner, const NiPoint3& kPoint, float fT,
                                 const NiPoint3& kNormal)
{
    ++m_uiHits;
    ScenePickResult* pkResult = m_kPicker.AddResult(pkOwner);
    // The ray parameter is the same in world and model space: the model ray is the world ray
    // brought back by the inverse transform.
    pkResult->m_fDistance = fT;
    // A zero scale has no inverse, so such a hit stays in world space.
    if (m_kPicker.m_iCoordinateKind == 1 || m_kWorld.m_fScale == 0.0f)
    {
        pkResult->m_kIntersection = kPoint;
        if (m_kPicker.m_bReturnNormal)
            pkResult->m_kNormal = kNormal;
        return;
    }
    // For a pure rotation the transpose is the inverse. With no rotation, translation (10,0,0) and
    // scale 2, the world point (14,0,0) becomes (2,0,0).
    const NiMatrix3 kInverse = m_kWorld.m_Rotate.Transpose();
    pkResult->m_kIntersection = kInverse * (kPoint - m_kWorld.m_Translate) * (1.0f / m_kWorld.m_fScale);
    if (m_kPicker.m_bReturnNormal)
        pkResult->m_kNormal = kInverse * kNormal;
}
