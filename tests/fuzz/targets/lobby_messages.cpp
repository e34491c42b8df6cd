// The lobby model: the input handed as every lobby message to each lobby kind, after a
// lobby visit began with a few players and games. Whatever the text, the model must keep
// its bounds: statuses, phases, places, countdowns and the chat caps.
#include "tests/fuzz/FuzzSupport.h"

#include "libs/foundation/tables/QNVLanguages.h"
#include "libs/gamedata/club/c_account_data.h"
#include "libs/gamedata/lobby/model/LobbyCompetition.h"
#include "libs/gamedata/lobby/model/LobbyFreePlay.h"
#include "libs/gamedata/lobby/model/LobbyLimits.h"
#include "libs/gamedata/lobby/model/LobbyTournament.h"
#include "libs/gamedata/lobby/trade/LobbyTrade.h"
#include "libs/network/network_server_text.h"

#include <string>

namespace
{
// The time every model reads through FuzzClock. It is set to 100 for each input and Common adds 7,
// so the four models begin at 100, 107, 114 and 121.
float gSeconds = 0.0f;

float FuzzClock()
{
    return gSeconds;
}

// Fills the table on the first call and hands out the same one afterwards. Being static, it
// outlives the models that are given its address in Begin.
const QNVLanguages& Texts()
{
    static QNVLanguages texts;
    static bool loaded = false;
    if (!loaded)
    {
        // Tab-separated rows of section, token and English text, with # words as placeholders. No
        // row belongs to lobby_msg_trade, so the trade model runs with a section the table does
        // not have.
        const std::string table = "SECTION\tTOKEN\tEN\n"
                                  "lobby_msg_general\theader\tLobby\n"
                                  "lobby_msg_general\tfrom_server_7\t#time #name\n"
                                  "lobby_msg_general\tgameearnings_0\t#player1 #credits1 #points1\n"
                                  "lobby_msg_freeplay\tgameend\t#player1 #score1 #waitpos\n"
                                  "lobby_msg_tournament\tplayer_inround\t#round #oppname #winner\n"
                                  "lobby_msg_competition\tplayer_won\t#oppname #winner\n";
        QNVMemoryStream stream;
        FuzzFillStream(stream, reinterpret_cast<const uint8_t*>(table.data()), table.size());
        loaded = texts.LoadFromStream(&stream);
        KV_FUZZ_CHECK(loaded);
    }
    return texts;
}

// Brings a model to a known start: texts and clock, then Reset, then three players and one game.
// The players go in before the game because the game names two of them, Me and Ann. Both lists are
// fixed text, so a refusal here does not come from the input.
void Begin(LobbyBase& aModel, const char* aSection, c_account_data& aOwn)
{
    aModel.SetTextTable(&Texts(), aSection);
    aModel.SetClock(FuzzClock);
    aModel.Reset();
    KV_FUZZ_CHECK(aModel.SetPlayers("Me:1:0:0:1,Ann:1:0:0:2,Bob:1:0:0:3", nullptr, &aOwn));
    KV_FUZZ_CHECK(aModel.SetGames("g1:Me:0:Ann:0:10"));
}

// What every kind hears: chat and server lines, players and games.
void Common(LobbyBase& aModel, const QNVString& aText, c_account_data& aOwn)
{
    // The same text goes in with the last flag both off and on, so both ways of taking a message
    // are run.
    aModel.OnTextMessage(aText, &aOwn, false);
    aModel.OnTextMessage(aText, &aOwn, true);
    aModel.UpdatePlayer(aText, nullptr, &aOwn);
    aModel.GameStarted(aText);
    aModel.GameUpdated(aText);
    aModel.GameResult(aText);
    aModel.RemovePlayers(aText);
    // The whole lists come after the single messages, so that those first meet the players and
    // game from Begin and not a list the input has already replaced.
    aModel.SetPlayers(aText, nullptr, &aOwn);
    aModel.SetGames(aText);
    // Time moves on before Update, so the model sees 7 seconds pass since Begin.
    gSeconds += 7.0f;
    aModel.Update(&aOwn);
}

// Holds the bounds shared by all four kinds, and is called after a model has had its last message.
// Each player carries both a tournament and a competition status, so both are checked whatever the
// lobby kind.
void CheckCommon(const LobbyBase& aModel)
{
    KV_FUZZ_CHECK(aModel.chat.Count() <= LobbyChatList::kMaxLines);
    KV_FUZZ_CHECK(aModel.chat.unread >= 0 && aModel.chat.unread <= LobbyChatList::kMaxUnread);
    for (int i = 0; i < aModel.games.Count(); ++i)
        KV_FUZZ_CHECK(aModel.games.Get(i)->start_offset >= 0 &&
                      aModel.games.Get(i)->start_offset <= kLobbyMaxSeconds);
    for (int i = 0; i < aModel.players.Count(); ++i)
    {
        const LobbyPlayer* player = aModel.players.Get(i);
        KV_FUZZ_CHECK(player->name.Length() <= 1024);
        KV_FUZZ_CHECK(player->tournament.status >= 0 && player->tournament.status <= 13);
        KV_FUZZ_CHECK(player->competition.status >= 0 && player->competition.status <= 13);
    }
}
} // namespace

// Takes four fresh models through the same steps: Begin, the shared messages of Common, the kind's
// own messages, then the checks. The account is one object for all four, so any change a model
// makes to it is seen by the next.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    const QNVString text(std::string(reinterpret_cast<const char*>(aData), aSize).c_str());
    c_account_data own;
    // Matches the first player and the game in Begin, which makes our own account a member of the
    // lobby and a party to its game.
    own.account_name = "Me";
    own.lobby_status_flag = 1;
    // The clock outlives the call; without this reset the result for an input would depend on how
    // many inputs ran before it.
    gSeconds = 100.0f;

    LobbyFreePlay free;
    Begin(free, "lobby_msg_freeplay", own);
    Common(free, text, own);
    free.SetQueuePosition(get_key_value(text, "pos").ToInt(-1));
    free.StartCountdown(get_key_value(text, "time").ToInt(0));
    free.Update(&own);
    CheckCommon(free);
    KV_FUZZ_CHECK(free.countdown >= 0 && free.queue_state >= 0 && free.queue_state <= 2);

    LobbyTrade trade;
    Begin(trade, "lobby_msg_trade", own);
    Common(trade, text, own);
    trade.SetTradingPlayers(text);
    trade.AddTradeChat(text, &own, false);
    trade.SetPairTrading(get_key_value(text, "p1"), get_key_value(text, "p2"), true);
    CheckCommon(trade);
    // Trade chat is a list of its own beside the chat CheckCommon looks at, held to the same line
    // cap.
    KV_FUZZ_CHECK(trade.trade_chat.Count() <= LobbyChatList::kMaxLines);

    LobbyTournament tournament;
    Begin(tournament, "lobby_msg_tournament", own);
    // The schedule goes in before Common, so the player and game messages reach a tournament that
    // has already been offered one.
    tournament.SetSchedule(text, &own);
    Common(tournament, text, own);
    tournament.SetRound(text, false, &own, 4, 1, true);
    tournament.UpdateRound(text, &own);
    tournament.ChangeRound(text, &own);
    tournament.OnChallengeEvent(text, &own);
    tournament.SetRound(text, true, &own, 4, 0, false);
    tournament.Quicken(get_key_value(text, "time").ToInt(0), &own);
    tournament.Update(&own);
    tournament.SetWinner(text, &own);
    tournament.SetIdle(text, &own);
    CheckCommon(tournament);
    KV_FUZZ_CHECK(tournament.phase >= 0 && tournament.phase <= 4);
    KV_FUZZ_CHECK(tournament.countdown >= 0 && tournament.countdown <= kLobbyMaxSeconds);
    // Round numbers must rise strictly: 1, 2, 4 passes, 1, 2, 2 fails.
    for (int r = 1; r < tournament.schedule.Count(); ++r)
        KV_FUZZ_CHECK(tournament.schedule.GetRound(r - 1)->number < tournament.schedule.GetRound(r)->number);

    LobbyCompetition competition;
    Begin(competition, "lobby_msg_competition", own);
    competition.SetSchedule(text, &own);
    Common(competition, text, own);
    competition.SetRound(text, true, &own, 4);
    competition.RefreshStandings(text, &own);
    competition.SetRound(text, false, &own, 4);
    competition.StartPendingRound(&own, get_key_value(text, "opp"), get_key_value(text, "time").ToInt(0));
    competition.OnChallengeEvent(text, &own);
    competition.Update(&own);
    competition.SetWinner(text, &own);
    competition.SetIdle(text, &own);
    CheckCommon(competition);
    KV_FUZZ_CHECK(competition.phase >= 0 && competition.phase <= 4);
    KV_FUZZ_CHECK(competition.countdown >= 0 && competition.countdown <= kLobbyMaxSeconds);
    // A whole new player list does not take the lines of players who left (only removals do).
    KV_FUZZ_CHECK(competition.standings.Count() >= competition.players.Count());
    for (int i = 0; i < competition.players.Count(); ++i)
    {
        const int position = competition.players.Get(i)->competition.position;
        // Places count from 1, with -1 and 0 also allowed: with three standings, -1 to 3 pass and
        // 4 fails.
        KV_FUZZ_CHECK(position == -1 || position == 0 ||
                      (position >= 1 && position <= competition.standings.Count()));
    }
    // Comparing neighbours is enough to prove the order; a result of 0 is accepted, so ties may
    // stand side by side.
    for (int i = 1; i < competition.standings.Count(); ++i)
        KV_FUZZ_CHECK(LobbyCompetitionTable::CompareEntries(competition.standings.GetEntry(i - 1),
                                                            competition.standings.GetEntry(i)) <= 0);
    return 0;
}
