// The asset forge's card tables: the first byte picks the table (its file name, so its kind),
// the rest is the table's text. A table read gives cards of valid, unique numbers whose
// pictures' description names each of them once.
#include "tests/fuzz/FuzzSupport.h"

#include "tools/assetforge/CardForge.h"

#include <iterator>
#include <set>

namespace
{
const char* const kTables[] = {"playercards.dat",  "movecards.dat",  "bonuscards.dat", "doctorcards.dat",
                               "trainercards.dat", "coachcards.dat", "buildcards.dat", "sponsorcards.dat"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    if (aSize < 1 || static_cast<size_t>(aData[0]) >= std::size(kTables))
        return 0;
    CardForge::Kind kind;
    KV_FUZZ_CHECK(CardForge::KindOfTable(kTables[aData[0]], kind));
    const std::string text(reinterpret_cast<const char*>(aData + 1), aSize - 1);
    std::vector<CardForge::Card> cards;
    std::string error;
    const bool read = CardForge::ReadTable(kTables[aData[0]], kind, text, cards, error);
    KV_FUZZ_SEED_REACHED(read && !cards.empty());
    KV_FUZZ_CHECK(read == error.empty());
    std::set<int> numbers;
    for (const CardForge::Card& card : cards)
    {
        KV_FUZZ_CHECK(card.number >= 1 && card.number <= 999999);
        KV_FUZZ_CHECK(numbers.insert(card.number).second);
        KV_FUZZ_CHECK(card.kind == kind);
        KV_FUZZ_CHECK((kind == CardForge::Kind::player) == (card.position != 0));
    }
    const std::string description = CardForge::Description(cards);
    size_t textures = 0;
    for (size_t at = description.find("texture "); at != std::string::npos; at = description.find("texture ", at + 1))
        ++textures;
    KV_FUZZ_CHECK(textures == cards.size());
    return 0;
}
