// Benchmark of the card database: loads the game's card tables (our data sources, read
// into memory once) 100 times with the card texts applied, then looks up 1,000,000 cards
// by kind and ID, by Number, and by their text reference "#<Number>", and prints the
// time per load and the lookups per second.
#include "libs/gamedata/cards/BasicCardDef.h"
#include "libs/gamedata/cards/SoccerDatabase.h"

#include "libs/foundation/streams/QNVMemoryStream.h"
#include "libs/foundation/tables/QNVLanguages.h"
#include "libs/foundation/text/QNVString.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace
{
typedef std::chrono::steady_clock Clock;

double SecondsSince(Clock::time_point aStart)
{
    return std::chrono::duration<double>(Clock::now() - aStart).count();
}

volatile int gSink; // keeps results alive so the work is not optimised away

const int kLoads = 100;
const int kLookups = 1000000;

// Ties a source file to the SoccerDatabase member that parses it, so one loop can load every
// table. The bytes stay empty until main reads the files.
struct Table
{
    const char* file;
    bool (SoccerDatabase::*load)(QNVStream*);
    std::string bytes;
};

// Finds the data relative to this source file through __FILE__, so that path must still resolve
// when the program runs. A file that cannot be opened yields an empty string, which callers have
// to treat as the failure.
std::string ReadSource(const char* aFile)
{
    std::string path = __FILE__;
    path = path.substr(0, path.find_last_of("/\\") + 1) + "../../data/gamedata/data/" + aFile;
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Refills the shared stream and leaves it at the start, ready for a parser. Without SetSize(0), a
// short table written after a longer one could be followed by the old table's tail; without the
// last Seek, reading would begin at the end.
bool Load(QNVStream& aStream, const std::string& aBytes)
{
    aStream.SetSize(0);
    aStream.Seek(0);
    return aStream.Write(aBytes.data(), static_cast<int>(aBytes.size())) && aStream.Seek(0);
}
} // namespace

int main()
{
    std::vector<Table> tables = {
        {"movecards.dat", &SoccerDatabase::LoadMoveCards, ""},
        {"bonuscards.dat", &SoccerDatabase::LoadBonusCards, ""},
        {"playercards.dat", &SoccerDatabase::LoadPlayerCards, ""},
        {"cardeffects.dat", &SoccerDatabase::LoadCardEffects, ""},
        {"shirttextures.dat", &SoccerDatabase::LoadShirtTextures, ""},
        {"cardcombos.dat", &SoccerDatabase::LoadCardCombos, ""},
        {"doctorcards.dat", &SoccerDatabase::LoadDoctorCards, ""},
        {"trainercards.dat", &SoccerDatabase::LoadTrainerCards, ""},
        {"coachcards.dat", &SoccerDatabase::LoadCoachCards, ""},
        {"buildcards.dat", &SoccerDatabase::LoadBuildCards, ""},
        {"sponsorcards.dat", &SoccerDatabase::LoadSponsorCards, ""},
        {"slotcosts.dat", &SoccerDatabase::LoadSlotCosts, ""},
        {"xppatches.dat", &SoccerDatabase::LoadXPPatches, ""},
    };
    // All files are read before the clock starts, so the load figure holds parsing and building
    // but no disk access.
    for (Table& table : tables)
    {
        table.bytes = ReadSource(table.file);
        if (table.bytes.empty())
        {
            std::printf("cannot read the source %s\n", table.file);
            return 1;
        }
    }
    QNVMemoryStream stream;
    QNVLanguages cardTexts, mainTexts;
    // One stream serves both language tables, so the first must be parsed before the second Load
    // overwrites it. The short-circuiting || keeps that order and stops at the first failure.
    if (!Load(stream, ReadSource("cardlanguages.dat")) || !cardTexts.LoadFromStream(&stream) ||
        !Load(stream, ReadSource("mainlanguages.dat")) || !mainTexts.LoadFromStream(&stream))
    {
        std::printf("cannot load the language tables\n");
        return 1;
    }

    SoccerDatabase* database = nullptr;
    Clock::time_point start = Clock::now();
    for (int i = 0; i < kLoads; ++i)
    {
        // Deleting the previous database here, harmless on the null of the first pass, keeps the
        // last one alive for the lookups below. The load time therefore includes 99 destructions.
        delete database;
        database = new SoccerDatabase;
        for (const Table& table : tables)
        {
            if (!Load(stream, table.bytes) || !(database->*table.load)(&stream))
            {
                std::printf("loading %s failed\n", table.file);
                return 1;
            }
        }
        // Runs inside the timed loop, once all 13 tables of this database are in.
        if (!database->applylanguage(&cardTexts, &mainTexts))
        {
            std::printf("applying the texts failed\n");
            return 1;
        }
    }
    const double loads = SecondsSince(start);
    std::printf("card tables (13 tables, texts applied) x %d: %.3f ms per load\n", kLoads,
                loads * 1e3 / kLoads);

    // Every card's kind, ID, Number and reference text, drawn before the clock starts.
    struct Card
    {
        int kind, id, number;
        QNVString reference;
    };
    std::vector<Card> cards;
    for (int kind = 0; kind < SoccerDatabase::kKindCount; ++kind)
    {
        // IDs count from 1 up to and including CardCount; an ID for which GetCard gives null is
        // skipped.
        for (int id = 1; id <= database->CardCount(kind); ++id)
        {
            const BasicCardDef* card = database->GetCard(kind, id);
            // The reference text is built now, "#17" for Number 17, so the third timing covers the
            // lookup and not the formatting.
            if (card)
                cards.push_back({kind, id, card->Number, QNVString("#") + QNVString::FromInt(card->Number)});
        }
    }
    std::mt19937 random(12345);
    // All three lookups walk the same picks in the same order, which makes their rates comparable.
    // At least one card must have been collected, since the index is taken modulo the list size.
    std::vector<int> picks(kLookups);
    for (int& pick : picks)
        pick = static_cast<int>(random() % cards.size());

    int found = 0;
    start = Clock::now();
    // The comparison adds 1 for each card found. Using the result also keeps the loop from being
    // optimised away.
    for (int pick : picks)
        found += database->GetCard(cards[pick].kind, cards[pick].id) != nullptr;
    const double byId = SecondsSince(start);

    start = Clock::now();
    for (int pick : picks)
        found += database->LookupNumber(cards[pick].number, nullptr, nullptr);
    const double byNumber = SecondsSince(start);

    start = Clock::now();
    for (int pick : picks)
        found += database->LookupCardReference(cards[pick].reference, nullptr, nullptr);
    const double byReference = SecondsSince(start);
    gSink = found;

    // The count runs over all three loops, so it reaches 3,000,000 when every lookup succeeds; a
    // lower figure means the rates below include misses.
    std::printf("%zu cards, %d lookups each (found %d of %d):\n", cards.size(), kLookups, found,
                3 * kLookups);
    // A million lookups in 0.05 s print as 20.0 million/s.
    std::printf("  by kind and ID:            %.1f million/s\n", kLookups / byId / 1e6);
    std::printf("  by Number:                 %.1f million/s\n", kLookups / byNumber / 1e6);
    std::printf("  by reference \"#<Number>\": %.1f million/s\n", kLookups / byReference / 1e6);
    delete database;
    return 0;
}
