#include "tools/assetforge/SkinCommand.h"

#include "libs/foundation/streams/QNVScramble.h"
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
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".bmp";
}
} // namespace

int SkinCommand(int argc, char** argv)
{
    int first = 0;
    const bool plain = argc > 0 && std::string(argv[0]) == "--plain";
    first += plain ? 1 : 0;
    if (argc - first < 2)
    {
        std::fputs("assetforge skins [--plain] <folder> <source.txt>...\n", stderr);
        return 2;
    }
    const std::filesystem::path folder = argv[first];
    std::vector<SkinForge::Source> sources;
    for (int i = first + 1; i < argc; ++i)
    {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in)
        {
            std::fprintf(stderr, "assetforge: cannot read %s\n", argv[i]);
            return 1;
        }
        std::ostringstream text;
        text << in.rdbuf();
        sources.push_back(SkinForge::Source{argv[i], text.str()});
    }
    std::vector<SkinForge::Skin> skins;
    std::string error;
    if (!SkinForge::Parse(sources, skins, error))
    {
        std::fprintf(stderr, "assetforge: %s\n", error.c_str());
        return 1;
    }
    for (const SkinForge::Skin& skin : skins)
    {
        const std::filesystem::path path = folder / skin.path;
        std::error_code ignored;
        std::filesystem::create_directories(path.parent_path(), ignored);
        std::vector<uint8_t> bytes = IsBitmapPath(path)
                                         ? ImageForge::BmpTrueColour(skin.picture, 24, false)
                                         : ImageForge::TgaTrueColour(skin.picture, 32, true, false);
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
