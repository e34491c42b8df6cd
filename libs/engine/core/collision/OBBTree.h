// OBBTree: a box tree anchored to one triangle geometry. It holds the geometry's world
// transform (with a stamp raised at each change, by which the boxes refresh lazily), its
// world velocity and the time step of the current query, and forwards the three queries to
// its root box.
#pragma once

#include "libs/engine/core/math/NiPoint3.h"
#include "libs/engine/core/math/NiTransform.h"

class NiAVObject;
class OBBNode;
class OBBRayQuery;

class OBBTree
{
public:
    // Builds one leaf of triangle 0 when there are fewer than 2 triangles, else a node tree
    // with the given bin size. The world vertex array is kept up to date by the owner.
    OBBTree(unsigned short usTriangles, const unsigned short* pusTriList, unsigned short usVertices,
            const NiPoint3* pkModel, const NiPoint3* pkWorld, int iBinSize);
    ~OBBTree();
    OBBTree(const OBBTree&) = delete;
    OBBTree& operator=(const OBBTree&) = delete;

    void SetTime(float fTime) { m_fTime = fTime; }
    float GetTime() const { return m_fTime; }
    void SetVelocity(const NiPoint3& kVelocity) { m_kVelocity = kVelocity; }
    const NiPoint3& GetVelocity() const { return m_kVelocity; }
    // Stores a changed transform and raises the stamp.
    void SetTransform(const NiTransform& kWorld);
    const NiTransform& GetTransform() const { return m_kTransform; }
    unsigned int GetStamp() const { return m_uiStamp; }
    OBBNode* GetRoot() const { return m_pkRoot; }

    // Whether the two trees' boxes touch within the step (depths limit the descent).
    bool TestCollision(OBBTree& kOther, int iDepthA, int iDepthB);
    // Reports contacts to the roots' callbacks; 1 when a callback asked to stop.
    int FindCollisions(OBBTree& kOther, NiAVObject* pkRootA, NiAVObject* pkRootB, NiAVObject* pkObjectA,
                       NiAVObject* pkObjectB, int iDepthA, int iDepthB);
    // Adds every hit triangle to the query until it asks to stop (then 1, else 0); bHit holds
    // the last triangle test's answer.
    int FindRayIntersection(const NiPoint3& kOrigin, const NiPoint3& kDir, OBBRayQuery& kQuery, bool& bHit,
                            NiAVObject* pkOwner);

private:
    float m_fTime = 0.0f;
    OBBNode* m_pkRoot = nullptr;
    NiPoint3 m_kVelocity;
    NiTransform m_kTransform;
    unsigned int m_uiStamp = 0;
};

// What a ray query through the tree needs of the picker that runs it: the ray-triangle test
// with the picker's settings, and where a hit is recorded.
class OBBRayQuery
{
public:
    virtual ~OBBRayQuery() = default;
    // The ray meets the triangle: the point, the ray parameter and the weights of corners 1 and
    // 2 of the hit.
    virtual bool IntersectTriangle(const NiPoint3& kOrigin, const NiPoint3& kDir, const NiPoint3& kP0,
                                   const NiPoint3& kP1, const NiPoint3& kP2, NiPoint3& kPoint, float& fT,
                                   float& fU, float& fV) = 0;
    // Records a hit of the owner's triangle at the world point with the test's answers; true
    // stops the walk.
    virtual bool AddHit(NiAVObject* pkOwner, unsigned short usTriangle, const NiPoint3& kPoint, float fT,
                        float fU, float fV) = 0;
};
