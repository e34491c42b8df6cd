// The application of the drawn tests over a real renderer: the renderer with an alpha-sorting
// accumulator, a scene root the wrappers hang their objects under, a texture pool, and the
// services that hand them to the objects under test.
#pragma once

#include "libs/client/engines/scene/xni_scene_app.h"
#include "libs/client/engines/textures/c_xni_texture_pool.h"
#include "libs/client/engines/xni_services.h"
#include "libs/engine/core/camera/NiAlphaAccumulator.h"
#include "libs/engine/core/scene/NiNode.h"

class DrawnSceneApp : public xni_scene_app
{
public:
    explicit DrawnSceneApp(NiRenderer* renderer)
        : m_renderer(renderer)
        , m_accumulator(new NiAlphaAccumulator)
        , m_root(new NiNode)
    {
        m_root->SetName("app root");
        renderer->SetAccumulator(m_accumulator);
        m_pool.init();
        m_services.scene = this;
    }
    ~DrawnSceneApp() override
    {
        m_pool.release();
        m_renderer->SetAccumulator(nullptr);
    }
    DrawnSceneApp(const DrawnSceneApp&) = delete;
    DrawnSceneApp& operator=(const DrawnSceneApp&) = delete;

    NiRenderer* get_renderer() override { return m_renderer; }
    NiAccumulator* get_accumulator() override { return m_accumulator; }
    void add_node(NiAVObject* object) override { m_root->AttachChild(object); }
    void remove_node(NiAVObject* object) override { m_root->DetachChild(object); }
    c_xni_texture_pool* get_texture_pool() override { return &m_pool; }
    const xni_services* services() const { return &m_services; }

    NiRenderer* m_renderer;
    NiPointer<NiAccumulator> m_accumulator;
    NiNodePtr m_root;
    c_xni_texture_pool m_pool;
    xni_services m_services;
};
