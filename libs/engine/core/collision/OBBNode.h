// The oriented-bounding-box tree over a geometry's triangles: OBBBox (a box in model space and
// its world counterpart), OBBNode (an inner or terminal box, two children or none) and
// OBBLeaf (one triangle). The tree answers a moving boolean test and a moving contact query
// against another tree, and a ray query.
#pragma once

#include "libs/engine/core/math/NiPoint3.h"
#include "libs/engine/core/math/NiTransform.h"

class NiAVObject;
class OBBTree;
class OBBRayQuery;
struct CollisionContact;

class OBBBox
{
public:
    // Recomputes the world box from the model box.
    void Transform(const NiTransform& kWorld);
    // The moving boxes (velocities and time step of the owning trees) touch within the step.
    bool TestMoving(const OBBBox& kOther) const;
    // The first contact time and point of the moving boxes; false when an axis separates them.
    bool FindMovingContact(const OBBBox& kOther, float& fTime, NiPoint3& kPoint) const;
    // The box's normal at a point (a flat box gives its face normal), in world space.
    void NormalAt(const NiPoint3& kPoint, NiPoint3& kNormal) const;
    bool TestRay(const NiPoint3& kOrigin, const NiPoint3& kDir) const;

    // Fits the box to the points about their (given) centre m along the given axes.
    void Fit(const NiPoint3& kMean, const NiPoint3 akAxis[3], const NiPoint3* const* ppkPoints,
             unsigned int uiCount);

    NiPoint3 m_kModelCenter;
    NiPoint3 m_akModelAxis[3];
    float m_afModelExtent[3] = {0, 0, 0};
    NiPoint3 m_kCenter;
    NiPoint3 m_akAxis[3];
    float m_afExtent[3] = {0, 0, 0};
    OBBTree* m_pkTree = nullptr;
};

class OBBNode
{
public:
    // Builds the subtree over triangles 0..usTriangles - 1 (three indices each into the model
    // and world vertex arrays of usVertices entries; an index out of range stands for vertex
    // 0). A range of fewer than iBinSize + 1 triangles stays a terminal box.
    OBBNode(OBBTree* pkTree, unsigned short usTriangles, const unsigned short* pusTriList,
            unsigned short usVertices, const NiPoint3* pkModel, const NiPoint3* pkWorld, int iBinSize);
    virtual ~OBBNode();

    virtual bool IsLeaf() const { return false; }
    virtual bool Test(OBBNode* pkOther, int iDepthA, int iDepthB);
    virtual int FindContacts(OBBNode* pkOther, NiAVObject* pkRootA, NiAVObject* pkRootB,
                             NiAVObject* pkObjectA, NiAVObject* pkObjectB, int iDepthA, int iDepthB);
    virtual int FindRayHits(const NiPoint3& kOrigin, const NiPoint3& kDir, OBBRayQuery& kQuery, bool& bHit,
                            NiAVObject* pkOwner);

    bool HasChildren() const { return m_pkChildA != nullptr; }
    OBBNode* GetChildA() const { return m_pkChildA; }
    OBBNode* GetChildB() const { return m_pkChildB; }
    const OBBBox& GetBox() const { return m_kBox; }
    // Brings the world box up to the tree's transform when the tree's stamp moved on.
    void Refresh();

protected:
    struct BuildData;

    OBBNode() = default;
    OBBNode(BuildData& kData, int iStart, int iEnd, unsigned int* puiIn, unsigned int* puiOut);
    void Build(BuildData& kData, int iStart, int iEnd, unsigned int* puiIn, unsigned int* puiOut);
    void FitRange(BuildData& kData, int iStart, int iEnd, const unsigned int* puiIndex);
    static OBBNode* MakeChild(BuildData& kData, int iStart, int iEnd, unsigned int* puiIn,
                              unsigned int* puiOut);

    // Box-level contact of this box and another, reported to the roots' callbacks.
    int ReportBoxContact(OBBNode* pkOther, NiAVObject* pkRootA, NiAVObject* pkRootB, NiAVObject* pkObjectA,
                         NiAVObject* pkObjectB);
    static int ReportContact(CollisionContact& kContact);

    OBBBox m_kBox;
    OBBNode* m_pkChildA = nullptr;
    OBBNode* m_pkChildB = nullptr;
    unsigned int m_uiStamp = 0;
};

class OBBLeaf : public OBBNode
{
public:
    OBBLeaf(OBBTree* pkTree, const unsigned short* pusTriList, unsigned short usVertices,
            const NiPoint3* pkModel, const NiPoint3* pkWorld, unsigned short usTriangle);

    bool IsLeaf() const override { return true; }
    bool Test(OBBNode* pkOther, int iDepthA, int iDepthB) override;
    int FindContacts(OBBNode* pkOther, NiAVObject* pkRootA, NiAVObject* pkRootB, NiAVObject* pkObjectA,
                     NiAVObject* pkObjectB, int iDepthA, int iDepthB) override;
    int FindRayHits(const NiPoint3& kOrigin, const NiPoint3& kDir, OBBRayQuery& kQuery, bool& bHit,
                    NiAVObject* pkOwner) override;

    const NiPoint3* GetWorldVertex(int i) const { return m_apkWorld[i]; }

private:
    // Triangle-level contact of two leaves by sweeping each one's edges against the other.
    int FindTriangleContact(OBBLeaf* pkOther, NiAVObject* pkRootA, NiAVObject* pkRootB, NiAVObject* pkObjectA,
                            NiAVObject* pkObjectB);

    const NiPoint3* m_apkWorld[3];
    unsigned short m_usTriangle;
};
