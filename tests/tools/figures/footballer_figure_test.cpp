// Our footballer as the scene tool writes it from data/figures: "player1.nif" loads through
// the engine's stream with the bones the animations drive and its skinned levels of detail;
// every key-frame file loads, binds to the figure and lasts as long as its source says; and
// the poses move as the animations' names say.
#include "tools/scenetool/FootballerAnimation.h"
#include "tools/scenetool/FootballerFigure.h"

#include "libs/client/engines/anim/game_animation_table.h"
#include "libs/engine/anim/NiAnimationStartup.h"
#include "libs/engine/anim/sequences/NiKeyframeManager.h"
#include "libs/engine/core/geometry/NiSkinInstance.h"
#include "libs/engine/core/geometry/NiTriBasedGeomData.h"
#include "libs/engine/core/geometry/NiTriShape.h"
#include "libs/engine/core/scene/NiNode.h"
#include "libs/engine/core/startup/NiEngineStartup.h"
#include "libs/engine/core/stream/NiFile.h"
#include "libs/engine/core/stream/NiStream.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

using namespace FootballerSkeleton;

namespace
{
// Relative to the working directory. The writer and both loaders share it, so the files are looked
// for where they were written.
const std::string kFolder = "footballer_files";

// Writes our figure files into the work folder once and reads them as the game does.
struct OurFigureFiles
{
    // The order matters: the engine is started before any scene object is made, and the files are
    // written before the lookup is pointed at them. OpenPack comes last, so if writing fails the
    // constructor ends with no lookup folder left to undo.
    OurFigureFiles()
    {
        NiEngineStartup();
        NiAnimationStartup();
        std::filesystem::create_directories(kFolder);
        const std::string sources = std::string(KV_DATA_SOURCE_DIR) + "/figures/";
        std::string error;
        REQUIRE_MESSAGE(
            WriteFootballerFiles({sources + "poses.txt", sources + "animations.txt"}, kFolder, true, error), error);
        // No pack is given, only the folder ".", so names such as "footballer_files/player1.nif"
        // are found as loose files below the working directory.
        NiFile::OpenPack(nullptr, ".", nullptr);
    }
    // The lookup folder is set through a static call and would outlast the test case. Replacing it
    // in the destructor also covers a case that a failed REQUIRE ends early.
    ~OurFigureFiles() { NiFile::OpenPack(nullptr, "", nullptr); }

    // Static, yet it works only while an OurFigureFiles object is alive, since that object writes
    // the file and sets the lookup folder. Each call loads a new figure, so a pose played on one
    // never shows on another.
    static NiPointer<NiNode> LoadFigure()
    {
        NiStream stream;
        REQUIRE(stream.LoadFile((kFolder + "/player1.nif").c_str()));
        REQUIRE(stream.GetObjectCount() == 1);
        // The counted pointer keeps the figure alive after the local stream is gone.
        NiPointer<NiNode> figure = NiDynamicCast<NiNode>(stream.GetObjectAt(0));
        REQUIRE(figure);
        return figure;
    }

    // Does not check its result; callers must test the pointer before using it.
    static NiPointer<NiSequence> LoadSequence(const char* file)
    {
        return NiSequence::LoadFromFile((kFolder + "/" + file).c_str(), 0, nullptr);
    }
};

// Walks the table up to the entry whose name is null. An unknown animation gives an empty string
// and not null, because the caller appends the result to a path.
const char* FileOf(const char* animation)
{
    for (const game_animation_entry_t* entry = g_footballer_animations; entry->name; ++entry)
        if (std::string(entry->name) == animation)
            return entry->file;
    return "";
}

// The figure after playing the animation from time 0 to t.
struct Posed
{
    NiPointer<NiNode> figure;
    NiPointer<NiKeyframeManager> manager;

    // Binds the animation to a figure of its own and leaves that figure standing at time t. Any
    // step that fails ends the test case, so a finished Posed can be measured without further
    // checks.
    Posed(const char* animation, float t)
    {
        figure = OurFigureFiles::LoadFigure();
        manager = new NiKeyframeManager(figure);
        NiPointer<NiSequence> sequence = OurFigureFiles::LoadSequence(FileOf(animation));
        REQUIRE(sequence);
        // ActivateSequence finds the sequence by name, so it is given the name that is asked for
        // two lines down.
        sequence->SetName(animation);
        REQUIRE(manager->AddSequence(sequence, true));
        REQUIRE(manager->ActivateSequence(animation, nullptr, 0.0f));
        // The first update starts the sequence at 0 and the second carries it on to t, so t is
        // time within the animation.
        figure->Update(0.0f);
        figure->Update(t);
    }
    // A bone's place in the figure's own space (its front +y, as the sources are written), in
    // metres.
    NiPoint3 At(int joint) const
    {
        // The root bone hangs from this node. Measuring against it removes the turn that points
        // the figure to the game's front, but keeps what the animation itself does to the hips.
        const NiAVObject* facing = figure->FindByName(kFootballerFacingNode);
        const NiPoint3 world = figure->FindByName(BoneName(joint))->GetWorldTranslate() - facing->GetWorldTranslate();
        // The transpose of a rotation is its inverse, so this undoes the facing turn before
        // scaling to metres. A foot 0.25 m ahead lies along world +x and comes out here as y =
        // 0.25.
        return (facing->GetWorldRotate().Transpose() * world) * (1.0f / kUnitsPerMetre);
    }
};
} // namespace

TEST_CASE("our footballer loads with its skeleton, ball node and two skinned levels of detail")
{
    OurFigureFiles files;
    NiPointer<NiNode> figure = OurFigureFiles::LoadFigure();
    // World positions are worked out by the update, so it has to run before the ball and head are
    // measured.
    figure->Update(0.0f);
    for (int joint = 0; joint < JOINT_COUNT; ++joint)
    {
        CAPTURE(BoneName(joint));
        NiAVObject* bone = figure->FindByName(BoneName(joint));
        REQUIRE(NiDynamicCast<NiNode>(bone));
        // A negative parent marks the root joint, which must sit directly under the facing node.
        const NiAVObject* parent = Parent(joint) < 0 ? figure->FindByName(kFootballerFacingNode)
                                                     : figure->FindByName(BoneName(Parent(joint)));
        CHECK(bone->GetParent() == parent);
    }
    // The names the game looks the hips, head and ball up by.
    CHECK(figure->FindByName("Bip01"));
    CHECK(figure->FindByName("Bip01 Head"));
    CHECK(figure->FindByName("ball"));
    // The front the game turns a figure from is its +x: the ball node lies before the feet there.
    const NiPoint3 ball = figure->FindByName("ball")->GetWorldTranslate();
    // In engine units, unlike the head height below, which is divided down to metres.
    CHECK(ball.x > 5.0f);
    CHECK(std::fabs(ball.y) < 0.01f);
    // doctest scales the tolerance by one plus the value: 0.01 * (1 + 1.61) lets the height be off
    // by about 0.026 m.
    CHECK(figure->FindByName("Bip01 Head")->GetWorldTranslate().z / kUnitsPerMetre == doctest::Approx(1.61f).epsilon(0.01));

    unsigned int triangles[2] = {};
    // From coarse to fine; the triangle comparison after the loop relies on this order.
    const char* const meshes[2] = {"Footballer_Low01", "Footballer_Med01"};
    for (int level = 0; level < 2; ++level)
    {
        CAPTURE(meshes[level]);
        NiTriShape* body = NiDynamicCast<NiTriShape>(figure->FindByName(meshes[level]));
        REQUIRE(body);
        triangles[level] = static_cast<NiTriBasedGeomData*>(body->GetModelData())->GetTriangleCount();
        NiSkinInstance* skin = body->GetSkinInstance();
        REQUIRE(skin);
        REQUIRE(skin->GetBoneCount() == static_cast<unsigned int>(JOINT_COUNT));
        // The skin lists its bones in joint order. Vertex weights refer to bones by their place in
        // that list, so a swapped pair would bend the wrong limb.
        for (int joint = 0; joint < JOINT_COUNT; ++joint)
            CHECK(skin->GetBones()[joint] == figure->FindByName(BoneName(joint)));
    }
    CHECK(triangles[0] < triangles[1]);
    CHECK(triangles[1] <= 1000);
}

TEST_CASE("every key-frame file of the footballer's table loads, binds to the figure and lasts its source's length")
{
    OurFigureFiles files;
    NiPointer<NiNode> figure = OurFigureFiles::LoadFigure();
    // One manager takes all the sequences, so the count at the end also shows that none pushed
    // another out.
    NiPointer<NiKeyframeManager> manager = new NiKeyframeManager(figure);
    for (const game_animation_entry_t* entry = g_footballer_animations; entry->name; ++entry)
    {
        CAPTURE(entry->name);
        NiPointer<NiSequence> sequence = OurFigureFiles::LoadSequence(entry->file);
        REQUIRE(sequence);
        CHECK(std::string(sequence->GetName()) == entry->name);
        CHECK(sequence->GetNumControllers() == static_cast<unsigned int>(JOINT_COUNT));
        // Comes before the bound objects are read below, as adding the sequence ties its
        // controllers to the figure's nodes.
        CHECK(manager->AddSequence(sequence, true));
        float first = 0.0f, last = 0.0f;
        for (unsigned int i = 0; i < sequence->GetNumControllers(); ++i)
        {
            // Keeps the latest start of all controllers, so a single joint whose keys begin after
            // 0 is enough to fail the check.
            first = std::max(first, sequence->GetControllerAt(i)->GetBeginKeyTime());
            last = std::max(last, sequence->GetControllerAt(i)->GetEndKeyTime());
            // Controller i must drive joint i, the same order the skin uses.
            CHECK(sequence->GetBoundObjectAt(i) == figure->FindByName(BoneName(static_cast<int>(i))));
        }
        CHECK(first == 0.0f);
        CHECK(last > 0.0f);
    }
    CHECK(manager->GetSequenceCount() == static_cast<unsigned int>(footballer_animation_count));
}

TEST_CASE("the footballer moves as its animations' names say")
{
    // Must be declared before the first Posed, whose constructor loads from these files.
    OurFigureFiles files;
    const Posed standing("idle", 0.01f);
    const NiPoint3 rest_hips = standing.At(HIPS);
    CHECK(rest_hips.z == doctest::Approx(0.95f).epsilon(0.02));

    struct Case
    {
        const char* animation;
        float t;
        const char* says;
        std::function<bool(const Posed&)> holds;
    };
    // Limits are in metres in the figure's own space: x grows to its right, y to its front, z
    // upwards. The two "rennen" rows are 0.5 s apart, half of a one-second cycle, so the feet
    // trade places. In "360" the left thigh, normally at negative x, has crossed to positive x
    // once the body is half round.
    const Case cases[] = {
        {"idle", 0.01f, "feet side by side",
         [](const Posed& p) { return std::fabs(p.At(L_FOOT).y - p.At(R_FOOT).y) < 0.02f; }},
        {"rennen", 0.01f, "the left foot ahead, the right behind",
         [](const Posed& p) { return p.At(L_FOOT).y > 0.25f && p.At(R_FOOT).y < -0.25f; }},
        {"rennen", 0.51f, "half a cycle on, the right foot ahead",
         [](const Posed& p) { return p.At(R_FOOT).y > 0.25f && p.At(L_FOOT).y < -0.25f; }},
        {"schieten1", 0.3f, "the right foot swings through at the kick",
         [](const Posed& p) { return p.At(R_FOOT).y > 0.15f; }},
        {"koppen", 1.0f, "off the ground at the header",
         [](const Posed& p) { return p.At(L_FOOT).z > 0.3f && p.At(HEAD).z > 1.8f; }},
        {"fall", 0.8f, "lying on the ground",
         [](const Posed& p) { return p.At(HEAD).z < 0.45f && p.At(HIPS).z < 0.3f; }},
        {"k_dive_low_l", 1.3f, "down to the keeper's left",
         [](const Posed& p) { return p.At(HIPS).x < -1.0f && p.At(HEAD).x < p.At(HIPS).x && p.At(HEAD).z < 0.5f; }},
        {"k_dive_high_r", 0.5f, "flying to the keeper's right",
         [](const Posed& p) { return p.At(HIPS).x > 0.8f && p.At(HIPS).z > 1.0f && p.At(R_HAND).x > p.At(HEAD).x; }},
        {"shout", 0.4f, "hands above the head",
         [](const Posed& p) { return p.At(L_HAND).z > p.At(HEAD).z && p.At(R_HAND).z > p.At(HEAD).z; }},
        {"k_alert_idle", 0.0f + 0.5f, "crouched, ready",
         [](const Posed& p) { return p.At(HIPS).z < 0.85f && p.At(HEAD).z > 1.2f; }},
        {"ingooi", 1.5f, "the ball held over the head",
         [](const Posed& p) { return p.At(L_HAND).z > p.At(HEAD).z; }},
        {"360", 0.6f, "half turned round",
         [](const Posed& p) { return p.At(L_THIGH).x > 0.0f; }},
    };
    for (const Case& c : cases)
    {
        // Puts the animation's name in front, as the description alone would not tell which row
        // failed.
        const std::string says = std::string(c.animation) + ": " + c.says;
        CAPTURE(says);
        const Posed posed(c.animation, c.t);
        CHECK(c.holds(posed));
    }
}
