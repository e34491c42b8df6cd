// The scene tool as a program: scenes it writes load loose and from a scrambled pack, and its
// listing of pack entries shows every object or the loader's error.
#include "tests/libs/engine/core/scene_test_support.h"
#include "tests/libs/engine/scene_tool_run.h"

#include "libs/engine/core/geometry/NiGeometry.h"
#include "libs/engine/core/stream/NiFile.h"
#include "libs/engine/core/properties/NiPropertyState.h"
#include "libs/engine/core/properties/NiTexturingProperty.h"
#include "libs/engine/core/stream/NiStream.h"
#include "libs/engine/core/texture/NiSourceTexture.h"
#include "libs/foundation/pack/QNVPackWriter.h"

#include <doctest/doctest.h>

#include <windows.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#ifdef KV_SCENETOOL

namespace
{

// The search resumes one character after the start of the last match, so overlapping matches count
// too: "aa" is found twice in "aaa". Titles are passed with their dashes, so that "--- NiTexture
// ---" does not also count "--- NiTextureEffect ---".
size_t CountOf(const std::string& kText, const std::string& kPart)
{
    size_t uiCount = 0;
    for (size_t uiAt = kText.find(kPart); uiAt != std::string::npos; uiAt = kText.find(kPart, uiAt + 1))
        ++uiCount;
    return uiCount;
}

// Turns the text of the file into unsigned bytes, the form that MemoryBinaryStream and the pack
// writer take. Several callers require more than 100 bytes before going on, so that an empty or
// cut-off file stops the test early.
std::vector<unsigned char> ReadBytes(const char* pcName)
{
    const std::string kText = ReadText(pcName);
    return std::vector<unsigned char>(kText.begin(), kText.end());
}

// Loads the bytes of a one-object scene file into kFirst; written again and read back, the
// loaded scene equals itself.
void CheckRoundTrip(const std::vector<unsigned char>& kBytes, NiStream& kFirst)
{
    // The caller supplies kFirst, so the loaded objects stay available to it after this helper
    // returns. A failed REQUIRE here ends the whole calling test case, not just the helper.
    MemoryBinaryStream kIn(kBytes);
    REQUIRE(kFirst.Load(&kIn));
    REQUIRE(kFirst.GetObjectCount() == 1);
    // Only object 0 is saved. That covers the whole scene because the line before requires exactly
    // one top-level object.
    MemoryBinaryStream kAgain(SaveToBytes(kFirst.GetObjectAt(0)));
    NiStream kSecond;
    REQUIRE(kSecond.Load(&kAgain));
    // This compares what was loaded with what was loaded again, so it shows that nothing is lost
    // between loading and saving. What the scene should contain is for the callers to check.
    CHECK(kFirst.GetObjectAt(0)->EqualTo(kSecond.GetObjectAt(0)));
}

} // namespace

TEST_SUITE("scene files")
{
    TEST_CASE(
        "the scene tool writes scenes that load loose and from a scrambled pack, and lists pack entries")
    {
        // doctest runs the body of a test case once for each SUBCASE, so this setup, up to the
        // writing of the pack, is repeated for every one of the three below. Each pass starts with
        // freshly written files and ends with the removals at the bottom.
        StartEngine();
        NiPropertyState::CreateDefaultProperties();

        // Plain bytes for the pack; the default (scrambled) form as a loose game file.
        REQUIRE(RunTool("write stadium tool_plain.nif --plain").dwExitCode == 0);
        REQUIRE(RunTool("write stadium tool_loose.nif").dwExitCode == 0);
        const std::vector<unsigned char> kPlain = ReadBytes("tool_plain.nif");
        REQUIRE(kPlain.size() > 100);
        // The two files hold the same scene, so differing bytes show that the tool's default
        // output really is another form. Were they equal, the loose load further down would prove
        // nothing about scrambling.
        CHECK(ReadBytes("tool_loose.nif") != kPlain);

        QNVPackWriter kPack;
        // The pack gets the plain bytes under a name with a folder and a backslash. Later lookups
        // use this entry name, not the name of the file on disk.
        REQUIRE(kPack.AddData("scenes\\stadium.nif", kPlain.data(), static_cast<int>(kPlain.size())));
        REQUIRE(kPack.Write("tool_scenes.pack", true));

        SUBCASE("the listing of a pack entry shows every object once, a missing entry its error")
        {
            // Both entries go through one run, so the counts below are taken over the text of
            // both. The missing entry makes the exit code 1 although the stadium is listed in
            // full.
            const ToolRun kRun = RunTool("--pack tool_scenes.pack scenes\\stadium.nif scenes\\missing.nif");
            INFO(kRun.kOutput);
            CHECK(kRun.dwExitCode == 1); // one file failed
            CHECK(CountOf(kRun.kOutput, "scenes\\stadium.nif: 1 top-level objects") == 1);
            // All but the last are titles of objects or properties; the last is a field line, the
            // text of the string extra data. Each is expected once, apart from the alpha property.
            const char* const apcSingles[] = {"--- NiAlphaProperty ---",
                                              "--- NiDitherProperty ---",
                                              "--- NiFogProperty ---",
                                              "--- NiMaterialProperty ---",
                                              "--- NiRendererSpecificProperty ---",
                                              "--- NiShadeProperty ---",
                                              "--- NiSpecularProperty ---",
                                              "--- NiStencilProperty ---",
                                              "--- NiTexturingProperty ---",
                                              "--- NiVertexColorProperty ---",
                                              "--- NiWireframeProperty ---",
                                              "--- NiZBufferProperty ---",
                                              "--- NiAmbientLight ---",
                                              "--- NiDirectionalLight ---",
                                              "--- NiTextureEffect ---",
                                              "--- NiStringExtraData ---",
                                              "--- NiVertWeightsExtraData ---",
                                              "m_pString = pitch 105 x 68"};
            // The expected count is chosen by comparing the text, not the position in the array:
            // "--- NiAlphaProperty ---" must come up 2 times, every other entry 1 time. Adding an
            // entry that occurs more often needs a change to that condition.
            for (const char* pcTitle : apcSingles)
            {
                const std::string kTitle = pcTitle;
                CAPTURE(kTitle);
                // Each goal has an alpha property of its own.
                CHECK(CountOf(kRun.kOutput, pcTitle) ==
                      (std::string(pcTitle) == "--- NiAlphaProperty ---" ? 2u : 1u));
            }
            // Spot lights are point lights: both titles, once per floodlight.
            CHECK(CountOf(kRun.kOutput, "--- NiSpotLight ---") == 4);
            // An object prints the title of its base class as well as its own, so the 4 spot
            // lights account for 4 of these titles and the fifth belongs to a further point light.
            CHECK(CountOf(kRun.kOutput, "--- NiPointLight ---") == 5);
            CHECK(CountOf(kRun.kOutput,
                          "scenes\\missing.nif: error 1: scenes\\missing.nif cannot load file") == 1);
        }
        SUBCASE("command-line faults")
        {
            // The exit codes tell two kinds of fault apart. A pack that cannot be opened is a
            // failure at run time and gives 1; an unknown scene name, or --pack without any entry
            // to list, is a wrong command line and gives 2.
            const ToolRun kNoPack = RunTool("--pack no_such.pack scenes\\stadium.nif");
            CHECK(kNoPack.dwExitCode == 1);
            CHECK(kNoPack.kOutput.find("cannot open pack no_such.pack") != std::string::npos);
            CHECK(RunTool("write nowhere x.nif").dwExitCode == 2);
            CHECK(RunTool("--pack tool_scenes.pack").dwExitCode == 2);
        }
        SUBCASE("the written files load through the stream and equal each other")
        {
            // The reference comes from the bytes in memory and involves neither a pack nor a file
            // name. The packed and the loose scene are both compared with it, so they are shown to
            // equal each other as well.
            MemoryBinaryStream kIn(kPlain);
            NiStream kReference;
            REQUIRE(kReference.Load(&kIn));
            REQUIRE(kReference.GetObjectCount() == 1);

            // The open pack is state shared by the whole process, so one left from earlier is
            // closed before this one is opened.
            NiFile::ClosePack();
            REQUIRE(NiFile::OpenPack("tool_scenes.pack", "", nullptr));
            NiStream kPacked;
            // The result is kept and tested only after ClosePack, since a REQUIRE placed here
            // would leave the pack open for later tests when the load fails. The name has a
            // forward slash where the entry was added with a backslash, so this also shows that
            // both find the same entry.
            const bool bPacked = kPacked.LoadFile("scenes/stadium.nif");
            NiFile::ClosePack();
            REQUIRE(bPacked);
            CHECK(kReference.GetObjectAt(0)->EqualTo(kPacked.GetObjectAt(0)));

            char acFolder[MAX_PATH];
            REQUIRE(GetCurrentDirectoryA(sizeof(acFolder), acFolder) != 0);
            // The return value is left unchecked because no such pack exists. The call matters for
            // its side effect: the loose name below is then looked up in the current folder, where
            // the tool wrote the file.
            NiFile::OpenPack("no_such.pack", acFolder, nullptr); // sets the base folder only
            NiStream kLoose;
            CHECK(kLoose.LoadFile("tool_loose.nif"));
            CHECK(kReference.GetObjectAt(0)->EqualTo(kLoose.GetObjectAt(0)));
        }
        remove("tool_plain.nif");
        remove("tool_loose.nif");
        remove("tool_scenes.pack");
    }

    TEST_CASE(
        "the scene tool's textured scene round-trips and its listing shows textures, pixels, palette and camera")
    {
        StartEngine();
        NiPropertyState::CreateDefaultProperties();
        REQUIRE(RunTool("write textured tool_textured.nif --plain").dwExitCode == 0);
        const std::vector<unsigned char> kPlain = ReadBytes("tool_textured.nif");
        REQUIRE(kPlain.size() > 100);

        NiStream kFirst;
        // Run before the pack is made, so a scene that does not load or save properly is reported
        // here and not as a puzzling difference in the listing.
        CheckRoundTrip(kPlain, kFirst);

        QNVPackWriter kPack;
        REQUIRE(kPack.AddData("scenes\\kit.nif", kPlain.data(), static_cast<int>(kPlain.size())));
        REQUIRE(kPack.Write("tool_textured.pack", true));
        const ToolRun kRun = RunTool("--pack tool_textured.pack scenes\\kit.nif");
        INFO(kRun.kOutput);
        CHECK(kRun.dwExitCode == 0);
        // The shirt texture is shared by two properties and listed once.
        CHECK(CountOf(kRun.kOutput, "--- NiSourceTexture ---") == 4);
        // Each source texture prints the title of its base class too, which is why this count
        // equals the 4 above.
        CHECK(CountOf(kRun.kOutput, "--- NiTexture ---") == 4);
        CHECK(CountOf(kRun.kOutput, "--- NiPixelData ---") == 1);
        CHECK(CountOf(kRun.kOutput, "--- NiPalette ---") == 1);
        CHECK(CountOf(kRun.kOutput, "--- NiCamera ---") == 1);
        // The number is the slot of the map in the texturing property: 5 is the bump slot, where
        // the texture tests also look for a BumpMap.
        CHECK(CountOf(kRun.kOutput, "MultiTexture Bump Map = 5") == 1);
        // The whole line is matched, so the test fixes the order and the number format of the
        // frustum as well as its values: near 1, far 100 and sides half a unit from the middle.
        CHECK(CountOf(kRun.kOutput, "m_kFrustum = (N=1,F=100,L=-0.5,R=0.5,T=0.5,B=-0.5)") == 1);
        remove("tool_textured.nif");
        remove("tool_textured.pack");
    }

    TEST_CASE("the scene tool's shapes scene round-trips with every layout, lines and screen overlays")
    {
        StartEngine();
        NiPropertyState::CreateDefaultProperties();
        REQUIRE(RunTool("write shapes tool_shapes.nif --plain").dwExitCode == 0);
        const std::vector<unsigned char> kPlain = ReadBytes("tool_shapes.nif");
        NiStream kFirst;
        // The round trip needs the plain form, because MemoryBinaryStream hands the bytes to the
        // loader as they are. The listing further down needs the scrambled one, hence two files of
        // the same scene.
        CheckRoundTrip(kPlain, kFirst);

        // The tool reads a loose file as the game does, through the scrambling stream: it lists
        // the default (scrambled) form.
        REQUIRE(RunTool("write shapes tool_shapes_loose.nif").dwExitCode == 0);
        // Without --pack the argument is the name of a file on disk.
        const ToolRun kRun = RunTool("tool_shapes_loose.nif");
        INFO(kRun.kOutput);
        CHECK(kRun.dwExitCode == 0);
        // The closing dashes are part of each title, so "--- NiTriStrips ---" does not match
        // inside "--- NiTriStripsData ---" and both can be expected exactly once.
        for (const char* pcTitle : {"--- NiTriShape ---", "--- NiTriangles ---", "--- NiTriStrips ---",
                                    "--- NiLines ---", "--- NiLinesData ---", "--- NiTriStripsData ---"})
            CHECK(CountOf(kRun.kOutput, pcTitle) == 1);
        remove("tool_shapes.nif");
        remove("tool_shapes_loose.nif");
    }

    TEST_CASE("the scene tool's special-nodes scene round-trips and its listing shows each node kind")
    {
        StartEngine();
        REQUIRE(RunTool("write nodes tool_nodes.nif --plain").dwExitCode == 0);
        const std::vector<unsigned char> kPlain = ReadBytes("tool_nodes.nif");
        NiStream kFirst;
        CheckRoundTrip(kPlain, kFirst);

        QNVPackWriter kPack;
        REQUIRE(kPack.AddData("scenes\\nodes.nif", kPlain.data(), static_cast<int>(kPlain.size())));
        REQUIRE(kPack.Write("tool_nodes.pack", true));
        const ToolRun kRun = RunTool("--pack tool_nodes.pack scenes\\nodes.nif");
        INFO(kRun.kOutput);
        CHECK(kRun.dwExitCode == 0);
        for (const char* pcHeading :
             {"--- NiSwitchNode ---", "--- NiLODNode ---", "--- NiBillboardNode ---", "--- NiBSPNode ---",
              "--- NiCollisionSwitch ---", "--- NiFltAnimationNode ---"})
        {
            CAPTURE(pcHeading);
            // A lower bound and not an exact count: a class's title is also printed for objects
            // derived from it, as with the spot and point lights of the stadium, so a title may
            // come up more than once.
            CHECK(CountOf(kRun.kOutput, pcHeading) >= 1);
        }
        // These two values are matched exactly once each, which shows that the mode is listed by
        // its name and the flag as a word.
        CHECK(CountOf(kRun.kOutput, "m_eMode = RIGID_FACE_CENTER") == 1);
        CHECK(CountOf(kRun.kOutput, "m_bPropagate = false") == 1);
        remove("tool_nodes.nif");
        remove("tool_nodes.pack");
    }

    TEST_CASE("the scene tool lists objects whose propagation mode has no name")
    {
        // The path is joined from two adjacent string literals at compile time, so KV_FUZZ_CORPUS
        // must expand to a literal. Loading and listing both happen inside the tool, which is why
        // this test starts no engine of its own.
        const std::vector<unsigned char> kBytes =
            ReadBytes(KV_FUZZ_CORPUS "/scene/regression-propagate-mode.nif");
        REQUIRE(kBytes.size() > 100);
        QNVPackWriter kPack;
        REQUIRE(kPack.AddData("scenes\\propagate.nif", kBytes.data(), static_cast<int>(kBytes.size())));
        REQUIRE(kPack.Write("tool_propagate.pack", true));
        const ToolRun kRun = RunTool("--pack tool_propagate.pack scenes\\propagate.nif");
        INFO(kRun.kOutput);
        CHECK(kRun.dwExitCode == 0);
        CHECK(kRun.kOutput.find("m_ePropagate = ") != std::string::npos);
        // The C runtime on Windows prints "(null)" when a null pointer is passed for %s. Its
        // absence shows that a mode without a name still gets some text, while the check before
        // this one makes sure that the line is there at all.
        CHECK(kRun.kOutput.find("(null)") == std::string::npos);
        remove("tool_propagate.pack");
    }

    TEST_CASE("the scene tool's ground, ball and pane round-trip and list as the drawn tests need them")
    {
        StartEngine();
        NiPropertyState::CreateDefaultProperties();
        const char* const apcScenes[] = {"ground", "ball", "pane"};
        // Gathers the loose file names, each with a blank in front: " tool_ground.nif
        // tool_ball.nif tool_pane.nif". The leading blank is cut off with substr(1) when the list
        // becomes the tool's command line.
        std::string kFiles;
        for (const char* pcScene : apcScenes)
        {
            CAPTURE(pcScene);
            // The plain copy has a name of its own and is removed within the same turn of the
            // loop. The loose copy has to stay until the single listing run after the loop.
            const std::string kPlainName = std::string("tool_") + pcScene + "_plain.nif";
            REQUIRE(RunTool(std::string("write ") + pcScene + " " + kPlainName + " --plain").dwExitCode == 0);
            NiStream kFirst;
            CheckRoundTrip(ReadBytes(kPlainName.c_str()), kFirst);
            if (std::string(pcScene) == "ball")
            {
                // The skin is the named file, read where the ball is shown.
                NiAVObject* pkBall = NiDynamicCast<NiAVObject>(kFirst.GetObjectAt(0));
                // The lookup below is by property type, so its result can be cast statically to
                // the texturing class. Each step is required before the next uses it, so a missing
                // skin, map or texture stops the test in place of a null access.
                REQUIRE(pkBall);
                auto* pkSkin =
                    static_cast<NiTexturingProperty*>(pkBall->FindPropertyByType(NiProperty::TEXTURING));
                REQUIRE(pkSkin);
                REQUIRE(pkSkin->GetMap(NiTexturingProperty::BASE_INDEX));
                auto* pkFile = NiDynamicCast<NiSourceTexture>(
                    static_cast<NiTexture*>(pkSkin->GetMap(NiTexturingProperty::BASE_INDEX)->m_spTexture));
                REQUIRE(pkFile);
                CHECK(std::string(pkFile->GetFileName()) == "ball.tga");
            }
            remove(kPlainName.c_str());

            const std::string kLooseName = std::string("tool_") + pcScene + ".nif";
            REQUIRE(RunTool(std::string("write ") + pcScene + " " + kLooseName).dwExitCode == 0);
            kFiles += " " + kLooseName;
        }

        // Listed from the loose (scrambled) files as the game reads them: one shape each, the
        // ground and the ball with a material, the pane blended, and nothing that would tint,
        // fog or outline the ground.
        const ToolRun kRun = RunTool(kFiles.substr(1));
        // One run lists all three files, so the counts below are sums over the scenes: 3 shapes
        // are one for each file, 2 materials are those of the ground and the ball. A count of 0
        // therefore holds for every one of the three.
        INFO(kRun.kOutput);
        CHECK(kRun.dwExitCode == 0);
        const std::pair<const char*, size_t> akCounts[] = {
            {"--- NiTriShape ---", 3},          {"--- NiMaterialProperty ---", 2},
            {"--- NiStencilProperty ---", 2},   {"--- NiAlphaProperty ---", 1},
            {"--- NiTexturingProperty ---", 1}, {"--- NiSourceTexture ---", 1},
            {"--- NiFogProperty ---", 0},       {"--- NiWireframeProperty ---", 0}};
        for (const auto& kCount : akCounts)
        {
            CAPTURE(kCount.first);
            CHECK(CountOf(kRun.kOutput, kCount.first) == kCount.second);
        }
        for (const char* pcScene : apcScenes)
            remove((std::string("tool_") + pcScene + ".nif").c_str());
    }

    TEST_CASE("the scene tool writes a skinned scene that loads bound to its bones")
    {
        StartEngine();
        REQUIRE(RunTool("write skinned tool_skinned.nif --plain").dwExitCode == 0);
        // Loaded here and not through CheckRoundTrip, because this test asks whether the links
        // inside the skin lead to the nodes of the same loaded scene. It compares pointers for
        // that, not contents.
        MemoryBinaryStream kIn(ReadBytes("tool_skinned.nif"));
        NiStream kStream;
        REQUIRE(kStream.Load(&kIn));
        NiNode* pkRoot = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
        REQUIRE(pkRoot);
        NiGeometry* pkSleeve = NiDynamicCast<NiGeometry>(pkRoot->FindByName("sleeve"));
        // The extra parentheses are needed: doctest takes an assertion apart at its operators and
        // does not accept a bare && in it.
        REQUIRE((pkSleeve && pkSleeve->GetSkinInstance()));
        NiSkinInstance* pkSkin = pkSleeve->GetSkinInstance();
        CHECK(pkSkin->GetRootParent() == pkRoot);
        REQUIRE(pkSkin->GetBoneCount() == 2);
        // Ties the order of the bones to the nodes: index 1 must be the very node that a search by
        // name finds under the loaded root.
        CHECK(pkSkin->GetBones()[1] == pkRoot->FindByName("forearm"));
        REQUIRE(pkSkin->GetSkinData()->GetSkinPartition());
        CHECK(pkSkin->GetSkinData()->GetSkinPartition()->GetPartitionCount() == 1);
        // At rest the upper vertices stay where they are.
        pkRoot->Update(0.0f);
        // The update has to come first, because it brings the world transforms of the bones up to
        // date before the skin is deformed with them. The array has 6 places to match the 6
        // vertices asked for below.
        NiPoint3 akOut[6];
        pkSkin->DeformVertices(pkSleeve->GetVertices(), nullptr, 6, akOut, nullptr, 12);
        // An exact comparison of floats: in the rest pose, the bone's movement and the stored skin
        // offset must cancel without any rounding left over for this vertex.
        CHECK(akOut[1] == pkSleeve->GetVertices()[1]);
        remove("tool_skinned.nif");
    }
}

#endif
