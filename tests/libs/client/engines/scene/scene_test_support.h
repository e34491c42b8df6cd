// What the 3D wrapper tests share: scene files made in code and written to the work folder
// as the game keeps its loose files, the logs' texts, and an application stand-in with a
// recording renderer, a scene root and a texture pool.
#pragma once

#include "libs/client/engines/scene/xni_scene_app.h"
#include "libs/client/engines/textures/c_xni_texture_pool.h"
#include "libs/client/engines/xni_services.h"
#include "libs/engine/core/render/NiAccumulator.h"
#include "libs/engine/core/scene/NiNode.h"
#include "tests/libs/client/engines/text/text_test_support.h"

#include <initializer_list>
#include <string>

// Engine started, loose files read from the work folder, debug lines on; the log files are
// emptied.
struct SceneTestSetup
{
    SceneTestSetup();
    LooseFilesHere loose;
};

// Writes the objects as the file's top-level list.
void WriteSceneFile(const char* file_name, std::initializer_list<NiObject*> top);
NiNode* MakeNode(const char* name);
// The text a log file holds (it is kept).
std::string LogText(const char* file_name);
// How often the text occurs in the debug log.
int DebugLogCount(const std::string& text);

class TestSceneApp : public xni_scene_app
{
public:
    TestSceneApp();
    ~TestSceneApp() override;

    NiRenderer* get_renderer() override { return m_renderer; }
    NiAccumulator* get_accumulator() override { return m_accumulator; }
    void add_node(NiAVObject* object) override { m_root->AttachChild(object); }
    void remove_node(NiAVObject* object) override { m_root->DetachChild(object); }
    bool is_active() override { return m_active; }
    c_xni_texture_pool* get_texture_pool() override { return &m_pool; }
    xni_steerable_camera* get_main_camera() override { return m_camera; }
    bool key_down(int key) override { return key == m_key; }
    // Services whose scene face is this stand-in, for the objects under test.
    const xni_services* services() const { return &m_services; }

    NiPointer<FrameSizingRenderer> m_renderer;
    NiPointer<NiAccumulator> m_accumulator;
    NiNodePtr m_root;
    c_xni_texture_pool m_pool;
    xni_steerable_camera* m_camera = nullptr;
    bool m_active = true;
    int m_key = 0;
    xni_services m_services;
};
