// The scene tool as a program: scenes it writes load loose and from a scrambled pack, and its
// listing of pack entries shows every object or the loader's error.
#include "tests/engine/core/scene_test_support.h"

#include "engine/core/stream/NiFile.h"
#include "engine/core/properties/NiPropertyState.h"
#include "engine/core/stream/NiStream.h"
#include "foundation/pack/QNVPackWriter.h"

#include <doctest/doctest.h>

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#ifdef KV_SCENETOOL

namespace {

// The exit code starts at 0xFFFFFFFF and keeps that value when the tool fails to start or does not
// finish in time, so neither case can pass for the 0, 1 or 2 the tests expect.
struct ToolRun
{
    DWORD dwExitCode = 0xFFFFFFFF;
    std::string kOutput;  // stdout and stderr
};

// Opens in binary mode so bytes arrive without newline translation, which ReadBytes relies on for
// scene data. A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadText(const char* pcName)
{
    std::string kText;
    FILE* pkFile = fopen(pcName, "rb");
    if (!pkFile)
        return kText;
    // The int keeps a 0xFF byte distinct from EOF; a char could end the loop early on binary data.
    for (int c; (c = fgetc(pkFile)) != EOF;)
        kText.push_back(static_cast<char>(c));
    fclose(pkFile);
    return kText;
}

// Runs the tool in the work folder with the arguments, its output going to a file.
ToolRun RunTool(const std::string& kArguments)
{
    // Turns a slash-rooted build path into a Windows one: /build/tool becomes Z:\build\tool.
    std::string kProgram = std::string("Z:") + KV_SCENETOOL;
    for (char& c : kProgram) {
        if (c == '/')
            c = '\\';
    }
    // The quotes keep a program path with spaces together as one argument.
    std::string kLine = "\"" + kProgram + "\" " + kArguments;

    // The TRUE makes the output handle inheritable; the child receives it only because
    // CreateProcessA below is also told to inherit handles.
    SECURITY_ATTRIBUTES kInherit = {sizeof(kInherit), nullptr, TRUE};
    const char* pcOutput = "scenetool_output.txt";
    HANDLE hOutput = CreateFileA(pcOutput, GENERIC_WRITE, FILE_SHARE_READ, &kInherit, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    ToolRun kRun;
    if (hOutput == INVALID_HANDLE_VALUE)
        return kRun;
    STARTUPINFOA kStartup = {};
    kStartup.cb = sizeof(kStartup);
    kStartup.dwFlags = STARTF_USESTDHANDLES;
    kStartup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    kStartup.hStdOutput = hOutput;
    kStartup.hStdError = hOutput;
    PROCESS_INFORMATION kProcess = {};
    // CreateProcessA takes a writable command line, so the text is copied and its terminator,
    // which the iterator range leaves out, is added by hand.
    std::vector<char> kMutableLine(kLine.begin(), kLine.end());
    kMutableLine.push_back('\0');
    const BOOL bStarted = CreateProcessA(kProgram.c_str(), kMutableLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                         nullptr, &kStartup, &kProcess);
    // The child holds its own inherited handle by now. Closing ours on both paths means the file
    // is no longer held open once the child exits, so it can be read and removed.
    CloseHandle(hOutput);
    if (!bStarted)
        return kRun;
    CloseHandle(kProcess.hThread);
    // Waits up to 60 seconds; only a finished process replaces the initial exit code.
    if (WaitForSingleObject(kProcess.hProcess, 60000) == WAIT_OBJECT_0)
        GetExitCodeProcess(kProcess.hProcess, &kRun.dwExitCode);
    CloseHandle(kProcess.hProcess);
    kRun.kOutput = ReadText(pcOutput);
    remove(pcOutput);
    return kRun;
}

// Moves on by one character after each match, so overlapping matches count too: "aa" occurs twice
// in "aaa".
size_t CountOf(const std::string& kText, const std::string& kPart)
{
    size_t uiCount = 0;
    for (size_t uiAt = kText.find(kPart); uiAt != std::string::npos; uiAt = kText.find(kPart, uiAt + 1))
        ++uiCount;
    return uiCount;
}

std::vector<unsigned char> ReadBytes(const char* pcName)
{
    const std::string kText = ReadText(pcName);
    return std::vector<unsigned char>(kText.begin(), kText.end());
}

}  // namespace

TEST_SUITE("scene files")
{
    // doctest runs this body again for each subcase, so the scene files and the pack are written
    // afresh each time and removed at the end. A failed REQUIRE leaves the body early and skips
    // that removal.
    TEST_CASE("the scene tool writes scenes that load loose and from a scrambled pack, and lists pack entries")
    {
        StartEngine();
        NiPropertyState::CreateDefaultProperties();

        // Plain bytes for the pack; the default (scrambled) form as a loose game file.
        REQUIRE(RunTool("write stadium tool_plain.nif --plain").dwExitCode == 0);
        REQUIRE(RunTool("write stadium tool_loose.nif").dwExitCode == 0);
        const std::vector<unsigned char> kPlain = ReadBytes("tool_plain.nif");
        // Stops here when the file is missing or nearly empty, before its bytes go into the pack
        // and serve as the reference.
        REQUIRE(kPlain.size() > 100);
        CHECK(ReadBytes("tool_loose.nif") != kPlain);

        QNVPackWriter kPack;
        REQUIRE(kPack.AddData("scenes\\stadium.nif", kPlain.data(), static_cast<int>(kPlain.size())));
        REQUIRE(kPack.Write("tool_scenes.pack", true));

        SUBCASE("the listing of a pack entry shows every object once, a missing entry its error")
        {
            // One good and one missing entry in the same run show that the failure of one does not
            // suppress the listing of the other.
            const ToolRun kRun = RunTool("--pack tool_scenes.pack scenes\\stadium.nif scenes\\missing.nif");
            INFO(kRun.kOutput);
            CHECK(kRun.dwExitCode == 1);  // one file failed
            CHECK(CountOf(kRun.kOutput, "scenes\\stadium.nif: 1 top-level objects") == 1);
            const char* const apcSingles[] = {
                "--- NiAlphaProperty ---",      "--- NiDitherProperty ---",     "--- NiFogProperty ---",
                "--- NiMaterialProperty ---",   "--- NiRendererSpecificProperty ---",
                "--- NiShadeProperty ---",      "--- NiSpecularProperty ---",   "--- NiStencilProperty ---",
                "--- NiTexturingProperty ---",  "--- NiVertexColorProperty ---", "--- NiWireframeProperty ---",
                "--- NiZBufferProperty ---",    "--- NiAmbientLight ---",       "--- NiDirectionalLight ---",
                "--- NiTextureEffect ---",      "--- NiStringExtraData ---",    "--- NiVertWeightsExtraData ---",
                "m_pString = pitch 105 x 68"};
            for (const char* pcTitle : apcSingles) {
                const std::string kTitle = pcTitle;
                CAPTURE(kTitle);
                // Each goal has an alpha property of its own.
                CHECK(CountOf(kRun.kOutput, pcTitle) == (std::string(pcTitle) == "--- NiAlphaProperty ---" ? 2u : 1u));
            }
            // Spot lights are point lights: both titles, once per floodlight.
            CHECK(CountOf(kRun.kOutput, "--- NiSpotLight ---") == 4);
            // Four of these titles come from the spot lights, which leaves one point light that is
            // not a spot light.
            CHECK(CountOf(kRun.kOutput, "--- NiPointLight ---") == 5);
            CHECK(CountOf(kRun.kOutput, "scenes\\missing.nif: error 1: scenes\\missing.nif cannot load file") == 1);
        }
        SUBCASE("command-line faults")
        {
            const ToolRun kNoPack = RunTool("--pack no_such.pack scenes\\stadium.nif");
            CHECK(kNoPack.dwExitCode == 1);
            CHECK(kNoPack.kOutput.find("cannot open pack no_such.pack") != std::string::npos);
            // An unknown scene name and a pack given without any entry both exit with 2, unlike
            // the 1 for a pack or entry that cannot be opened.
            CHECK(RunTool("write nowhere x.nif").dwExitCode == 2);
            CHECK(RunTool("--pack tool_scenes.pack").dwExitCode == 2);
        }
        SUBCASE("the written files load through the stream and equal each other")
        {
            // The reference scene comes straight from the plain bytes in memory, so the packed and
            // loose loads are each compared with something that used neither path.
            MemoryBinaryStream kIn(kPlain);
            NiStream kReference;
            REQUIRE(kReference.Load(&kIn));
            REQUIRE(kReference.GetObjectCount() == 1);

            // The open pack is state shared through NiFile, so any earlier one is closed first.
            NiFile::ClosePack();
            REQUIRE(NiFile::OpenPack("tool_scenes.pack", "", nullptr));
            NiStream kPacked;
            // The entry was added with a backslash and is asked for with a forward slash, so this
            // also needs the lookup to treat the two alike.
            const bool bPacked = kPacked.LoadFile("scenes/stadium.nif");
            // Closed before the result is checked, because a failing REQUIRE would otherwise leave
            // the pack open for later tests.
            NiFile::ClosePack();
            REQUIRE(bPacked);
            CHECK(kReference.GetObjectAt(0)->EqualTo(kPacked.GetObjectAt(0)));

            // The tool wrote its files to the current folder, so that folder becomes the base for
            // the loose load.
            char acFolder[MAX_PATH];
            REQUIRE(GetCurrentDirectoryA(sizeof(acFolder), acFolder) != 0);
            NiFile::OpenPack("no_such.pack", acFolder, nullptr);  // sets the base folder only
            NiStream kLoose;
            CHECK(kLoose.LoadFile("tool_loose.nif"));
            CHECK(kReference.GetObjectAt(0)->EqualTo(kLoose.GetObjectAt(0)));
        }
        remove("tool_plain.nif");
        remove("tool_loose.nif");
        remove("tool_scenes.pack");
    }

    TEST_CASE("the scene tool lists objects whose propagation mode has no name")
    {
        const std::vector<unsigned char> kBytes = ReadBytes(KV_FUZZ_CORPUS "/scene/regression-propagate-mode.nif");
        // An unreadable corpus file comes back empty and stops the test here.
        REQUIRE(kBytes.size() > 100);
        QNVPackWriter kPack;
        REQUIRE(kPack.AddData("scenes\\propagate.nif", kBytes.data(), static_cast<int>(kBytes.size())));
        REQUIRE(kPack.Write("tool_propagate.pack", true));
        const ToolRun kRun = RunTool("--pack tool_propagate.pack scenes\\propagate.nif");
        INFO(kRun.kOutput);
        CHECK(kRun.dwExitCode == 0);
        // The field must still be listed, but without "(null)", the text some C libraries print
        // for a null string pointer.
        CHECK(kRun.kOutput.find("m_ePropagate = ") != std::string::npos);
        CHECK(kRun.kOutput.find("(null)") == std::string::npos);
        remove("tool_propagate.pack");
    }
}

#endif
