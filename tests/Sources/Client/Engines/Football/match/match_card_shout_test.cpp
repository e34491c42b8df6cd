// The booked player's shout: he steps 1.5 m along the ground towards the game camera and
// faces it; the booking counts whether or not there is a camera to face.
#include <doctest/doctest.h>

#include "tests/Sources/Client/Engines/Football/match/match_stage.h"

#include "Sources/Client/Engines/Football/player/fb_player_commands.h"
#include "Sources/Client/Engines/Football/player/kf_player_cmd.h"

namespace
{
// The camera positions in the tests are chosen around this point: a camera at (35, 10) is 30 m
// away along +x.
const NiPoint3 kStands(5.0f, 10.0f, 0.0f);
// Unlike the 90, -180 and 36.87 degrees expected with a camera, so the row without one can tell
// that he kept his own facing.
const float kFacing = 30.0f;
const int kGoalCamera = 5;

// The player still belongs to the match, so a booking is of use only while its staged_match lives.
// state_start is when the shout is due to begin.
struct booking
{
    c_fb_player* player;
    float state_start;
};

// Books team 1's player in slot 4, standing at kStands facing kFacing, with a yellow (type 1)
// or a red card (type 2); returns once the card state has begun.
booking book(staged_match& m, int type)
{
    m.kick_off();
    m.run_until(5.0f);
    c_fb_player* player = m.match.get_team(1)->get_player(4);
    REQUIRE(player);
    // Both ends are the same point, so he is placed there rather than sent walking; the offence
    // follows 0.05 s after now.
    player->get_gfx_node()->add_move(m.now(), 0.01f, kStands, kStands);
    player->get_gfx_node()->add_rotation(m.now(), 0.01f, kFacing, kFacing);
    const float t = m.now() + 0.05f;
    m.match.add_command_offence(t, player->get_id(), NiPoint3(0.0f, 10.0f, 0.0f), type, false);
    // The card state begins 1 s after the offence. Running 0.2 s past that lets the tests look up
    // the command at state_start + 0.1.
    m.run_until(t + 1.2f);
    REQUIRE(m.match.get_current_state() == (type == 2 ? MATCH_STATE_RED_CARD : MATCH_STATE_YELLOW_CARD));
    // The test compares the shout's start with this sum by ==, so it has to come out as the very
    // same float.
    return {player, t + 1.0f};
}

const kf_cmd_t* command_at(c_fb_player* player, float t)
{
    return static_cast<const kf_cmd_t*>(player->command_timeline().get_keyframe_at(t));
}
} // namespace

TEST_CASE("card shout: the booked player steps towards the camera in the ground plane and faces it")
{
    struct row
    {
        const char* name;
        bool placed;
        NiPoint3 camera;
        NiPoint3 step;
        bool check_facing;
        float facing;
    };
    // Facing counts from +y towards +x. For the 3-4-5 row the camera is (3, 4) away on the ground,
    // distance 5: the step is 1.5 * 3/5 = 0.9 and 1.5 * 4/5 = 1.2, and the angle atan2(3, 4) =
    // 36.87 degrees. Camera height must not change either result.
    const row rows[] = {
        {"camera along +x, raised", true, NiPoint3(35.0f, 10.0f, 12.0f), NiPoint3(1.5f, 0.0f, 0.0f), true,
         90.0f},
        {"camera along -y", true, NiPoint3(5.0f, -30.0f, 8.0f), NiPoint3(0.0f, -1.5f, 0.0f), true, -180.0f},
        {"camera at 3-4-5", true, NiPoint3(8.0f, 14.0f, 10.0f), NiPoint3(0.9f, 1.2f, 0.0f), true, 36.869896f},
        {"camera straight above", true, NiPoint3(5.0f, 10.0f, 20.0f), NiPoint3(0.0f, 0.0f, 0.0f), false,
         0.0f},
        {"no camera to face", false, NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(0.0f, 0.0f, 0.0f), true, kFacing},
    };
    for (const row& r : rows)
    {
        CAPTURE(r.name);
        staged_match m;
        // The camera has to be set up before book runs, because the shout is made while book
        // advances the match.
        m.camera.placed = r.placed;
        m.camera.position = r.camera;
        const booking b = book(m, 1);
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
        // Straight above, the camera has no direction along the ground, so only the missing step
        // is checked and the facing is left open.
        if (r.check_facing)
            CHECK(pcmd_float(*shout, PCMD_WORD_FACING) == doctest::Approx(r.facing));
        CHECK(b.player->get_offence_count() == 1);
        CHECK(m.camera.current() == kGoalCamera);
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
        // Emptied after the match is staged and before the booking, so the line looked for below
        // can only come from this run.
        clear_error_log();
        const booking b = book(m, 2);
        // A red card adds 2 to the offence count where a yellow adds 1.
        CHECK(b.player->get_offence_count() == 2);
        const kf_cmd_t* shout = command_at(b.player, b.state_start + 0.1f);
        REQUIRE(shout);
        CHECK(shout->command == pcmdShout);
        // With the camera along +x he ends at 5 + 1.5 = 6.5; without one he shouts where he
        // stands.
        CHECK(pcmd_point(*shout, PCMD_WORD_TO).x == doctest::Approx(placed ? 6.5f : 5.0f));
        // After the shout he walks off to his place on the side line.
        CHECK(command_at(b.player, shout->end + 0.05f)->command == pcmdWalk);
        CHECK(error_log_has_line_ending(", no player (1) or no xni_cam (0)\n") == !placed);
    }
}
