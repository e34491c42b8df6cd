/*
 * Tests loading scene files through the stream, the clone cache behind it and the camera scene
 * built on top. The cases write small .nif files, load them by different spellings and count the
 * "Starting load" log lines to tell a disk read from a cache hit. A disk load and a hit list
 * different objects, so the expected counts differ between the two. The cache keeps its own master
 * copies and hands out clones, which keeps loaded scenes independent of one another.
 */
#include "libs/client/engines/scene/NiCameraScene.h"
#include "libs/client/engines/scene/c_xni_stream.h"
#include "libs/client/engines/scene/xni_clone_cache.h"
#include "libs/engine/core/effects/NiPointLight.h"
#include "libs/engine/core/stream/NiStream.h"
#include "tests/libs/client/engines/scene/scene_test_support.h"

#include <doctest/doctest.h>

#include <filesystem>
#include <fstream>

namespace
{
// "stadium.nif": Root > Stand > (camera "Cam", light "Lamp"), and a second top-level camera.
void WriteStadium()
{
    NiNodePtr root = MakeNode("Root");
    NiNodePtr stand = MakeNode("Stand");
    NiCameraPtr camera = new NiCamera;
    camera->SetName("Cam");
    NiPointer<NiPointLight> lamp = new NiPointLight;
    lamp->SetName("Lamp");
    stand->AttachChild(camera);
    stand->AttachChild(lamp);
    root->AttachChild(stand);
    // Unnamed and outside Root, so it is a top-level object of the file but no part of Root's
    // subtree.
    NiCameraPtr top_camera = new NiCamera;
    WriteSceneFile("stadium.nif", {root, top_camera});
}
} // namespace

TEST_CASE(
    "scene stream: the second load comes from the clone cache, lists the whole clone and is independent")
{
    SceneTestSetup setup;
    WriteStadium();

    c_xni_stream first;
    REQUIRE(first.load("stadium.nif", 1) == 0);
    CHECK(DebugLogCount("Starting load") == 1);
    // From disk only the top-level objects are sorted.
    CHECK(first.get_object_count() == 1);
    CHECK(first.get_camera_count() == 1);
    CHECK(first.get_light_count() == 0);
    CHECK(first.get_stream() != nullptr);
    // The three numbers are the node, camera and light counts just checked.
    CHECK(DebugLogCount("Information acquired :1,1,0") == 1);
    NiNode* first_root = first.get_object(0);
    // The first scene is altered before the second load, so a cache that shared its nodes with the
    // caller would show up in the checks on the clone.
    first_root->SetTranslate(NiPoint3(7.0f, 0.0f, 0.0f));
    first_root->SetAppCulled(true);

    c_xni_stream second;
    REQUIRE(second.load("STADIUM.NIF", 1) == 0);
    CHECK(DebugLogCount("Starting load") == 1); // nothing read from disk
    // A cache hit opens no stream, so callers must expect null here.
    CHECK(second.get_stream() == nullptr);
    // A hit lists the clone and every node, camera and light below it.
    CHECK(second.get_object_count() == 2);
    CHECK(second.get_camera_count() == 1);
    CHECK(second.get_light_count() == 1);
    NiNode* clone = second.get_object(0);
    CHECK(clone != first_root);
    CHECK(std::string(clone->GetName()) == "Root");
    CHECK(std::string(second.get_object(1)->GetName()) == "Stand");
    // Both loads report one camera, but not the same one: the disk load listed the unnamed
    // top-level camera, the hit lists the one below Root.
    CHECK(std::string(second.get_camera(0)->GetName()) == "Cam");
    CHECK(std::string(second.get_light(0)->GetName()) == "Lamp");
    // Changes to a loaded scene never reach the next load.
    CHECK(clone->GetTranslate() == NiPoint3(0.0f, 0.0f, 0.0f));
    CHECK_FALSE(clone->GetAppCulled());

    CHECK(second.release(0) == 1);
    CHECK(second.get_object_count() == 0);
    // Releasing again finds nothing to let go, answers 0 and writes no second log line.
    CHECK(second.release(0) == 0);
    CHECK(DebugLogCount("Releasing STADIUM.NIF") == 1);
}

TEST_CASE("clone cache: one key per file whatever its spelling, refused second add, sequences")
{
    SceneTestSetup setup;
    xni_clone_cache* cache = xni_get_clone_cache();
    REQUIRE(cache != nullptr);
    CHECK(cache == xni_get_clone_cache());

    NiNodePtr master = MakeNode("Ball");
    NiNodePtr other = MakeNode("Other");
    // The same file is spelled as a full path and as a bare name in another case; make_key must
    // bring both to one key.
    const std::string absolute = (std::filesystem::current_path() / "Ball.nif").string();
    CHECK(xni_clone_cache::make_key("ball.nif") == xni_clone_cache::make_key(absolute.c_str()));

    CHECK(cache->add_node("ball.nif", master));
    CHECK_FALSE(cache->add_node(absolute.c_str(), other)); // the first master stays
    // find answers the entry's index, and -1 when the key is absent.
    CHECK(cache->find(xni_clone_cache::make_key("BALL.nif")) == 0);
    CHECK(cache->find(xni_clone_cache::make_key("none.nif")) == -1);
    NiNodePtr clone = cache->get_node_clone("Ball.NIF");
    REQUIRE(clone != nullptr);
    CHECK(clone != master);
    CHECK(std::string(clone->GetName()) == "Ball");
    CHECK(cache->get_node_clone("none.nif") == nullptr);
    // The master was cloned when stored: changing the caller's node changes nothing.
    master->SetName("Changed");
    CHECK(std::string(cache->get_node_clone("ball.nif")->GetName()) == "Ball");

    NiPointer<NiSequence> sequence = new NiSequence("run");
    CHECK(cache->add_sequence("run.kf", sequence));
    // Sequences follow the same rule as nodes: a key already taken is refused, whatever its case.
    CHECK_FALSE(cache->add_sequence("RUN.KF", sequence));
    NiPointer<NiSequence> copy = cache->get_sequence_clone("run.kf");
    REQUIRE(copy != nullptr);
    CHECK(copy != sequence);
    CHECK(std::string(copy->GetName()) == "run");
    // A key holds one kind only.
    CHECK(cache->get_node_clone("run.kf") == nullptr);
    CHECK(cache->get_sequence_clone("ball.nif") == nullptr);
}

TEST_CASE("clone cache: once destroyed it is gone and loads read the disk again")
{
    SceneTestSetup setup;
    WriteStadium();
    c_xni_stream first;
    REQUIRE(first.load("stadium.nif", 1) == 0);
    xni_destroy_clone_cache();
    // Asking for the cache after its destruction does not create a new one, so callers must cope
    // with null.
    CHECK(xni_get_clone_cache() == nullptr);
    c_xni_stream second;
    REQUIRE(second.load("stadium.nif", 1) == 0);
    CHECK(DebugLogCount("Starting load") == 2);
    // One object is the disk listing of top-level nodes; a cache hit would have listed two.
    CHECK(second.get_object_count() == 1);
}

TEST_CASE("scene stream: files that cannot be loaded answer 10000 with the stream's error text")
{
    SceneTestSetup setup;
    {
        std::ofstream bad("broken.nif", std::ios::binary);
        // A header line followed by three bytes: the file opens, but its contents cannot be read
        // as a scene.
        bad << "Nimbus File Format, Version 4.2.2.0\n" << std::string(3, '\x01');
    }
    const char* names[] = {"missing.nif", "broken.nif"};
    for (const char* name : names)
    {
        CAPTURE(name);
        c_xni_stream stream;
        CHECK(stream.load(name, 1) == 10000);
        CHECK_FALSE(stream.is_initialized());
        CHECK(stream.get_object_count() == 0);
        // The error text is fetched through a static call, not from this stream, so it is read
        // before the next load can change it.
        const std::string line =
            std::string("could not load <") + name + "> <" + NiStream::GetErrorText() + ">";
        CHECK(LogText("xni_error.txt").find(line) != std::string::npos);
        // release(1) answers 1 even though the load failed and nothing is held.
        CHECK(stream.release(1) == 1);
    }
    // A failed load must not leave an entry behind, or later loads would be answered from it.
    CHECK(xni_get_clone_cache()->find(xni_clone_cache::make_key("broken.nif")) == -1);
}

TEST_CASE("camera scene: root, collected cameras with their world transforms, bound to a renderer")
{
    SceneTestSetup setup;
    WriteStadium();
    NiPointer<NiCamera> lone = new NiCamera;
    NiNodePtr after = MakeNode("After");
    WriteSceneFile("camera_first.nif", {lone, after});

    NiCameraScene wrong;
    // The file's first object has to be a node. Here it is a camera, and the node after it does
    // not rescue the load.
    CHECK_FALSE(wrong.Load("camera_first.nif", 1));
    CHECK(wrong.GetRoot() == nullptr);
    CHECK_FALSE(wrong.Load("missing.nif", 0));

    NiCameraScene scene;
    REQUIRE(scene.Load("stadium.nif", 1));
    // Only the stadium is cached; the two failed loads above added nothing.
    CHECK(xni_get_clone_cache()->get_count() == 1);
    // Cameras are collected below the root, so the file's separate top-level camera is not
    // counted.
    CHECK(scene.CollectCameras() == 1);
    NiCameraEx* entry = scene.GetCameraAt(0);
    REQUIRE(entry != nullptr);
    CHECK(std::string(entry->m_spCamera->GetName()) == "Cam");
    // The entry keeps its own copy of the camera's world position, taken when the cameras are
    // collected.
    CHECK(entry->m_worldTranslate == entry->m_spCamera->GetWorldTranslate());

    NiPointer<RecordingRenderer> renderer = new RecordingRenderer;
    scene.BindCameras(renderer, scene.GetRoot());
    CHECK(entry->m_spCamera->GetRenderer() == renderer);
    CHECK(entry->m_spCamera->GetScene() == scene.GetRoot());
    scene.Clear();
    // After Clear the camera must no longer point at the root that the scene has let go.
    CHECK(entry->m_spCamera->GetScene() == nullptr);
    CHECK(scene.GetRoot() == nullptr);

    NiCameraScene cached;
    REQUIRE(cached.Load("stadium.nif", 1));
    // With the file already cached, the camera is still found below the root.
    CHECK(cached.CollectCameras() == 1);
}
