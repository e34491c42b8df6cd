// NiLODNode: a switch node that picks its active child by the camera's distance from a centre
// point: range i (near, far) belongs to child i, and the highest child whose range holds the
// distance (scaled by the camera's level-of-detail factor) is shown.
#pragma once

#include "libs/engine/core/scene/nodes/NiSwitchNode.h"

#include <vector>

class NiLODNode : public NiSwitchNode
{
    NiDeclareTypeRecord

        public :
        // Near and far in the node's space; their squares in world units, from the last update.
        struct Range
    {
        float m_fNear = 0.0f;
        float m_fFar = 0.0f;
        float m_fWorldNearSqr = 0.0f;
        float m_fWorldFarSqr = 0.0f;
    };

    NiLODNode();
    ~NiLODNode() override;
    static NiObject* CreateObject();

    // Object operations.
    NiObject* CopyForClone() override;
    bool ReadFromStream(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;

    // Scene operations.
    void UpdateWorldTransform() override;
    void Display(NiCamera* pkCamera) override;
    // The active child collides when only it is updated, else each child in turn.
    bool TestCollisions(float fTime, CollisionQuerySide& kThis, CollisionQuerySide& kOther) override;
    int FindCollisions(float fTime, CollisionQuerySide& kThis, CollisionQuerySide& kOther) override;

    const NiPoint3& GetCenter() const { return m_kCenter; }
    void SetCenter(const NiPoint3& kCenter) { m_kCenter = kCenter; }
    const NiPoint3& GetWorldCenter() const { return m_kWorldCenter; }

    unsigned int GetRangeCount() const { return static_cast<unsigned int>(m_kRanges.size()); }
    const Range& GetRange(unsigned int uiIndex) const { return m_kRanges[uiIndex]; }
    // Sets the range of a child, adding empty ranges up to it.
    void SetRange(unsigned int uiIndex, float fNear, float fFar);

    // Makes the child whose range holds the camera's scaled distance the active one (-1 when
    // none does).
    void SelectLevel(const NiCamera* pkCamera);

protected:
    // Ranges and children pair up by index; a file may give fewer ranges than children (or
    // more), so only the shorter of the two lists is walked.
    unsigned int GetPairedCount() const;
    // The other side's query against this side's active child or, when every child is
    // updated, against each child until one answers yes (1 for the contact query).
    int CollideChildren(bool bFind, float fTime, CollisionQuerySide& kThis, CollisionQuerySide& kOther);

    NiPoint3 m_kCenter;
    NiPoint3 m_kWorldCenter;
    std::vector<Range> m_kRanges;
};

typedef NiPointer<NiLODNode> NiLODNodePtr;
