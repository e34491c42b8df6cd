/*
 * Brings up decals, inputs, a running match, opponent and user in that order, steps them together,
 * and answers the user's owner calls from plain fields a test can set or read.
 */
#include "tests/libs/client/match_app/user/user_test_support.h"

#include "libs/match_engine/match/c_fb_match.h"

#include <doctest/doctest.h>

user_rig::user_rig()
    : inputs(&activity)
{
    parent.set_services(app.services());
    REQUIRE(parent.create_empty(nullptr) == 0);
    for (c_game_ground_decal& decal : decals)
    {
        decal.set_services(app.services());
        REQUIRE(decal.init(&parent, nullptr, 1.0f) == 0);
    }
    // Both callbacks read the rig's fields at call time, so a test can change the clock or the
    // held keys between frames.
    inputs.engine_clock = [this] { return engine_clock; };
    inputs.key_states = [this](int key) { return keys_down.count(key) != 0; };
    REQUIRE(inputs.init(this) == 0);
    inputs.enable();
    m.kick_off();
    m.run_until(3.5f);
    REQUIRE(opponent.init(static_cast<fb_opponent_owner*>(this), 1) == 0);
    REQUIRE(user.init(this, 0) == 0);
    user.set_opponent(&opponent);
    REQUIRE(user.reset() == 0);
    user.set_action(1);
}

user_rig::~user_rig()
{
    // Teardown runs backwards: the user goes before the decals it can reach through
    // ground_decal(), and those before their parent.
    user.release(true);
    for (c_game_ground_decal& decal : decals)
        decal.release(1);
    parent.release(1);
}

void user_rig::frame(float step)
{
    // The match steps first, so inputs and user both see the new time.
    m.frame(step);
    engine_clock += step;
    REQUIRE(inputs.update(m.now()) == 0);
    user.update(m.now());
}

void user_rig::give_ball(c_fb_player& player)
{
    const float t = m.now() + 0.01f;
    m.match.ball().add_command_set_player(t, player.get_id(), false);
    // Only the match advances here; engine_clock, inputs and user wait for the next frame().
    m.frame();
}

c_game_ground_decal* user_rig::ground_decal(int index)
{
    // Indices 0 to 6 are valid; 7, or decals_up false, gives null.
    return decals_up && index >= 0 && index < 7 ? &decals[index] : nullptr;
}

NiPoint3 user_rig::screen_to_pitch(int, int, bool clamp)
{
    last_clamp = clamp;
    return pitch_point;
}

void user_rig::print_screen(int, int, const char* text)
{
    printed.push_back(text);
}
