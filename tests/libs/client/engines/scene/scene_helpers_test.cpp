/*
 * Tests the helpers around a scene: random numbers, subtree animation, name lookup, the render
 * pass, the timed draw list and the one-shot updaters. Scenes are built in memory from small
 * nodes, and a recording renderer's log stands in for a picture when draw order matters. The draw
 * list takes its time from a clock the test moves by hand, so aging can be checked with exact
 * seconds. Reference counts and deletion counters show who owns an object at each point.
 */
#include "libs/client/engines/geometry/c_xni_vb.h"
#include "libs/client/engines/scene/c_pre_render_updater.h"
#include "libs/client/engines/scene/timed_entry_list.h"
#include "libs/client/engines/scene/xni_random.h"
#include "libs/client/engines/scene/xni_render_pass.h"
#include "libs/client/engines/scene/xni_scene_helpers.h"
#include "libs/engine/core/object/NiTimeController.h"
#include "libs/engine/core/properties/NiMaterialProperty.h"
#include "libs/engine/core/camera/NiAlphaAccumulator.h"
#include "tests/libs/client/engines/scene/scene_test_support.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <set>

namespace
{
// A controller that animates nothing and accepts whatever target it is pushed onto, so one class
// can sit on nodes and on a material property alike.
class TestController : public NiTimeController
{
public:
    NiObject* CopyForClone() override { return new TestController; }
    void AnimateTarget(float) override {}
    bool IsTargetTypeValid() const override { return true; }
};

// Builds a one-triangle mesh whose arrays come from new[] and are handed to the shape; nothing
// here keeps a pointer to them. A null name gives an unnamed mesh, which the path test needs.
NiTriShape* MakeMesh(const char* name)
{
    NiPoint3* vertices = new NiPoint3[3];
    unsigned short* triangles = new unsigned short[3]{0, 1, 2};
    NiTriShape* mesh = new NiTriShape(3, vertices, nullptr, nullptr, nullptr, 1, triangles);
    mesh->SetName(name);
    return mesh;
}

// Time in seconds as the draw list sees it; a test sets it before use, since the value is shared
// by the whole program run.
float g_clock = 50.0f;
float TestClock()
{
    return g_clock;
}
} // namespace

TEST_CASE("random numbers stay in their ranges and repeat from a seed")
{
    xni_random random(7);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i)
    {
        CHECK(random.next_int(5, 5) == 5);
        const int bit = random.next_int(0, 1);
        CHECK((bit == 0 || bit == 1));
        seen.insert(bit);
        const float f = random.next_float(1.0f, 2.0f);
        CHECK(f >= 1.0f);
        CHECK(f <= 2.0f);
    }
    // Both 0 and 1 must have turned up, which shows that the upper bound of next_int is included.
    CHECK(seen.size() == 2);
    // Reseeding rewinds the sequence, so the 400 or more draws made above have no effect on the
    // next number.
    random.seed(7);
    const int first = random.next_int(0, 1000);
    xni_random other(7); // generators share nothing
    CHECK(other.next_int(0, 1000) == first);
}

TEST_CASE("subtree animation reaches every controller below, properties included")
{
    NiNodePtr root = MakeNode("root");
    NiNodePtr child = MakeNode("child");
    root->AttachChild(child);
    NiPointer<NiMaterialProperty> material = new NiMaterialProperty;
    child->AddProperty(material);
    NiPointer<TestController> on_root = new TestController;
    NiPointer<TestController> on_child = new TestController;
    // This one hangs on a property of the child, so it is reached only if the walk visits property
    // lists as well as child nodes.
    NiPointer<TestController> on_material = new TestController;
    root->PushController(on_root);
    child->PushController(on_child);
    material->PushController(on_material);
    // Switched on first so that the inactive check below proves the call turned it off.
    on_root->SetActive(true);

    xni_set_subtree_animation(root, 2, 1, 0.5f); // clamp, application-initialised
    for (TestController* c : {on_root.Get(), on_child.Get(), on_material.Get()})
    {
        CHECK(c->GetCycleType() == 2);
        CHECK(c->GetAnimType() == 1);
        CHECK_FALSE(c->GetActive());
        CHECK(c->GetFrequency() == 0.5f);
    }
    // Animation type 0 also activates the controllers, where type 1 left them inactive.
    xni_set_subtree_animation(root, 0, 0, 1.0f); // loop, application time
    CHECK(on_material->GetCycleType() == 0);
    CHECK(on_material->GetActive());
    // A null root must be accepted and do nothing.
    xni_set_subtree_animation(nullptr, 0, 0, 1.0f);
}

TEST_CASE("finding nodes and meshes by name, and an object's path")
{
    NiNodePtr root = MakeNode("Stadium");
    NiNodePtr stand = MakeNode("Stand");
    NiNodePtr deep = MakeNode("Roof");
    root->AttachChild(stand);
    stand->AttachChild(deep);
    NiPointer<NiTriShape> deep_seat = MakeMesh("Seat");
    NiPointer<NiTriShape> near_seat = MakeMesh("SEAT");
    NiPointer<NiTriShape> unnamed = MakeMesh(nullptr);
    deep->AttachChild(deep_seat);
    root->AttachChild(unnamed);
    // Attached last on purpose: a plain depth-first walk would meet the seat under Stand before
    // this one.
    root->AttachChild(near_seat);

    CHECK(xni_find_node_by_name(root, "stadium") == root);
    CHECK(xni_find_node_by_name(root, "ROOF") == deep);
    CHECK(xni_find_node_by_name(root, "seat") == nullptr); // meshes are not nodes
    CHECK(xni_find_node_by_name(nullptr, "roof") == nullptr);
    // A direct child is found before one deeper down.
    CHECK(xni_find_object_by_name(root, "seat") == near_seat);
    // Starting lower down leaves the nearer seat outside the searched subtree.
    CHECK(xni_find_object_by_name(stand, "seat") == deep_seat);
    // The object search skips nodes, just as the node search skips meshes.
    CHECK(xni_find_object_by_name(root, "roof") == nullptr);

    char* out = nullptr;
    // The path comes back in a new[] buffer the caller must delete[]. The optional second argument
    // receives the same pointer, not a second copy, so it is freed once.
    char* path = xni_scene_path(deep_seat, &out);
    CHECK(std::string(path) == "Stadium\\Stand\\Roof\\Seat");
    CHECK(out == path);
    delete[] path;
    path = xni_scene_path(unnamed);
    CHECK(std::string(path) == "Stadium\\<null>");
    delete[] path;
}

TEST_CASE("render pass: two scenes through one camera, sorted together by the accumulator")
{
    SceneTestSetup setup;
    TestSceneApp app;
    NiPointer<RecordingRenderer> renderer = new RecordingRenderer;
    NiPointer<NiAlphaAccumulator> sorter = new NiAlphaAccumulator;
    // The pass draws through whatever accumulator the renderer already has, and the test later
    // checks that the same one is still set.
    renderer->SetAccumulator(sorter);
    NiCameraPtr camera = new NiCamera;
    camera->SetRenderer(renderer);
    camera->Update(0.0f);

    // Two objects in front of the camera (it looks along +x), both alpha blended.
    NiPointer<TestGeometry> nearer = new TestGeometry("nearer", NiPoint3(5, 0, 0), 0.5f);
    NiPointer<TestGeometry> farther = new TestGeometry("farther", NiPoint3(9, 0, 0), 0.5f);
    nearer->SetAlphaFlags(0x00ED);
    farther->SetAlphaFlags(0x00ED);
    NiNodePtr first = MakeNode("first");
    NiNodePtr second = MakeNode("second");
    first->AttachChild(nearer);
    second->AttachChild(farther);
    // World positions must be current before drawing, because the sorting depends on them.
    first->Update(0.0f);
    second->Update(0.0f);
    {
        xni_render_pass pass(camera);
        CHECK(pass.begin());
        // A pass that is already active refuses a second begin.
        CHECK_FALSE(pass.begin());
        pass.draw(first);
        pass.draw(second);
        // Blended shapes are held back by the accumulator until end, so the log has no draw for
        // this shape yet.
        CHECK(renderer->m_kLog.end() ==
              std::find(renderer->m_kLog.begin(), renderer->m_kLog.end(), "DrawTriShape nearer"));
        pass.end();
        CHECK_FALSE(pass.is_active());
    }
    std::vector<std::string> draws;
    for (const std::string& line : renderer->m_kLog)
        if (line.rfind("DrawTriShape", 0) == 0)
            draws.push_back(line);
    REQUIRE(draws.size() == 2);
    // The depths along the camera's axis are 9 and 5, so the second scene's shape comes first
    // although it was submitted last.
    CHECK(draws[0] == "DrawTriShape farther"); // back to front across both scenes
    CHECK(draws[1] == "DrawTriShape nearer");
    CHECK(renderer->GetAccumulator() == sorter);
    // Zero nesting means every frame the pass opened on the renderer was closed again.
    CHECK(renderer->GetFrameNesting() == 0);

    // Without a renderer nothing is drawn and end only clears the active bit.
    NiCameraPtr lone = new NiCamera;
    xni_render_pass idle(lone);
    CHECK_FALSE(idle.begin());
    idle.draw(first);
    CHECK_FALSE(idle.is_active());
}

TEST_CASE("draw list: aging keeps what still has time, clearing keeps or frees the storage")
{
    g_clock = 50.0f;
    NiPointer<NiNode> a = MakeNode("a");
    NiPointer<NiNode> b = MakeNode("b");
    timed_entry_list list;
    list.set_clock(&TestClock);
    list.add(a, 1, 1.0f);
    list.add(b, 0, 3.0f);
    // The list holds its own reference, so an entry keeps its object alive while it waits.
    CHECK(a->GetRefCount() == 2);
    list.age(1, 0); // the first aging subtracts nothing
    CHECK(list.size() == 2);
    g_clock += 2.0f;
    // Two seconds have passed: a goes from 1 to -1 and is dropped, b goes from 3 to 1 and stays.
    list.age(1, 0);
    REQUIRE(list.size() == 1);
    CHECK(list[0].object == b);
    CHECK(list[0].seconds == doctest::Approx(1.0f));
    CHECK(a->GetRefCount() == 1);

    NiTArray<NiObjectPtr> objects(4, 4);
    objects.Add(a.Get());
    objects.Add(b.Get());
    // Only the two filled slots of the four are added, giving 1 + 2 = 3 entries, each with the
    // given flag and no time left.
    list.add_all(objects, 3);
    CHECK(list.size() == 3);
    CHECK(list[2].flag == 3);
    CHECK(list[2].seconds == 0.0f);
    const unsigned short capacity = list.capacity();
    // A first argument of 0 empties the list whatever time is left; b still had a second. The
    // second argument chooses whether the storage is kept (0) or freed (1).
    list.age(0, 0);
    CHECK(list.size() == 0);
    CHECK(list.capacity() == capacity);
    list.add(a, 0, 1.0f);
    list.age(0, 1);
    CHECK(list.capacity() == 0);
    // The array holds references too, and they must go before the count can fall back to the local
    // pointer's one.
    objects.RemoveAll();
    CHECK(a->GetRefCount() == 1);
}

namespace
{
// Reports its runs and its destruction through counters owned by the test, since the object itself
// is gone by the time they are read.
class CountingUpdater : public c_pre_render_updater
{
public:
    CountingUpdater(int& runs, int& deleted)
        : m_runs(runs)
        , m_deleted(deleted)
    {
    }
    ~CountingUpdater() override { ++m_deleted; }
    void update(float, NiCamera*, timed_entry_list*) override { ++m_runs; }

private:
    int& m_runs;
    int& m_deleted;
};
} // namespace

TEST_CASE("pre-render updaters run once, in the next frame, and are deleted")
{
    int runs = 0;
    int deleted = 0;
    // Adding hands the object over: the queue deletes it, and the test keeps no pointer.
    xni_add_pre_render_updater(new CountingUpdater(runs, deleted));
    xni_add_pre_render_updater(new CountingUpdater(runs, deleted));
    CHECK(xni_pre_render_updater_count() == 2);
    xni_run_pre_render_updaters(0.0f, nullptr, nullptr);
    CHECK(runs == 2);
    CHECK(deleted == 2);
    CHECK(xni_pre_render_updater_count() == 0);
    // The queue was emptied by the first run, so a second one changes nothing.
    xni_run_pre_render_updaters(0.0f, nullptr, nullptr);
    CHECK(runs == 2);
    xni_add_pre_render_updater(new CountingUpdater(runs, deleted));
    // Deleting the waiting updaters destroys them without running them, hence three deletions
    // against two runs.
    xni_delete_pre_render_updaters();
    CHECK(runs == 2);
    CHECK(deleted == 3);
}
