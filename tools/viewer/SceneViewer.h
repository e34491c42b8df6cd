// The scene viewer's application: loads one scene file under the framework's scene root and
// keeps the camera on a sphere around the scene's bound, turned by the arrow keys and by
// dragging with the left mouse button. Escape closes the window.
#pragma once

#include "libs/engine/app/NiApplication.h"

class SceneViewer : public NiApplication
{
public:
    SceneViewer(const char* pcSceneFile, int iWidth, int iHeight);

    bool Initialize() override;
    bool CreateScene() override;
    bool OnKeyDown(unsigned int uiKey, unsigned int uiFlags) override;
    bool OnMouseButtonDown(int iX, int iY, unsigned int uiButton, unsigned int uiFlags) override;
    bool OnMouseButtonUp(int iX, int iY, unsigned int uiButton, unsigned int uiFlags) override;
    bool OnMouseMove(int iX, int iY, unsigned int uiFlags) override;

private:
    // Places the camera from the two angles around the scene's bound.
    void PlaceCamera();
    void Turn(float fYaw, float fPitch);

    const char* m_pcSceneFile;
    float m_fYaw;
    float m_fPitch;
    bool m_bDragging;
    int m_iDragX;
    int m_iDragY;
};
