// The lobby client: the input handed as the body of every lobby message it reads, in each
// lobby kind, with a trade under way. Whatever the text, the records keep their bounds:
// team sides 1 and 2, the challenge and trade states, the queue, the prize terms, and a
// partner's offer only of cards the database has and within the partner's credits.
#include "tests/fuzz/FuzzSupport.h"

#include "libs/client/lobby/c_network_client_lobby.h"
#include "libs/gamedata/lobby/c_lobby_entry.h"
#include "libs/gamedata/settings/c_settings_manager.h"

#include <string>

namespace
{
// Runs one client per lobby kind through this whole list of message types with the same body, so
// each message meets the state the earlier ones left, and the limits are checked after every one.
// The card database is loaded once and shared by both clubs, while the client and the lobby entry
// are built anew for each kind.
const int kTypes[] = {1,   101, 121, 131, 111, 913, 300, 310, 200, 201, 400, 410, 420, 421, 430, 435,
                      440, 450, 451, 460, 470, 480, 501, 510, 520, 530, 540, 550, 560, 570, 701, 901,
                      902, 903, 904, 905, 906, 907, 908, 909, 910, 911, 912, 320, 202, 12,  11};

// Time stands still at 100, so a run depends on the input and not on the real clock.
float Clock()
{
    return 100.0f;
}

// Filled at the first call and kept for the life of the process. The tab-separated table holds two
// players, ids 1 and 2, and both clubs point into the database of this same static object, so
// those pointers stay valid between inputs.
c_settings_manager& Settings()
{
    static c_settings_manager settings;
    static bool loaded = false;
    if (!loaded)
    {
        const std::string players =
            "ID\tName\tNumber\tCredits\tTeamscore\tBuyback\tRankElite\tLanguage\tType\tLeague"
            "\tGeboortejaar\n"
            "1\tOne\t10\t1\t1\t40\t0\tALL\tK\t1\t1990\n"
            "2\tTwo\t11\t1\t1\t60\t0\tALL\tV\t1\t1990\n";
        QNVMemoryStream stream;
        FuzzFillStream(stream, reinterpret_cast<const uint8_t*>(players.data()), players.size());
        loaded = settings.m_database.LoadPlayerCards(&stream);
        KV_FUZZ_CHECK(loaded);
        settings.m_own_club.set_database(&settings.m_database);
        settings.m_opponent_club.set_database(&settings.m_database);
    }
    return settings;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    c_settings_manager& settings = Settings();
    c_account_data& own = settings.m_own_club;
    c_account_data& opponent = settings.m_opponent_club;
    // The body is set once and shared by all the runs below; the extra byte keeps the size at 1
    // for empty input.
    c_network_message message(static_cast<int>(aSize) + 1);
    message.set_body(reinterpret_cast<const char*>(aData), static_cast<int>(aSize));

    for (int kind = 0; kind < 4; ++kind)
    {
        // The clubs outlive a run, so what the previous kind or input left in them is cleared
        // before the name and cards are filled in.
        own.reset();
        opponent.reset();
        own.account_name = "Me";
        KV_FUZZ_CHECK(own.update_card_lists("pcards=0101;credits=500;"));
        KV_FUZZ_CHECK(opponent.update_card_lists("pcards=0201;credits=300;"));
        c_lobby_entry entry;
        entry.kind = kind;
        entry.further_value = 2;
        c_network_client_lobby client;
        client.set_settings(&settings);
        client.set_clock(Clock);
        KV_FUZZ_CHECK(client.init() == 0);
        // Started once per kind, ahead of the first message, so the trade messages find an offer
        // to work on.
        client.trade.StartTrade(&own, &opponent, "ALL", 10.0f, 5);
        for (int type : kTypes)
        {
            // Selected again for each type, so that a message which ends the stay in the lobby
            // does not keep the later ones from being tried inside it.
            client.select_lobby(&entry);
            message.type = type;
            message.timed_out = 0;
            client.handle_message(&message);

            const int state = client.get_challenge()->state;
            KV_FUZZ_CHECK(state >= 0 && state <= 7);
            KV_FUZZ_CHECK(own.team_side == 1 || own.team_side == 2);
            KV_FUZZ_CHECK(opponent.team_side == 1 || opponent.team_side == 2);
            KV_FUZZ_CHECK(client.free_play.queue_state >= 0 && client.free_play.queue_state <= 2);
            KV_FUZZ_CHECK(client.trade.trade_phase >= 0 && client.trade.trade_phase <= 6);
            // Both comparisons are false for a NaN, so a percentage that is not a number fails
            // here too.
            KV_FUZZ_CHECK(entry.prize_percentage >= 0.0f && entry.prize_percentage <= 100.0f);
            KV_FUZZ_CHECK(entry.prize_type >= 0 && entry.prize_type <= 12);
            c_trade_side& his = client.trade.offer.get_his_items();
            KV_FUZZ_CHECK(his.credits >= 0);
            for (int i = 0; i < his.count(); ++i)
                KV_FUZZ_CHECK(his.item_at(i)->card != nullptr);
        }
    }
    return 0;
}
