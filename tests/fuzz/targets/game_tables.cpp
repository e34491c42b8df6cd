// Game data tables as the client reads them from its data folder: the first byte picks the
// reader (one of the card database's tables, the word filter or the tactics script), the
// rest is the file. What loads is looked up and used as the game does.
#include "tests/fuzz/FuzzSupport.h"

#include "libs/foundation/markup/QNVMLRoot.h"
#include "libs/gamedata/cards/SoccerDatabase.h"
#include "libs/gamedata/tactics/c_tactics_table.h"
#include "libs/gamedata/wordfilter/c_word_filter.h"

#include <iterator>

namespace
{
typedef bool (SoccerDatabase::*TableLoader)(QNVStream*);

// The card database's tables, in the order of the seeds' first byte.
const TableLoader kTables[] = {
    &SoccerDatabase::LoadMoveCards,    &SoccerDatabase::LoadBonusCards,   &SoccerDatabase::LoadPlayerCards,
    &SoccerDatabase::LoadCardEffects,  &SoccerDatabase::LoadShirtTextures, &SoccerDatabase::LoadCardCombos,
    &SoccerDatabase::LoadDoctorCards,  &SoccerDatabase::LoadTrainerCards, &SoccerDatabase::LoadCoachCards,
    &SoccerDatabase::LoadBuildCards,   &SoccerDatabase::LoadSponsorCards, &SoccerDatabase::LoadSlotCosts,
    &SoccerDatabase::LoadXPPatches};
const int kTableCount = static_cast<int>(std::size(kTables));
const int kWordFilter = kTableCount;
const int kTactics = kTableCount + 1;

bool UseDatabase(int aTable, QNVStream& aStream)
{
    SoccerDatabase database;
    if (!(database.*kTables[aTable])(&aStream))
        return false;
    database.BuildLookup();
    for (int kind = -1; kind <= SoccerDatabase::kKindCount; ++kind)
    {
        const int count = database.CardCount(kind);
        KV_FUZZ_CHECK(count >= 0);
        for (int id = 0; id <= count + 1; ++id)
            database.GetCard(kind, id);
    }
    for (int id = 0; id <= database.XPPatchCount() + 1; ++id)
        database.GetXPPatch(id);
    for (int row = -1; row < 4; ++row)
    {
        database.GetShirtTextureName(row, 0);
        database.GetShirtName(row);
    }
    database.GetSlotPrice("Tribune", 1);
    database.GetSlotEP("Tribune", 2);
    database.MarkCardReferences("#1001 #7 #", ']', '[');
    return true;
}

bool UseTactics(QNVStream& aStream)
{
    QNVMLRoot document;
    if (!document.LoadFromStreamNamed(&aStream, "data\\tactics.dat"))
        return false;
    c_tactics_table tactics;
    if (!tactics.load(document.Root()->FindChild("tactics")))
        return false;
    KV_FUZZ_CHECK(tactics.count() > 0);
    for (int i = -1; i <= tactics.count(); ++i)
        KV_FUZZ_CHECK((tactics.get(i) != nullptr) == (i >= 0 && i < tactics.count()));
    KV_FUZZ_CHECK(tactics.find_by_name(tactics.get(0)->name) >= 0);
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    if (aSize == 0)
        return 0;
    const int reader = aData[0] % (kTactics + 1);
    QNVMemoryStream stream;
    FuzzFillStream(stream, aData + 1, aSize - 1);
    bool loaded = false;
    if (reader == kWordFilter)
    {
        c_word_filter filter;
        loaded = filter.load(&stream);
        const QNVString text = FuzzText(aData + 1, aSize - 1);
        KV_FUZZ_CHECK(filter.mask_text(text).Length() == text.Length());
    }
    else if (reader == kTactics)
        loaded = UseTactics(stream);
    else
        loaded = UseDatabase(reader, stream);
    KV_FUZZ_SEED_REACHED(loaded);
    return 0;
}
