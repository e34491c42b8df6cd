// The asset forge's match HUD card pictures: the first byte picks the table's name (the coach
// and doctor tables give their families by name), the rest is the table's text. A table read
// names each picture once, by a plain ".tga" file name, and the description draws each once.
#include "tests/fuzz/FuzzSupport.h"

#include "tools/assetforge/HudCardForge.h"

#include <iterator>
#include <set>

namespace
{
const char* const kTables[] = {"cardeffects.dat", "coachcards.dat", "doctorcards.dat"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    if (aSize < 1 || static_cast<size_t>(aData[0]) >= std::size(kTables))
        return 0;
    const std::string text(reinterpret_cast<const char*>(aData + 1), aSize - 1);
    std::vector<HudCardForge::Picture> pictures;
    std::string error;
    const bool read = HudCardForge::ReadTable(kTables[aData[0]], text, pictures, error);
    KV_FUZZ_SEED_REACHED(read && !pictures.empty());
    KV_FUZZ_CHECK(read == error.empty());
    std::set<std::string> files;
    for (const HudCardForge::Picture& picture : pictures)
    {
        KV_FUZZ_CHECK(picture.file.size() >= 5 && picture.file.size() <= 64);
        KV_FUZZ_CHECK(picture.file.find_first_of("/\\: ") == std::string::npos);
        KV_FUZZ_CHECK(files.insert(picture.file).second);
    }
    const std::string description = HudCardForge::Description(pictures);
    size_t textures = 0;
    for (size_t at = description.find("texture "); at != std::string::npos; at = description.find("texture ", at + 1))
        ++textures;
    KV_FUZZ_CHECK(textures == pictures.size());
    return 0;
}
