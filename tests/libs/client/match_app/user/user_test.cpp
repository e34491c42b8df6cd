// The local user over a staged match: its start checks, the key table, the keeper key's hold,
// the commands a click writes (the run nudged off the goal line, the keeper's shortened kick),
// the number-key pass and the set pieces' automatic trigger.
#include "libs/client/match_app/user/c_decal_run_dest.h"
#include "libs/match_engine/match/c_fb_match.h"
#include "libs/match_engine/player/fb_player_commands.h"
#include "tests/libs/client/match_app/user/user_test_support.h"
#include "tests/libs/match_engine/match_test_support.h"

#include <doctest/doctest.h>

#include <vector>

namespace
{
// Presses the user's action key this frame with the cursor in the given state.
void click(user_rig& r, int cursor_state, c_fb_player* target = nullptr)
{
    r.user.cursor().set_state(cursor_state);
    r.user.cursor().set_target_player(target);
    r.inputs.get_action(IA_ACTION)->add_state(IA_STATE_PRESSED);
    REQUIRE(r.user.process_action(r.now()) == 0);
}

float lead(user_rig& r)
{
    return r.m.match.context().g_command_lead_time;
}
} // namespace

TEST_CASE("local user: init checks the owner's parts and the scene's decals in order")
{
    struct row
    {
        const char* name;
        void (*change)(user_rig&);
        const char* line;
    };
    const row rows[] = {
        {"camera", [](user_rig& r) { r.camera_up = r.network_up = false; }, "error : camera ptr was not initiliazed\n"},
        {"network", [](user_rig& r) { r.network_up = r.gui_up = false; }, "error : client ptr was not initiliazed\n"},
        {"gui", [](user_rig& r) { r.gui_up = false; }, "error : gui ptr was not initiliazed\n"},
        {"decals", [](user_rig& r) { r.decals_up = false; }, "error : no ground decal for m_decal_selected_player\n"},
    };
    for (const row& x : rows)
    {
        CAPTURE(x.name);
        user_rig r;
        r.user.release(true);
        x.change(r);
        clear_error_log();
        CHECK(r.user.init(&r, 0) == 10000);
        CHECK(error_log_has_line_ending(x.line));
        CHECK_FALSE(r.user.is_initialized());
        CHECK(r.user.update(r.now()) == 0);
    }
    user_rig r;
    clear_error_log();
    CHECK(r.user.set_team(2) == 10000);
    CHECK(error_log_has_line_ending("error : illegal team id:2\n"));
    CHECK(r.user.get_team() == 0);
}

TEST_CASE("local user: its four markers lie a little above the scene's other decals, the two pointing ones larger")
{
    user_rig r;
    const float ground = r.decals[3].get_ground_height(); // the camera's aim, not a marker
    for (int i : {0, 1, 2, 4})
    {
        CAPTURE(i);
        CHECK(r.decals[i].get_ground_height() == doctest::Approx(ground + 0.005f));
        r.decals[i].set_position(NiPoint3(3.0f, 4.0f, 0.0f));
        CHECK(r.decals[i].get_position().z == doctest::Approx(ground + 0.005f));
    }
    CHECK(r.decals[0].get_node()->GetScale() == doctest::Approx(1.5f));
    CHECK(r.decals[1].get_node()->GetScale() == doctest::Approx(1.5f));
    CHECK(r.decals[3].get_node()->GetScale() == doctest::Approx(1.0f));
}

TEST_CASE("local user: the key table follows the keyboard language; stop removes every action")
{
    struct row
    {
        int language, left_of_one, right_of_zero;
    };
    const row rows[] = {{7, 220, 219}, {10, 220, 219}, {16, 220, 219}, {19, 220, 219}, {12, 222, 219}, {9, 192, 189}};
    for (const row& x : rows)
    {
        CAPTURE(x.language);
        user_rig r;
        r.language = x.language;
        REQUIRE(r.user.define_keys() == 0);
        CHECK(r.inputs.action_count() == 34);
        CHECK(r.inputs.get_action(IA_KEEPER_KEY)->get_code() == x.left_of_one);
        CHECK(r.inputs.get_action(IA_LAST_PLAYER_KEY)->get_code() == x.right_of_zero);
        CHECK(r.inputs.get_action(25)->get_code() == '2');
        CHECK(r.inputs.get_action(33)->get_code() == '0');
        CHECK(r.inputs.get_action(34)->get_code() == '1');
        CHECK(r.inputs.get_action(23)->get_code() == 117);
        CHECK(r.inputs.get_action(IA_ACTION)->get_flags() == IA_DEVICE_BUTTON);
        CHECK(r.inputs.get_action(IA_SELECT_CURSOR)->get_flags() == IA_DEVICE_POINTER);
        CHECK_FALSE(r.inputs.get_action(11));
    }
    user_rig r;
    REQUIRE(r.user.stop() == 0);
    CHECK(r.inputs.action_count() == 0);
    CHECK(r.user.get_action() == 0);
    clear_error_log();
    CHECK(r.user.update(r.now()) == 0); // action off: nothing
    r.user.set_action(1);
    CHECK(r.user.update(r.now()) == 10000);
    CHECK(error_log_has_line_ending("IA_ACTION or IA_SPECIAL or IA_SELECT_CURSOR undefined!\n"));
}

TEST_CASE("local user: the keeper key holds the keeper for at most 3 s while the side lacks the ball")
{
    user_rig r;
    c_fb_team& own = r.team(0);
    c_fb_player* keeper = own.get_player(0);
    c_fb_player* other_holder = r.team(1).get_player(9);
    r.give_ball(*other_holder);
    r.frame();
    REQUIRE(r.m.match.ball().get_owner_at(r.now()) == other_holder->get_id());

    r.inputs.on_key_down(192);
    r.frame();
    r.inputs.on_key_up(192);
    CHECK(own.get_selected_player_at(r.now()) == keeper->get_id());
    const float pressed = r.user.get_keeper_key_time();
    CHECK(pressed == doctest::Approx(r.now()));
    // Within the hold the keeper stays although the other side holds the ball.
    r.frame(1.0f);
    CHECK(own.get_selected_player_at(r.now()) == keeper->get_id());
    // Past it, with nobody of the side on the ball, the field player nearest the ball takes over.
    r.give_ball(*other_holder);
    while (r.now() < pressed + 3.2f)
        r.frame(0.1f);
    CHECK(r.user.get_keeper_key_time() < 0.0f);
    CHECK(own.get_selected_player_at(r.now()) != keeper->get_id());
}

TEST_CASE("local user: a run click on a goal line between the posts goes 1.0 into the pitch; the keeper never runs")
{
    user_rig r;
    c_fb_team& own = r.team(0);
    c_fb_player* runner = own.get_player(6);
    const float goal_line = r.m.match.field().goal(0).line_y;
    struct row
    {
        NiPoint3 clicked;
        float expected_y;
    };
    const row rows[] = {
        {NiPoint3(0.0f, goal_line - 0.4f, 0.0f), goal_line - 1.4f},   // within 0.5 of goal 0's line
        {NiPoint3(0.0f, -goal_line + 0.5f, 0.0f), -goal_line + 1.5f}, // exactly 0.5 from goal 1's line
        {NiPoint3(0.0f, goal_line - 0.6f, 0.0f), goal_line - 0.6f},   // too far from the line
        {NiPoint3(10.0f, goal_line, 0.0f), goal_line},                // beside the posts
    };
    for (const row& x : rows)
    {
        CAPTURE(x.clicked.y);
        own.set_selected_player(r.now(), 300.0f, runner->get_id());
        r.pitch_point = x.clicked;
        click(r, CURSOR_RUN);
        const float T = r.now() + lead(r);
        CHECK(r.last_clamp);
        CHECK(runner->get_command_at(T) == pcmdRun);
        CHECK(runner->get_command_target_at(T).y == doctest::Approx(x.expected_y));
        CHECK(r.user.get_command_point().y == doctest::Approx(x.clicked.y));
        r.frame(0.3f);
    }

    c_fb_player* keeper = own.get_player(0);
    own.set_selected_player(r.now(), 300.0f, keeper->get_id());
    r.pitch_point = NiPoint3(0.0f, 0.0f, 0.0f);
    const int before = keeper->get_command_at(r.now() + lead(r));
    click(r, CURSOR_RUN);
    CHECK(keeper->get_command_at(r.now() + lead(r)) == before);
}

TEST_CASE("local user: the keeper's kick goes to the middle of the clicked distance, at most 5 high")
{
    user_rig r;
    c_fb_team& own = r.team(0);
    c_fb_player* keeper = own.get_player(0);
    r.give_ball(*keeper);
    r.frame();
    own.set_selected_player(r.now(), 300.0f, keeper->get_id());
    // The keeper standing in front of his goal.
    const NiPoint3 at(0.0f, r.m.match.field().goal(1).line_y + 5.0f, 0.0f);
    keeper->get_gfx_node()->add_move(r.now() - 1.0f, 100.0f, at, at);
    struct row
    {
        float distance, height;
    };
    const row rows[] = {{20.0f, 2.5f}, {60.0f, 5.0f}};
    for (const row& x : rows)
    {
        CAPTURE(x.distance);
        r.pitch_point = NiPoint3(at.x, at.y + x.distance, 0.0f);
        r.user.cursor().set_state(CURSOR_SHOOT_POINT);
        r.inputs.get_action(IA_ACTION)->add_state(IA_STATE_PRESSED);
        REQUIRE(r.user.process_action(r.now()) == 0);
        const NiPoint3& p = r.user.get_command_point();
        CHECK(p.y == doctest::Approx(at.y + x.distance * 0.5f));
        CHECK(p.z == doctest::Approx(x.height));
    }
}

TEST_CASE("local user: a number key passes to that team index and makes the receiver wait")
{
    user_rig r;
    c_fb_team& own = r.team(0);
    c_fb_player* holder = own.get_player(8);
    c_fb_player* receiver = own.get_player(2);
    r.give_ball(*holder);
    r.frame(0.5f);
    REQUIRE(r.m.match.ball().get_owner_at(r.now()) == holder->get_id());
    own.set_selected_player(r.now(), 300.0f, holder->get_id());
    REQUIRE_FALSE(holder->is_in_action_at(r.now()));

    r.inputs.on_key_down('3'); // id 26: team index 2
    r.frame(0.01f);
    const float T = r.now() + lead(r);
    CHECK(r.user.cursor().get_state() == CURSOR_PASS);
    CHECK(r.user.cursor().get_target_player() == receiver);
    CHECK(holder->get_command_at(T) == pcmdPass);
    CHECK(receiver->get_command_at(T) == pcmdAwaitBall);
    // The receiver becomes the selected player half a second later.
    CHECK(own.get_selected_player_at(r.now() + 0.6f) == receiver->get_id());
}

TEST_CASE("local user: the set pieces' trigger presses the action in the next input update")
{
    user_rig r;
    CHECK(r.user.has_input_action(IA_ACTION));
    CHECK_FALSE(r.user.has_input_action(11));
    CHECK_FALSE(r.user.trigger_input_action(11, 2));
    CHECK(r.user.trigger_input_action(30, 2));
    REQUIRE(r.inputs.update(r.now() + 0.1f) == 0);
    CHECK(r.inputs.get_action(30)->is_pressed());
}

TEST_CASE("local user: the run-destination marker fades between 2.0 and 0.2 and hides nearer")
{
    c_decal_run_dest fade(0.2f, 2.0f);
    CHECK(fade.alpha_at(3.0f) == 1.0f);
    CHECK(fade.alpha_at(2.0f) == 1.0f);
    CHECK(fade.alpha_at(1.1f) == doctest::Approx(0.5f));
    CHECK(fade.alpha_at(0.2f) == 0.0f);
    CHECK(fade.alpha_at(0.19f) < 0.0f);
}

TEST_CASE("local user: a released key is printed in upper case")
{
    user_rig r;
    r.user.on_key_up('c');
    REQUIRE(r.printed.size() == 1);
    CHECK(r.printed[0] == "Released [C]");
}

TEST_CASE("local user: a stunned selection goes to the masks' nearest, else along the index walk that skips i - 1 and the keeper")
{
    struct row
    {
        const char* name;
        int selected;
        std::vector<int> stunned; // besides the selected player
        int expected;
    };
    // Field players stand on a line, the selected one at 0 and index k at 10 + k metres, but
    // for those placed nearer; the masks ask the second to fourth nearest.
    const row rows[] = {
        // The nearest three are up: the second nearest takes over.
        {"mask", 5, {}, 3},
        // The three nearest are down too: the walk tries 6, 3, 8, then 1 (4 = i - 1 never).
        {"walk", 5, {3, 8, 2, 6}, 1},
        // From index 10 the walk's first step is the keeper's index, which it skips: 8 and 2
        // are down, 6 takes over.
        {"keeper skipped", 10, {3, 8, 2}, 6},
    };
    for (const row& x : rows)
    {
        CAPTURE(x.name);
        user_rig r;
        c_fb_team& own = r.team(0);
        r.give_ball(*r.team(1).get_player(9));
        r.frame();
        const float t = r.now();
        auto place = [&](int index, float metres) {
            const NiPoint3 at(metres, 0.0f, 0.0f);
            own.get_player(index)->get_gfx_node()->add_move(t - 0.5f, 100.0f, at, at);
        };
        for (int i = 1; i <= 10; ++i)
            place(i, 10.0f + static_cast<float>(i));
        place(x.selected, 0.0f);
        place(3, 1.0f);
        place(8, 2.0f);
        place(2, 3.0f);
        c_fb_player* s = own.get_player(x.selected);
        s->set_conditions(t - 0.5f, 100.0f, COND_STUNNED);
        for (int i : x.stunned)
            own.get_player(i)->set_conditions(t - 0.5f, 100.0f, COND_STUNNED);
        own.set_selected_player(t, 300.0f, s->get_id());
        REQUIRE(r.user.update(t) == 0);
        CHECK(own.get_selected_player_at(t) == own.get_player(x.expected)->get_id());
    }
}

TEST_CASE("local user: while the selected player is busy the cursor offers only selection")
{
    user_rig r;
    c_fb_team& own = r.team(0);
    c_fb_player* selected = own.get_player(7);
    c_fb_player* mate = own.get_player(4);
    r.give_ball(*r.team(1).get_player(9));
    r.frame();
    const float t = r.now();
    own.set_selected_player(t, 300.0f, selected->get_id());
    r.pitch_point = NiPoint3(1.0f, 1.0f, 0.0f);
    REQUIRE(r.user.update(t) == 0);
    CHECK(r.user.cursor().get_state() == CURSOR_RUN);

    // A jump (not one of the free commands 0 to 5, 40, 45, 50) that has not ended.
    REQUIRE(selected->issue_command(pcmdJump, t, selected->get_position_at(t), false) == 0);
    REQUIRE(selected->get_command_at(t) == pcmdJump);
    REQUIRE_FALSE(selected->is_command_done_at(t));
    REQUIRE(r.user.update(t) == 0);
    CHECK(r.user.cursor().get_state() == CURSOR_NOTHING);
    r.hit_ids = {mate->get_id()};
    REQUIRE(r.user.update(t) == 0);
    CHECK(r.user.cursor().get_state() == CURSOR_SELECT);
}

TEST_CASE("local user: the assist-target marker follows a move card's target with its radii, once per card")
{
    user_rig r;
    c_game_ground_decal& marker = r.decals[4];
    c_fb_player* first = r.team(0).get_player(5);
    c_fb_player* second = r.team(0).get_player(6);
    const int card_a = 0, card_b = 0;
    const auto circle = [](c_fb_player* p, const char* radii) { return std::to_string(p->get_id()) + " " + radii; };
    marker.hide();

    r.user.mark_card_target(&card_a, *first, 1.0f, 12.0f);
    CHECK_FALSE(marker.is_hidden());
    REQUIRE(r.circles.size() == 1);
    CHECK(r.circles[0] == circle(first, "1.000000 12.000000"));
    // The same card again (its update every frame) changes nothing.
    r.user.mark_card_target(&card_a, *second, 1.0f, 12.0f);
    CHECK(r.circles.size() == 1);
    // Another card takes the marker: the first player's circle goes.
    r.user.mark_card_target(&card_b, *second, 2.0f, 20.0f);
    REQUIRE(r.circles.size() == 3);
    CHECK(r.circles[1] == circle(first, "0.000000 0.000000"));
    CHECK(r.circles[2] == circle(second, "2.000000 20.000000"));
    // A card that no longer holds the marker cannot hide it; the one that does can.
    r.user.unmark_card(&card_a);
    CHECK_FALSE(marker.is_hidden());
    CHECK(r.circles.size() == 3);
    r.user.unmark_card(&card_b);
    CHECK(marker.is_hidden());
    REQUIRE(r.circles.size() == 4);
    CHECK(r.circles[3] == circle(second, "0.000000 0.000000"));
    // Unmarked, the card shows its next target again.
    r.user.mark_card_target(&card_b, *first, 2.0f, 20.0f);
    CHECK_FALSE(marker.is_hidden());
    REQUIRE(r.circles.size() == 5);
    CHECK(r.circles[4] == circle(first, "2.000000 20.000000"));
}
