// NiBSPNode: a node with two children split by a plane: child 0 lies on the plane's positive
// side, child 1 on its negative side. It draws the child on the camera's side first.
#pragma once

#include "libs/engine/core/math/NiPlane.h"
#include "libs/engine/core/scene/NiNode.h"

class NiBSPNode : public NiNode
{
    NiDeclareTypeRecord

        public : NiBSPNode();
    ~NiBSPNode() override;
    static NiObject* CreateObject();

    // Object operations.
    NiObject* CopyForClone() override;
    bool ReadFromStream(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;

    // Scene operations: the world plane follows the world transform.
    void UpdateWorldTransform() override;
    // The model plane moves with the children.
    void BakeTransform(const NiMatrix3& kRotate, const NiPoint3& kTranslate, bool bRelative) override;
    void Display(NiCamera* pkCamera) override;

    const NiPlane& GetModelPlane() const { return m_kModelPlane; }
    void SetModelPlane(const NiPlane& kPlane) { m_kModelPlane = kPlane; }
    const NiPlane& GetWorldPlane() const { return m_kWorldPlane; }

protected:
    NiPlane m_kModelPlane;
    NiPlane m_kWorldPlane;
};

typedef NiPointer<NiBSPNode> NiBSPNodePtr;
