// NiBillboardNode: a node that turns its subtree towards the camera each time it is drawn. The
// mode (flag bits 10-12) says how: facing the view direction or the camera's position, free or
// keeping the camera's up, or turning about the node's own z axis only. Updates leave the
// unturned rotation and a bound wide enough for every turn, so culling ignores the turn.
#pragma once

#include "libs/engine/core/scene/NiNode.h"

class NiBillboardNode : public NiNode
{
    NiDeclareTypeRecord

        public : enum FaceMode : unsigned int {
            ALWAYS_FACE_CAMERA = 0,
            ROTATE_ABOUT_UP = 1,
            RIGID_FACE_CAMERA = 2,
            ALWAYS_FACE_CENTER = 3,
            RIGID_FACE_CENTER = 4
        };
    enum : unsigned short
    {
        FACE_MODE_MASK = 0x1C00,
        FACE_MODE_SHIFT = 10
    };

    NiBillboardNode();
    ~NiBillboardNode() override;
    static NiObject* CreateObject();

    // Object operations.
    NiObject* CopyForClone() override;
    bool ReadFromStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;

    // Scene operations.
    void UpdateDownward(float fTime, bool bUpdateControllers) override;
    void SelectiveUpdate(float fTime) override;
    void SelectiveUpdateRigid(float fTime) override;
    void UpdateWorldBound() override;
    void Display(NiCamera* pkCamera) override;

    // The 3-bit field of the flags; 5-7 come only from files and turn nothing.
    FaceMode GetMode() const
    {
        return static_cast<FaceMode>((m_usFlags & FACE_MODE_MASK) >> FACE_MODE_SHIFT);
    }
    void SetMode(FaceMode eMode);

protected:
    // Recomputes the world transform from the parent and turns it for the camera.
    void RotateToCamera(const NiCamera* pkCamera);

    float m_fSavedTime;
    bool m_bSavedUpdateControllers;
};

typedef NiPointer<NiBillboardNode> NiBillboardNodePtr;
