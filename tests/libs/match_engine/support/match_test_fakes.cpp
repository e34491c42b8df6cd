/*
 * Runs a whole match without a screen, on fake services and a clock moved by hand. The constructor
 * writes the settings, prepares the footballers and fills in the set-up; init(), begin() and then
 * frame() or run_until() must follow in that order. The fake network keeps each call as a line of
 * text that tests can count.
 */
#include "tests/libs/match_engine/support/match_test_fakes.h"

#include <doctest/doctest.h>

#include <sstream>

namespace
{
const char* const kField =
    "[Ball]\r\nRadius=0.11\r\nAirResistance=0\r\nGroundResistance=2\r\nGravity=9.81\r\n"
    "EnergyLeftAfterBounce=0.6\r\nEnergyLeftAfterBounceNet=0.3\r\n"
    "[Field]\r\nSize=70.00,100.00\r\nExtraArea=5.00,10.00\r\nPenaltyArea=40.32,16.50\r\n"
    "GoalSize=7.32,2.00,2.44\r\nGoalThickness=0.12\r\nPenaltySpot=11.00\r\n"
    "GoalKickOffset=25.00,6.00\r\n";
// Phases last only a second or two, so a test reaches the state it wants within few frames.
const char* const kMatch =
    "[Match]\r\nduration_enterfield=2\r\nduration_kickoff=1\r\nduration_endperiod=2\r\n"
    "duration_endgame=2\r\nduration_goal=2\r\nduration_offfield=1\r\nduration_offence=1\r\n"
    "duration_draw_card=1\r\nduration_player_off_field=1\r\nduration_penalty_intro=1\r\n"
    "duration_penalty_take_shot=1\r\nduration_penalty_wait_for_keeper_repons=1\r\n"
    "duration_penalty_show_action=2\r\nmatch_duration=40\r\nmatch_extra_time=20\r\n";
} // namespace

int fake_network::count(const std::string& name) const
{
    int n = 0;
    // The space after the name is compared too, so counting "goal" does not include a line that
    // starts with "goal_kick".
    for (const std::string& s : sent)
        n += s.compare(0, name.size() + 1, name + " ") == 0;
    return n;
}

void fake_network::add(const char* name, float t, int a, int b, int c)
{
    std::ostringstream text;
    text << name << " " << t;
    // -99 marks an argument that was not given: time 1.5 with 3, -99, -99 adds " 1.5 3" after the
    // name.
    for (int v : {a, b, c})
        if (v != -99)
            text << " " << v;
    sent.push_back(text.str());
}

bool fake_player_network::owns_player(int player_id) const
{
    c_fb_team* team = match->get_team(user->get_team());
    return team && team->get_player_by_id(player_id);
}

headless_match::headless_match(int user_team, const std::string& match_lines, fb_match_network* network,
                               fb_player_network* player_network, bool init_now)
    : data("match")
{
    // The caller's lines come last and so fall in the [Match] section, unless they open a section
    // of their own.
    data.write("FieldDb.ini", std::string(kField) + kMatch + match_lines);
    data.write_formations({"4-4-2"});
    for (const char* name : {"idle", "schieten1", "sliding", "rise", "fall", "shout", "free_kick", "inworp"})
        animations.add(name, 0.8f);
    for (c_game_player_core& footballer : footballers)
        REQUIRE(footballer.init(context, &animations) == 0);
    user.team = user_team;
    setup.source = data.source();
    setup.context = &context;
    setup.clock = &clock;
    setup.user = &user;
    setup.camera = &camera;
    // A test's own network takes the place of the built-in fake, which is used when the pointer is
    // null.
    setup.network = network ? network : &net;
    setup.player_network = player_network ? player_network : &player_net;
    player_net.match = &match;
    player_net.user = &user;
    setup.application = &app;
    setup.footballers = footballers;
    setup.statistics = &stats;
    // A fixed seed, so that repeated runs start from the same random state.
    setup.seed = 7;
    REQUIRE(clock.init(context, &link) == 0);
    // With init_now false the caller can still change `setup`, for example to add a sound, and
    // must then call init() before begin().
    if (init_now)
        init();
}

void headless_match::init()
{
    REQUIRE(match.init(setup) == 0);
    REQUIRE(match.reset() == 0);
}

headless_match::~headless_match()
{
    // Done in the destructor's body, while the clock, networks and other members handed to the
    // match still exist.
    match.release(false);
}

// The match and clock both start before the first frame, which then runs in the connecting state
// and puts the first entry in `states`.
void headless_match::begin()
{
    REQUIRE(match.start(0.0f) == 0);
    clock.start();
    clock.set_synchronising(false);
    match.set_state(0.0f, 180.0f, MATCH_STATE_CONNECTING);
    frame();
}

void headless_match::frame(float step)
{
    clock.real_time += step;
    clock.set_synchronising(false);
    // The clock is updated before the match, so the match gets this frame's time and not the last
    // one's.
    clock.update();
    match.update(clock.get_game_time());
    const int state = match.get_current_state();
    // Only changes are kept: states 1, 1, 2, 1 are stored as 1, 2, 1. A state entered and left
    // within one frame does not appear.
    if (states.empty() || states.back() != state)
        states.push_back(state);
}

void headless_match::run_until(float t, float step)
{
    // Stops after the first frame that reaches t, so now() may end a little past it. If t has
    // already been reached, no frame runs.
    while (now() < t)
        frame(step);
}
