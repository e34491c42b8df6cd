// The server's account texts as the club record reads them over our card database: the log-in
// reply with its card lists, squad players (their card, move, bonus and patch codes), staff and
// line-up, then the same text as each later update of the record and as a new player's reply.
// A record that read must give back codes and (its players' ids all different) a line-up
// that read again.
#include "tests/fuzz/FuzzSupport.h"

#include "libs/gamedata/cards/SoccerDatabase.h"
#include "libs/gamedata/club/c_account_data.h"
#include "libs/gamedata/club/c_squad_player.h"

#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace
{
typedef bool (SoccerDatabase::*TableLoader)(QNVStream*);

// Our card database, read once from the game data's sources.
SoccerDatabase& Database()
{
    static SoccerDatabase database;
    static const bool loaded = []
    {
        const struct
        {
            const char* file;
            TableLoader loader;
        } tables[] = {{"movecards.dat", &SoccerDatabase::LoadMoveCards},
                      {"bonuscards.dat", &SoccerDatabase::LoadBonusCards},
                      {"playercards.dat", &SoccerDatabase::LoadPlayerCards},
                      {"cardeffects.dat", &SoccerDatabase::LoadCardEffects},
                      {"shirttextures.dat", &SoccerDatabase::LoadShirtTextures},
                      {"cardcombos.dat", &SoccerDatabase::LoadCardCombos},
                      {"doctorcards.dat", &SoccerDatabase::LoadDoctorCards},
                      {"trainercards.dat", &SoccerDatabase::LoadTrainerCards},
                      {"coachcards.dat", &SoccerDatabase::LoadCoachCards},
                      {"buildcards.dat", &SoccerDatabase::LoadBuildCards},
                      {"sponsorcards.dat", &SoccerDatabase::LoadSponsorCards},
                      {"slotcosts.dat", &SoccerDatabase::LoadSlotCosts},
                      {"xppatches.dat", &SoccerDatabase::LoadXPPatches}};
        for (const auto& table : tables)
        {
            std::ifstream in(std::string(KV_GAMEDATA_DIR) + "/" + table.file, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            QNVMemoryStream stream;
            FuzzFillStream(stream, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            KV_FUZZ_CHECK(!bytes.empty() && (database.*table.loader)(&stream));
        }
        database.BuildLookup();
        return true;
    }();
    (void)loaded;
    return database;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    SoccerDatabase& database = Database();
    const QNVString text = FuzzText(aData, aSize);

    c_account_data club;
    club.set_database(&database);
    const bool read = club.parse_account_reply(text);
    KV_FUZZ_SEED_REACHED(read && club.squad.count() > 0);
    if (read)
    {
        std::set<int> ids;
        for (int i = 0; i < club.squad.count(); ++i)
        {
            c_squad_player* player = club.squad.player_at(i);
            KV_FUZZ_CHECK(player != nullptr);
            ids.insert(player->player_id);
            const QNVString moves = player->build_move_code();
            const QNVString bonus = player->build_bonus_code();
            c_squad_player again;
            again.read_move_code(moves, &database);
            again.read_bonus_code(bonus, &database);
            KV_FUZZ_CHECK(again.build_move_code() == moves && again.build_bonus_code() == bonus);
        }
        c_team_lineup lineup;
        KV_FUZZ_CHECK(lineup.from_text(club.lineup.to_text(), &club.squad));
        // Players sharing an id are one player to a line-up read by ids.
        if (static_cast<int>(ids.size()) == club.squad.count())
            KV_FUZZ_CHECK(lineup.to_text() == club.lineup.to_text());
    }
    club.update_rank_scores(text);
    club.update_credits(text);
    club.update_card_lists(text);
    club.update_account_result(text, 1, 1, 100, "cup final");

    c_squad_player bought;
    bought.from_reply(database.GetPlayerCard(1), text, &database);
    return 0;
}
