// The application the match is drawn through in the drawn tests and the benchmarks: the
// drawn-scene application with the camera face the match camera draws through (its renderer
// and scene root, no main camera of its own).
#pragma once

#include "libs/client/engines/camera/c_xni_camera.h"
#include "libs/client/engines/camera/xni_camera_app.h"
#include "tests/libs/client/engines/scene/win32/drawn_scene_app.h"

// The cameras' face of the application: its renderer and scene root, no main camera of its own.
class DrawnCameraFace : public xni_camera_app
{
public:
    NiNode* get_scene_root() const override { return root; }
    NiRenderer* get_renderer() const override { return renderer; }
    bool is_active() const override { return true; }
    c_xni_camera* get_main_camera() override { return nullptr; }
    NiNode* root = nullptr;
    NiRenderer* renderer = nullptr;
};

class DrawnMatchApp : public DrawnSceneApp
{
public:
    explicit DrawnMatchApp(NiRenderer* renderer)
        : DrawnSceneApp(renderer)
    {
        m_cameras.root = m_root;
        m_cameras.renderer = renderer;
        m_services.cameras = &m_cameras;
    }

    DrawnCameraFace m_cameras;
};
