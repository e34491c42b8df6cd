/*
 * Tests scene objects loaded from files or created empty, the array that reads their names from an
 * ini file, and the free viewer camera. Objects get the application's scene and renderer through
 * set_services, which has to come before load for them to join that scene. A parent object passed
 * to load or create_empty takes the place of the application's scene. Stub applications and a
 * recording camera let the cases inspect parents, log lines and camera positions without drawing
 * anything.
 */
#include "libs/client/engines/geometry/c_xni_vb.h"
#include "libs/client/engines/lights/c_xni_point_light.h"
#include "libs/client/engines/scene/c_m3d_object_array.h"
#include "libs/client/engines/scene/c_m3d_viewer.h"
#include "libs/engine/core/properties/NiMaterialProperty.h"
#include "libs/engine/core/stream/NiStream.h"
#include "tests/libs/client/engines/scene/scene_test_support.h"

#include <doctest/doctest.h>

#include <fstream>

namespace
{
// A stadium whose cameras hang below named nodes; each camera is also a top-level object.
void WriteCameraScene(const char* file_name, int cameras)
{
    // The tree is root, an unnamed node, "Camera01", another unnamed node, then the camera, while
    // "Camera01.Target" hangs directly below the root. Looking up from the camera therefore has to
    // pass an unnamed node to reach its name.
    NiNodePtr root = MakeNode("Scene Root");
    NiNodePtr holder_parent = MakeNode(nullptr);
    root->AttachChild(holder_parent);
    std::vector<NiObject*> top = {root};
    std::vector<NiCameraPtr> held;
    for (int i = 1; i <= cameras; ++i)
    {
        const std::string name = "Camera0" + std::to_string(i);
        NiNodePtr holder = MakeNode(name.c_str());
        NiNodePtr unnamed = MakeNode(nullptr); // the first named ancestor lies above it
        NiCameraPtr camera = new NiCamera;
        // The near distance is written as 1 so that the value 2 checked after loading can only
        // have been set by the load.
        NiFrustum frustum;
        frustum.m_fFar = 1000.0f;
        frustum.m_fNear = 1.0f;
        camera->SetViewFrustum(frustum);
        unnamed->AttachChild(camera);
        holder->AttachChild(unnamed);
        holder_parent->AttachChild(holder);
        root->AttachChild(MakeNode((name + ".Target").c_str()));
        held.push_back(camera);
    }
    NiStream stream;
    stream.InsertObject(root);
    // Cameras are saved a second time as top-level objects, since a disk load sorts only those and
    // would miss cameras that exist solely inside the tree.
    for (NiCameraPtr& camera : held)
        stream.InsertObject(camera);
    REQUIRE(stream.SaveFile(file_name));
}

// Keeps the last position and target it was given, so the viewer's output can be compared with the
// expected point.
class RecordingCamera : public xni_steerable_camera
{
public:
    int set_position(const NiPoint3& position) override
    {
        m_position = position;
        return 0;
    }
    int set_target(const NiPoint3& target) override
    {
        m_target = target;
        return 0;
    }
    NiPoint3 m_position;
    NiPoint3 m_target;
};

// Supplies the objects that the array itself does not create: load reads only the names. Each new
// object is handed over to its slot and let go by the array's release.
class Backgrounds : public c_m3d_object_array
{
public:
    int make_objects()
    {
        for (int i = 0; i < get_count(); ++i)
        {
            c_m3d_object* object = new c_m3d_object;
            object->create_empty(nullptr);
            set_object(i, object);
        }
        return 0;
    }
};
} // namespace

TEST_CASE(
    "scene object: the file's camera by the camera rule, its node and target; the second load is a clone")
{
    SceneTestSetup setup;
    TestSceneApp app;
    WriteCameraScene("one.nif", 1);
    WriteCameraScene("two.nif", 2);
    WriteCameraScene("three.nif", 3);

    c_m3d_object one;
    one.set_services(app.services());
    REQUIRE(one.load(nullptr, "one.nif", 1, nullptr, 1) == 0);
    REQUIRE(one.get_camera() != nullptr);
    CHECK(std::string(one.get_camera_node()->GetName()) == "Camera01");
    // With no target name given, the target is the camera node's name followed by ".Target".
    CHECK(std::string(one.get_target_node()->GetName()) == "Camera01.Target");
    CHECK(one.get_camera()->GetScene() == one.get_node());
    CHECK(one.get_camera()->GetRenderer() == app.m_renderer);
    CHECK(one.get_camera()->GetViewFrustum().m_fNear == 2.0f);
    CHECK(one.get_node()->GetParent() == app.m_root);
    CHECK(DebugLogCount("[one.nif]Adding to Xni App scene") == 1);

    c_m3d_object two;
    two.set_services(app.services());
    REQUIRE(two.load(nullptr, "two.nif", 1, nullptr, 1) == 0);
    // Two cameras in a file give no camera at all, yet the load succeeds; callers must check
    // get_camera.
    CHECK(two.get_camera() == nullptr);

    c_m3d_object three;
    three.set_services(app.services());
    REQUIRE(three.load(nullptr, "three.nif", 1, "camera02.target", 1) == 0);
    // Of three cameras the third is taken. The target name passed in wins over "Camera03.Target"
    // and is matched without regard to case.
    CHECK(std::string(three.get_camera_node()->GetName()) == "Camera03");
    CHECK(std::string(three.get_target_node()->GetName()) == "Camera02.Target");

    c_m3d_object no_camera;
    no_camera.set_services(app.services());
    REQUIRE(no_camera.load(nullptr, "one.nif", 0, nullptr, 1) == 0);
    CHECK(no_camera.get_camera() == nullptr);
    // Five loads so far have read the disk three times, once for each file... the repeat of
    // one.nif came from the cache.
    CHECK(DebugLogCount("Starting load") == 3); // one.nif read once
    CHECK(no_camera.get_node() != one.get_node());

    c_m3d_object missing_target;
    missing_target.set_services(app.services());
    // A target that cannot be found costs only a warning; the camera load still succeeds.
    REQUIRE(missing_target.load(nullptr, "one.nif", 1, "nowhere", 1) == 0);
    CHECK(missing_target.get_target_node() == nullptr);
    CHECK(DebugLogCount("warning : camera target not found <one.nif>") == 1);

    // An object given another application's services joins that one's scene and camera
    // renderer; one given none joins no scene.
    TestSceneApp other;
    c_m3d_object elsewhere;
    elsewhere.set_services(other.services());
    REQUIRE(elsewhere.load(nullptr, "one.nif", 1, nullptr, 1) == 0);
    CHECK(elsewhere.get_node()->GetParent() == other.m_root);
    CHECK(elsewhere.get_camera()->GetRenderer() == other.m_renderer);
    c_m3d_object alone;
    REQUIRE(alone.load(nullptr, "one.nif", 1, nullptr, 1) == 0);
    CHECK(alone.get_node()->GetParent() == nullptr);
    CHECK(alone.get_camera()->GetRenderer() == nullptr);

    CHECK(one.release(0) == 1);
    // Five objects had joined this application's scene: one, two, three, no_camera and
    // missing_target. Releasing one takes its node out and leaves four; the last two objects never
    // belonged here.
    CHECK(app.m_root->GetChildCount() == 4);
    CHECK(DebugLogCount("Releasing camera") == 1);
    CHECK(one.get_node() == nullptr);
}

TEST_CASE("scene object: files that cannot be opened and a camera without a named node fail the load")
{
    SceneTestSetup setup;
    TestSceneApp app;
    c_m3d_object object;
    object.set_services(app.services());
    CHECK(object.load(nullptr, "missing.nif", 0, nullptr, 1) == 10000);
    CHECK(LogText("xni_error.txt").find("could not open <missing.nif>") != std::string::npos);
    CHECK_FALSE(object.is_initialized());

    NiNodePtr root = MakeNode("root");
    NiCameraPtr loose = new NiCamera;
    // The camera is saved with no parent, so there is no named node above it to find.
    WriteSceneFile("loose_camera.nif", {root, loose});
    CHECK(object.load(nullptr, "loose_camera.nif", 1, nullptr, 0) == 10000);
    CHECK(LogText("xni_error.txt").find("camera node not found <loose_camera.nif>") != std::string::npos);
    // Neither failed load may leave a node in the application's scene.
    CHECK(app.m_root->GetChildCount() == 0);
}

TEST_CASE("scene object: private scenes, children, properties, visibility, place and scale")
{
    SceneTestSetup setup;
    TestSceneApp app;
    WriteSceneFile("ball.nif", {MakeNode("Ball")});

    c_m3d_object player;
    player.set_services(app.services());
    // Before load or create_empty there is no node to attach to, so the call is refused.
    CHECK(player.add_node(MakeNode("early")) == 10000);
    CHECK(player.remove_node(nullptr) == 10000);
    // Created with a null parent, the object stays out of the application's scene even though it
    // was given services.
    REQUIRE(player.create_empty(nullptr) == 0);
    CHECK(std::string(player.get_file_name()) == "generic object");
    CHECK(player.get_node()->GetParent() == nullptr); // the caller draws it

    c_m3d_object ball;
    ball.set_services(app.services());
    REQUIRE(ball.load(&player, "ball.nif", 0, nullptr, 1) == 0);
    CHECK(ball.get_node()->GetParent() == player.get_node());
    CHECK(DebugLogCount("[ball.nif]Adding to private scene [generic object]") == 1);
    CHECK(ball.find_node("BALL") == ball.get_node());

    c_m3d_object part;
    part.set_services(app.services());
    REQUIRE(part.create_empty(&player) == 0);
    CHECK(player.get_node()->GetChildCount() == 2);
    // Releasing a child object also detaches its node from the parent, so the count drops from two
    // to one.
    CHECK(part.release(0) == 1);
    CHECK(player.get_node()->GetChildCount() == 1);

    c_xni_point_light lamp;
    REQUIRE(lamp.create() == 0);
    CHECK(ball.add_light(lamp.get_light()) == 0);
    c_xni_vb mesh;
    REQUIRE(mesh.create(3, 1, 0) == 0);
    mesh.get_shape()->SetName("Panel");
    CHECK(ball.add_vertex_buffer(&mesh) == 0);
    CHECK(ball.find_object("panel") == mesh.get_shape());
    // The lamp and the mesh's shape are the two children; the loaded ball had none of its own.
    CHECK(ball.get_node()->GetChildCount() == 2);
    NiPointer<NiMaterialProperty> material = new NiMaterialProperty;
    CHECK(ball.add_property(material) == 0);
    CHECK(ball.get_node()->FindPropertyByType(NiProperty::MATERIAL) == material);
    CHECK(ball.remove_node(lamp.get_light()) == 0);
    CHECK(ball.get_node()->GetChildCount() == 1);

    CHECK(ball.set_visible(0) == 0);
    CHECK(ball.is_hidden() == 1);
    CHECK(ball.set_visible(1) == 0);
    CHECK(ball.is_hidden() == 0);
    CHECK(ball.set_scale(-2.0f) == 0);
    // The sign is dropped: a scale of -2 is stored as 2.
    CHECK(ball.get_node()->GetScale() == 2.0f);
    CHECK(ball.set_position(NiPoint3(1, 2, 3)) == 0);
    CHECK(player.set_position(NiPoint3(4, 5, 6)) == 0);
    // Positions are relative to the parent, so moving the player leaves the ball's own value
    // unchanged.
    CHECK(ball.get_position() == NiPoint3(1, 2, 3));
    CHECK(player.get_position() == NiPoint3(4, 5, 6));
    CHECK(player.update(0.0f, 1) == 0);
    // Updating the parent carries its place down: (4,5,6) + (1,2,3) = (5,7,9). The ball's scale of
    // 2 does not affect its own position.
    CHECK(ball.get_node()->GetWorldTranslate() == NiPoint3(5, 7, 9));

    c_m3d_object empty;
    empty.set_services(app.services());
    CHECK(empty.set_visible(0) == 10000);
    CHECK(empty.is_hidden() == 0);
    // Without a node, update is accepted and does nothing, unlike set_visible, which is refused.
    CHECK(empty.update(0.0f, 1) == 0);
    CHECK(empty.get_node() == nullptr);
    CHECK(empty.get_position() == NiPoint3(0, 0, 0)); // not the last position read of another
}

TEST_CASE("object array: scene.ini [BACK] entries, file names with the path prefix, bad indices")
{
    SceneTestSetup setup;
    {
        std::ofstream ini("scene.ini");
        // Entries are numbered from 1 and reading stops at the first missing number. In [BACK] the
        // gap at BKG3 hides BKG4, which leaves two entries.
        ini << "[BACK]\nBKG1=Data\\Game\\BKG\\arena_day.nif\nBKG2=models/arena_night.nif\nBKG4=skipped.nif\n"
            << "[OTHER]\nBKG1=stand.nif\nBKG3=roof.nif\n";
    }
    Backgrounds backgrounds;
    CHECK(backgrounds.get_file_name(0).empty()); // not loaded
    REQUIRE(backgrounds.load("Data\\Game\\BKG\\", "BACK", "BKG") == 0);
    CHECK(backgrounds.get_count() == 2);
    CHECK(backgrounds.get_file_name(0) == "Data\\Game\\BKG\\arena_day.nif");
    // The directory written in the ini file is dropped and the prefix put in its place, with
    // either kind of slash counting as a separator.
    CHECK(backgrounds.get_file_name(1) == "Data\\Game\\BKG\\arena_night.nif");
    // Index 2 is one past the last entry: the answer is an empty name and a line in the error log.
    CHECK(backgrounds.get_file_name(2).empty());
    CHECK(LogText("xni_error.txt").find("illegal object index 2 [0..2]") != std::string::npos);
    CHECK(backgrounds.get_object(-1) == nullptr);
    CHECK(backgrounds.set_path(nullptr) == 0);
    // A null path becomes "./", and the change reaches names that were already loaded.
    CHECK(backgrounds.get_file_name(0) == "./arena_day.nif");

    CHECK(backgrounds.get_object(0) == nullptr);
    backgrounds.make_objects();
    CHECK(backgrounds.get_object(1) != nullptr);
    CHECK(backgrounds.release(0) == 1);
    CHECK(DebugLogCount("Releasing 2 objects") == 1);
    CHECK(backgrounds.get_count() == 0);

    Backgrounds gap;
    REQUIRE(gap.load(nullptr, "OTHER", "BKG") == 0);
    // BKG2 is missing from [OTHER], so BKG3 is never reached.
    CHECK(gap.get_count() == 1);
    CHECK(gap.get_file_name(0) == "./stand.nif");

    Backgrounds none;
    // A missing section yields zero entries, which fails the load instead of giving an empty
    // array.
    CHECK(none.load(nullptr, "MISSING", "BKG") == 10000);
    CHECK(LogText("xni_error.txt").find("illegal background count (0)") != std::string::npos);
    CHECK(LogText("xni_error.txt").find("getting ini file settigs") != std::string::npos);
}

TEST_CASE("free viewer: easing to the centre, steering around it, clamped distance")
{
    TestSceneApp app;
    RecordingCamera main_camera;
    app.m_camera = &main_camera;
    c_m3d_viewer viewer;
    viewer.set_services(app.services());
    REQUIRE(viewer.init(nullptr) == 0);
    const NiPoint3 centre(10, 20, 0);
    const NiPoint3 look(10, 20, 1);
    // Each update moves the camera only part of the way, so many frames are run until it has
    // settled within the tolerance.
    for (int i = 0; i < 400; ++i)
        viewer.update(centre, look);
    CHECK((main_camera.m_position - centre).Length() < 0.01f);
    CHECK((main_camera.m_target - look).Length() < 0.01f);

    viewer.m_steering = 1;
    for (int i = 0; i < 400; ++i)
        viewer.update(centre, look);
    // Steering holds the camera off the centre: at angle 0 it sits 15 along x and 11.1 up, looking
    // 0.6 above the given point.
    CHECK((main_camera.m_position - (centre + NiPoint3(15, 0, 11.1f))).Length() < 0.01f);
    CHECK((main_camera.m_target - (look + NiPoint3(0, 0, 0.6f))).Length() < 0.01f);

    app.m_key = 38; // up arrow: nearer
    int frames_to_minimum = 0;
    for (int frame = 1; frame <= 30; ++frame)
    {
        viewer.update(centre, look);
        if (frames_to_minimum == 0 && viewer.get_distance() == 3.5f)
            frames_to_minimum = frame;
    }
    // From a distance of 15, steps of 0.5 need (15 - 3.5) / 0.5 = 23 frames to reach the minimum;
    // the other seven frames must not go below it.
    CHECK(frames_to_minimum == 23);
    CHECK(viewer.get_distance() == 3.5f);

    app.m_key = 39; // right arrow: the angle grows without bound
    viewer.update(centre, look);
    // One frame with the key held adds 0.05 to an angle that was still 0.
    CHECK(viewer.get_angle() == doctest::Approx(0.05f));
    CHECK(viewer.release(0) == 1);
}
