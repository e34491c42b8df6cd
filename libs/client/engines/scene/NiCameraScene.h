// NiCameraScene: a scene file loaded as one root node, with every camera in it collected
// together with a snapshot of its world transform (the menus' club-complex scene is one).
#pragma once

#include "libs/engine/core/camera/NiCamera.h"
#include "libs/engine/core/scene/NiNode.h"

class NiCameraEx : public NiRefObject
{
public:
    explicit NiCameraEx(NiCamera* camera);

    NiCameraPtr m_spCamera;
    NiMatrix3 m_worldRotate;
    NiPoint3 m_worldTranslate;
    float m_worldScale;
};

class NiCameraScene
{
public:
    NiCameraScene() = default;
    ~NiCameraScene();
    NiCameraScene(const NiCameraScene&) = delete;
    NiCameraScene& operator=(const NiCameraScene&) = delete;

    // True when a root exists afterwards; a file whose first top-level object is not a node
    // gives none.
    bool Load(const char* file_name, unsigned char use_clone_cache);
    // Appends every camera below the root, depth first; answers how many were added.
    unsigned int CollectCameras();
    // Gives every collected camera the renderer and the root as its scene, and fits its near
    // and far planes around the root's world bound.
    void BindCameras(NiRenderer* renderer, NiNode* root);
    void Clear();

    NiNode* GetRoot() const { return m_spRoot; }
    unsigned int GetCameraCount() const { return m_kCameras.GetSize(); }
    NiCameraEx* GetCameraAt(unsigned int index) const { return m_kCameras.GetAt(index); }

private:
    unsigned int Collect(NiNode* node);

    NiNodePtr m_spRoot;
    NiTArray<NiPointer<NiCameraEx>> m_kCameras;
};
