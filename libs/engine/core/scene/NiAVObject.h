// NiAVObject: every object with a place in the scene graph (nodes, geometry, cameras,
// dynamic effects). It holds a local transform relative to its parent and the world
// transform derived from it, a world bounding sphere, its render properties, a 16-bit flag
// word and a plain pointer to its parent.
#pragma once

#include "libs/engine/core/math/NiBound.h"
#include "libs/engine/core/scene/CollisionContact.h"
#include "libs/engine/core/object/NiObjectNET.h"
#include "libs/engine/core/properties/NiPropertyList.h"
#include "libs/engine/core/math/NiTransform.h"

class BoundingVolume;
struct CollisionQuerySide;
class NiCamera;
class NiDynamicEffectState;
class NiNode;
class NiPropertyState;
class OBBTree;
class ScenePicker;

// The frustum planes culling tests against, with one bit per plane that a parent already
// lies wholly inside and the number of planes still to test. The camera fills it for a
// frame and installs it with NiAVObject::SetCullingPlanes.
struct NiFrustumPlanes
{
    enum
    {
        MAX_PLANES = 128
    };
    const NiPlane* m_pkPlanes = nullptr;
    unsigned int m_uiPlaneCount = 0;
    unsigned int m_auiPlaneBits[4] = {0, 0, 0, 0};
    unsigned int m_uiActivePlanes = 0;
};

class NiAVObject : public NiObjectNET
{
    NiDeclareTypeRecord

        public :
        // Flag word.
        enum : unsigned short {
            APP_CULLED_MASK = 0x0001,
            PROPAGATE_MASK = 0x000E,
            PROPAGATE_SHIFT = 1,
            SELECTIVE_UPDATE = 0x0010,
            SELECTIVE_XFORMS = 0x0020,
            SELECTIVE_PROP_CONTROLLER = 0x0040,
            SELECTIVE_RIGID = 0x0080,
            VISUAL_MASK = 0x0100
        };

    // Collision propagation modes: the 3-bit field of the flags, read from scene files as it
    // stands, so 4-7 (no name) are values of the type too.
    enum PropagationMode : unsigned int
    {
        PROPAGATE_NONE = 0,
        PROPAGATE_USE_TRIANGLES = 1,
        PROPAGATE_USE_OBBS = 2,
        PROPAGATE_CONTINUE = 3
    };

    NiAVObject();
    ~NiAVObject() override;

    // Object operations.
    bool ReadFromStream(NiStream& kStream) override;
    void ResolveLinks(NiStream& kStream) override;
    bool RegisterForSave(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;

    // Scene operations.
    virtual void UpdateControllers(float fTime);
    virtual void ComputeModelSpaceBound();
    // Moves the model data of this subtree by the rotation and translation, leaving every
    // local transform as it is. With bRelative the transform is given in the parent's space,
    // else in this object's own space. Nothing here.
    virtual void BakeTransform(const NiMatrix3& kRotate, const NiPoint3& kTranslate, bool bRelative);
    // World copies of the model positions and normals, and the triangles' box tree with the
    // given bin size: geometry keeps them, a node passes each call to its children. Nothing
    // (none) here.
    virtual NiPoint3* CreateWorldVertices();
    virtual void UpdateWorldVertices();
    virtual void DestroyWorldVertices();
    virtual NiPoint3* CreateWorldNormals();
    virtual void UpdateWorldNormals();
    virtual void DestroyWorldNormals();
    virtual OBBTree* CreateOBBTree(int iBinSize);
    virtual void DestroyOBBTree();
    virtual NiAVObject* FindByName(const char* pcName);
    virtual void ComputeSelectiveUpdateFlags(bool& bSelectiveUpdate, bool bSelectiveUpdateTransforms,
                                             bool& bRigid);
    virtual void UpdateDownward(float fTime, bool bUpdateControllers);
    virtual void SelectiveUpdate(float fTime);
    virtual void SelectiveUpdateRigid(float fTime);
    virtual bool IsVisual() const;
    virtual void UpdatePropertyState(NiPropertyState* pkState);
    virtual void UpdateEffectState(NiDynamicEffectState* pkState);
    virtual NiPointer<NiPropertyState> GetPropertyState() const;
    virtual NiPointer<NiDynamicEffectState> GetEffectState() const;
    virtual void Display(NiCamera* pkCamera);
    virtual void UpdateWorldBound();
    virtual void UpdateWorldTransform();
    // Adds the picker's results for the ray; false (nothing found) here.
    virtual bool FindRayIntersections(const NiPoint3& kOrigin, const NiPoint3& kDir, ScenePicker& kPicker);

    // Updates this subtree, then the world bounds up to the root.
    void Update(float fTime, bool bUpdateControllers = true);

    NiNode* GetParent() const { return m_pkParent; }
    // Detaches from the current parent, then records the new one (node operations only).
    void SetParent(NiNode* pkParent);

    // Flags.
    unsigned short GetFlags() const { return m_usFlags; }
    void SetFlags(unsigned short usFlags) { m_usFlags = usFlags; }
    bool GetAppCulled() const { return (m_usFlags & APP_CULLED_MASK) != 0; }
    void SetAppCulled(bool bCulled);
    PropagationMode GetPropagationMode() const
    {
        return static_cast<PropagationMode>((m_usFlags & PROPAGATE_MASK) >> PROPAGATE_SHIFT);
    }
    void SetPropagationMode(PropagationMode eMode);

    // Transforms.
    const NiMatrix3& GetRotate() const { return m_kLocal.m_Rotate; }
    void SetRotate(const NiMatrix3& kRotate) { m_kLocal.m_Rotate = kRotate; }
    const NiPoint3& GetTranslate() const { return m_kLocal.m_Translate; }
    void SetTranslate(const NiPoint3& kTranslate) { m_kLocal.m_Translate = kTranslate; }
    float GetScale() const { return m_kLocal.m_fScale; }
    void SetScale(float fScale) { m_kLocal.m_fScale = fScale; }
    const NiTransform& GetLocalTransform() const { return m_kLocal; }
    const NiTransform& GetWorldTransform() const { return m_kWorld; }
    const NiMatrix3& GetWorldRotate() const { return m_kWorld.m_Rotate; }
    const NiPoint3& GetWorldTranslate() const { return m_kWorld.m_Translate; }
    float GetWorldScale() const { return m_kWorld.m_fScale; }
    const NiBound& GetWorldBound() const { return m_kWorldBound; }
    void SetWorldBound(const NiBound& kBound) { m_kWorldBound = kBound; }
    const NiPoint3& GetVelocity() const { return m_kLocalVelocity; }
    void SetVelocity(const NiPoint3& kVelocity) { m_kLocalVelocity = kVelocity; }
    const NiPoint3& GetWorldVelocity() const { return m_kWorldVelocity; }
    // Sets the local transform so that the world transform becomes kWorld under the
    // current parent; false (local copied from kWorld) when there is no parent or its
    // world transform is the identity.
    bool SetLocalFromWorld(const NiTransform& kWorld);

    // Properties.
    // The newest property is first.
    void AddProperty(NiProperty* pkProperty) { m_kPropertyList.AddHead(pkProperty); }
    void RemoveProperty(NiProperty* pkProperty) { m_kPropertyList.Remove(pkProperty); }
    void RemoveAllProperties() { m_kPropertyList.RemoveAll(); }
    const NiPropertyList& GetPropertyList() const { return m_kPropertyList; }
    // The first property of the type in list order (no reference added), else none.
    NiProperty* FindPropertyByType(int iType) const;
    // Removes and returns the first property of the type; none for a type outside 0-11.
    NiPointer<NiProperty> RemovePropertyByType(int iType);
    // Rebuilds the property state from the root down and hands it to this subtree.
    void RefreshPropertyState();
    // Rebuilds the dynamic-effect state from the root down and hands it to this subtree.
    void RefreshEffectState();

    // The effect state that replaces the inherited one; with bRecursive also on the whole
    // subtree of a node.
    void SetEffectStateOverride(NiDynamicEffectState* pkState, bool bRecursive);
    // This object's own override; none when it inherits its effect state.
    NiDynamicEffectState* GetEffectStateOverride() const { return m_spEffectStateOverride; }

    // Culling and display against the installed frustum planes (none: display everything).
    void CullAndDisplay(NiCamera* pkCamera);
    static void SetCullingPlanes(NiFrustumPlanes* pkPlanes);
    static NiFrustumPlanes* GetCullingPlanes();

    // Whether the ray from kOrigin along kDir meets the world bound.
    bool RayHitsBound(const NiPoint3& kOrigin, const NiPoint3& kDir) const;

    // Model collision volume (owned) and its world counterpart. Setting one deletes the old
    // pair; a new volume gets a world counterpart updated from the world transform.
    void SetModelCollisionVolume(BoundingVolume* pkVolume);
    const BoundingVolume* GetModelCollisionVolume() const { return m_pkModelABV; }
    const BoundingVolume* GetWorldCollisionVolume() const { return m_pkWorldABV; }
    // The world volume the collision queries use: none when there is none or the registry
    // cannot test its kind (a loaded volume then acts as no volume).
    const BoundingVolume* GetTestedCollisionVolume() const;

    // Collide callback and its caller data (both none on a new object).
    void SetCollideCallback(CollideCallback pfnCallback) { m_pfnCollideCallback = pfnCallback; }
    CollideCallback GetCollideCallback() const { return m_pfnCollideCallback; }
    void SetCollideCallbackData(void* pvData) { m_pvCollideCallbackData = pvData; }
    void* GetCollideCallbackData() const { return m_pvCollideCallbackData; }
    // Root A's callback, then root B's with the roots and normals exchanged (both exchanged
    // back afterwards); 1 when either answered non-zero.
    static int CallCollisionCallbacks(CollisionContact& kContact);

    // Moves the world collision volume to the world transform (nodes: then their children).
    virtual void UpdateCollisionWorldData();
    // Collision queries of this object (kThis) against another side over a time step: whether
    // they touch, and the contact search (1 when a callback asked to stop). Nothing here.
    virtual bool TestCollisions(float fTime, CollisionQuerySide& kThis, CollisionQuerySide& kOther);
    virtual int FindCollisions(float fTime, CollisionQuerySide& kThis, CollisionQuerySide& kOther);
    // Bound-level test and contact of this object and another moving over the step: their
    // world volumes (one made from the world sphere for an object without), else their spheres.
    bool TestCollision(float fTime, const NiAVObject& kOther) const;
    bool FindCollision(float fTime, const NiAVObject& kOther, float& fTimeOut, NiPoint3& kPoint,
                       bool bCalcNormals, NiPoint3& kNormal0, NiPoint3& kNormal1) const;

    const unsigned int* GetSavedPlaneBits() const { return m_auiSavedPlaneBits; }
    void SetSavedPlaneBits(const unsigned int* puiBits);

protected:
    friend class NiNode;

    void CopyMembers(NiAVObject* pkCopy);
    // A transform given in the parent's space, expressed in this object's own space:
    // Lt x R x L and Lt x (R x t + T - t) / s for the local rotation L, translation t and
    // scale s. False (outputs unchanged) for a local scale of 0, which nothing can undo.
    bool BakeTransformToOwnSpace(const NiMatrix3& kRotate, const NiPoint3& kTranslate, NiMatrix3& kOwnRotate,
                                 NiPoint3& kOwnTranslate) const;
    // Applies this object's properties to kState: the same state when it has none, else
    // the state changed in place or (bCopy) a changed copy.
    NiPointer<NiPropertyState> PushLocalProperties(NiPropertyState* pkState, bool bCopy) const;
    // The property state that reaches this object from its parent chain.
    NiPointer<NiPropertyState> BuildParentPropertyState() const;
    NiPointer<NiDynamicEffectState> BuildParentEffectState() const;
    // Property controllers (unless bPropertyControllers is false), then own controllers: the
    // controller part of an update.
    void RunControllers(float fTime, bool bPropertyControllers = true);
    bool HasPropertyControllers() const;
    bool OwnControllersChangeTransform() const;

    unsigned short m_usFlags;
    NiNode* m_pkParent;
    NiBound m_kWorldBound;
    NiTransform m_kLocal;
    NiTransform m_kWorld;
    NiPoint3 m_kLocalVelocity;
    NiPoint3 m_kWorldVelocity;
    NiPropertyList m_kPropertyList;
    unsigned int m_auiSavedPlaneBits[4];
    NiPointer<NiDynamicEffectState> m_spEffectStateOverride;
    BoundingVolume* m_pkModelABV = nullptr;
    BoundingVolume* m_pkWorldABV = nullptr;
    CollideCallback m_pfnCollideCallback = nullptr;
    void* m_pvCollideCallbackData = nullptr;
};

typedef NiPointer<NiAVObject> NiAVObjectPtr;
