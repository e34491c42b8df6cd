// The pitch cursor's choice over a staged match: what lies under the pointer against the
// allowed flags, the goal-mouth aim, and the right button's release acting at once.
#include "libs/match_engine/match/c_fb_match.h"
#include "tests/libs/client/match_app/user/user_test_support.h"

#include <doctest/doctest.h>

namespace
{
int cursor_frame(user_rig& r, int flags)
{
    c_fb_team* other = &r.team(1);
    return r.user.cursor().update(r.now(), &r.team(0), other, *r.inputs.get_action(IA_SELECT_CURSOR),
                                  *r.inputs.get_action(IA_ACTION), *r.inputs.get_action(IA_SPECIAL), flags);
}

const int kOpenPlay = 0x10B3;
} // namespace

TEST_CASE("cursor: no action allowed gives state 8 and leaves the pointer image")
{
    user_rig r;
    r.pointer_images.clear();
    r.hit_ids.insert(r.team(0).get_player(3)->get_id());
    REQUIRE(cursor_frame(r, CF_NONE) == 0);
    CHECK(r.user.cursor().get_state() == CURSOR_NO_ACTION);
    CHECK(r.user.cursor().get_target_player() == nullptr);
    CHECK(r.pointer_images.empty());
}

TEST_CASE("cursor: players under the pointer, with and without the side on the ball")
{
    user_rig r;
    c_fb_team& own = r.team(0);
    c_fb_player* selected = own.get_player(7);
    c_fb_player* mate = own.get_player(4);
    c_fb_player* opponent = r.team(1).get_player(5);
    c_fb_player* far_opponent = r.team(1).get_player(9);
    r.give_ball(*far_opponent);
    r.frame();
    own.set_selected_player(r.now(), 300.0f, selected->get_id());
    r.pitch_point = NiPoint3(3.0f, 4.0f, 0.0f);

    // The selected player himself is no target: the pitch point under him is a run.
    r.hit_ids = {selected->get_id()};
    REQUIRE(cursor_frame(r, kOpenPlay) == 0);
    CHECK(r.user.cursor().get_target_player() == nullptr);
    CHECK(r.user.cursor().get_state() == CURSOR_RUN);
    CHECK_FALSE(r.last_clamp);
    CHECK(r.user.cursor().get_target_point().x == 3.0f);

    r.hit_ids = {mate->get_id()};
    cursor_frame(r, kOpenPlay);
    CHECK(r.user.cursor().get_state() == CURSOR_SELECT);
    cursor_frame(r, kOpenPlay & ~CF_SELECT);
    CHECK(r.user.cursor().get_state() == CURSOR_NOTHING);

    // The other side's man without the ball: a run toward him; pointing at opponents allowed: 0.
    r.hit_ids = {opponent->get_id()};
    cursor_frame(r, kOpenPlay);
    CHECK(r.user.cursor().get_target_player() == opponent);
    CHECK(r.user.cursor().get_state() == CURSOR_RUN);
    cursor_frame(r, kOpenPlay | CF_OPPONENTS);
    CHECK(r.user.cursor().get_state() == CURSOR_NOTHING);

    // The side on the ball: team-mates are passes, opponents are not looked at.
    r.give_ball(*selected);
    r.frame();
    own.set_selected_player(r.now(), 300.0f, selected->get_id());
    REQUIRE(r.m.match.ball().get_owner_at(r.now()) == selected->get_id());
    r.hit_ids = {mate->get_id(), opponent->get_id()};
    cursor_frame(r, kOpenPlay);
    CHECK(r.user.cursor().get_state() == CURSOR_PASS);
    r.hit_ids = {opponent->get_id()};
    cursor_frame(r, kOpenPlay);
    CHECK(r.user.cursor().get_target_player() == nullptr);
    cursor_frame(r, kOpenPlay | CF_OPPONENTS);
    CHECK(r.user.cursor().get_target_player() == opponent);
}

TEST_CASE("cursor: aiming with the ball: the goal mouth, beside it, and a ray parallel to the goal line")
{
    user_rig r;
    c_fb_team& own = r.team(0);
    c_fb_player* shooter = own.get_player(9);
    r.give_ball(*shooter);
    r.frame();
    own.set_selected_player(r.now(), 300.0f, shooter->get_id());
    REQUIRE(r.m.match.ball().get_owner_at(r.now()) == shooter->get_id());
    const c_fb_goal& goal = r.m.match.field().goal(0);

    // From (0, line - 20, 1) straight along +y: into the goal mouth at 1 m height.
    r.eye = NiPoint3(0.0f, goal.line_y - 20.0f, 1.0f);
    r.direction = NiPoint3(0.0f, 1.0f, 0.0f);
    cursor_frame(r, kOpenPlay);
    CHECK(r.user.cursor().get_state() == CURSOR_SHOOT_GOAL);
    CHECK(r.user.cursor().get_target_point().y == doctest::Approx(goal.line_y));
    CHECK(r.user.cursor().get_target_point().z == doctest::Approx(1.0f));
    cursor_frame(r, kOpenPlay & ~CF_SHOOT_GOAL);
    CHECK(r.user.cursor().get_state() == CURSOR_NOTHING);

    // Beside the posts, within the pitch lines: a shot at the point only with 0x400 (a corner's
    // flags), none in open play.
    r.eye = NiPoint3(goal.right_x + 5.0f, goal.line_y - 20.0f, 1.0f);
    cursor_frame(r, 0x14B0);
    CHECK(r.user.cursor().get_state() == CURSOR_SHOOT_POINT);
    CHECK(r.user.cursor().get_target_point().x == doctest::Approx(goal.right_x + 5.0f));
    cursor_frame(r, kOpenPlay);
    CHECK(r.user.cursor().get_state() == CURSOR_NOTHING);

    // Parallel to the goal line: the target point stays as it was; the fallback choice runs.
    const NiPoint3 before = r.user.cursor().get_target_point();
    r.direction = NiPoint3(1.0f, 0.0f, 0.0f);
    cursor_frame(r, CF_RUN);
    CHECK(r.user.cursor().get_state() == CURSOR_RUN);
    CHECK(r.user.cursor().get_target_point().x == before.x);
    CHECK(r.user.cursor().get_target_point().y == before.y);
}

TEST_CASE("cursor: releasing the right button over a valid target acts in the same frame")
{
    user_rig r;
    r.give_ball(*r.team(1).get_player(9));
    r.frame();
    r.pitch_point = NiPoint3(1.0f, 1.0f, 0.0f);
    r.inputs.on_button_down(10, 10, 2);
    r.frame(0.1f);
    r.inputs.on_button_up(10, 10, 2);
    REQUIRE(r.inputs.update(r.now() + 0.1f) == 0);
    REQUIRE(r.inputs.get_action(IA_SPECIAL)->was_released());
    REQUIRE_FALSE(r.inputs.get_action(IA_ACTION)->is_pressed());
    cursor_frame(r, kOpenPlay);
    CHECK(r.user.cursor().get_state() == CURSOR_RUN);
    CHECK(r.inputs.get_action(IA_ACTION)->get_state() == (IA_STATE_PRESSED | IA_STATE_RELEASED));
}
