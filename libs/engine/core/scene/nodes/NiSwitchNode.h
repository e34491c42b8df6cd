// NiSwitchNode: a node that shows one of its children, the active one (index -1: none). With
// the update-only-active flag set, updates reach only the active child; an update counter and
// a stamp per child let a child that becomes active catch up once when it is next drawn.
#pragma once

#include "libs/engine/core/scene/NiNode.h"

class NiSwitchNode : public NiNode
{
    NiDeclareTypeRecord

        public :
        // Flag bit 10: only the active child is updated.
        enum : unsigned short {
            UPDATE_ONLY_ACTIVE_MASK = 0x0400
        };

    NiSwitchNode();
    ~NiSwitchNode() override;
    static NiObject* CreateObject();

    // Object operations.
    NiObject* CopyForClone() override;
    bool ReadFromStream(NiStream& kStream) override;
    void ResolveLinks(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;

    // Scene operations.
    void UpdateControllers(float fTime) override;
    void UpdateDownward(float fTime, bool bUpdateControllers) override;
    void SelectiveUpdate(float fTime) override;
    void SelectiveUpdateRigid(float fTime) override;
    void UpdateWorldBound() override;
    void Display(NiCamera* pkCamera) override;
    // Only the active child collides when only it is updated, and only it is picked.
    bool TestCollisions(float fTime, CollisionQuerySide& kThis, CollisionQuerySide& kOther) override;
    int FindCollisions(float fTime, CollisionQuerySide& kThis, CollisionQuerySide& kOther) override;
    bool FindRayIntersections(const NiPoint3& kOrigin, const NiPoint3& kDir, ScenePicker& kPicker) override;

    // Children: every change restarts the update counter.
    void AttachChild(NiAVObject* pkChild, bool bFirstEmpty = false) override;
    NiPointer<NiAVObject> DetachChild(NiAVObject* pkChild) override;
    NiPointer<NiAVObject> DetachChildAt(unsigned int uiIndex) override;
    NiPointer<NiAVObject> SetAt(unsigned int uiIndex, NiAVObject* pkChild) override;

    // The active index; a value outside the child slots selects nothing.
    int GetIndex() const { return m_iIndex; }
    void SetIndex(int iIndex) { m_iIndex = iIndex; }
    // The child in the active slot, or none.
    NiAVObject* GetActiveChild() const;

    bool GetUpdateOnlyActive() const { return (m_usFlags & UPDATE_ONLY_ACTIVE_MASK) != 0; }
    void SetUpdateOnlyActive(bool bOnlyActive);

    unsigned int GetUpdateCount() const { return m_uiUpdateCount; }
    // The update count at which the child in the slot was last updated (0: never).
    unsigned int GetChildStamp(unsigned int uiIndex) const { return m_kChildStamps.GetAt(uiIndex); }

protected:
    // For the copies of the subclasses: the node's members and children, then the index.
    void CopyMembers(NiSwitchNode* pkCopy);
    // The active child when only it is updated; none when every child is.
    NiAVObject* GetOnlyUpdatedChild() const;
    // Stamp, visual flag and bound after the active child was updated.
    void TakeActiveChildState(NiAVObject* pkChild);
    // Lowers the index to the last non-empty count after a detach.
    void ClampIndex();

    int m_iIndex;
    float m_fSavedTime;
    unsigned int m_uiUpdateCount;
    NiTArray<unsigned int> m_kChildStamps;
    bool m_bSavedUpdateControllers;
};

typedef NiPointer<NiSwitchNode> NiSwitchNodePtr;
