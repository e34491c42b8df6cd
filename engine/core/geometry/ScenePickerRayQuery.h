// ScenePickerRayQuery: lets a box tree's ray query run for a scene picker. The tree tests world
// triangles; hits go to the picker as records of the geometry, in the coordinates it asks for.
#pragma once

#include "engine/core/collision/OBBTree.h"
#include "engine/core/math/NiTransform.h"

class ScenePicker;

class ScenePickerRayQuery : public OBBRayQuery
{
public:
    // kWorld: the geometry's world transform, to bring hits back to model space when asked.
    ScenePickerRayQuery(ScenePicker& kPicker, const NiTransform& kWorld);

    bool IntersectTriangle(const NiPoint3& kOrigin, const NiPoint3& kDir, const NiPoint3& kP0,
                           const NiPoint3& kP1, const NiPoint3& kP2, NiPoint3& kPoint, float& fT) override;
    bool WantsNormals() const override;
    void AddHit(NiAVObject* pkOwner, const NiPoint3& kPoint, float fT, const NiPoint3& kNormal) override;

    unsigned int GetHitCount() const { return m_uiHits; }

private:
    ScenePicker& m_kPicker;
    const NiTransform& m_kWorld;
    unsigned int m_uiHits = 0;
};
