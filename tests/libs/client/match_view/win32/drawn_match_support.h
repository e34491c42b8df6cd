// What the drawn match tests share: the application over a real Direct3D 8 device (its
// renderer and accumulator for the scene objects and cameras, the scene root and texture pool,
// no main camera of its own), a camera owner whose services are that application's, and a GUI
// layer that only counts its draws.
#pragma once

#include "libs/client/engines/camera/c_xni_camera.h"
#include "libs/client/engines/camera/xni_camera_app.h"
#include "libs/client/engines/scene/xni_scene_app.h"
#include "libs/client/engines/textures/c_xni_texture_pool.h"
#include "libs/client/engines/xni_services.h"
#include "libs/client/match_view/scene/c_game_renderer.h"
#include "libs/engine/core/camera/NiAlphaAccumulator.h"
#include "tests/libs/client/match_view/camera_test_support.h"

// The application over the device: its renderer and accumulator for the scene objects and
// cameras, the scene root, no main camera of its own.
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

class DrawnMatchApp : public xni_scene_app
{
public:
    explicit DrawnMatchApp(NiRenderer* renderer)
        : m_renderer(renderer)
        , m_accumulator(new NiAlphaAccumulator)
        , m_root(new NiNode)
    {
        renderer->SetAccumulator(m_accumulator);
        m_pool.init();
        m_services.scene = this;
        m_cameras.root = m_root;
        m_cameras.renderer = renderer;
        m_services.cameras = &m_cameras;
    }
    ~DrawnMatchApp() override
    {
        m_pool.release();
        m_renderer->SetAccumulator(nullptr);
    }
    NiRenderer* get_renderer() override { return m_renderer; }
    NiAccumulator* get_accumulator() override { return m_accumulator; }
    void add_node(NiAVObject* object) override { m_root->AttachChild(object); }
    void remove_node(NiAVObject* object) override { m_root->DetachChild(object); }
    c_xni_texture_pool* get_texture_pool() override { return &m_pool; }

    NiRenderer* m_renderer;
    NiPointer<NiAccumulator> m_accumulator;
    NiNodePtr m_root;
    c_xni_texture_pool m_pool;
    DrawnCameraFace m_cameras;
    xni_services m_services;
};

class DrawnOwner : public camera_test_owner
{
public:
    DrawnOwner(const char* folder, const xni_services* services)
        : camera_test_owner(folder)
        , m_services(services)
    {
    }
    const xni_services* get_services() override { return m_services; }

private:
    const xni_services* m_services;
};

class NoGui : public game_render_layer
{
public:
    bool is_initialized() const override { return true; }
    void draw(NiCamera*) override { ++draws; }
    int draws = 0;
};
