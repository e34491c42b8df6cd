// xni_camera_app: what the camera wrappers take from the application: the scene root and
// renderer a new camera draws, whether the application is active (frames are drawn only
// then), and the main camera whose decal layer window cameras show themselves in. The
// application installs itself with xni_set_camera_app; until then there is no scene, no
// renderer and no main camera, and the application counts as active.
#pragma once

class NiNode;
class NiRenderer;
class c_xni_camera;

class xni_camera_app
{
public:
    virtual ~xni_camera_app() = default;

    virtual NiNode* get_scene_root() const = 0;
    virtual NiRenderer* get_renderer() const = 0;
    virtual bool is_active() const = 0;
    virtual c_xni_camera* get_main_camera() = 0;
};

void xni_set_camera_app(xni_camera_app* app);
xni_camera_app& xni_get_camera_app();
