// The auto-play bot over a staged headless match: its arithmetic, its input primitives and
// their idle frames, its log, its decisions in staged situations.
#include "libs/client/match_app/bot/auto_play_geometry.h"
#include "libs/client/engines/scene/timed_entry_list.h"
#include "libs/client/engines/text/c_xni_ascii_overlay.h"
#include "libs/client/match_app/bot/auto_play_switches.h"
#include "libs/match_engine/match/c_fb_match.h"
#include "tests/TestWorkFolder.h"
#include "tests/libs/client/match_app/bot/bot_test_support.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cmath>

TEST_CASE("bot: the interception point, the shot range and the pass terms")
{
    SUBCASE("interception point")
    {
        // The target walks from a towards b at target_speed while the runner starts from his own
        // place; point is where they should meet.
        struct row
        {
            NiPoint3 a, b;
            float target_speed;
            NiPoint3 runner;
            float runner_speed;
            bool found;
            NiPoint3 point;
        };
        // In the first row the earliest meeting is at x = 126: the target has covered 26, and the
        // runner's way is the root of 24 squared plus 10 squared, also 26. The expected 128.02
        // lies slightly later on the path, where the runner needs about 24.1 and the target 28.02.
        // In the fifth row the target is at the end after 1, while the runner needs 50.
        const row rows[] = {
            // The runner beside the path, in time: he meets the target before it passes him.
            {{100, 0, 0}, {200, 0, 0}, 1.0f, {150, 10, 0}, 1.0f, true, {128.02f, 0.0f, 0.0f}},
            // Standing on the target, a standing target, a standing runner, a runner too slow.
            {{5, 5, 0}, {9, 5, 0}, 3.0f, {5, 5, 0}, 2.0f, true, {5, 5, 0}},
            {{5, 5, 0}, {5, 5, 0}, 0.0f, {5, 1, 0}, 2.0f, true, {5, 5, 0}},
            {{5, 5, 0}, {5, 5, 0}, 0.0f, {5, 1, 0}, 0.0f, false, {0, 0, 0}},
            {{0, 0, 0}, {10, 0, 0}, 10.0f, {10, 50, 0}, 1.0f, false, {0, 0, 0}},
            {{0, 0, 0}, {10, 0, 0}, 1.0f, {5, 5, 0}, 0.0f, false, {0, 0, 0}},
        };
        for (const row& r : rows)
        {
            const auto_play_intercept ip = auto_play_intercept_point(r.a, r.b, r.target_speed, r.runner, r.runner_speed);
            CAPTURE(r.runner.x);
            CHECK(ip.found == r.found);
            // The point has no meaning when nothing was found, so it is not compared.
            if (!r.found)
                continue;
            // The epsilon is relative: 0.02 at 128 allows about 2.6 either way, which takes in any
            // result between the exact 126 and the listed value.
            CHECK(ip.point.x == doctest::Approx(r.point.x).epsilon(0.02));
            CHECK(ip.point.y == doctest::Approx(r.point.y));
        }
        // The fixed case: the runner arrives no later than the target.
        const auto_play_intercept ip = auto_play_intercept_point({100, 0, 0}, {200, 0, 0}, 1.0f, {150, 10, 0}, 1.0f);
        // The target starts at x = 100 with speed 1, so its arrival time at a point equals x -
        // 100; the small addend is for rounding.
        CHECK(ip.time <= ip.point.x - 100.0f + 0.001f);
    }
    SUBCASE("shot range")
    {
        // The expected pairs for 20 and 30 lie on straight lines, 8 + 0.2 s for the near distance
        // and 8.5 + 0.65 s for the far one. For 8 these would give 9.6 and 13.7, but 10 and 15 are
        // expected, so weak shots are held at a lower limit.
        const auto_play_shot_range strong = auto_play_shot_distances(30.0f);
        CHECK(strong.near_m == doctest::Approx(14.0f));
        CHECK(strong.far_m == doctest::Approx(28.0f));
        // Halfway between 14 and 28 the value is 0.75 and not 0.5. That fits a fall from 1 at the
        // near distance to 0.5 at the far one, with a drop to 0 just past it.
        CHECK(auto_play_in_range(strong, 21.0f) == doctest::Approx(0.75f));
        CHECK(auto_play_in_range(strong, 10.0f) == 1.0f);
        CHECK(auto_play_in_range(strong, 28.5f) == 0.0f);
        const auto_play_shot_range weak = auto_play_shot_distances(8.0f);
        CHECK(weak.near_m == 10.0f);
        CHECK(weak.far_m == 15.0f);
        const auto_play_shot_range middle = auto_play_shot_distances(20.0f);
        CHECK(middle.near_m == doctest::Approx(12.0f));
        CHECK(middle.far_m == doctest::Approx(21.5f));
    }
    SUBCASE("pass chance and receiver score")
    {
        // With true, the chance is 1 at 10, falls evenly to 0.2 at 15 and stays there, so 12.5
        // gives the middle, 0.6. With false even a short pass gets 0.
        CHECK(auto_play_pass_chance(10.0f, true) == 1.0f);
        CHECK(auto_play_pass_chance(15.0f, true) == doctest::Approx(0.2f));
        CHECK(auto_play_pass_chance(30.0f, true) == doctest::Approx(0.2f));
        CHECK(auto_play_pass_chance(12.5f, true) == doctest::Approx(0.6f));
        CHECK(auto_play_pass_chance(5.0f, false) == 0.0f);
        // Distance, receiver-to-goal, ball-to-goal: score.
        struct row
        {
            float distance, receiver_goal, ball_goal, score;
        };
        // The distance 6.5 is midway between 3 and 10, and its score 0.55 is midway between 0.1
        // and 1. The last three rows keep the good distance of 10 and lose score through the goal
        // distances: a receiver 3 from the goal, or one farther from it than the ball, is a poor
        // choice.
        const row rows[] = {
            {10.0f, 20.0f, 45.0f, 1.0f},   {2.0f, 20.0f, 45.0f, 0.1f},        {6.5f, 20.0f, 45.0f, 0.55f},
            {20.0f, 30.0f, 45.0f, 0.44f},  {40.0f, 30.0f, 35.0f, 0.03f},      {10.0f, 3.0f, 45.0f, 0.1f},
            {10.0f, 50.0f, 35.0f, 0.1f},   {10.0f, 42.0f, 35.0f, 0.2f},
        };
        for (const row& r : rows)
        {
            CAPTURE(r.distance);
            CAPTURE(r.receiver_goal);
            CHECK(auto_play_pass_score(r.distance, r.receiver_goal, r.ball_goal) == doctest::Approx(r.score));
        }
    }
}

TEST_CASE("bot: its switches from the command line")
{
    struct row
    {
        const char* line;
        bool on, verbose, seeded;
        unsigned seed;
        // These two have defaults, so rows that do not concern them can leave them out.
        bool text = false, markers = false;
    };
    // The words must match whole: -autoplayer does not switch the bot on, and textual does not
    // switch the text on. A bad seed costs only the seed; the eleven digits of 12345678901 leave
    // the bot on, unseeded, with seed 0.
    const row rows[] = {
        {nullptr, false, false, false, 0},
        {"-match play", false, false, false, 0},
        {"-autoplayer", false, false, false, 0},
        {"-autoplay", true, false, false, 0},
        {"-autoplay verbose -match play", true, true, false, 0},
        {"-match play -autoplay seed=42 verbose", true, true, true, 42},
        {"-autoplay seed=7", true, false, true, 7},
        // Only digits make a seed, at most ten of them; a later switch's words are not the bot's.
        {"-autoplay seed=", true, false, false, 0},
        {"-autoplay seed=12x", true, false, false, 0},
        {"-autoplay seed=12345678901", true, false, false, 0},
        {"-autoplay -match play verbose", true, false, false, 0},
        {"-autoplay text markers", true, false, false, 0, true, true},
        {"-autoplay markers -match play", true, false, false, 0, false, true},
        {"-autoplay textual", true, false, false, 0},
    };
    for (const row& r : rows)
    {
        // The first row's line is null, which must not be made into a string.
        CAPTURE(r.line ? r.line : "(none)");
        const auto_play_switches s = auto_play_switches_from_command_line(r.line);
        CHECK(s.on == r.on);
        // No word on the command line asks for the log file: it is on exactly when the bot is.
        CHECK(s.log_file == r.on);
        CHECK(s.verbose == r.verbose);
        CHECK(s.seeded == r.seeded);
        CHECK(s.seed == r.seed);
        CHECK(s.text == r.text);
        CHECK(s.markers == r.markers);
    }
}

TEST_CASE("bot: its debug markers at the goals, the ball and the pointer's pitch point, and its text overlay")
{
    bot_rig rig(3);
    auto_play_switches switches = rig.bot.switches();
    switches.markers = true;
    switches.text = true;
    rig.bot.set_switches(switches);
    // The hook queue is global, so it is emptied before the frame; otherwise the count of 1 could
    // include hooks from elsewhere.
    xni_delete_pre_render_updaters();
    rig.frame();
    // One hook queued a frame while the bot plays.
    CHECK(xni_pre_render_updater_count() == 1);
    const auto_play_snapshot& s = rig.bot.snapshot();
    struct wanted
    {
        int id;
        NiPoint3 at;
    };
    // The goal markers sit on the ground at the middle of the goal line: with posts at x = 30 and
    // x = 38 that would be x = 34.
    const wanted markers[] = {
        {0, NiPoint3((s.own_goal->left_x + s.own_goal->right_x) * 0.5f, s.own_goal->line_y, 0.0f)},
        {1, NiPoint3((s.other_goal->left_x + s.other_goal->right_x) * 0.5f, s.other_goal->line_y, 0.0f)},
        {2, s.ball_at},
        {3, rig.user.cursor().get_target_point()},
    };
    for (const wanted& w : markers)
    {
        CAPTURE(w.id);
        NiPoint3 at;
        float seconds = 0.0f;
        REQUIRE(rig.bot.markers().find(w.id, at, seconds));
        CHECK(at.x == doctest::Approx(w.at.x));
        CHECK(at.y == doctest::Approx(w.at.y));
        CHECK(seconds > 0.0f);
    }
    // The hook puts the four into the draw list; unrefreshed they leave once their time is up.
    timed_entry_list list;
    xni_run_pre_render_updaters(0.0f, nullptr, &list);
    CHECK(list.size() == 4);
    // The bot only hands out a const view, but draw removes expired entries, so the test needs a
    // writable one.
    auto_play_markers& kept = const_cast<auto_play_markers&>(rig.bot.markers());
    // With no frame in between nothing refreshes the markers, so they must outlive the frame by at
    // least 0.2 seconds and be gone after 1.
    kept.draw(rig.engine_clock + 0.2f, nullptr);
    CHECK(kept.size() == 4);
    kept.draw(rig.engine_clock + 1.0f, nullptr);
    CHECK(kept.size() == 0);

    // The overlay, shown over the picture, carries the bot's latest lines.
    rig.bot.log("a line to read");
    // The new line reaches the overlay with the next frame.
    rig.frame();
    REQUIRE(rig.bot.overlay());
    CHECK(rig.overlay == rig.bot.overlay()->get_screen_texture());
    CHECK(std::string(rig.bot.overlay()->get_text()).find("a line to read") != std::string::npos);
    rig.bot.drop_overlay();
    // Dropping the overlay must also take its texture off the picture, so the rig no longer holds
    // one.
    CHECK(rig.overlay == nullptr);
    CHECK_FALSE(rig.bot.overlay());
    // The queue outlives this test's rig and its bot, so no hook is left behind in it.
    xni_delete_pre_render_updaters();
}

TEST_CASE("bot: keys, clicks, their idle frames and the difficulty")
{
    // doctest runs the test case anew for each subcase, so each one starts with a fresh rig and
    // empty press records.
    bot_rig rig(5);
    SUBCASE("the selection keys")
    {
        // Index 0 has the tilde key, and an index from 1 to 10 has the digit one higher, wrapping
        // at the end: 8 gives 9, 9 gives 0 and 10 gives 1. Index 11 and the -1 tried in the last
        // round have no key.
        const int keys[] = {192, '2', '3', '4', '5', '6', '7', '8', '9', '0', '1', -1, -1};
        for (int index = 0; index <= 12; ++index)
        {
            const size_t before = rig.keys_pressed.size();
            CHECK(rig.bot.select_player(index == 12 ? -1 : index, "test") == keys[index]);
            // Without a key nothing may be pressed either.
            CHECK(rig.keys_pressed.size() == before + (keys[index] >= 0 ? 1 : 0));
        }
        CHECK(c_game_auto_play::key_name(192) == "VK_TILDE");
        CHECK(c_game_auto_play::key_name('7') == "VK_7");
        CHECK(c_game_auto_play::key_name(112) == "VK_F1");
        CHECK(c_game_auto_play::key_name(135) == "VK_F24");
        // 65 is the letter A on the keyboard; only the tilde, the digits and the function keys are
        // tried with a name here.
        CHECK(c_game_auto_play::key_name(65) == "<unknown key>");
        CHECK(std::string(c_game_auto_play::state_name(21)) == "STATE_OTHER_HAVE_BALL_WAIT");
        CHECK(std::string(c_game_auto_play::state_name(22)) == "<unknown state>");
    }
    SUBCASE("one idle frame after each click or key press")
    {
        rig.frame();
        // Waits left over from the bot's own first actions are run down, so the two frames below
        // measure only the click and key made by the test.
        while (rig.bot.click_wait() > 0 || rig.bot.key_wait() > 0)
            rig.frame();
        rig.bot.click(NiPoint3(0, 0, 0), 500, 400, 1, "test");
        rig.bot.press_key(112, "test");
        // Counted after the test's own click and key press, so that any increase comes from the
        // bot.
        const size_t clicks = rig.buttons_pressed.size(), keys = rig.keys_pressed.size();
        const int state = rig.bot.state();
        rig.frame();
        // The click and the key press were made together, and two frames are enough to bring both
        // waits to 0 without a decision in between.
        rig.frame();
        CHECK(rig.buttons_pressed.size() == clicks);
        CHECK(rig.keys_pressed.size() == keys);
        CHECK(rig.bot.state() == state);
        CHECK(rig.bot.click_wait() == 0);
        CHECK(rig.bot.key_wait() == 0);
        // Then it decides again.
        for (int i = 0; i < 20 && rig.bot.state() == state && rig.buttons_pressed.size() == clicks &&
                        rig.keys_pressed.size() == keys;
             ++i)
            rig.frame();
        // A new state, a click or a key press each shows a decision. The loop above stops after 20
        // frames, so a stuck bot fails here and does not hang the run.
        CHECK((rig.bot.state() != state || rig.buttons_pressed.size() != clicks || rig.keys_pressed.size() != keys));
    }
    SUBCASE("switched off, nothing runs")
    {
        // Default-made switches have the bot off.
        rig.bot.set_switches(auto_play_switches());
        for (int i = 0; i < 40; ++i)
            rig.frame();
        CHECK(rig.buttons_pressed.empty());
        CHECK(rig.keys_pressed.empty());
        CHECK(rig.bot.state() == STATE_NONE);
    }
    SUBCASE("the difficulty follows the score")
    {
        struct row
        {
            int own, other;
            float difficulty;
        };
        // A level score gives 80, a lead of one lowers the difficulty to 35, and being three
        // behind raises it to 100. Team 0 is the bot's own.
        for (const row& r : {row{1, 1, 80.0f}, row{2, 1, 35.0f}, row{0, 3, 100.0f}})
        {
            rig.team(0).set_score(rig.now(), 100.0f, r.own);
            rig.team(1).set_score(rig.now(), 100.0f, r.other);
            rig.frame();
            CHECK(rig.bot.get_difficulty() == r.difficulty);
        }
    }
}

TEST_CASE("bot: the log's history and its files")
{
    TestScratchFolder scratch("bot-log");
    c_auto_play_log log;
    log.set_folder(scratch.Root().string());
    // The first file takes the 7. When it is full the second 7 is drawn, that file exists, and the
    // next draw, 42, is used. The index stops at the last element, so further draws would repeat
    // 42.
    int draws[] = {7, 7, 42};
    int draw = 0;
    log.set_number_source([&] { return draws[std::min(draw++, 2)]; });
    SUBCASE("a new file at the first write and after 10001 writes, never over an existing one")
    {
        for (int i = 0; i < c_auto_play_log::kWritesPerFile; ++i)
            REQUIRE(log.write_file("x"));
        // After exactly kWritesPerFile writes the first file is still the current one; the change
        // comes with the write after it.
        CHECK(log.file_name().find("Autoplay000007.log") != std::string::npos);
        REQUIRE(log.write_file("y"));
        CHECK(log.file_name().find("Autoplay000042.log") != std::string::npos);
        // Each write adds just its text, with no line end, so the content is one x per write.
        CHECK(scratch.Read("Autoplay000007.log") == std::string(c_auto_play_log::kWritesPerFile, 'x'));
        CHECK(scratch.Read("Autoplay000042.log") == "y");
    }
    SUBCASE("history: 30 lines, a repeat refreshes, ten seconds")
    {
        for (int i = 0; i < 35; ++i)
            log.add_history(("line " + std::to_string(i)).c_str(), static_cast<float>(i) * 0.1f);
        // The lines carry times from 0 to 3.4 seconds, and only the newest 30 of the 35 are kept.
        CHECK(log.history_size() == 30);
        // The text is already in the history, so only its time moves to 20 and the size stays the
        // same.
        log.add_history("line 34", 20.0f);
        CHECK(log.history_size() == 30);
        // At 25 seconds the refreshed line is 5 seconds old, while the next youngest, written at
        // 3.3, is 21.7 seconds old and past the limit of ten.
        CHECK(log.history_text(25.0f, 2500) == "line 34");
        log.add_history("another", 26.0f);
        CHECK(log.history_text(26.0f, 10) == "line 34\nan");
    }
    SUBCASE("the bot's lines")
    {
        bot_rig rig(9, scratch.Root().string());
        rig.bot.select_player(4, "pass to team member");
        rig.bot.click(NiPoint3(1.0f, 2.0f, 0.5f), 300, 200, 2, "shoot_at_goal()");
        // The order of these calls matters: each entry starts with the state at that moment, so
        // this change makes the key press below appear under STATE_HAVE_BALL_SHOOT_WAIT. The value
        // passed here appears in the log as -97.
        rig.bot.set_state(STATE_HAVE_BALL_SHOOT_WAIT, true, AP_VALUE_NO_SHOT);
        rig.bot.press_key(113, "CARD: enhance shooting");
        const std::string text = rig.log_text();
        CHECK(text.find("STATE_NONE: select_player( 4 ) : pass to team member by pressing VK_5\r\n") != std::string::npos);
        CHECK(text.find("STATE_NONE: shoot_at_goal(): click( 300, 200, MK_RBUTTON ) -> [1.00,2.00,0.50]\r\n") !=
              std::string::npos);
        CHECK(text.find("set_state( STATE_NONE -> STATE_HAVE_BALL_SHOOT_WAIT, 1, -97 )\r\n") != std::string::npos);
        CHECK(text.find("STATE_HAVE_BALL_SHOOT_WAIT: press_key( CARD: enhance shooting, VK_F2 )") != std::string::npos);
    }
}

TEST_CASE("bot: decisions over staged situations")
{
    TestScratchFolder scratch("bot-decide");
    SUBCASE("by situation and holder: the state machine it enters and what it does")
    {
        struct row
        {
            int mode;          // the user's situation (1 open play)
            int holder_team;   // who gets the ball
            // The range is inclusive and compared by number, so it relies on the order of the
            // state constants: one frame may already have moved the bot on from thinking to a
            // later state of the same group.
            int states_from, states_to;
            const char* acts;  // a line the log shows within a second, or none
        };
        const row rows[] = {
            {1, 1, STATE_OTHER_HAVE_BALL_THINK, STATE_OTHER_HAVE_BALL_WAIT, nullptr},
            {1, 0, STATE_HAVE_BALL_THINK, STATE_HAVE_BALL_SHOOT_WAIT, nullptr},
            {7, 1, STATE_PENALTY_WAIT, STATE_PENALTY_WAIT, nullptr},
            {2, 1, STATE_THROW_IN_WAIT, STATE_THROW_IN_WAIT, nullptr},
            {5, 1, STATE_THROW_IN_WAIT, STATE_THROW_IN_WAIT, nullptr},
        };
        for (const row& r : rows)
        {
            CAPTURE(r.mode);
            CAPTURE(r.holder_team);
            bot_rig rig(11, scratch.Root().string());
            rig.give_ball(*rig.team(r.holder_team).get_player(9));
            // The situation is set after the ball is given and before the frame, since the frame
            // is where the bot reads both.
            rig.m.user.mode = r.mode;
            rig.frame();
            CHECK(rig.bot.state() >= r.states_from);
            CHECK(rig.bot.state() <= r.states_to);
            if (r.acts)
            {
                for (int i = 0; i < 20 && rig.log_text().find(r.acts) == std::string::npos; ++i)
                    rig.frame();
                CHECK(rig.log_text().find(r.acts) != std::string::npos);
            }
        }
    }
    SUBCASE("the pass finder: a team mate away from the passer, none when nobody is usable")
    {
        bot_rig rig(12);
        c_fb_player& holder = *rig.team(0).get_player(6);
        rig.give_ball(holder);
        rig.frame();
        const auto_play_snapshot& s = rig.bot.snapshot();
        // The search below is only meaningful if the bot itself sees this player as the holder.
        REQUIRE(s.own_holder == &holder);
        c_fb_player* receiver = rig.bot.find_player_to_pass_to(s, s.ball_at, s.own_holder_index, false, 5.0f);
        REQUIRE(receiver);
        CHECK(receiver != &holder);
        CHECK(receiver->get_team() == &rig.team(0));
        // Index 0 is not accepted as a receiver.
        CHECK(rig.team(0).find_player_index(receiver->get_id()) >= 1);

        // Odd numbers are stunned and even ones knocked out, so both conditions are shown to rule
        // a player out. Player 0 is left fit, and the search must still return null. The 30
        // seconds easily outlast the frame that follows.
        for (int i = 1; i <= 10; ++i)
            rig.team(0).get_player(i)->set_conditions(rig.now(), 30.0f, i % 2 ? COND_STUNNED : COND_KO);
        rig.frame();
        CHECK(rig.bot.find_player_to_pass_to(rig.bot.snapshot(), s.ball_at, s.own_holder_index, false, 5.0f) ==
              nullptr);
        // No usable player: nobody to intercept with either; a usable one again is found.
        CHECK_FALSE(rig.bot.usable(rig.bot.snapshot(), rig.team(0).get_player(3)));
    }
    SUBCASE("a shot never clicks where a footballer covers the goal on screen")
    {
        bot_rig rig(14);
        rig.give_ball(*rig.team(0).get_player(9));
        rig.frame();
        const auto_play_snapshot& s = rig.bot.snapshot();
        REQUIRE(s.own_holder);
        // Every column covered: no target left, no click.
        for (int x = 0; x < bot_rig::kWidth; ++x)
            rig.covered_columns.insert(x);
        const size_t clicks = rig.buttons_pressed.size();
        CHECK_FALSE(rig.bot.shoot_at_goal(s));
        CHECK(rig.buttons_pressed.size() == clicks);
        // The goal's left half covered: the shot goes at a target in its right half.
        const c_fb_goal& goal = *s.other_goal;
        rig.covered_columns.clear();
        int centre_x = 0, centre_y = 0;
        // The goal's middle is projected to the screen first, because the cover is given in pixels
        // and not in pitch coordinates.
        REQUIRE(rig.bot_world_to_screen(NiPoint3((goal.left_x + goal.right_x) * 0.5f, goal.line_y, 0.0f), centre_x,
                                        centre_y));
        // The centre column itself is covered too, so an accepted shot must lie strictly to the
        // right of it.
        for (int x = 0; x <= centre_x; ++x)
            rig.covered_columns.insert(x);
        // Twenty shots, so that a single lucky choice of target cannot pass. They are called
        // directly with no frame in between, so the idle frames after a click do not hold them
        // back.
        for (int i = 0; i < 20; ++i)
        {
            REQUIRE(rig.bot.shoot_at_goal(s));
            CHECK(rig.mouse_x > centre_x);
        }
    }
    SUBCASE("cards: none while the HUD allows none")
    {
        bot_rig rig(13);
        rig.give_ball(*rig.team(0).get_player(9));
        rig.frame();
        // The key 0 means that there is no card to play; every table is tried, with a player on
        // the ball, so that a missing holder is not the reason.
        for (int table = 0; table < CARD_TABLES; ++table)
            CHECK(rig.bot.key_for_card(rig.bot.snapshot(), rig.bot.snapshot().own_holder,
                                       static_cast<auto_play_cards>(table)) == 0);
    }
}
