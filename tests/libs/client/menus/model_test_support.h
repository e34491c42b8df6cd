// What the model control's tests share: scene files made in code (a camera below
// "Camera01", named parts with bounds, meshes), an application stand-in whose scene root
// takes the loaded models and whose renderer is the menus' recording renderer, the frame
// clock the test turns, and the behaviour registry filled once.
#pragma once

#include "libs/client/engines/scene/xni_scene_app.h"
#include "libs/engine/core/geometry/NiTriShape.h"
#include "libs/engine/core/scene/NiNode.h"
#include "tests/libs/client/menus/menu_test_support.h"

#include <initializer_list>

class c_ctrl_model;

// A node holding a flat mesh whose bound is the sphere of the given radius around the
// node's place.
NiNode* MakePart(const char* name, const NiPoint3& place, float radius);
NiTriShape* MakeMesh(const char* name);
// Writes the scene file: a root with the children given and a camera below "Camera01".
void WriteModelFile(const char* file_name, std::initializer_list<NiAVObject*> children);

// Registers "simple_animation", "complex" and "refusing" (whose load fails) once.
void RegisterTestBehaviours();

class ModelFixture : public xni_scene_app
{
public:
    ModelFixture();
    ~ModelFixture() override;

    NiRenderer* get_renderer() override { return menus.renderer; }
    void add_node(NiAVObject* object) override { root->AttachChild(object); }
    void remove_node(NiAVObject* object) override { root->DetachChild(object); }

    // The frame clock: every frame takes this delta; the accumulated time is set directly.
    static void SetFrameDelta(float seconds);
    static void SetAppTime(float seconds);
    // Times the renderer drew into an off-screen picture since the last call.
    int TakeRenders();

    MenuFixture menus;
    NiNodePtr root;
};
