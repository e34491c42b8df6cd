// The server's account texts as the club record reads them over our card database: the log-in
// reply with its card lists, squad players (their card, move, bonus and patch codes), staff and
// line-up, then the same text as each later update of the record and as a new player's reply.
// A record that read has players of different ids and gives back codes and a line-up that
// read again.
#include "tests/fuzz/FuzzCardDatabase.h"

#include "libs/gamedata/club/c_account_data.h"
#include "libs/gamedata/club/c_squad_player.h"

#include <set>

namespace
{
// Our card database, read once.
SoccerDatabase& Database()
{
    static SoccerDatabase database;
    static const bool loaded = [] {
        FuzzLoadCardDatabase(database);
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
        // A reply naming one player id twice is refused.
        KV_FUZZ_CHECK(static_cast<int>(ids.size()) == club.squad.count());
        c_team_lineup lineup;
        KV_FUZZ_CHECK(lineup.from_text(club.lineup.to_text(), &club.squad));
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
