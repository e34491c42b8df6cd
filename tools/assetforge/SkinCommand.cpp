/*
 * Runs three commands that differ in how they gather their sources and then share one path: parse
 * everything, encode each picture, scramble it unless told not to, and write it. The two card
 * commands put the palette first and a generated description after it, because a colour must be
 * named before a shape uses it. Nothing is written until all sources have parsed. The exit code is
 * 2 for too few operands, 1 for a failed step and 0 for success.
 */
#include "tools/assetforge/SkinCommand.h"

#include "libs/foundation/streams/QNVScramble.h"
#include "tools/assetforge/CardForge.h"
#include "tools/assetforge/HudCardForge.h"
#include "tools/assetforge/SkinForge.h"
#include "tools/imageforge/ImageForge.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
// A path ending in ".bmp" (any case) is written as a 24-bit bitmap without alpha, every other
// one as a 32-bit Targa picture.
bool IsBitmapPath(const std::filesystem::path& path)
{
    std::string extension = path.extension().string();
    // tolower is undefined for negative values, which a plain char may hold, hence the cast to
    // unsigned char.
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".bmp";
}

// The path becomes the source's name, so parse errors can say which file they come from. On
// failure the source is left as it was.
bool ReadSource(const std::filesystem::path& path, SkinForge::Source& source)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        std::fprintf(stderr, "assetforge: cannot read %s\n", path.string().c_str());
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    source = SkinForge::Source{path.string(), text.str()};
    return true;
}
} // namespace

namespace
{
// Stops at the first file that cannot be written; those written before it stay on disk.
int WriteSkins(const std::filesystem::path& folder, const std::vector<SkinForge::Skin>& skins, bool plain)
{
    for (const SkinForge::Skin& skin : skins)
    {
        const std::filesystem::path path = folder / skin.path;
        // A folder that cannot be made is not reported here: opening the file in it then fails,
        // and the test after the write reports that.
        std::error_code ignored;
        std::filesystem::create_directories(path.parent_path(), ignored);
        std::vector<uint8_t> bytes = IsBitmapPath(path)
                                         ? ImageForge::BmpTrueColour(skin.picture, 24, false)
                                         : ImageForge::TgaTrueColour(skin.picture, 32, true, false);
        // Scrambling works in place on the finished file bytes, header included, so it has to come
        // after the encoding and before the write.
        if (!plain)
            QNVScrambleBytes(bytes.data(), static_cast<int>(bytes.size()), 0);
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out)
        {
            std::fprintf(stderr, "assetforge: cannot write %s\n", path.string().c_str());
            return 1;
        }
    }
    return 0;
}

// Draws the pictures of the sources and writes them under the folder.
int DrawSkins(const std::filesystem::path& folder, const std::vector<SkinForge::Source>& sources, bool plain)
{
    std::vector<SkinForge::Skin> skins;
    std::string error;
    if (!SkinForge::Parse(sources, skins, error))
    {
        std::fprintf(stderr, "assetforge: %s\n", error.c_str());
        return 1;
    }
    return WriteSkins(folder, skins, plain);
}

// Where the operands start: after a leading "--plain", which sets plain.
int TakePlainOption(int argc, char** argv, bool& plain)
{
    // Only the first argument is looked at; a later "--plain" would be taken for an operand.
    plain = argc > 0 && std::string(argv[0]) == "--plain";
    return plain ? 1 : 0;
}
} // namespace

int SkinCommand(int argc, char** argv)
{
    bool plain = false;
    const int first = TakePlainOption(argc, argv, plain);
    // With "--plain out a.txt" argc is 3 and first is 1, which leaves the two operands needed.
    if (argc - first < 2)
    {
        std::fputs("assetforge skins [--plain] <folder> <source.txt>...\n", stderr);
        return 2;
    }
    const std::filesystem::path folder = argv[first];
    std::vector<SkinForge::Source> sources;
    for (int i = first + 1; i < argc; ++i)
    {
        sources.emplace_back();
        if (!ReadSource(argv[i], sources.back()))
            return 1;
    }
    return DrawSkins(folder, sources, plain);
}

int CardCommand(int argc, char** argv)
{
    bool plain = false;
    const int first = TakePlainOption(argc, argv, plain);
    if (argc - first < 3)
    {
        std::fputs("assetforge cards [--plain] <folder> <palette.txt> <card table>...\n", stderr);
        return 2;
    }
    // Slot 0 is the palette; the generated description is appended behind it.
    std::vector<SkinForge::Source> sources(1);
    if (!ReadSource(argv[first + 1], sources[0]))
        return 1;
    std::vector<CardForge::Card> cards;
    for (int i = first + 2; i < argc; ++i)
    {
        const std::filesystem::path path = argv[i];
        CardForge::Kind kind;
        // The kind is chosen from the file name alone, before the table is opened, so a wrongly
        // named file is refused unread.
        if (!CardForge::KindOfTable(path.filename().string(), kind))
        {
            std::fprintf(stderr, "assetforge: %s is no card table\n", argv[i]);
            return 1;
        }
        SkinForge::Source table;
        std::string error;
        if (!ReadSource(path, table))
            return 1;
        if (!CardForge::ReadTable(path.filename().string(), kind, table.text, cards, error))
        {
            std::fprintf(stderr, "assetforge: %s\n", error.c_str());
            return 1;
        }
    }
    // All tables feed one description. Its name "cards" stands where a file path would in parse
    // errors, whose line numbers then count lines of the generated text.
    sources.push_back(SkinForge::Source{"cards", CardForge::Description(cards)});
    return DrawSkins(argv[first], sources, plain);
}

int HudCardCommand(int argc, char** argv)
{
    bool plain = false;
    const int first = TakePlainOption(argc, argv, plain);
    if (argc - first < 3)
    {
        std::fputs("assetforge hudcards [--plain] <folder> <palette.txt> <card table>...\n", stderr);
        return 2;
    }
    std::vector<SkinForge::Source> sources(1);
    if (!ReadSource(argv[first + 1], sources[0]))
        return 1;
    // One list is handed to every ReadTable call and described once at the end, as in CardCommand,
    // but here no kind has to be found first.
    std::vector<HudCardForge::Picture> pictures;
    for (int i = first + 2; i < argc; ++i)
    {
        const std::filesystem::path path = argv[i];
        SkinForge::Source table;
        std::string error;
        if (!ReadSource(path, table))
            return 1;
        if (!HudCardForge::ReadTable(path.filename().string(), table.text, pictures, error))
        {
            std::fprintf(stderr, "assetforge: %s\n", error.c_str());
            return 1;
        }
    }
    sources.push_back(SkinForge::Source{"hudcards", HudCardForge::Description(pictures)});
    return DrawSkins(argv[first], sources, plain);
}
