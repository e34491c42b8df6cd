/*
 * Prepares the work folder the match scene's tests load from, and reads back what the code under
 * test logged there. A MatchSceneFiles object must exist first: it starts the engine, opens the
 * folder for loose files and clears both logs. The write functions then put stadium, figures,
 * pictures and settings at relative paths, so the tests depend on the current directory. When the
 * object dies it removes the data and settings, while the logs stay until the next one is made.
 */
#include "tests/libs/client/match_view/scene_test_support.h"

#include "libs/engine/anim/NiAnimationStartup.h"
#include "libs/engine/core/startup/NiEngineStartup.h"
#include "libs/engine/core/stream/NiFile.h"
#include "libs/foundation/log/c_xni_log.h"
#include "tests/libs/match_engine/match_test_support.h"
#include "tools/imageforge/ImageForge.h"
#include "tools/scenetool/FootballerAnimation.h"
#include "tools/scenetool/StadiumScene.h"

#include <doctest/doctest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

MatchSceneFiles::MatchSceneFiles()
{
    NiEngineStartup();
    NiAnimationStartup();
    NiFile::OpenPack(nullptr, ".", nullptr);
    xni_set_log_mode(1, 1);
    // Old logs would add to the counts, and tests compare these with exact numbers such as 1.
    std::remove("xni_debug.txt");
    std::remove("xni_error.txt");
}

MatchSceneFiles::~MatchSceneFiles()
{
    NiFile::OpenPack(nullptr, "", nullptr);
    // With an error code, a file the test never wrote or already removed cannot throw out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all("Data", ignored);
    std::filesystem::remove("scene.ini", ignored);
    std::filesystem::remove("mesh.ini", ignored);
}

void WriteOurStadiumFiles()
{
    std::filesystem::create_directories("Data/Game/BKG");
    std::filesystem::create_directories("Data/Game/Graphics");
    std::string error;
    const std::string data = KV_DATA_SOURCE_DIR;
    REQUIRE_MESSAGE(WriteStadiumFiles(data + "/stadium/stadium.txt", data + "/match/FieldDb.ini", "Data/Game/BKG",
                                      "Data/Game/Graphics", true, error),
                    error);
}

void WriteSolidPicture(const std::string& path, unsigned int rgba, unsigned int side)
{
    ImageForge::Picture picture;
    picture.width = side;
    picture.height = side;
    for (unsigned int i = 0; i < side * side; ++i)
        for (const int shift : {24, 16, 8, 0})
            picture.rgba.push_back(static_cast<uint8_t>(rgba >> shift));
    // The length test comes first because size() - 4 would wrap around on a shorter path.
    const bool bitmap = path.size() > 4 && path.compare(path.size() - 4, 4, ".bmp") == 0;
    const ImageForge::Bytes bytes =
        bitmap ? ImageForge::BmpTrueColour(picture, 24, false) : ImageForge::TgaTrueColour(picture, 32, true, false);
    write_scrambled(path, std::string(bytes.begin(), bytes.end()));
}

void WriteOurFigureFiles()
{
    std::filesystem::create_directories("Data/Game/Graphics");
    const std::string sources = std::string(KV_DATA_SOURCE_DIR) + "/figures/";
    std::string error;
    REQUIRE_MESSAGE(
        WriteFootballerFiles({sources + "poses.txt", sources + "animations.txt"}, "Data/Game/Graphics", true, error),
        error);
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything reads it.
    std::ofstream("mesh.ini", std::ios::binary) << "[MESH]\n";
    const std::string graphics = "Data/Game/Graphics/";
    for (const char* shadow : {"Player_shadow.tga", "Player_shadow2.tga", "ball_shadow.tga"})
        WriteSolidPicture(graphics + shadow, 0x00000080u);
    for (int level = 1; level <= 5; ++level)
        WriteSolidPicture(graphics + "decal_bonus" + std::to_string(level) + ".tga", 0xFFD040C0u);
    WriteSolidPicture(graphics + "soccer.bmp", 0xFFFFFFFFu);
    WriteSolidPicture(graphics + "envmap3.bmp", 0x808080FFu);
    // The ball trail's spark.
    WriteSolidPicture(graphics + "flare.tga", 0xFFFFFFC0u);
}

void WriteSceneSettings(const std::string& text)
{
    std::ofstream out("scene.ini", std::ios::binary);
    out << text;
}

std::string ReadFileText(const char* file_name)
{
    std::ifstream in(file_name, std::ios::binary);
    // A file that cannot be opened reads as an empty string, so a log not yet written counts as
    // zero.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

namespace
{
int Count(const char* file_name, const std::string& text)
{
    const std::string log = ReadFileText(file_name);
    int count = 0;
    // Resumes after the whole match, so overlapping occurrences count once; the text must not be
    // empty, or the search would not advance.
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size()))
        ++count;
    return count;
}
} // namespace

int ErrorLogCount(const std::string& text)
{
    return Count("xni_error.txt", text);
}

int DebugLogCount(const std::string& text)
{
    return Count("xni_debug.txt", text);
}

SceneAppStandIn::SceneAppStandIn()
    : m_root(new NiNode)
{
    m_pool.init();
    // The services keep this object's address, so it must stay in place and outlive every scene
    // given them.
    m_services.scene = this;
}
