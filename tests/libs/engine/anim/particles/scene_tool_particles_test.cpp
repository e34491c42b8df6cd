// The scene tool's "particles" scene: the file it writes loads, equals the scene built here, is
// written back byte for byte, and the tool lists it without a loader error.
#include "tests/libs/engine/anim/anim_test_support.h"
#include "tests/libs/engine/scene_tool_run.h"

#include "libs/engine/core/scene/NiNode.h"
#include "tools/scenetool/ParticleScene.h"

#include <doctest/doctest.h>

#include <cstdio>
#include <string>

#ifdef KV_SCENETOOL

TEST_CASE("scene tool: the particles scene loads, equals the built scene and round-trips")
{
    StartAnimation();
    const ToolRun kRun = RunTool("write particles tool_particles.nif --plain");
    INFO(kRun.kOutput);
    REQUIRE(kRun.dwExitCode == 0);
    const std::string kText = ReadText("tool_particles.nif");
    const std::vector<unsigned char> kBytes(kText.begin(), kText.end());
    remove("tool_particles.nif");

    std::vector<NiPointer<NiObject>> kLoaded;
    REQUIRE(LoadObjects(kBytes, kLoaded));
    REQUIRE(kLoaded.size() == 1);
    NiPointer<NiNode> spBuilt = BuildParticleScene();
    CHECK(kLoaded[0]->EqualTo(spBuilt));
    CHECK(SaveObjects(kLoaded) == kBytes);

    const ToolRun kList = RunTool("write particles tool_particles_loose.nif");
    REQUIRE(kList.dwExitCode == 0);
    const ToolRun kDump = RunTool("tool_particles_loose.nif");
    INFO(kDump.kOutput);
    CHECK(kDump.dwExitCode == 0);
    CHECK(kDump.kOutput.find("--- NiParticles ---") != std::string::npos);
    remove("tool_particles_loose.nif");
}

#endif
