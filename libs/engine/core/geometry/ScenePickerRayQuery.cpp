#include "libs/engine/core/geometry/ScenePickerRayQuery.h"

#include "libs/engine/core/geometry/IntersectRayTriangle.h"
#include "libs/engine/core/geometry/NiTriBasedGeom.h"
#include "libs/engine/core/scene/ScenePicker.h"

ScenePickerRayQuery::ScenePickerRayQuery(ScenePicker& kPicker, NiTriBasedGeom& kGeometry)
    : m_kPicker(kPicker)
    , m_kGeometry(kGeometry)
{
}

bool ScenePickerRayQuery::IntersectTriangle(const NiPoint3& kOrigin, const NiPoint3& kDir,
                                            const NiPoint3& kP0, const NiPoint3& kP1, const NiPoint3& kP2,
                                            NiPoint3& kPoint, float& fT, float& fU, float& fV)
{
    return IntersectRayTriangle(kOrigin, kDir, kP0, kP1, kP2, m_kPicker.m_bFrontOnly, kPoint, fT, fU, fV);
}

bool ScenePickerRayQuery::AddHit(NiAVObject*, unsigned short usTriangle, const NiPoint3& kPoint, float fT,
                                 float fU, float fV)
{
    // The ray parameter and the corner weights are the same in world and model space: the
    // model ray is the world ray brought back by the inverse transform.
    const NiTransform& kWorld = m_kGeometry.GetWorldTransform();
    if (kWorld.m_fScale == 0.0f)
        return false;
    const NiPoint3 kModelPoint =
        kWorld.m_Rotate.Transpose() * (kPoint - kWorld.m_Translate) * (1.0f / kWorld.m_fScale);
    if (!m_kGeometry.AddPickResult(m_kPicker, usTriangle, kModelPoint, fT, fU, fV))
        return false;
    ++m_uiHits;
    return m_kPicker.StopAtFirstHit();
}
