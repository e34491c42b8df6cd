/*
 * Starts the engine with empty logs, lets tests write small scene files, and reads back what the
 * code under test logged. A test constructs the setup first, so its later log searches find its
 * own lines.
 */
#include "tests/libs/client/engines/scene/scene_test_support.h"

#include "libs/engine/anim/NiAnimationStartup.h"
#include "libs/engine/core/startup/NiEngineStartup.h"
#include "libs/engine/core/stream/NiStream.h"
#include "libs/foundation/log/c_xni_log.h"

#include <doctest/doctest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

SceneTestSetup::SceneTestSetup()
{
    NiEngineStartup();
    NiAnimationStartup();
    xni_set_log_mode(1, 1);
    std::remove("xni_debug.txt");
    std::remove("xni_error.txt");
}

void WriteSceneFile(const char* file_name, std::initializer_list<NiObject*> top)
{
    NiStream stream;
    for (NiObject* object : top)
        stream.InsertObject(object);
    REQUIRE(stream.SaveFile(file_name));
}

NiNode* MakeNode(const char* name)
{
    NiNode* node = new NiNode;
    node->SetName(name);
    return node;
}

std::string LogText(const char* file_name)
{
    // A file that cannot be opened yields an empty string, so a log nobody wrote reads as one
    // without entries.
    std::ifstream in(file_name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int DebugLogCount(const std::string& text)
{
    const std::string log = LogText("xni_debug.txt");
    int count = 0;
    // The search resumes behind each match, so overlapping matches are not counted: "aa" is found
    // twice in "aaaa".
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size()))
        ++count;
    return count;
}

TestSceneApp::TestSceneApp()
    : m_renderer(new FrameSizingRenderer)
    , m_root(MakeNode("app root"))
{
    m_pool.init();
    m_services.scene = this;
}

TestSceneApp::~TestSceneApp()
{
    m_pool.release();
}
