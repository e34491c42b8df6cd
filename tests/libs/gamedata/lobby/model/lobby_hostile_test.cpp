// Hostile and cut server texts: each is refused and leaves the model as it was.
#include "tests/libs/gamedata/lobby/model/lobby_model_support.h"

#include <functional>
#include <string>
#include <vector>

namespace
{
// Long enough to break the length limit of a text field. It must stay above the lists below:
// globals of one source file are initialised in the order of their definitions, and kPlayerLists
// and kGameLists copy it.
const std::string kLong(5000, 'N');

// An 11-field pairing with one field replaced.
std::string Pairing(int aField, const std::string& aValue)
{
    // Index 0 is the id, 1 and 5 are the two players. aField must be 0 to 10, as the index is not
    // checked.
    std::vector<std::string> fields = {"1", "Me", "0", "", "0", "Ann", "0", "", "0", "", "0"};
    fields[static_cast<size_t>(aField)] = aValue;
    // Joins the fields with colons. Empty ones keep their place, so there are always ten colons:
    // Pairing(0, "1") gives 1:Me:0::0:Ann:0::0::0.
    std::string entry;
    for (size_t i = 0; i < fields.size(); ++i)
        entry += (i ? ":" : "") + fields[i];
    return entry;
}

struct Hostile
{
    // Shown by CAPTURE when a check fails, to tell which text it was.
    const char* what;
    std::string text;
};

// Runs an operation with each text on one and the same model. The model is not rebuilt in between,
// which works because a refused text must change nothing.
template <typename Kind>
void CheckRefused(Kind& aModel, const std::function<bool(Kind&, const QNVString&)>& aOperation,
                  const std::vector<Hostile>& aTexts)
{
    for (const Hostile& hostile : aTexts)
    {
        CAPTURE(hostile.what);
        // Taken anew for each text, so a change made by one text is not reported again for those
        // after it.
        const std::string before = DumpModel(aModel);
        CHECK_FALSE(aOperation(aModel, hostile.text.c_str()));
        CHECK(DumpModel(aModel) == before);
    }
}

// A player entry has five fields, or six with the exclusive cards, so four and seven lie just
// outside. 2147483648 is one more than an int can hold. In the cut list two good entries come
// before the bad one, and neither may stay in the model.
const std::vector<Hostile> kPlayerLists = {
    {"empty", ""},
    {"four fields", "Zed:1:0:0"},
    {"seven fields", "Zed:1:0:0:1:0:0"},
    {"cut after good entries", "Zed:1:0:0:1,Ymir:1:0:0:1,Xan:1:0"},
    {"negative rank", "Zed:-1:0:0:1"},
    {"huge count", "Zed:1:99999999999999999999:0:1"},
    {"int overflow", "Zed:1:0:2147483648:1"},
    {"wrong separators", "Zed;1;0;0;1"},
    {"pipes", "Zed|1|0|0|1"},
    {"overlong name", kLong + ":1:0:0:1"},
    {"separators only", std::string(3000, ':')},
};

// A game entry has six fields: id, player, score, player, score and start offset. 2000000000 still
// fits an int, so a limit on the offset has to refuse it. There is no empty text here, because
// SetGames accepts an empty list.
const std::vector<Hostile> kGameLists = {
    {"five fields", "g9:A:0:B:0"},
    {"cut", "g9:A:0:B:0:0,g10:A:0"},
    {"negative offset", "g9:A:0:B:0:-20"},
    {"huge offset", "g9:A:0:B:0:2000000000"},
    {"overlong score", "g9:A:" + kLong + ":B:0:0"},
    {"wrong separators", "g9;A;0;B;0;0"},
};

// Gives the model players, a game and a chat line, so that a list wrongly emptied or replaced
// shows in the dump. The hostile entries use other names and ids than these.
void Populate(LobbyBase& aModel, LobbyTestWorld& aWorld)
{
    REQUIRE(aModel.SetPlayers("Me:1:0:0:1,Ann:1:0:0:2,Bob:1:0:0:3", nullptr, &aWorld.own));
    REQUIRE(aModel.SetGames("g1:Ann:0:Bob:0:10"));
    REQUIRE(aModel.OnTextMessage("from=Ann;txt=hi;", &aWorld.own, false));
}

// Covers the operations every lobby kind shares. The same texts go to calls that replace a whole
// list and to calls that change single entries, so both must check a text before they touch the
// model.
template <typename Kind>
void CheckCommonOperations(Kind& aModel, LobbyTestWorld& aWorld)
{
    c_account_data* own = &aWorld.own;
    // Kind has to be named here: the compiler cannot deduce it from a lambda for a std::function
    // parameter.
    CheckRefused<Kind>(
        aModel, [own](Kind& m, const QNVString& t) { return m.SetPlayers(t, nullptr, own); }, kPlayerLists);
    CheckRefused<Kind>(
        aModel, [own](Kind& m, const QNVString& t) { return m.UpdatePlayer(t, nullptr, own); }, kPlayerLists);
    CheckRefused<Kind>(
        aModel, [](Kind& m, const QNVString& t) { return m.SetGames(t); }, kGameLists);
    CheckRefused<Kind>(
        aModel, [](Kind& m, const QNVString& t) { return m.GameStarted(t); }, kGameLists);
    CheckRefused<Kind>(
        aModel, [](Kind& m, const QNVString& t) { return m.GameUpdated(t); }, kGameLists);
}
} // namespace

TEST_CASE("lobby hostile texts: player and game lists of every kind")
{
    LobbyTestWorld world;
    LobbyFreePlay free;
    world.Prepare(free, "lobby_msg_freeplay");
    Populate(free, world);
    CheckCommonOperations(free, world);
    LobbyTrade trade;
    world.Prepare(trade, "lobby_msg_trade");
    Populate(trade, world);
    CheckCommonOperations(trade, world);
    LobbyTournament tournament;
    world.Prepare(tournament, "lobby_msg_tournament");
    Populate(tournament, world);
    CheckCommonOperations(tournament, world);
    LobbyCompetition competition;
    world.Prepare(competition, "lobby_msg_competition");
    Populate(competition, world);
    CheckCommonOperations(competition, world);

    // Queue numbers out of range.
    const std::string before = DumpModel(free);
    // -2 is the first refused value below zero, since -1 is valid and means not queued. 2147483647
    // fits an int, so it takes an upper limit to refuse it.
    CHECK_FALSE(free.SetQueuePosition(-2));
    CHECK_FALSE(free.SetQueuePosition(2147483647));
    CHECK_FALSE(free.StartCountdown(-5));
    CHECK_FALSE(free.StartCountdown(2147483647));
    CHECK(DumpModel(free) == before);
}

TEST_CASE("lobby hostile texts: tournament messages")
{
    LobbyTestWorld world;
    LobbyTournament lobby;
    world.Prepare(lobby, "lobby_msg_tournament");
    Populate(lobby, world);
    // A valid round 1 with pairing 1. The update and change texts below need it, or they would be
    // refused for the missing round and not for their own fault.
    REQUIRE(lobby.SetSchedule("round=1;time=30;winners=W1;list=" + QNVString(Pairing(0, "1").c_str()) + ";",
                              &world.own));
    c_account_data* own = &world.own;

    // Each text spoils one part of a schedule that would otherwise be accepted. 4294967298 is 2 to
    // the power of 32 plus 2: cut to 32 bits it would pass as round 2, so the range must be
    // checked before the value is narrowed.
    const std::vector<Hostile> rounds = {
        {"no round", "time=10;list=" + Pairing(0, "1") + ";"},
        {"no time", "round=2;list=" + Pairing(0, "1") + ";"},
        {"negative round", "round=-3;time=10;list=" + Pairing(0, "1") + ";"},
        {"huge round", "round=4294967298;time=10;list=" + Pairing(0, "1") + ";"},
        {"negative time", "round=2;time=-2147483648;list=" + Pairing(0, "1") + ";"},
        {"huge time", "round=2;time=99999999999;list=" + Pairing(0, "1") + ";"},
        {"wrong separators", "round:2,time:10,list:" + Pairing(0, "1")},
        {"ten fields", "round=2;time=10;list=1:Me:0::0:Ann:0::0:;"},
        {"cut list", "round=2;time=10;list=" + Pairing(0, "1") + ",2:Bob:0;"},
        {"empty list", "round=2;time=10;list=;"},
        {"id not a number", "round=2;time=10;list=" + Pairing(0, "x1") + ";"},
        {"negative id", "round=2;time=10;list=" + Pairing(0, "-1") + ";"},
        {"overlong player", "round=2;time=10;list=" + Pairing(5, kLong) + ";"},
        {"overlong winners", "round=2;time=10;winners=" + kLong + ";list=" + Pairing(0, "1") + ";"},
    };
    CheckRefused<LobbyTournament>(
        lobby, [own](LobbyTournament& m, const QNVString& t) { return m.SetSchedule(t, own); }, rounds);
    // Drops the last entry by its place, so the overlong winners text must stay at the end of
    // rounds.
    const std::vector<Hostile> opened(rounds.begin(), rounds.end() - 1); // winners are not read
    // Both values of the started flag must refuse the texts.
    for (bool started : {false, true})
        CheckRefused<LobbyTournament>(
            lobby,
            [own, started](LobbyTournament& m, const QNVString& t)
            { return m.SetRound(t, started, own, 64, 1, true); },
            opened);

    // Where only the round is wrong, the pairing itself has its full 11 fields. In the cut update
    // a good entry comes first, and it may not be applied either.
    const std::vector<Hostile> updates = {
        {"no round", "update=" + Pairing(9, "Me") + ";"},
        {"unknown round", "round=7;update=" + Pairing(9, "Me") + ";"},
        {"negative round", "round=-1;update=" + Pairing(9, "Me") + ";"},
        {"cut update", "round=1;update=" + Pairing(9, "Me") + ",1:Me;"},
        {"twelve fields", "round=1;update=" + Pairing(9, "Me") + ":1;"},
    };
    CheckRefused<LobbyTournament>(
        lobby, [own](LobbyTournament& m, const QNVString& t) { return m.UpdateRound(t, own); }, updates);
    // Round 1 exists and 9 does not. The other texts name the existing round, so the fault lies in
    // the ids or the player names.
    const std::vector<Hostile> changes = {
        {"no round", "delid=1;"},
        {"unknown round", "round=9;delid=1;"},
        {"huge delid", "round=1;delid=99999999999;"},
        {"negative changeid", "round=1;changeid=-4;changep1=A;changep2=B;"},
        {"overlong changed player", "round=1;changeid=1;changep1=" + kLong + ";changep2=B;"},
    };
    CheckRefused<LobbyTournament>(
        lobby, [own](LobbyTournament& m, const QNVString& t) { return m.ChangeRound(t, own); }, changes);
    // Shared by SetIdle and SetWinner, which both need a valid time.
    const std::vector<Hostile> ends = {
        {"no time", "winner=Ann;pricewon=1;"},
        {"negative time", "time=-7;winner=Ann;"},
        {"time not a number", "time=soon;winner=Ann;"},
    };
    CheckRefused<LobbyTournament>(
        lobby, [own](LobbyTournament& m, const QNVString& t) { return m.SetIdle(t, own); }, ends);
    CheckRefused<LobbyTournament>(
        lobby, [own](LobbyTournament& m, const QNVString& t) { return m.SetWinner(t, own); }, ends);
    CheckRefused<LobbyTournament>(
        lobby, [own](LobbyTournament& m, const QNVString& t) { return m.SetWinner(t, own); },
        {{"overlong winner", "time=7;winner=" + kLong + ";pricewon=1;"}});
    const std::string before = DumpModel(lobby);
    // Quicken takes a plain number, so both ends of its range are tried directly.
    CHECK_FALSE(lobby.Quicken(-1, own));
    CHECK_FALSE(lobby.Quicken(2147483647, own));
    CHECK(DumpModel(lobby) == before);
}

TEST_CASE("lobby hostile texts: competition messages")
{
    LobbyTestWorld world;
    LobbyCompetition lobby;
    world.Prepare(lobby, "lobby_msg_competition");
    Populate(lobby, world);
    // Gives Me and Ann standings that differ from those in the texts below, so a half-applied text
    // would show in the dump.
    REQUIRE(lobby.SetSchedule("time=30;starting=0;winners=W1;list=Me:1:0:0:1,Ann:0:1:0:2;", &world.own));
    c_account_data* own = &world.own;

    // The order matters, because a part of this list is picked by index below: first three faults
    // in the time, then nine in the standings, then the winners. 2147483647 wins fit an int but
    // would overflow it once multiplied by 3 points.
    const std::vector<Hostile> texts = {
        {"no time", "starting=0;list=Me:2:0:0:1;"},
        {"negative time", "time=-1;list=Me:2:0:0:1;"},
        {"huge time", "time=2147483648;list=Me:2:0:0:1;"},
        {"four fields", "time=5;list=Me:2:0:0;"},
        {"six fields", "time=5;list=Me:2:0:0:1:1;"},
        {"cut standings", "time=5;list=Ann:2:0:0:1,Me:2:0;"},
        {"negative won", "time=5;list=Me:-2:0:0:1;"},
        {"huge won", "time=5;list=Me:2147483647:0:0:1;"},
        {"huge drawn", "time=5;list=Me:0:0:99999999999999:1;"},
        {"order below -1", "time=5;list=Me:1:0:0:-2;"},
        {"wrong separators", "time=5;list=Me;2;0;0;1|Ann;1;0;0;2;"},
        {"overlong name", "time=5;list=" + kLong + ":1:0:0:1;"},
        {"overlong winners", "time=5;winners=" + kLong + ";list=Me:1:0:0:1;"},
    };
    CheckRefused<LobbyCompetition>(
        lobby, [own](LobbyCompetition& m, const QNVString& t) { return m.SetSchedule(t, own); }, texts);
    // Takes entries 3 to 11, the faults in the standings. RefreshStandings accepts a text without
    // a time, so the time entries do not belong here. A text added to the list above moves these
    // bounds.
    CheckRefused<LobbyCompetition>(
        lobby, [own](LobbyCompetition& m, const QNVString& t) { return m.RefreshStandings(t, own); },
        {texts.begin() + 3, texts.begin() + 12});
    // Each text carries an opponent and a winner, so the same list serves SetRound, SetIdle and
    // SetWinner. 1000001 fits an int and is refused by a limit on the time.
    const std::vector<Hostile> times = {
        {"no time", "opp=Ann;winner=Ann;"},
        {"negative time", "time=-9;opp=Ann;winner=Ann;"},
        {"huge time", "time=1000001;opp=Ann;winner=Ann;"},
    };
    for (bool started : {false, true})
    {
        CheckRefused<LobbyCompetition>(
            lobby,
            [own, started](LobbyCompetition& m, const QNVString& t)
            { return m.SetRound(t, started, own, 2); },
            times);
        // The time is valid here, so the refusal must come from the length of the opponent's name.
        CheckRefused<LobbyCompetition>(lobby,
                                       [own, started](LobbyCompetition& m, const QNVString& t)
                                       { return m.SetRound(t, started, own, 2); },
                                       {{"overlong opponent", "time=9;opp=" + kLong + ";"}});
    }
    CheckRefused<LobbyCompetition>(
        lobby, [own](LobbyCompetition& m, const QNVString& t) { return m.SetIdle(t, own); }, times);
    CheckRefused<LobbyCompetition>(
        lobby, [own](LobbyCompetition& m, const QNVString& t) { return m.SetWinner(t, own); }, times);
    CheckRefused<LobbyCompetition>(
        lobby, [own](LobbyCompetition& m, const QNVString& t) { return m.SetWinner(t, own); },
        {{"overlong winner", "time=9;winner=" + kLong + ";pricewon=1;"}});
    const std::string before = DumpModel(lobby);
    // Each of the two calls has one bad argument: first the seconds, then the name.
    CHECK_FALSE(lobby.StartPendingRound(own, "Ann", -1));
    CHECK_FALSE(lobby.StartPendingRound(own, kLong.c_str(), 10));
    CHECK(DumpModel(lobby) == before);
}
