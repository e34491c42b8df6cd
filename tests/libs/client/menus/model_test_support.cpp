/*
 * Builds small scene files in code and stands in for the application around the model control.
 * MakeMesh and MakePart give loose objects, which WriteModelFile hangs below a root beside a
 * camera and saves. ModelFixture enters itself and two clock functions in the menu services, so
 * controls loaded through them put their models below its root and read the time the test has set.
 * The clock values are shared by the whole file, and the constructor sets them back to zero.
 */
#include "tests/libs/client/menus/model_test_support.h"

#include "libs/client/menus/c_ctrl_model.h"
#include "libs/client/menus/c_ctrl_model_behavior_complex.h"
#include "libs/client/menus/c_ctrl_model_behavior_simple_animation.h"
#include "libs/client/menus/ctrl_shared.h"
#include "libs/engine/core/geometry/NiTriShape.h"
#include "libs/engine/core/startup/NiEngineStartup.h"
#include "libs/engine/core/camera/NiCamera.h"
#include "libs/engine/core/stream/NiFile.h"
#include "libs/engine/core/stream/NiStream.h"

#include <doctest/doctest.h>

#include <algorithm>

namespace
{
// Kept at file level because frame_delta and app_time are free functions with no fixture to ask. A
// value stays until it is set again or a new fixture is made.
float g_delta = 0.0f;
float g_app_time = 0.0f;

float frame_delta()
{
    return g_delta;
}

float app_time()
{
    return g_app_time;
}

// Its load fails whatever it is given, which lets a test see how a window's load ends when a
// behaviour refuses.
class refusing_behavior : public c_ctrl_model_behavior
{
public:
    explicit refusing_behavior(c_ctrl_model* model)
        : c_ctrl_model_behavior("refusing", model)
    {
    }
    void behave(int) override {}
    bool load(QNVMLElement*, c_sound_manager*, c_settings_manager*) override { return false; }
};

class refusing_factory : public c_ctrl_model_behavior_factory
{
public:
    refusing_factory()
        : c_ctrl_model_behavior_factory("refusing")
    {
    }
    // The new behaviour goes to the caller; the factory keeps no pointer to it.
    c_ctrl_model_behavior* create(c_ctrl_model* model) override { return new refusing_behavior(model); }
};
} // namespace

// The mesh comes back without an owner: attach it to a node or hold it in a smart pointer. Both
// arrays go to the mesh and are not freed here.
NiTriShape* MakeMesh(const char* name)
{
    NiPoint3* vertices = new NiPoint3[3];
    unsigned short* triangles = new unsigned short[3]{0, 1, 2};
    NiTriShape* mesh = new NiTriShape(3, vertices, nullptr, nullptr, nullptr, 1, triangles);
    mesh->SetName(name);
    return mesh;
}

// The end points lie at -radius and +radius on the x axis, so the bound is centred on the node.
// "TW1" at x = 100 with radius 10 reaches from 90 to 110. The name is on the node; the mesh inside
// has none.
NiNode* MakePart(const char* name, const NiPoint3& place, float radius)
{
    NiPoint3* vertices = new NiPoint3[3]{NiPoint3(-radius, 0.0f, 0.0f), NiPoint3(radius, 0.0f, 0.0f),
                                         NiPoint3(0.0f, 0.0f, 0.0f)};
    unsigned short* triangles = new unsigned short[3]{0, 1, 2};
    NiTriShape* mesh = new NiTriShape(3, vertices, nullptr, nullptr, nullptr, 1, triangles);
    NiNode* part = new NiNode;
    part->SetName(name);
    part->SetTranslate(place);
    part->AttachChild(mesh);
    return part;
}

void WriteModelFile(const char* file_name, std::initializer_list<NiAVObject*> children)
{
    NiNodePtr root = new NiNode;
    root->SetName("Scene Root");
    NiNodePtr holder = new NiNode;
    holder->SetName("Camera01");
    NiNodePtr unnamed = new NiNode; // the camera's first named ancestor lies above it
    NiCameraPtr camera = new NiCamera;
    NiFrustum frustum;
    frustum.m_fNear = 1.0f;
    frustum.m_fFar = 1000.0f;
    camera->SetViewFrustum(frustum);
    unnamed->AttachChild(camera);
    holder->AttachChild(unnamed);
    root->AttachChild(holder);
    NiNodePtr target = new NiNode;
    target->SetName("Camera01.Target");
    root->AttachChild(target);
    // Attached after the camera's nodes and in the order given, which decides which of two objects
    // with the same name comes first.
    for (NiAVObject* child : children)
        root->AttachChild(child);
    NiStream stream;
    stream.InsertObject(root);
    // The camera already hangs below the root, but is entered as a top-level object too, so that
    // it can be found in the stream without walking the tree.
    stream.InsertObject(camera);
    // A file that cannot be written ends the test here, not later as a puzzling load error.
    REQUIRE(stream.SaveFile(file_name));
}

void RegisterTestBehaviours()
{
    // The factories are static because the registry is given their addresses. The static flag
    // makes the registration run on the first call only, and later fixtures just check its result.
    static c_ctrl_model_behavior_simple_animation_factory simple;
    static c_ctrl_model_behavior_complex_factory complex;
    static refusing_factory refusing;
    static const bool registered = c_ctrl_model_behavior_factory::add_factory(&simple) &&
                                   c_ctrl_model_behavior_factory::add_factory(&complex) &&
                                   c_ctrl_model_behavior_factory::add_factory(&refusing);
    REQUIRE(registered);
}

ModelFixture::ModelFixture()
    : root(new NiNode)
{
    NiEngineStartup();
    NiFile::OpenPack(nullptr, ".", nullptr); // scene files are read from the work folder
    RegisterTestBehaviours();
    // The services now point at this fixture, so windows and controls that use them must be gone
    // before it is.
    menus.services.scene = this;
    menus.services.frame_delta = frame_delta;
    menus.services.app_time = app_time;
    g_delta = 0.0f;
    g_app_time = 0.0f;
}

ModelFixture::~ModelFixture()
{
    NiFile::OpenPack(nullptr, "", nullptr);
}

void ModelFixture::SetFrameDelta(float seconds)
{
    g_delta = seconds;
}

void ModelFixture::SetAppTime(float seconds)
{
    g_app_time = seconds;
}

int ModelFixture::TakeRenders()
{
    // A reference, so that clear empties the renderer's own log. Entries of other kinds go with
    // it: read those before calling this.
    std::vector<std::string>& log = menus.renderer->m_kLog;
    const int count = static_cast<int>(std::count(log.begin(), log.end(), "ApplyRenderTarget texture"));
    log.clear();
    return count;
}
