#include <doctest/doctest.h>

#include "tests/libs/match_engine/ball/ball_test_support.h"

#include <string>
#include <utility>
#include <vector>

namespace
{
const NiPoint3 kNoEffect(0.0f, 0.0f, 0.0f);

// The ball's segments as start and kind, to compare two clients' trajectories.
std::vector<std::pair<float, int>> segments_of(c_fb_ball& ball)
{
    std::vector<std::pair<float, int>> segments;
    for (int i = 0; i < ball.positions().count(); ++i)
        segments.emplace_back(ball.positions().get(i)->start, ball.positions().get(i)->kind);
    return segments;
}

// The ball's owner records as start and owner.
std::vector<std::pair<float, int>> owners_of(c_fb_ball& ball)
{
    std::vector<std::pair<float, int>> owners;
    for (int i = 0; i < ball.owners().count(); ++i)
        owners.emplace_back(ball.owners().get(i)->start,
                            static_cast<const kf_int_state_t*>(ball.owners().get(i))->value);
    return owners;
}

// The first client's segments are kept; each later client's must be the same.
void check_as_first(std::vector<std::pair<float, int>>& first, const std::vector<std::pair<float, int>>& segments)
{
    if (first.empty())
        first = segments;
    else
        CHECK(segments == first);
}

int count_commands(c_fb_ball& ball, int number)
{
    int n = 0;
    for (int i = 0; i < ball.commands().count(); ++i)
        n += static_cast<const kf_ball_cmd_base_t*>(ball.commands().get(i))->command == number;
    return n;
}
} // namespace

TEST_CASE("a repeated command with the same time and values writes and sends nothing")
{
    ball_fixture fixture;
    c_fb_ball& ball = fixture.ball;
    clear_error_log();

    ball.add_command_set_player(2.0f, 1, true);
    ball.add_command_set_player(2.0f, 1, true);
    CHECK(count_commands(ball, FB_BALL_CMD_SET_PLAYER) == 1);
    CHECK(fixture.match.sent.size() == 1);
    CHECK(read_error_log().find("add_command_set_player called twice with EXCACT same paramters "
                                "( 2.00 sec, pid=1)!") != std::string::npos);
    ball.add_command_set_player(2.0f, 2, true); // another player replaces the command
    CHECK(fixture.match.sent.size() == 2);

    ball.add_command_set_position(3.0f, {1.0f, 2.0f, 0.11f});
    ball.add_command_set_position(3.0f, {1.0f, 2.0f, 0.11f});
    CHECK(count_commands(ball, FB_BALL_CMD_SET_POSITION) == 1);
    CHECK(error_log_has_line_ending(
        " : error : add_command_set_position called twice with EXCACT same paramters!\n"));

    ball.add_command_launch_from(4.0f, 1, {0.0f, 0.0f, 0.11f}, {1.0f, 5.0f, 2.0f}, 0.0f, kNoEffect,
                                 FB_BALL_SOUND_PASS1, true);
    ball.add_command_launch_from(4.0f, 1, {0.0f, 0.0f, 0.11f}, {1.0f, 5.0f, 2.0f}, 0.0f, kNoEffect,
                                 FB_BALL_SOUND_PASS1, true);
    CHECK(count_commands(ball, FB_BALL_CMD_LAUNCH) == 1);
    CHECK(sound_records(ball).size() == 1);
    CHECK(error_log_has_line_ending(
        " : error : add_command_launch_from called twice with EXCACT same paramters!\n"));
    CHECK(fixture.match.sent.size() == 2); // launches are never sent

    ball.add_command_blend(5.0f, {0.0f, 0.0f, 0.11f}, 6.0f, {3.0f, 0.0f, 0.11f});
    ball.add_command_blend(5.0f, {0.0f, 0.0f, 0.11f}, 6.0f, {3.0f, 0.0f, 0.11f});
    CHECK(count_commands(ball, FB_BALL_CMD_BLEND) == 1);
    CHECK(read_error_log().find("add_command_blend called twice with EXCACT same paramters ( 5.00 "
                                "sec)!") != std::string::npos);
}

TEST_CASE("only the client that decides for the holder sends a new owner")
{
    struct row
    {
        const char* name;
        int local_team;
        int owner; // the holder before the call; -1 free
        bool send;
        bool written;
        bool sent;
    };
    const row rows[] = {
        {"free ball, local user plays team 0", 0, -1, true, true, true},
        {"free ball, local user plays team 1", 1, -1, true, false, false},
        {"free ball, received from the other client", 1, -1, false, true, false},
        {"held by the local team", 1, 12, true, true, true},
        {"held by the other team", 0, 12, true, false, false},
        {"held by the other team, received", 0, 12, false, true, false},
    };
    for (const row& r : rows)
    {
        CAPTURE(std::string(r.name));
        ball_fixture fixture;
        fixture.match.local_team = r.local_team;
        if (r.owner >= 0)
            fixture.ball.attach_to_player(1.0f, r.owner, 2.0f);
        fixture.ball.set_owner(2.0f, 3, r.send);
        CHECK((count_commands(fixture.ball, FB_BALL_CMD_SET_PLAYER) == 1) == r.written);
        CHECK(fixture.match.sent.size() == (r.sent ? 1u : 0u));
        if (r.sent)
        {
            CHECK(fixture.match.sent[0].player_id == 3);
            CHECK(fixture.match.sent[0].t == 2.0f);
        }
    }
}

TEST_CASE("sounds play once at their time; numbers without a sample play nothing")
{
    ball_fixture fixture;
    c_fb_ball& ball = fixture.ball;
    recording_sound& sounds = fixture.match.sounds;
    // Nine samples of eight files: the boundary and post sounds share one file.
    CHECK(sounds.files.size() == 8);
    CHECK(ball.sample_index(FB_BALL_SOUND_POST) == ball.sample_index(FB_BALL_SOUND_BOUNDARY));

    ball.add_sound(1.0f, FB_BALL_SOUND_NONE);
    CHECK(sound_records(ball).empty());
    ball.add_sound(1.0f, FB_BALL_SOUND_SILENT);
    ball.add_sound(1.2f, 13);
    ball.add_sound(1.4f, -4);
    ball.add_sound(1.6f, 10);
    ball.add_sound(1.8f, FB_BALL_SOUND_SHOT2);
    CHECK(sound_records(ball).size() == 5);

    ball.update(1.5f);
    CHECK(sounds.calls.empty());
    ball.update(2.0f);
    CHECK(sounds.calls == std::vector<std::string>{"play data/game/sound/snd_schiet2.wav"});
    ball.update(2.5f);
    CHECK(sounds.calls.size() == 1);
    for (int i = 0; i < ball.sounds().count(); ++i)
        CHECK(ball.sounds().get(i)->executed == 1);
}

TEST_CASE("the ball follows its holder, flies when launched and is dropped by a launch of another")
{
    ball_fixture fixture;
    c_fb_ball& ball = fixture.ball;
    const NiPoint3 feet_of_1(1.0f, 0.0f, 0.11f);

    ball.add_command_set_player(1.0f, 1, false);
    ball.update(1.0f);
    CHECK(ball.get_owner_at(1.0f) == 1);
    CHECK(ball.get_position_at(1.5f) == feet_of_1);
    CHECK(ball.get_last_kicker_before(1.5f) == -1);

    // Player 2 cannot launch a ball player 1 holds.
    ball.add_command_launch_from(1.5f, 2, feet_of_1, {0.0f, 10.0f, 3.0f}, 0.0f, kNoEffect,
                                 FB_BALL_SOUND_SHOT2, false);
    ball.update(1.5f);
    CHECK(ball.get_position_at(1.6f) == feet_of_1);

    // Player 1 can: the ball is free from the launch on and flies.
    ball.add_command_launch_from(2.0f, 1, feet_of_1, {0.0f, 10.0f, 3.0f}, 0.2f, kNoEffect,
                                 FB_BALL_SOUND_SHOT2, false);
    CHECK(ball.get_owner_at(2.1f) == FB_BALL_KICKED);
    ball.update(2.0f);
    CHECK(ball.get_owner_at(2.1f) == FB_BALL_FREE);
    CHECK(ball.get_position_at(2.3f).y == doctest::Approx(3.0f));
    CHECK(ball.get_last_kicker_before(2.3f) == 1);
    CHECK(ball.get_last_kick_time_before(2.3f) == 2.0f);
    CHECK(ball.get_last_owner_before(2.3f) == 1);

    // Player 11 takes it in flight: a short held segment at his feet from then on.
    ball.add_command_set_player(2.5f, 11, false);
    ball.update(2.5f);
    CHECK(ball.get_position_at(2.6f) == NiPoint3(11.0f, 0.0f, 0.11f));
    CHECK(ball.get_last_kicker_before(2.6f) == -1);

    // An owner record that frees the ball removes the held segments at the next frame.
    ball.attach_to_player(3.0f, FB_BALL_FREE, 2.0f);
    const int before = ball.positions().count();
    ball.update(3.1f);
    CHECK(ball.positions().count() < before);
    CHECK(ball.positions().get(ball.positions().count() - 1)->kind == KF_BALL_FLIGHT);
}

TEST_CASE("a blend moves the ball linearly and a cancel drops what follows")
{
    ball_fixture fixture;
    c_fb_ball& ball = fixture.ball;
    ball.blend_from_current(1.0f, 3.0f, {4.0f, 0.0f, 0.11f});
    ball.update(1.0f);
    CHECK(ball.get_position_at(2.0f).x == doctest::Approx(2.0f));
    CHECK(ball.get_position_at(3.5f).x == doctest::Approx(4.0f));
    ball.add_sound(2.5f, FB_BALL_SOUND_PASS3);
    ball.cancel_from(2.0f);
    CHECK(ball.sounds().count() == 0);
    CHECK(ball.set_effect_state(2.0f, 3) == 10000);
    CHECK(ball.set_effect_state(2.0f, 2) == 0);
}

TEST_CASE("a cancel lets the command left last run to its own end again")
{
    // A blend and a plain command, each cut short by a later command the cancel deletes.
    for (bool blend : {true, false})
    {
        CAPTURE(blend);
        ball_fixture fixture;
        c_fb_ball& ball = fixture.ball;
        if (blend)
            ball.blend_from_current(1.0f, 3.0f, {4.0f, 0.0f, 0.11f});
        else
            ball.add_command_set_position(1.0f, {4.0f, 0.0f, 0.11f});
        ball.add_command_set_position(2.5f, {9.0f, 9.0f, 0.11f});
        REQUIRE(ball.commands().get(0)->end == 2.5f);
        ball.cancel_from(2.0f);
        REQUIRE(ball.commands().count() == 1);
        CHECK(ball.commands().get(0)->end == (blend ? 3.0f : 61.0f));
    }
}

TEST_CASE("a cancel from before a blend also takes back the owner a later command gave the ball after it")
{
    // A keeper's catch: a blend into his hands, then he holds it. A state from before the blend
    // cancels both after they ran; the flight is back, and whichever frame comes next must not
    // join the ball to the holder the cancelled command wrote.
    for (float frame : {2.72f, 3.3f})
    {
        CAPTURE(frame);
        ball_fixture fixture;
        c_fb_ball& ball = fixture.ball;
        ball.compute_flight(1.0f, 1, {0.0f, 0.0f, 0.11f}, {0.0f, 10.0f, 3.0f}, kNoEffect);
        ball.update(1.0f);
        const int free_at_catch = ball.get_owner_at(2.75f);
        ball.blend_from_current(2.0f, 2.7f, {2.0f, 15.0f, 0.11f});
        ball.add_command_set_player(2.7f, 12, false);
        ball.update(2.0f);
        ball.update(2.71f);
        REQUIRE(ball.get_owner_at(2.75f) == 12);
        ball.cancel_from(1.5f);
        ball.update(frame);
        CHECK(ball.get_owner_at(2.75f) == free_at_catch);
        const kf_base_t* at_catch = ball.positions().get_keyframe_at(2.75f);
        REQUIRE(at_catch);
        CHECK(at_catch->kind == KF_BALL_FLIGHT);
    }
}

TEST_CASE("a blend into its owner's feet ends where the join finds him, wherever it aimed")
{
    // The two clients of a receive: one aimed the blend before the receiver's next command
    // reached it, the other knew of the command and aimed where it takes him. Both join the
    // ball to him where he is, and keep the same blend.
    for (const NiPoint3& aim : {NiPoint3(11.0f, 0.5f, 0.11f), NiPoint3(12.0f, 0.0f, 0.11f)})
    {
        CAPTURE(aim.x);
        ball_fixture fixture;
        c_fb_ball& ball = fixture.ball;
        ball.blend_from_current(1.0f, 2.0f, aim);
        ball.update(1.0f);
        kf_int_state_t* owner = new kf_int_state_t(12);
        owner->start = 2.0f;
        owner->end = 2.0f;
        REQUIRE(ball.owners().add_keyframe(owner) == 0);
        ball.update(2.05f);
        const auto* blend = static_cast<const kf_ball_nipoint3_base_t*>(ball.positions().get_keyframe_at(1.5f));
        REQUIRE(blend);
        REQUIRE(blend->kind == KF_BALL_BLEND);
        CHECK(blend->end_point == NiPoint3(12.0f, 0.0f, 0.11f));
        // Half way through it, the ball is half way to him.
        CHECK(ball.get_position_at(1.5f).x == doctest::Approx((blend->start_point.x + 12.0f) * 0.5f));
    }
}

TEST_CASE("a blend runs to its own end whether or not a later command was written before it ran")
{
    for (bool later_written_first : {false, true})
    {
        CAPTURE(later_written_first);
        ball_fixture fixture;
        c_fb_ball& ball = fixture.ball;
        ball.blend_from_current(1.0f, 3.0f, {4.0f, 0.0f, 0.11f});
        if (later_written_first)
            ball.add_command_set_position(2.0f, {9.0f, 9.0f, 0.11f});
        ball.update(1.0f);
        const kf_base_t* blend = ball.positions().get_keyframe_at(1.5f);
        REQUIRE(blend);
        CHECK(blend->kind == KF_BALL_BLEND);
        CHECK(blend->end == 3.0f);
        CHECK(ball.get_position_at(1.5f).x == doctest::Approx(1.0f));
    }
}

TEST_CASE("a flight or a finished blend joins its owner where the two meet, whichever frame finds it")
{
    struct row
    {
        const char* what;
        bool blend;
        float frame;
        float joined; // the held segment's start
    };
    const row rows[] = {
        {"flight, an early frame", false, 1.25f, 1.2f},
        {"flight, a late frame", false, 1.6f, 1.2f},
        {"blend, just after its end", true, 3.05f, 3.0f},
        {"blend, much later", true, 3.4f, 3.0f},
    };
    for (const row& r : rows)
    {
        CAPTURE(r.what);
        ball_fixture fixture;
        c_fb_ball& ball = fixture.ball;
        if (r.blend)
            ball.blend_from_current(1.0f, 3.0f, {4.0f, 0.0f, 0.11f});
        else
            ball.compute_flight(1.0f, 1, {0.0f, 0.0f, 0.11f}, {0.0f, 10.0f, 3.0f}, kNoEffect);
        ball.update(1.0f);
        // An owner record without a held segment, as the other client's duel result writes it.
        kf_int_state_t* owner = new kf_int_state_t(12);
        owner->start = 1.2f;
        owner->end = 1.2f;
        REQUIRE(ball.owners().add_keyframe(owner) == 0);
        ball.update(r.frame);
        const kf_base_t* held = ball.positions().get_keyframe_at(r.joined + 0.005f);
        REQUIRE(held);
        CHECK(held->kind == KF_BALL_HELD);
        CHECK(held->start == r.joined);
        CHECK(held->end == doctest::Approx(r.joined + 0.01f));
        // Its points are where the holder has the ball, as the segment itself gives it.
        CHECK(static_cast<const kf_ball_nipoint3_base_t*>(held)->start_point == NiPoint3(12.0f, 0.0f, 0.11f));
        CHECK(ball.get_position_at(r.joined + 0.005f) == NiPoint3(12.0f, 0.0f, 0.11f));
        CHECK(ball.effect_states().count() >= 1);
    }
}

TEST_CASE("a held segment whose owner has gone goes before the command after it runs, whichever frame finds it")
{
    // A keeper's touch holds the ball from 1.0; his answer keeps it from players from just
    // before and blends it on from 1.1. One client's frame falls between, the other's only after.
    std::vector<std::pair<float, int>> first;
    for (float frame : {1.05f, 1.2f})
    {
        CAPTURE(frame);
        ball_fixture fixture;
        c_fb_ball& ball = fixture.ball;
        ball.add_command_set_player(1.0f, 11, false);
        ball.update(1.0f);
        REQUIRE(ball.positions().get_keyframe_at(1.05f)->kind == KF_BALL_HELD);
        kf_int_state_t* kept = new kf_int_state_t(FB_BALL_KICKED);
        kept->start = 0.99f;
        kept->end = 1.1f;
        REQUIRE(ball.owners().add_keyframe(kept) == 0);
        REQUIRE(ball.blend_from_current(1.1f, 1.5f, {4.0f, 0.0f, 0.11f}) == 0);
        for (float t : {frame, 1.2f, 1.3f})
            ball.update(t);
        const kf_base_t* at_touch = ball.positions().get_keyframe_at(1.05f);
        CHECK_FALSE((at_touch && at_touch->kind == KF_BALL_HELD && at_touch->start == 1.0f));
        check_as_first(first, segments_of(ball));
    }
}

TEST_CASE("an owner record that frees the ball drops the last holder's segment only, however many frames follow")
{
    // Player 11 holds the ball from 1.0, player 12 from 2.0; a record frees it at 3.0 with no
    // flight after it (a kick whose launch a whistle took back). One client runs one frame
    // after it, the other four: 11's segment stays on both.
    std::vector<std::pair<float, int>> first;
    for (int frames : {1, 4})
    {
        CAPTURE(frames);
        ball_fixture fixture;
        c_fb_ball& ball = fixture.ball;
        ball.add_command_set_player(1.0f, 11, false);
        ball.update(1.0f);
        ball.add_command_set_player(2.0f, 12, false);
        ball.update(2.0f);
        ball.attach_to_player(3.0f, FB_BALL_FREE, 2.0f);
        for (int i = 1; i <= frames; ++i)
            ball.update(3.0f + 0.1f * static_cast<float>(i));
        const kf_base_t* held_by_11 = ball.positions().get_keyframe_at(1.5f);
        REQUIRE(held_by_11);
        CHECK(held_by_11->kind == KF_BALL_HELD);
        CHECK(held_by_11->start == 1.0f);
        CHECK_FALSE(ball.positions().get_keyframe_at(2.5f)->start == 2.0f);
        check_as_first(first, segments_of(ball));
    }
}

TEST_CASE("a blend joins its owner at its end before the next command runs, whichever frame finds it")
{
    // Player 11 receives: the ball blends to his feet from 1.0 to 1.2; a steal gives it to
    // player 12 at 1.25. One client's frame falls between the blend's end and the steal, the
    // other's only after: both see 11 take the ball at 1.2.
    std::vector<std::pair<float, int>> first;
    for (float frame : {1.22f, 1.3f})
    {
        CAPTURE(frame);
        ball_fixture fixture;
        c_fb_ball& ball = fixture.ball;
        REQUIRE(ball.blend_from_current(1.0f, 1.2f, {11.0f, 0.0f, 0.11f}) == 0);
        ball.update(1.0f);
        kf_int_state_t* receiver = new kf_int_state_t(11);
        receiver->start = 1.0f;
        receiver->end = 1.0f;
        REQUIRE(ball.owners().add_keyframe(receiver) == 0);
        ball.add_command_set_player(1.25f, 12, false);
        for (float t : {frame, 1.3f, 1.4f})
            ball.update(t);
        CHECK(ball.get_owner_at(1.22f) == 11);
        CHECK(ball.get_owner_at(1.3f) == 12);
        check_as_first(first, owners_of(ball));
    }
}

TEST_CASE("a join from before a kick written ahead keeps the kick's kicked record, whichever was written first")
{
    // Player 1 holds the ball; his kick for 2.0 writes its kicked record when it is written. A
    // join of his for 1.5 (a receive told late) comes after the kick on one client and before
    // it on the other.
    const NiPoint3 feet_of_1(1.0f, 0.0f, 0.11f);
    std::vector<std::pair<float, int>> first;
    for (bool join_first : {false, true})
    {
        CAPTURE(join_first);
        ball_fixture fixture;
        c_fb_ball& ball = fixture.ball;
        ball.add_command_set_player(1.0f, 1, false);
        ball.update(1.0f);
        const auto kick = [&ball, &feet_of_1]
        {
            ball.add_command_launch_from(2.0f, 1, feet_of_1, {0.0f, 10.0f, 3.0f}, 0.2f, kNoEffect,
                                         FB_BALL_SOUND_SHOT2, false);
        };
        if (!join_first)
            kick();
        REQUIRE(ball.attach_to_player(1.5f, 1, 0.01f) == 0);
        if (join_first)
            kick();
        CHECK(ball.get_owner_at(2.1f) == FB_BALL_KICKED);
        check_as_first(first, owners_of(ball));
    }
}

TEST_CASE("a cancel from before a launch that ran here takes its flight back, as on the client that never ran it")
{
    // A keeper's catch, decided on the other client, cancels from before a kick this client's
    // frame already flew; the other client cancelled it before it ran.
    struct timeline_view
    {
        std::vector<std::pair<float, float>> segments;
        std::vector<int> kinds;
        std::vector<std::pair<float, int>> owners;
        bool operator==(const timeline_view& o) const
        {
            return segments == o.segments && kinds == o.kinds && owners == o.owners;
        }
    };
    // A kick held on the foot a while writes its kicked and free records with the launch: they
    // go with it, and the ball stays at the holder's feet as where the kick was never written.
    enum class launch { never, written, ran };
    std::vector<timeline_view> views;
    for (launch ran : {launch::never, launch::written, launch::ran})
    {
        CAPTURE(static_cast<int>(ran));
        ball_fixture fixture;
        c_fb_ball& ball = fixture.ball;
        ball.add_command_set_player(1.0f, 11, false);
        ball.update(1.0f);
        if (ran != launch::never)
            ball.add_command_launch_from(1.2f, 11, {11.0f, 0.0f, 0.11f}, {0.0f, 10.0f, 3.0f}, 0.1f, kNoEffect,
                                         FB_BALL_SOUND_SHOT2, false);
        if (ran == launch::ran)
        {
            ball.update(1.3f);
            REQUIRE(ball.positions().get_keyframe_at(1.25f)->kind == KF_BALL_FLIGHT);
        }
        ball.cancel_from(1.1f);
        ball.update(1.4f);
        CHECK(ball.get_position_at(1.5f) == NiPoint3(11.0f, 0.0f, 0.11f));
        CHECK(ball.get_owner_at(1.5f) == 11);
        timeline_view view;
        for (int i = 0; i < ball.positions().count(); ++i)
        {
            view.segments.emplace_back(ball.positions().get(i)->start, ball.positions().get(i)->end);
            view.kinds.push_back(ball.positions().get(i)->kind);
        }
        for (int i = 0; i < ball.owners().count(); ++i)
            view.owners.emplace_back(ball.owners().get(i)->start,
                                     static_cast<const kf_int_state_t*>(ball.owners().get(i))->value);
        views.push_back(view);
    }
    CHECK(views[1] == views[0]);
    CHECK(views[2] == views[0]);
}

TEST_CASE("the ball on screen wears the texture the dated schedule names for the match")
{
    struct texture_view : fb_ball_view
    {
        void set_visible(bool) override {}
        void set_decal_visible(bool) override {}
        void set_position(const NiPoint3&) override {}
        void set_texture(const char* file) override { textures.push_back(file); }
        std::vector<std::string> textures;
    };
    stand_in_match match;
    texture_view view;
    c_fb_ball plain;
    REQUIRE(plain.init(&match, &view) == 0);
    CHECK(view.textures.empty());
    plain.release();
    match.ball_texture = "Data\\Game\\Graphics\\ball_gold.tga";
    c_fb_ball dated;
    REQUIRE(dated.init(&match, &view) == 0);
    CHECK(view.textures == std::vector<std::string>{"Data\\Game\\Graphics\\ball_gold.tga"});
    dated.release();
}

TEST_CASE("a receive's blend from before a launch that ran here takes back the ball the launch set free")
{
    // The holder's kick and a receive of the ball from his feet, written for an earlier time on
    // the other client: one client ran the launch before the blend arrived, the other had the
    // blend first. Both hold the same owners afterwards.
    std::vector<std::vector<std::pair<float, int>>> owners;
    for (bool launch_ran_first : {true, false})
    {
        CAPTURE(launch_ran_first);
        ball_fixture fixture;
        c_fb_ball& ball = fixture.ball;
        const NiPoint3 feet_of_1(1.0f, 0.0f, 0.11f);
        ball.add_command_set_player(1.0f, 1, false);
        ball.update(1.0f);
        ball.add_command_launch_from(2.0f, 1, feet_of_1, {0.0f, 10.0f, 3.0f}, 0.0f, kNoEffect,
                                     FB_BALL_SOUND_SHOT2, false);
        if (launch_ran_first)
        {
            ball.update(2.05f);
            REQUIRE(ball.get_owner_at(2.0f) == FB_BALL_FREE);
        }
        ball.blend_from_current(1.9f, 2.3f, {11.0f, 0.0f, 0.11f});
        ball.add_command_set_player(2.3f, 11, false);
        ball.update(2.35f);
        CHECK(ball.get_owner_at(2.1f) == 1);
        CHECK(ball.get_owner_at(2.35f) == 11);
        std::vector<std::pair<float, int>> records;
        for (int i = 0; i < ball.owners().count(); ++i)
        {
            const auto* k = static_cast<const kf_int_state_t*>(ball.owners().get(i));
            records.emplace_back(k->start, k->value);
        }
        owners.push_back(records);
    }
    CHECK(owners[0] == owners[1]);
}
