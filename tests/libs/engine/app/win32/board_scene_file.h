// The scene tool's one-colour board scene, written by the tool as "board.nif" into a scratch
// folder of its own, for a viewer to load from there.
#pragma once

#include "tests/TestWorkFolder.h"
#include "tests/libs/engine/scene_tool_run.h"

#include <doctest/doctest.h>

#ifdef KV_SCENETOOL
inline TestScratchFolder BoardFolder(const char* pcName)
{
    TestScratchFolder kFolder(pcName);
    const ToolRun kRun = RunTool("write board \"" + kFolder.Path("board.nif").string() + "\"");
    INFO(kRun.kOutput);
    REQUIRE(kRun.dwExitCode == 0);
    return kFolder;
}
#endif
