// Test helpers of the lobby model: the fixture language table, the own club, a clock the
// test steps, and a dump of a model's whole visible state to compare before and after.
#pragma once

#include "libs/foundation/tables/QNVLanguages.h"
#include "libs/gamedata/club/c_account_data.h"
#include "libs/gamedata/lobby/model/LobbyCompetition.h"
#include "libs/gamedata/lobby/model/LobbyFreePlay.h"
#include "libs/gamedata/lobby/model/LobbyPlayerStatus.h"
#include "libs/gamedata/lobby/model/LobbyTournament.h"
#include "libs/gamedata/lobby/trade/LobbyTrade.h"
#include "tests/libs/gamedata/gamedata_test_files.h"

#include <doctest/doctest.h>

#include <sstream>
#include <string>

// An inline variable is one object for all test files, so a time set in one case stays until
// something sets it again.
inline float gLobbyTestSeconds = 0.0f;

// Handed to SetClock as a function, so a model sees a new time as soon as it next asks for it.
inline float LobbyTestClock()
{
    return gLobbyTestSeconds;
}

// Reads the bytes as they are, without changing line ends. A file that cannot be opened gives an
// empty string and no error here.
inline std::string ReadLobbyFixture(const char* aName)
{
    std::ifstream in(std::filesystem::path(KV_TEST_SOURCE_DIR) / "lobby" / "model" / aName, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The texts, the own club "Me" (lobby notices on) and the clock at 1000 s.
struct LobbyTestWorld
{
    QNVLanguages texts;
    c_account_data own;

    LobbyTestWorld()
    {
        TextStream table(ReadLobbyFixture("lobby_texts.tsv"));
        REQUIRE(texts.LoadFromStream(&table));
        // This name makes the entry "Me" of a player list the own player.
        own.account_name = "Me";
        own.lobby_status_flag = 1;
        // Sets the clock back, as the case before may have left it at another time.
        gLobbyTestSeconds = 1000.0f;
    }

    // A model of a kind, with texts, the test clock and after the reset a lobby visit
    // starts with.
    template <typename Kind>
    void Prepare(Kind& aModel, const char* aSection)
    {
        // The model is handed the address of texts, so a world has to be declared before the
        // models it prepares and outlive them.
        aModel.SetTextTable(&texts, aSection);
        aModel.SetClock(LobbyTestClock);
        aModel.Reset();
    }
};

// One line for each message, as sender, bar and text; an empty chat gives an empty string.
inline std::string ChatText(const LobbyChatList& aChat)
{
    std::string lines;
    for (int i = 0; i < aChat.Count(); ++i)
        lines += std::string(aChat.Get(i)->sender.c_str()) + "|" + aChat.Get(i)->text.c_str() + "\n";
    return lines;
}

// An empty chat gives an empty string, so a check then fails on the comparison and does not read
// at index -1.
inline std::string LastChatLine(const LobbyChatList& aChat)
{
    return aChat.Count() ? aChat.Get(aChat.Count() - 1)->text.c_str() : "";
}

// Everything the screens can read of a model.
inline std::string DumpModel(const LobbyBase& aModel)
{
    // Two equal dumps mean that none of the values written here changed. The lists' changed flags
    // and the status_changed marks are not among them, so a test that cares about those must check
    // them itself.
    std::ostringstream out;
    for (int i = 0; i < aModel.players.Count(); ++i)
    {
        const LobbyPlayer* p = aModel.players.Get(i);
        // The flags are cast to int so that they print as digits, even where a field is a
        // character type.
        out << "P " << p->name.c_str() << ' ' << p->rank << ' ' << p->tournaments_won << ' '
            << p->competitions_won << ' ' << p->shirt << ' ' << p->exclusive_cards << ' ' << int(p->blocked)
            << int(p->playing) << int(p->trading) << int(p->own) << int(p->notices) << " T "
            << p->tournament.status << ' ' << p->tournament.previous_status << ' ' << p->tournament.round
            << ' ' << int(p->tournament.pairing_changed) << ' ' << p->tournament.round_label.c_str() << '/'
            << p->tournament.opponent.c_str() << " C " << p->competition.status << ' '
            << p->competition.previous_status << ' ' << p->competition.position << ' '
            << int(p->competition.started_by_client) << ' ' << p->competition.opponent.c_str() << '\n';
    }
    for (int i = 0; i < aModel.games.Count(); ++i)
    {
        const LobbyGame* g = aModel.games.Get(i);
        out << "G " << g->id.c_str() << ' ' << g->player1.c_str() << ' ' << g->score1.c_str() << ' '
            << g->player2.c_str() << ' ' << g->score2.c_str() << ' ' << g->start_offset << '\n';
    }
    out << ChatText(aModel.chat) << "unread " << aModel.chat.unread << '\n';
    // Goes from the newest winner back to the oldest.
    for (int i = 0; i < aModel.prices.Count(); ++i)
        out << "W " << aModel.prices.GetFromEnd(i).c_str() << '\n';
    // The cast gives null for other kinds, so each of the blocks from here on writes only for its
    // own kind. A new kind with state of its own needs its own block, or CheckRefused cannot
    // notice changes in it.
    if (const LobbyFreePlay* free = dynamic_cast<const LobbyFreePlay*>(&aModel))
        out << "Q " << free->queue_state << ' ' << free->queue_position << ' ' << free->countdown << '\n';
    if (const LobbyTournament* t = dynamic_cast<const LobbyTournament*>(&aModel))
    {
        out << "TOUR " << t->phase << ' ' << t->countdown << ' ' << t->current_round << ' '
            << t->winner.c_str() << ' ' << t->prize_won << ' ' << t->prize_type << ' ' << t->prize << ' '
            << int(t->quickened) << '\n';
        for (int r = 0; r < t->schedule.Count(); ++r)
        {
            const LobbyTournamentRound* round = t->schedule.GetRound(r);
            out << "R " << round->number << ' ' << round->label.c_str() << '\n';
            // The entries of a round are indented below its line, so an entry moved to another
            // round changes the dump.
            for (int e = 0; e < round->Count(); ++e)
            {
                const LobbyRoundEntry* x = round->GetEntry(e);
                out << "  " << x->id.c_str() << ' ' << x->player1.c_str() << ' ' << x->score1.c_str() << ' '
                    << x->player2.c_str() << ' ' << x->score2.c_str() << ' ' << x->winner.c_str() << ' '
                    << int(x->gave_up1) << int(x->gave_up2) << int(x->finished) << '\n';
            }
        }
    }
    if (const LobbyCompetition* c = dynamic_cast<const LobbyCompetition*>(&aModel))
    {
        out << "COMP " << c->phase << ' ' << c->countdown << ' ' << c->winner.c_str() << ' ' << c->prize_won
            << ' ' << c->matchday << '\n';
        for (int i = 0; i < c->standings.Count(); ++i)
        {
            const LobbyTableEntry* line = c->standings.GetEntry(i);
            out << "S " << line->name.c_str() << ' ' << line->won << ' ' << line->lost << ' ' << line->drawn
                << ' ' << line->order << '\n';
        }
        // Only the number of matchdays is written, not the results kept in them.
        out << "matchdays " << c->results.Count() << '\n';
    }
    if (const LobbyTrade* trade = dynamic_cast<const LobbyTrade*>(&aModel))
        out << "TRADE " << ChatText(trade->trade_chat) << int(trade->trade_active) << '\n';
    return out.str();
}
