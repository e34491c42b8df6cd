// The booked player's shout: he steps 1.5 m along the ground towards the spot where the goal
// camera settles (25 m behind the ball, seen from the centre spot) and faces it, on every
// client alike whatever its own camera shows; the booking counts in any case.
#include <doctest/doctest.h>

#include "tests/libs/match_engine/match/match_stage.h"

#include "libs/match_engine/player/fb_player_commands.h"
#include "libs/match_engine/player/kf_player_cmd.h"

#include <vector>

namespace
{
const NiPoint3 kStands(5.0f, 10.0f, 0.0f);
const float kFacing = 30.0f;
const int kGoalCamera = 5;

struct booking
{
    c_fb_player* player;
    float state_start;
};

// Books team 1's player in slot 4, standing at kStands facing kFacing, with a yellow (type 1)
// or a red card (type 2), the ball lying at `ball`; returns once the card state has begun.
booking book(staged_match& m, int type, const NiPoint3& ball = NiPoint3(0.0f, 40.0f, 0.11f))
{
    m.kick_off();
    m.run_until(5.0f);
    c_fb_player* player = m.match.get_team(1)->get_player(4);
    REQUIRE(player);
    player->get_gfx_node()->add_move(m.now(), 0.01f, kStands, kStands);
    player->get_gfx_node()->add_rotation(m.now(), 0.01f, kFacing, kFacing);
    const float t = m.now() + 0.05f;
    m.match.add_command_offence(t, player->get_id(), NiPoint3(0.0f, 10.0f, 0.0f), type, false);
    // The ball is put down once the offence has begun (it clears what lies ahead).
    m.run_until(t + 0.3f);
    m.match.ball().set_owner(m.now(), FB_BALL_FREE, false);
    m.match.ball().add_command_set_position(m.now() + 0.01f, ball);
    m.run_until(t + 1.2f);
    REQUIRE(m.match.get_current_state() == (type == 2 ? MATCH_STATE_RED_CARD : MATCH_STATE_YELLOW_CARD));
    return {player, t + 1.0f};
}

const kf_cmd_t* command_at(c_fb_player* player, float t)
{
    return static_cast<const kf_cmd_t*>(player->command_timeline().get_keyframe_at(t));
}
} // namespace

TEST_CASE("card shout: the booked player steps towards the goal camera's spot in the ground plane and faces it")
{
    struct row
    {
        const char* name;
        NiPoint3 ball;
        NiPoint3 step;
        float facing;
    };
    // Spots: (0, 15), (5, 0) and the centre spot itself.
    const row rows[] = {
        {"ball up the pitch", NiPoint3(0.0f, 40.0f, 0.11f), NiPoint3(-1.0606602f, 1.0606602f, 0.0f), -45.0f},
        {"ball out on the wing", NiPoint3(30.0f, 0.0f, 0.11f), NiPoint3(0.0f, -1.5f, 0.0f), -180.0f},
        {"ball on the centre spot", NiPoint3(0.0f, 0.0f, 0.11f), NiPoint3(-0.6708204f, -1.3416408f, 0.0f),
         -153.43495f},
    };
    for (const row& r : rows)
    {
        CAPTURE(r.name);
        staged_match m;
        m.camera.placed = true;
        m.camera.position = NiPoint3(35.0f, 10.0f, 12.0f);
        const booking b = book(m, 1, r.ball);
        const kf_cmd_t* shout = command_at(b.player, b.state_start + 0.1f);
        REQUIRE(shout);
        CHECK(shout->command == pcmdShout);
        CHECK(shout->start == b.state_start);
        const NiPoint3 from = pcmd_point(*shout, PCMD_WORD_FROM);
        const NiPoint3 to = pcmd_point(*shout, PCMD_WORD_TO);
        CHECK(from.x == kStands.x);
        CHECK(from.y == kStands.y);
        CHECK(to.x == doctest::Approx(kStands.x + r.step.x));
        CHECK(to.y == doctest::Approx(kStands.y + r.step.y));
        CHECK(to.z == doctest::Approx(kStands.z));
        const float facing = pcmd_float(*shout, PCMD_WORD_FACING);
        CHECK((facing == doctest::Approx(r.facing) || facing == doctest::Approx(r.facing + 360.0f)));
        CHECK(b.player->get_offence_count() == 1);
        CHECK(m.camera.current() == kGoalCamera);
    }
}

TEST_CASE("card shout: clients whose cameras stand apart write the same shout, bit for bit")
{
    struct camera_row
    {
        bool placed;
        NiPoint3 position;
    };
    const camera_row cameras[] = {
        {true, NiPoint3(35.0f, 10.0f, 12.0f)}, {true, NiPoint3(-20.0f, -44.0f, 8.0f)}, {false, NiPoint3()}};
    for (int type : {1, 2})
    {
        CAPTURE(type);
        std::vector<kf_cmd_t> shouts;
        for (const camera_row& camera : cameras)
        {
            staged_match m;
            m.camera.placed = camera.placed;
            m.camera.position = camera.position;
            const booking b = book(m, type, NiPoint3(-12.0f, 30.0f, 0.11f));
            const kf_cmd_t* shout = command_at(b.player, b.state_start + 0.1f);
            REQUIRE(shout);
            shouts.push_back(*shout);
        }
        for (const kf_cmd_t& shout : shouts)
        {
            CHECK(shout.start == shouts[0].start);
            CHECK(shout.end == shouts[0].end);
            for (int word = 0; word < 12; ++word)
                CHECK(shout.args[word] == shouts[0].args[word]);
        }
    }
}

TEST_CASE("card shout: a red card without a camera is logged and still sends the player off")
{
    for (bool placed : {true, false})
    {
        CAPTURE(placed);
        staged_match m;
        m.camera.placed = placed;
        m.camera.position = NiPoint3(35.0f, 10.0f, 12.0f);
        clear_error_log();
        const booking b = book(m, 2);
        CHECK(b.player->get_offence_count() == 2);
        const kf_cmd_t* shout = command_at(b.player, b.state_start + 0.1f);
        REQUIRE(shout);
        CHECK(shout->command == pcmdShout);
        CHECK(pcmd_point(*shout, PCMD_WORD_TO).x == doctest::Approx(kStands.x - 1.0606602f));
        // After the shout he walks off to his place on the side line.
        CHECK(command_at(b.player, shout->end + 0.05f)->command == pcmdWalk);
        CHECK(error_log_has_line_ending(", no player (1) or no xni_cam (0)\n") == !placed);
    }
}
