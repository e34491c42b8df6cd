// The footballer's animation manager over our figure and key-frame files, written into the
// work folder's "Data/Game/Graphics" by the scene tool's figure writer from data/figures:
// loading the table (ids, lengths, loops, clones of files read once), starting and stopping
// sequences by match time, and the model's pose following the sequence that plays.
#include "tests/libs/client/engines/scene/scene_test_support.h"

#include "libs/client/engines/anim/c_game_animation_manager.h"
#include "libs/client/engines/scene/c_m3d_object.h"
#include "libs/engine/core/scene/NiNode.h"
#include "tools/scenetool/FootballerAnimation.h"

#include <doctest/doctest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
const char* const kGraphics = "Data/Game/Graphics";

void WriteOurFigures()
{
    std::filesystem::create_directories(kGraphics);
    const std::string sources = std::string(KV_DATA_SOURCE_DIR) + "/figures/";
    std::string error;
    REQUIRE_MESSAGE(WriteFootballerFiles({sources + "poses.txt", sources + "animations.txt"}, kGraphics, true, error),
                    error);
}

// A footballer's model as the game holds it: the figure under an empty root.
struct Footballer
{
    c_m3d_object scene;
    c_m3d_object model;
    c_game_animation_manager animations;

    Footballer()
    {
        REQUIRE(scene.create_empty(nullptr) == 0);
        REQUIRE(model.load(&scene, "Data\\Game\\Graphics\\player1.nif", 0, nullptr, 0) == 0);
        REQUIRE(animations.init(&model) == 0);
    }
    ~Footballer()
    {
        animations.release(1);
        model.release(1);
        scene.release(1);
    }
    int id(const char* name)
    {
        game_animation_info_t* info = animations.find(name);
        return info ? info->id : -1;
    }
    bool running(const char* name)
    {
        game_animation_info_t* info = animations.find(name);
        return info && info->active && info->sequence->GetState() == NiSequence::STARTED;
    }
};

// One entry per name, all playing the same file.
std::vector<game_animation_entry_t> SameFileTable(std::vector<std::string>& names, int count, const char* file)
{
    names.clear();
    for (int i = 0; i < count; ++i)
        names.push_back("copy" + std::to_string(i));
    std::vector<game_animation_entry_t> table;
    for (const std::string& n : names)
        table.push_back({n.c_str(), file, 0.0f, 0});
    table.push_back({nullptr, nullptr, 0.0f, 0});
    return table;
}
} // namespace

TEST_CASE("the footballer's animations load in table order with the lengths and loops of our files")
{
    SceneTestSetup setup;
    WriteOurFigures();
    Footballer first;
    REQUIRE(first.animations.load_animations(g_footballer_animations) == 0);
    REQUIRE(first.animations.get_count() == footballer_animation_count);
    CHECK(first.animations.get_capacity() == 100);
    CHECK(first.animations.get_keyframe_manager()->GetSequenceCount() == footballer_animation_count);
    for (int i = 0; i < footballer_animation_count; ++i)
    {
        const game_animation_entry_t& entry = g_footballer_animations[i];
        game_animation_info_t* info = first.animations.get_info(i);
        REQUIRE(info);
        CAPTURE(entry.name);
        CHECK(std::string(info->name.get()) == entry.name);
        CHECK(info->id == i);
        CHECK(info->loop == (entry.loop > 0.0f ? 1.0f : 0.0f));
        CHECK(info->first_key_time == 0.0f);
        CHECK(info->length() > 0.0f);
        for (unsigned int c = 0; c < info->sequence->GetNumControllers(); ++c)
            CHECK(info->sequence->GetControllerAt(c)->GetCycleType() ==
                  (entry.loop > 0.0f ? NiTimeController::LOOP : NiTimeController::CLAMP));
    }
    CHECK(first.animations.find("Idle") == first.animations.get_info(first.id("idle")));
    CHECK(first.animations.find("RENNEN")->length() == doctest::Approx(1.0f));
    CHECK(first.animations.find("no such") == nullptr);
    CHECK(first.animations.get_info(-1) == nullptr);
    CHECK(first.animations.get_info(footballer_animation_count) == nullptr);

    SUBCASE("a second footballer gets clones of the sequences read once")
    {
        Footballer second;
        // Nothing is read again: the files are gone.
        std::filesystem::remove_all("Data");
        REQUIRE(second.animations.load_animations(g_footballer_animations) == 0);
        CHECK(second.animations.get_count() == footballer_animation_count);
        CHECK(second.animations.find("360")->sequence != first.animations.find("360")->sequence);
        CHECK(second.animations.find("360")->length() == first.animations.find("360")->length());
        CHECK(second.animations.activate(0.0f, 1.0f, 1.0f, second.id("360")) == 1);
        CHECK(second.running("360"));
    }
}

TEST_CASE("loading refuses a missing file, a null table and the hundredth animation")
{
    SceneTestSetup setup;
    WriteOurFigures();
    Footballer footballer;
    CHECK(footballer.animations.load_animations(nullptr) == 10000);
    CHECK(LogText("xni_error.txt").find("illegal null ptr passed to load_animations") != std::string::npos);

    const game_animation_entry_t missing[] = {
        {"idle", "idle.kf", 1.0f, 0}, {"gone", "gone.kf", 0.0f, 0}, {"shout", "shout.kf", 0.0f, 0}, {}};
    CHECK(footballer.animations.load_animations(missing) == 10000);
    CHECK(LogText("xni_error.txt").find("failed to load animation <gone.kf>") != std::string::npos);
    CHECK(footballer.animations.get_count() == 1);

    // The same name again is skipped.
    CHECK(footballer.animations.load_animations(missing) == 10000);
    CHECK(footballer.animations.get_count() == 1);
    CHECK(DebugLogCount("Animation <idle> already exists") == 1);

    std::vector<std::string> names;
    const std::vector<game_animation_entry_t> table = SameFileTable(names, 99, "shout.kf");
    CHECK(footballer.animations.load_animations(table.data()) == 10000);
    CHECK(footballer.animations.get_count() == 100);
    CHECK(LogText("xni_error.txt").find("animation info array overflow 100") != std::string::npos);
    CHECK(footballer.animations.find("copy98")->id == 99);
}

TEST_CASE("one sequence plays at a time: looping ones extend, one-shots restart, update stops at the stop time")
{
    SceneTestSetup setup;
    WriteOurFigures();
    Footballer f;
    REQUIRE(f.animations.load_animations(g_footballer_animations) == 0);
    const int run = f.id("rennen");
    const int shot = f.id("schieten1");

    CHECK(f.animations.activate(1.0f, 2.0f, 1.0f, run) == 1);
    CHECK(f.running("rennen"));
    CHECK(f.animations.get_current() == f.animations.get_info(run));
    // Running already and looping: only the stop time moves.
    CHECK(f.animations.activate(2.0f, 3.0f, 1.0f, run) == 1);
    CHECK(f.animations.get_info(run)->start_time == 1.0f);
    CHECK(f.animations.get_info(run)->stop_time == 5.0f);

    // Another animation stops the running one first.
    CHECK(f.animations.activate(3.0f, 0.8f, 1.0f, shot) == 1);
    CHECK_FALSE(f.running("rennen"));
    CHECK(f.animations.get_info(run)->stop_time == 0.0f);
    CHECK(f.running("schieten1"));

    // The one-shot asked again is stopped and answers 0; the next try starts it afresh.
    CHECK(f.animations.activate(3.5f, 0.8f, 1.0f, shot) == 0);
    CHECK_FALSE(f.running("schieten1"));
    CHECK(f.animations.activate(3.5f, 0.8f, 1.0f, shot) == 1);
    CHECK(f.animations.get_info(shot)->start_time == 3.5f);

    CHECK(f.animations.update(4.29f) == 0);
    CHECK(f.running("schieten1"));
    CHECK(f.animations.update(4.3f) == 0);
    CHECK_FALSE(f.running("schieten1"));
    CHECK(f.animations.get_current() == f.animations.get_info(shot));

    for (int bad : {-1, footballer_animation_count})
    {
        CAPTURE(bad);
        CHECK(f.animations.activate(5.0f, 1.0f, 1.0f, bad) == 0);
    }
    CHECK(LogText("xni_error.txt").find("trying to activate unknown/uninitialized animation <-1>") !=
          std::string::npos);

    // A sequence the engine refuses to start answers 0, so the caller tries again next frame
    // instead of counting it as playing.
    f.animations.get_keyframe_manager()->RemoveAllSequences();
    CHECK(f.animations.activate(5.0f, 1.0f, 1.0f, run) == 0);
    CHECK_FALSE(f.animations.get_info(run)->active);
    CHECK(LogText("xni_error.txt").find("could not activate Sequence : rennen") != std::string::npos);

    CHECK(f.animations.release(1) == 1);
    CHECK(f.animations.activate(5.0f, 1.0f, 1.0f, run) == 0);
    CHECK(f.animations.update(5.0f) == 10000);
    CHECK(f.animations.release(0) == 0);
    CHECK(LogText("xni_error.txt").find("Error: releasing game Player") != std::string::npos);
}

TEST_CASE("the model's legs follow the sequence that plays: a run differs from standing")
{
    SceneTestSetup setup;
    WriteOurFigures();
    Footballer f;
    REQUIRE(f.animations.load_animations(g_footballer_animations) == 0);
    NiAVObject* left_foot = f.model.find_node("Bip01 L Foot");
    NiAVObject* right_foot = f.model.find_node("Bip01 R Foot");
    REQUIRE((left_foot && right_foot));

    // Sequences started at 0 for a later time cross-fade; started at the time itself they
    // show their own first pose at once.
    const auto feet_apart_at = [&](int id, float t) {
        REQUIRE(f.animations.activate(t, 10.0f, 1.0f, id) == 1);
        f.model.update(t, 1);
        f.model.update(t + 0.125f, 1);
        // Our figure faces +x: a stride shows along x.
        return left_foot->GetWorldTranslate().x - right_foot->GetWorldTranslate().x;
    };
    const float standing = feet_apart_at(f.id("idle"), 1.0f);
    const float running = feet_apart_at(f.id("rennen"), 2.0f);
    CHECK(std::fabs(standing) < 1.0f);
    // An eighth of a second into the run the left leg is ahead.
    CHECK(running > 10.0f);
}
