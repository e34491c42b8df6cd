// Where a set piece's taker stands once the restart is prepared, on either client.
#include <doctest/doctest.h>

#include "tests/libs/match_engine/support/match_test_fakes.h"

#include "libs/match_engine/player/fb_player_commands.h"
#include "libs/match_engine/player/kf_player_cmd.h"

#include <cmath>

TEST_CASE("set pieces: a throw-in's taker is placed at the line by the preparation on both clients")
{
    const NiPoint3 line_points[] = {NiPoint3(-35.0f, 10.0f, 0.0f), NiPoint3(35.0f, -20.0f, 0.0f)};
    for (const NiPoint3& out : line_points)
        for (int taking : {0, 1})
            for (int user : {0, 1})
            {
                CAPTURE(out.x);
                CAPTURE(taking);
                CAPTURE(user);
                headless_match m(user);
                REQUIRE(m.match.start(0.0f) == 0);
                m.match.set_state(0.0f, 100.0f, MATCH_STATE_PLAY);
                // Everybody placed in midfield by a command run at 0.
                for (int team = 0; team < 2; ++team)
                    for (int slot = 0; slot < c_fb_team::kFieldSlots; ++slot)
                    {
                        const NiPoint3 at(-20.0f + 5.0f * static_cast<float>(slot), team == 0 ? 5.0f : -5.0f,
                                          0.0f);
                        REQUIRE(m.match.get_team(team)->get_player(slot)->add_command(
                                    pcmdPlace, 0.0f, 0.1f, 0.0f, at, at, false) == 0);
                    }
                m.match.update(0.5f);
                // The ball went out there; the throw-in is prepared at 1.
                m.match.event_team = taking;
                m.match.event_position = out;
                m.match.set_state(1.0f, 10.0f, MATCH_STATE_THROW_IN);
                m.match.update(1.0f);
                m.match.update(1.05f);
                c_fb_player* taker = m.match.get_player(m.match.ball().get_owner_at(1.05f));
                REQUIRE(taker);
                CHECK(taker->get_team()->get_index() == taking);
                // Placed at the line by the preparation on either client, not only by his own (whose
                // placement would reach the other client after the ball joined him where he stood).
                const kf_base_t* placed = taker->command_timeline().get_keyframe_at(1.0f);
                REQUIRE(placed);
                CHECK(placed->start == 1.0f);
                const kf_cmd_t& k = *static_cast<const kf_cmd_t*>(placed);
                CHECK(k.command == pcmdIdleFacing);
                const NiPoint3 to = pcmd_point(k, PCMD_WORD_TO);
                CHECK(std::fabs(to.x) == doctest::Approx(35.8f));
                CHECK(to.y == doctest::Approx(out.y));
            }
}

TEST_CASE("penalties: the kick of the player the intro gave the ball ends the taking, whatever the side "
          "selected before")
{
    // A selection of somebody else written earlier for a later time (one for the rest of a
    // period) is cut by the intro's selection of the taker to begin where the intro ends: at
    // the taking state's start.
    headless_match m(0);
    REQUIRE(m.match.start(0.0f) == 0);
    m.match.set_state(0.0f, 100.0f, MATCH_STATE_PLAY);
    c_fb_team& side = *m.match.get_team(0);
    const int other = side.get_player(3)->get_id();
    m.match.update(1.0f);
    m.match.event_team = 0;
    const float intro = 2.0f;
    const float take = intro + 5.0f;
    REQUIRE(side.set_selected_player(intro + 1.0f, 100.0f, other) == 0);
    m.match.set_state(intro, 5.0f, MATCH_STATE_PENALTY_INTRO);
    m.match.set_state(take, 5.0f, MATCH_STATE_PENALTY_TAKE_SHOT);
    m.match.update(intro);
    m.match.update(intro + 0.05f);
    c_fb_player* taker = side.get_player_by_id(m.match.ball().get_owner_at(take));
    REQUIRE(taker);
    REQUIRE(taker->get_id() != other);
    REQUIRE(side.get_selected_player_at(take) == other);
    m.match.update(take);
    m.match.update(take + 0.05f);
    const float kick = take + 0.2f;
    const NiPoint3 from = taker->get_position_at(kick);
    REQUIRE(taker->add_targeted_command(pcmdFreeKick, kick, kick + 1.0f, 0.0f, from,
                                        NiPoint3(0.0f, 52.0f, 0.5f), 20.0f, false) == 0);
    for (float t = kick; t < kick + 1.5f; t += 0.05f)
        m.match.update(t);
    CHECK(m.net.count("shot_taken") == 1);
}
