/*
 * Sets up a complete match around fakes and recorders and moves it frame by frame. The constructor
 * writes the data files and fills in the set-up but leaves the match uninitialised, so a test can
 * still alter the set-up. After that init() prepares the match, kick_off() also starts the script,
 * and frame() and run_until() advance it.
 */
#include "tests/libs/match_engine/match/match_stage.h"

#include <doctest/doctest.h>

#include <algorithm>

namespace
{
// These lengths fix the script: 2 s of entering and 1 s of kick-off put play at 3. Half of the 40
// s ends it at 23, the pause lasts until 25, the kick-off until 26, and the second half ends at
// 46.
const char* const kFieldDb =
    "[Ball]\r\nRadius=0.11\r\nAirResistance=0\r\nGroundResistance=2\r\nGravity=9.81\r\n"
    "EnergyLeftAfterBounce=0.6\r\nEnergyLeftAfterBounceNet=0.3\r\n"
    "[Field]\r\nSize=70.00,100.00\r\nExtraArea=5.00,10.00\r\nPenaltyArea=40.32,16.50\r\n"
    "GoalSize=7.32,2.00,2.44\r\nGoalThickness=0.12\r\nPenaltySpot=11.00\r\n"
    "GoalKickOffset=25.00,6.00\r\n"
    "[Match]\r\nduration_enterfield=2\r\nduration_kickoff=1\r\nduration_endperiod=2\r\n"
    "duration_endgame=2\r\nduration_goal=2\r\nduration_offfield=1\r\nduration_offence=1\r\n"
    "duration_draw_card=1\r\nduration_player_off_field=1\r\nduration_penalty_intro=1\r\n"
    "duration_penalty_take_shot=1\r\nduration_penalty_wait_for_keeper_repons=1\r\n"
    "duration_penalty_show_action=2\r\nmatch_duration=40\r\nmatch_extra_time=20\r\n";
} // namespace

staged_match::staged_match(int user_team)
    : data("stage")
{
    data.write("FieldDb.ini", kFieldDb);
    data.write_formations({"4-4-2"});
    for (const char* name : {"idle", "schieten1", "sliding", "rise", "fall", "shout", "free_kick", "inworp"})
        animations.add(name, 0.8f);
    for (c_game_player_core& footballer : footballers)
        REQUIRE(footballer.init(context, &animations) == 0);
    user.team = user_team;
    player_net.match = &match;
    player_net.user = &user;
    setup.source = data.source();
    setup.context = &context;
    setup.clock = &clock;
    setup.user = &user;
    setup.camera = &camera;
    setup.network = &net;
    setup.player_network = &player_net;
    setup.application = &app;
    setup.sound = &sound;
    setup.footballers = footballers;
    // A fixed seed, so that runs can be repeated.
    setup.seed = 7;
    REQUIRE(clock.init(context, &link) == 0);
}

staged_match::~staged_match()
{
    // Runs before any member is destroyed, so the match lets go while its clock and footballers
    // still exist.
    match.release(false);
}

int staged_match::init()
{
    const int result = match.init(setup);
    if (result == 0)
        match.reset();
    return result;
}

void staged_match::kick_off()
{
    REQUIRE(init() == 0);
    REQUIRE(match.start(0.0f) == 0);
    clock.start();
    clock.set_synchronising(false);
    match.set_state(0.0f, 180.0f, MATCH_STATE_CONNECTING);
    frame();
    // Takes back the time of the frame above, so the script starts at exactly zero.
    clock.restart(0.0f);
    REQUIRE(match.start_script(0.0f) == 0);
}

void staged_match::frame(float step)
{
    clock.real_time += step;
    clock.set_synchronising(false);
    clock.update();
    match.update(clock.get_game_time());
}

void staged_match::run_until(float t, float step)
{
    // Stops at the first frame at or past t, so it may overshoot by part of a step.
    while (now() < t)
        frame(step);
}

int staged_match::whistles(const char* file) const
{
    const std::string call = std::string("play data/game/sound/") + file;
    return static_cast<int>(std::count(sound.calls.begin(), sound.calls.end(), call));
}
