// OBBRoot: anchors a geometry's box tree to the geometry: the time step and world velocity of
// the running query, and the world transform with a revision raised at every change.
#pragma once

#include "engine/core/math/NiPoint3.h"
#include "engine/core/math/NiTransform.h"

class NiAVObject;
class OBBNode;
class ScenePicker;

class OBBRoot
{
public:
    // A leaf over triangle 0 for fewer than two triangles, else a tree over all of them.
    OBBRoot(unsigned short usTriangles, const unsigned short* pusTriList, const NiPoint3* pkModel,
            const NiPoint3* pkWorld, int iBuildArgument);
    virtual ~OBBRoot();
    OBBRoot(const OBBRoot&) = delete;
    OBBRoot& operator=(const OBBRoot&) = delete;

    // False against itself; trees whose transform changed are told first.
    virtual bool TestCollision(OBBRoot* pkOther, int iValue, int iOtherValue);
    virtual int FindCollisions(OBBRoot* pkOther, NiAVObject* pkRoot, NiAVObject* pkOtherRoot,
                               NiAVObject* pkObject, NiAVObject* pkOtherObject, int iValue, int iOtherValue);
    virtual int FindRayIntersection(const NiPoint3& kOrigin, const NiPoint3& kDir, ScenePicker& kPicker,
                                    bool& bHit, NiAVObject* pkOwner, unsigned int uiRevision);

    // Stores a different transform and raises the revision; an equal one changes nothing.
    void SetTransform(const NiTransform& kWorld);
    const NiTransform& GetTransform() const { return m_kWorld; }
    unsigned int GetRevision() const { return m_uiRevision; }
    bool TransformChanged() const { return m_bTransformChanged; }
    float GetTimeStep() const { return m_fTimeStep; }
    void SetTimeStep(float fTime) { m_fTimeStep = fTime; }
    const NiPoint3& GetWorldVelocity() const { return m_kWorldVelocity; }
    void SetWorldVelocity(const NiPoint3& kVelocity) { m_kWorldVelocity = kVelocity; }
    OBBNode* GetTree() const { return m_pkTree; }

private:
    void PassTransform();

    float m_fTimeStep;
    OBBNode* m_pkTree;
    bool m_bTransformChanged;
    NiPoint3 m_kWorldVelocity;
    NiTransform m_kWorld;
    unsigned int m_uiRevision;
};
