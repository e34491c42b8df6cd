// ScenePickerRayQuery: lets a box tree's ray query run for a scene picker. The tree tests world
// triangles; each hit is brought back to model space and recorded by the geometry the same way
// as a pick without the tree.
#pragma once

#include "libs/engine/core/collision/OBBTree.h"

class NiTriBasedGeom;
class ScenePicker;

class ScenePickerRayQuery : public OBBRayQuery
{
public:
    ScenePickerRayQuery(ScenePicker& kPicker, NiTriBasedGeom& kGeometry);

    bool IntersectTriangle(const NiPoint3& kOrigin, const NiPoint3& kDir, const NiPoint3& kP0,
                           const NiPoint3& kP1, const NiPoint3& kP2, NiPoint3& kPoint, float& fT, float& fU,
                           float& fV) override;
    // Stops the walk after the first record when the picker asks for the first hit only.
    bool AddHit(NiAVObject* pkOwner, unsigned short usTriangle, const NiPoint3& kPoint, float fT, float fU,
                float fV) override;

    unsigned int GetHitCount() const { return m_uiHits; }

private:
    ScenePicker& m_kPicker;
    NiTriBasedGeom& m_kGeometry;
    unsigned int m_uiHits = 0;
};
