// xni_camera_app: what the camera wrappers take from the application: the scene root and
// renderer a new camera draws, whether the application is active (frames are drawn only
// then), and the main camera whose decal layer window cameras show themselves in. The
// application hands itself down in its services (member cameras); without it there is no
// scene, no renderer and no main camera, and the application counts as active.
#pragma once

class NiNode;
class NiRenderer;
class c_xni_camera;
struct xni_services;

class xni_camera_app
{
public:
    virtual ~xni_camera_app() = default;

    virtual NiNode* get_scene_root() const = 0;
    virtual NiRenderer* get_renderer() const = 0;
    virtual bool is_active() const = 0;
    virtual c_xni_camera* get_main_camera() = 0;
};

// The services' camera face; the stand-in without services or without one.
xni_camera_app& xni_camera_app_of(const xni_services* services);
