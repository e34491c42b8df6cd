#include <doctest/doctest.h>

#include "tests/tools/matchsim/matchsim_test_support.h"

#include "tools/matchsim/MatchSim.h"
#include "tools/matchsim/MatchSimClient.h"
#include "tools/matchsim/MatchSimClub.h"

#include "libs/gamedata/club/c_squad_player.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace
{
int count_events(const matchsim_view& view, const std::string& text)
{
    return static_cast<int>(std::count_if(view.events.begin(), view.events.end(),
                                          [&](const std::string& line)
                                          { return line.find(text) != std::string::npos; }));
}
} // namespace

TEST_CASE("matchsim: the scripted users pass, shoot and play cards; the same seed plays the same match")
{
    const matchsim_result first = matchsim_play(matchsim_short_match(5));
    REQUIRE(first.setup_status == 0);
    CHECK(first.finished);
    for (int side = 0; side < 2; ++side)
    {
        CAPTURE(side);
        const matchsim_view& view = first.views[side];
        // The match's own records show what the users did, on both clients.
        CHECK(count_events(view, " pass by ") > 0);
        CHECK(count_events(view, " shot by ") + count_events(view, " free-kick shot by ") > 0);
        CHECK(count_events(view, "keeper ") > 0);
        CHECK(view.user.passes > 0);
        CHECK(view.user.runs > 0);
    }
    // The event list keeps what the match trimmed at its restarts: every substitution the
    // users made is listed on both clients.
    const int substitutions = first.views[0].user.substitutions + first.views[1].user.substitutions;
    for (int side = 0; side < 2; ++side)
        CHECK(count_events(first.views[side], "substitution: ") == substitutions);
    // Each user acts for its own side only: a pass by side 1 was decided by client 1's user.
    CHECK(count_events(first.views[0], " pass by 1/") > 0);
    CHECK(first.views[0].score[0] == first.views[1].score[0]);
    CHECK(first.views[0].score[1] == first.views[1].score[1]);

    const matchsim_result again = matchsim_play(matchsim_short_match(5));
    for (int side = 0; side < 2; ++side)
    {
        CHECK(again.views[side].events == first.views[side].events);
        CHECK(matchsim_hashes(again.views[side]) == matchsim_hashes(first.views[side]));
        CHECK(again.views[side].user.shots == first.views[side].user.shots);
    }
    // Another seed gives the users other choices.
    const matchsim_result other = matchsim_play(matchsim_short_match(6));
    CHECK(other.views[0].events != first.views[0].events);
}

TEST_CASE("matchsim: a user pressed near his own goal clears the ball, and both clients agree")
{
    // Seed 2: a player of side 0, pressed on the ball in his own third, kicks it away.
    const matchsim_result first = matchsim_play(matchsim_short_match(2));
    REQUIRE(first.setup_status == 0);
    CHECK(first.finished);
    CHECK(first.views[0].user.clearances > 0);
    std::string difference;
    CHECK_MESSAGE(matchsim_agree(first, difference), difference);
}

TEST_CASE(
    "matchsim: a user near the other side's man on the ball goes in with a tackle card, and both clients agree")
{
    // Seed 60060, two minutes: side 1's defender, close to side 0's man on the ball, plays his
    // scything slide on him; it wins the ball and is booked.
    const matchsim_result first = matchsim_play(matchsim_short_match(60060, 2));
    REQUIRE(first.setup_status == 0);
    CHECK(first.finished);
    CHECK(first.views[1].user.tackle_cards > 0);
    for (int side = 0; side < 2; ++side)
    {
        CAPTURE(side);
        CHECK(count_events(first.views[side], "duel card 9 by 1/") > 0);
        CHECK(count_events(first.views[side], "foul and ") > 0);
    }
    std::string difference;
    CHECK_MESSAGE(matchsim_agree(first, difference), difference);
}

TEST_CASE("matchsim: without the users the AIs play alone and both clients agree")
{
    matchsim_options options = matchsim_short_match(1, 2);
    options.users = false;
    const matchsim_result result = matchsim_play_agreeing(options);
    CHECK(result.views[0].user.passes == 0);
    CHECK(count_events(result.views[0], " pass by ") == 0);
}

TEST_CASE("matchsim: a client trims the history of its own timelines only")
{
    const matchsim_options options = matchsim_short_match(1);
    matchsim_client home(0, options.data_folder, options.card_folder, options.seed);
    matchsim_client away(1, options.data_folder, options.card_folder, options.seed);
    REQUIRE(home.status() == 0);
    REQUIRE(away.status() == 0);
    // The same stun history on a player of each client, long before the trim.
    c_fb_player* players[2] = {home.match().get_team(1)->get_player(1),
                               away.match().get_team(1)->get_player(1)};
    for (c_fb_player* player : players)
    {
        REQUIRE(player);
        player->set_conditions(1.0f, 1.0f, COND_STUNNED);
        player->set_conditions(5.0f, 1.0f, COND_NONE);
        player->set_conditions(10.0f, 1.0f, COND_STUNNED);
    }
    home.begin();
    away.begin();
    // As after a kick-off's preparation on the home client, whose next frame trims.
    home.match().pending_trim = 100.0f;
    home.frame(0.05f);
    CHECK_FALSE(players[0]->has_condition_at(1.5f, COND_STUNNED));
    CHECK(players[1]->has_condition_at(1.5f, COND_STUNNED));
}

TEST_CASE("matchsim: a card folder without the card tables stops the set-up")
{
    matchsim_options options = matchsim_short_match(1);
    options.card_folder = "no-such-folder";
    CHECK(matchsim_play(options).setup_status == 6);
}

TEST_CASE(
    "matchsim: the clubs share our move cards out, keepers carry the keeper's cards, the sides bring other coaches")
{
    matchsim_cards cards;
    std::string error;
    REQUIRE_MESSAGE(cards.load(KV_CARD_DATA_SOURCE, error), error);
    const int moves = cards.database().CardCount(SoccerDatabase::kMove);
    std::set<int> carried;
    std::set<int> coaches[2];
    for (int side = 0; side < 2; ++side)
    {
        matchsim_club club(cards.database(), side);
        for (int place : {0, 11})
        {
            CAPTURE(place);
            const c_squad_player* keeper = club.record().get_lineup_player(place);
            REQUIRE(keeper);
            std::set<int> defence;
            for (int slot = 0; slot < 5; ++slot)
                if (const c_card_slot_entry* entry = keeper->get_defense_move(slot))
                    defence.insert(entry->card_id);
            CHECK(defence.count(65) == 1);
            CHECK(defence.count(70) == 1);
        }
        for (int place = 0; place < 14; ++place)
            if (const c_squad_player* player = club.record().get_lineup_player(place))
                for (int slot = 0; slot < 5; ++slot)
                    for (const c_card_slot_entry* entry :
                         {player->get_attack_move(slot), player->get_defense_move(slot)})
                        if (entry)
                            carried.insert(entry->card_id);
        for (int slot = 0; slot < club.record().coaches.slot_count(); ++slot)
            if (const c_card_slot_entry* entry = club.record().coaches.get_slot(slot))
                coaches[side].insert(entry->card_id);
    }
    // Most of the table is on the pitch somewhere, not the same few cards on every player.
    CHECK(static_cast<int>(carried.size()) * 4 >= moves * 3);
    REQUIRE(coaches[0].size() == 3);
    for (int id : coaches[0])
        CHECK(coaches[1].count(id) == 0);
}

TEST_CASE("matchsim: a final level at full time goes to extra time, and every match ends by the rules")
{
    // The first of a few seeds whose final is level after regular time.
    bool extra_time = false;
    for (uint32_t seed = 1; seed <= 8 && !extra_time; ++seed)
    {
        CAPTURE(seed);
        const matchsim_result result = matchsim_play_agreeing(matchsim_short_match(seed, 1, true));
        std::vector<std::string> names;
        for (const matchsim_checkpoint& c : result.views[0].checkpoints)
            names.push_back(c.name);
        if (names.size() < 2 || names[1] != "full time, extra time")
        {
            CHECK(names == std::vector<std::string>{"period end", "end"});
            CHECK(result.views[0].score[0] != result.views[0].score[1]);
            continue;
        }
        extra_time = true;
        // Extra time has its own half-time whistle; level again, the shoot-out decides.
        REQUIRE(names.size() >= 4);
        CHECK(names[2] == "period end");
        CHECK((names[3] == "end" || names[3] == "full time, shoot-out"));
        CHECK(names.back() == "end");
        // The rates per 90 minutes count the extra time played: one minute and its one of extra time.
        CHECK(result.views[0].match_minutes == doctest::Approx(2.0));
    }
    CHECK(extra_time);
}

TEST_CASE("matchsim: a free kick whose taker's kick a team-mate's earlier planned kick cut short still ends")
{
    // The user ordered a team-mate to the ball before the taker was known; that kick, due later,
    // cut the taker's own and left him waiting for the ball he held, and the key pressed for
    // him when the time ran out could not move him: the final stood in its free kick for good.
    matchsim_options options = matchsim_short_match(20855056, 2, true);
    options.delay_frames = 2;
    options.jitter_frames = 2;
    const matchsim_result result = matchsim_play_agreeing(options);
    CHECK(result.views[0].checkpoints.back().name == "end");
}

TEST_CASE("matchsim: with the relay several frames late and jittered the clients still agree and repeat")
{
    matchsim_options options = matchsim_short_match(3);
    options.delay_frames = 2;
    options.jitter_frames = 2;
    const matchsim_result first = matchsim_play_agreeing(options);
    const matchsim_result again = matchsim_play(options);
    for (int side = 0; side < 2; ++side)
        CHECK(matchsim_hashes(again.views[side]) == matchsim_hashes(first.views[side]));
    const struct
    {
        uint32_t seed;
        const char* what;
    } cases[] = {
        {40044, "a failed steal's fall where the attacker's shove, cut on his own client by his next one "
                "still travelling to the other, takes him by its own course"},
        {110070,
         "the match's end told late: a free kick both clients took after it left a record freeing the "
         "ball, and the clients ran different numbers of frames after it"},
        {110034, "a failed steal decided from the automatic steal's shove its sender had already planned "
                 "afresh for an earlier time: the fall moves when that one arrives"},
        {110072, "a knock-out decided from an attack its sender had already planned afresh: the push along "
                 "the attacker's facing is written again when the new plan arrives"},
        {110216, "a move card one client ran before it heard of the foul from just before it: its bonus and "
                 "its effects go when the stop arrives"},
        {110181,
         "a receive its own client ran before the other told it of a steal just before: it turns again "
         "to the ball at the stealer's feet"},
        {110439,
         "a keeper's card record cut short by his next card, which a foul from before it then took: it "
         "ends as on the client that never had that card"},
        {110796, "a keeper's catch one client entered, clearing the conditions, before the foul from just "
                 "before it arrived: the stun from the foul's duel holds on both"},
        {20829019,
         "a failed steal's fall moved when the attack it follows arrived: it keeps its card's length "
         "to the last bit"},
        {20822012, "a knock-out on a man whose run had ended, the stand after it written on one client only: "
                   "no push on either"},
        {6100087, "a receive that ran on the loser of a steal before the steal's result, which deletes it, "
                  "arrived: the blend it wrote into his feet goes with it"},
        {6100191, "a receive deleted by the receiver's duel result that arrived after it ran: its blend no "
                  "longer cuts the pass's flight"},
        {6103672, "a receive the loser of a steal ran at the instant his fall starts, before the steal's "
                  "result arrived: the fall replaces it there and its blend goes with it"},
        {6104728, "a receive's blend written after the kick of a team-mate whose command started after "
                  "it ran: the kick's launch stays, as on the client that ran them in time order"},
        {6104234, "a receive run before the keeper's catch from just before it was told: it turns again "
                  "to the ball on its way into the keeper's hands"},
        {20919014, "a free kick's kick written ahead, then deleted by the ball's blend to the taker's spot "
                   "arriving late: its kicked record goes with it, whether or not a frame fell before the kick"},
    };
    for (const auto& c : cases)
    {
        const std::string what = c.what;
        CAPTURE(what);
        options = matchsim_short_match(c.seed, 2);
        options.delay_frames = 2;
        options.jitter_frames = 2;
        matchsim_play_agreeing(options);
    }
}

TEST_CASE(
    "matchsim: with the relay four to twelve frames late a command arriving after what a client wrote after "
    "it leaves the clients alike")
{
    const struct
    {
        uint32_t seed;
        int delay; // frames, and as many of jitter
        const char* what;
    } cases[] = {
        {80044, 4, "a run arriving void after the stand written where the run it cut ended"},
        {80022, 8, "a failed steal's fall arriving after the stealer's tackle was sent"},
        {80003, 6, "a command of the ball's holder arriving after a receive turned to where the ball was"},
        {80006, 6, "a run arriving after the stand written where the command it cut ended"},
        {80007, 6, "a run arriving after a goal kick's runs to the places were planned from where it cut"},
        {80029, 12, "a command arriving after a throw-in's places took the facing it changes"},
        {80025, 12, "a keeper's catch arriving after the shooter's next command ran"},
    };
    for (const auto& c : cases)
    {
        const std::string what = c.what;
        CAPTURE(what);
        matchsim_options options = matchsim_short_match(c.seed, 2);
        options.delay_frames = c.delay;
        options.jitter_frames = c.delay;
        matchsim_play_agreeing(options);
    }
}

TEST_CASE("matchsim: with long frames, as a loaded client draws them, the clients agree")
{
    const struct
    {
        uint32_t seed;
        int minutes;
        int frame_ms;
        const char* what;
    } cases[] = {
        {4048, 4, 200,
         "a run cut by the next one, which arrived after a frame had stood the player where the cut run used "
         "to end and after a keeper's catch from before that end was prepared: the stand goes"},
        {510049, 4, 120,
         "a keeper's catch of a ball a field player took just before: its blend starts where the ball "
         "joined him, not where one client's frame had him by then"},
        {500054, 4, 200,
         "a steal's fall after a keeper's catch that began during the stagger: the client that prepared the "
         "catch after the steal deleted the fall, so the one that had it first does not write it"},
        {500102, 4, 200,
         "a receive run again once the ball's earlier flight arrived: the stand a frame had written after it "
         "faces as the receive now leaves the player"},
        {510009, 4, 120,
         "the second half scheduled again more often on one client: a period's index counts only the periods "
         "still scheduled"},
    };
    for (const auto& c : cases)
    {
        const std::string what = c.what;
        CAPTURE(what);
        matchsim_options options = matchsim_short_match(c.seed, c.minutes);
        options.frame_step = static_cast<float>(c.frame_ms) / 1000.0f;
        options.jitter_frames = 2;
        matchsim_play_agreeing(options);
    }
}

TEST_CASE("matchsim: at the relay's one frame of delay the clients agree where a frame's place once decided")
{
    const struct
    {
        uint32_t seed;
        int minutes;
        const char* what;
    } cases[] = {
        {110198, 2, "a keeper's touch held the ball until his answer's blend on the client whose frame fell between"},
        {110523, 2, "a knock-out's push read the tackler's facing before his tackle ran on one client"},
        {110642, 2, "a keeper's catch told late to the client whose frame had already flown his deflection"},
        {110167, 2, "a failed steal's fall read from the approach before the stealer's tackle arrived"},
        {6005450, 2,
         "a stand after a tackle that ended stunned, asked again once the free kick's trim had taken the stun "
         "on one client only: the answer read before the trim holds"},
        {6006736, 2,
         "a keeper's catch prepared twice: the stand its sender kept from the first and the one it sent in "
         "the second both stay on the sender, as they arrive on the other client"},
        {20912061, 5,
         "a receive reading the ball at its holder's feet, whose run the half-time whistle deleted: the stand "
         "where the run it had cut ended is there whether or not the holder's frame came first"},
        {6002825, 2,
         "a free kick's taker chosen from the sector play wrote ahead of a take one client had not "
         "yet heard of"},
        {6004161, 2,
         "a blend written over a kick yet to come left its kicked and free records, wiped by the join "
         "at the blend's end only on the client whose frame fell before the kick"},
        {6000668, 2,
         "a take that arrived for the very start of a kick that had run replaced it and never ran "
         "on the client whose frame fell after that start"},
        {6004118, 2,
         "a receive run again after the same player's pass had written its kick deleted the kick with "
         "the blend it wrote, on that client only"},
    };
    for (const auto& c : cases)
    {
        const std::string what = c.what;
        CAPTURE(what);
        matchsim_play_agreeing(matchsim_short_match(c.seed, c.minutes));
    }
}

TEST_CASE("matchsim: a relay a dozen frames late leaves the event lists alike from the start")
{
    // The client that waits longer for the other saw its waiting state before the field was
    // entered; the event list starts where the match does on both.
    matchsim_options options = matchsim_seconds_match(80015, 8);
    options.delay_frames = 12;
    options.jitter_frames = 12;
    const matchsim_result result = matchsim_play_agreeing(options);
    for (int side = 0; side < 2; ++side)
    {
        REQUIRE_FALSE(result.views[side].events.empty());
        CHECK(result.views[side].events.front().find("ENTER_FIELD") != std::string::npos);
    }
}

TEST_CASE("matchsim: matches of a few seconds with short pauses end alike on both clients")
{
    // Runs sent for the half-time whistle's opening and after it, which one client's preparation
    // of the whistle, 0.9 s late, put back after it had run some of them already: seeds whose
    // clients once parted at the match's end (8 s with the real clients' tests' pauses).
    // With the relay 2 frames late and up to 2 more (the real clients over the network):
    // 100051, the kick-off's taker still walking on when his run reached the other client;
    // 100100, a failed steal's fall from the end of a shove that a later one, still
    // travelling, cut on one client only; 100101, a substitute coming on where the outgoing
    // player's last commands had not yet moved him on the other client; 110035 and 110196, a
    // keeper's stand after his move, which the next command that ran on one client only and
    // a foul then deleted took with it there.
    const struct
    {
        uint32_t seed;
        int delay;
        int jitter;
    } cases[] = {{100000u, 1, 0}, {100002u, 1, 0}, {100004u, 1, 0}, {100051u, 2, 2},
                 {100100u, 2, 2}, {100101u, 2, 2}, {110035u, 2, 2}, {110196u, 2, 2}};
    for (const auto& c : cases)
    {
        CAPTURE(c.seed);
        CAPTURE(c.jitter);
        matchsim_options options = matchsim_seconds_match(c.seed, 8);
        options.delay_frames = c.delay;
        options.jitter_frames = c.jitter;
        const matchsim_result result = matchsim_play_agreeing(options);
        REQUIRE(result.views[0].checkpoints.size() == 2);
        // The late relay's seeds have a stoppage that stops the clock.
        if (c.jitter == 0)
            CHECK(result.views[0].checkpoints[1].time == 12.0f);
    }
}

TEST_CASE("matchsim: a shoot-out kick whose taker's stand began before the next frame still ends the kick")
{
    // A final at a late, jittered relay whose shoot-out once stopped at a kick: the taker's stand
    // after the kick was written before his client's next frame (a later command of his arrived),
    // so the kick was never seen ended.
    matchsim_options options = matchsim_short_match(20803089u, 2, true);
    options.delay_frames = 2;
    options.jitter_frames = 2;
    const matchsim_result result = matchsim_play_agreeing(options);
    REQUIRE(!result.views[0].checkpoints.empty());
    CHECK(result.views[0].checkpoints.back().name == "end");
}
