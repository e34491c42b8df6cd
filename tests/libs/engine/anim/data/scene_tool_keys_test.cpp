// The scene tool's "keys" scene: the file it writes holds every key data class in every key
// type, loads, equals the scene built here, and is written back byte for byte.
#include "tests/libs/engine/anim/anim_test_support.h"
#include "tests/libs/engine/scene_tool_run.h"

#include "tools/scenetool/KeyScene.h"

#include <doctest/doctest.h>

#include <cstdio>
#include <initializer_list>
#include <string>

#ifdef KV_SCENETOOL

TEST_CASE("scene tool: the keys scene loads, equals the built scene and round-trips")
{
    StartAnimation();
    const ToolRun kRun = RunTool("write keys tool_keys.nif --plain");
    INFO(kRun.kOutput);
    REQUIRE(kRun.dwExitCode == 0);
    const std::string kText = ReadText("tool_keys.nif");
    const std::vector<unsigned char> kBytes(kText.begin(), kText.end());
    remove("tool_keys.nif");

    std::vector<NiPointer<NiObject>> kLoaded;
    REQUIRE(LoadObjects(kBytes, kLoaded));
    std::vector<NiPointer<NiObject>> kBuilt;
    BuildKeyScene(kBuilt);
    REQUIRE(kLoaded.size() == kBuilt.size());
    for (size_t i = 0; i < kBuilt.size(); ++i)
    {
        CAPTURE(i);
        CHECK(kLoaded[i]->GetTypeRecord() == kBuilt[i]->GetTypeRecord());
        CHECK(kLoaded[i]->EqualTo(kBuilt[i]));
    }
    CHECK(SaveObjects(kLoaded) == kBytes);

    // The listing names every class without a loader error.
    const ToolRun kList = RunTool("write keys tool_keys_loose.nif");
    REQUIRE(kList.dwExitCode == 0);
    const ToolRun kDump = RunTool("tool_keys_loose.nif");
    INFO(kDump.kOutput);
    CHECK(kDump.dwExitCode == 0);
    for (const char* pcTitle : {"--- NiFloatData ---", "--- NiPosData ---", "--- NiColorData ---",
                                "--- NiUVData ---", "--- NiVisData ---", "--- NiMorphData ---"})
        CHECK(kDump.kOutput.find(pcTitle) != std::string::npos);
    remove("tool_keys_loose.nif");
}

#endif
