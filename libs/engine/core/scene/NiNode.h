// NiNode: the interior object of the scene graph. It owns an ordered array of children
// (empty slots allowed), keeps the dynamic effects attached to it, merges its visual
// children's bounds into its own and forwards the scene operations to its children.
#pragma once

#include "libs/engine/core/containers/NiTHeadList.h"
#include "libs/engine/core/scene/NiAVObject.h"

class NiDynamicEffect;

class NiNode : public NiAVObject
{
    NiDeclareTypeRecord

        public :
        // The effect list: the first entry is held in the node, newest first.
        typedef NiTHeadList<NiDynamicEffect*>
            EffectList;
    typedef EffectList::Node EffectNode;

    NiNode();
    ~NiNode() override;
    static NiObject* CreateObject();

    // Object operations.
    NiObject* CopyForClone() override;
    bool ReadFromStream(NiStream& kStream) override;
    void ResolveLinks(NiStream& kStream) override;
    bool RegisterForSave(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;
    void RelinkClone() override;

    // Scene operations.
    void UpdateControllers(float fTime) override;
    void ComputeModelSpaceBound() override;
    // Hands the transform to every child as one in its parent's space.
    void BakeTransform(const NiMatrix3& kRotate, const NiPoint3& kTranslate, bool bRelative) override;
    // Each passed to every child; a node itself keeps no world arrays or box tree (none).
    NiPoint3* CreateWorldVertices() override;
    void UpdateWorldVertices() override;
    void DestroyWorldVertices() override;
    NiPoint3* CreateWorldNormals() override;
    void UpdateWorldNormals() override;
    void DestroyWorldNormals() override;
    OBBTree* CreateOBBTree(int iBinSize) override;
    void DestroyOBBTree() override;
    NiAVObject* FindByName(const char* pcName) override;
    void ComputeSelectiveUpdateFlags(bool& bSelectiveUpdate, bool bSelectiveUpdateTransforms,
                                     bool& bRigid) override;
    void UpdateDownward(float fTime, bool bUpdateControllers) override;
    void SelectiveUpdate(float fTime) override;
    void SelectiveUpdateRigid(float fTime) override;
    bool IsVisual() const override;
    void UpdatePropertyState(NiPropertyState* pkState) override;
    void UpdateEffectState(NiDynamicEffectState* pkState) override;
    void Display(NiCamera* pkCamera) override;
    void UpdateWorldBound() override;
    bool FindRayIntersections(const NiPoint3& kOrigin, const NiPoint3& kDir, ScenePicker& kPicker) override;

    // Children. With bFirstEmpty the child takes the first empty slot, else it is appended.
    virtual void AttachChild(NiAVObject* pkChild, bool bFirstEmpty = false);
    virtual NiPointer<NiAVObject> DetachChild(NiAVObject* pkChild);
    virtual NiPointer<NiAVObject> DetachChildAt(unsigned int uiIndex);
    // Stores the child at the index; answers the child it replaced (none beyond the size).
    virtual NiPointer<NiAVObject> SetAt(unsigned int uiIndex, NiAVObject* pkChild);
    // Recomputes the world bound here and up to the root.
    virtual void UpdateUpward();

    void UpdateCollisionWorldData() override;
    // Collision queries run the pair walk of this side against the other (defined with the walk).
    bool TestCollisions(float fTime, CollisionQuerySide& kThis, CollisionQuerySide& kOther) override;
    int FindCollisions(float fTime, CollisionQuerySide& kThis, CollisionQuerySide& kOther) override;

    unsigned int GetArrayCount() const { return m_kChildren.GetSize(); }
    unsigned int GetChildCount() const { return m_kChildren.GetEffectiveSize(); }
    NiAVObject* GetAt(unsigned int uiIndex) const { return m_kChildren.GetAt(uiIndex); }

    // Effects lighting this subtree.
    void AttachEffect(NiDynamicEffect* pkEffect);
    void DetachEffect(NiDynamicEffect* pkEffect);
    // The first effect entry, or none.
    const EffectNode* GetEffectList() const { return m_kEffects.GetHead(); }
    unsigned int GetEffectCount() const { return m_kEffects.GetCount(); }

    const NiBound& GetModelBound() const { return m_kModelBound; }

protected:
    // The copy routine of nodes: the NiAVObject members, then copies of the children in their
    // slots.
    void CopyChildren(NiNode* pkCopy);
    // Merges the visual children's world bounds; sets or clears the visual flag.
    void MergeChildBounds();
    // True when pkObject is this node or one of its ancestors.
    bool IsSelfOrAncestor(const NiAVObject* pkObject) const;

    NiTArray<NiPointer<NiAVObject>> m_kChildren;
    EffectList m_kEffects;
    NiBound m_kModelBound;
};

typedef NiPointer<NiNode> NiNodePtr;
