/*
 * Steps a match camera frame by frame over a test owner, with no match behind it, and compares
 * what it shows with values worked out in the tests. The fixture writes the settings, initialises
 * the camera and sets the pitch bounds; its frame() moves the game clock and then updates the
 * camera at the new game time. The first tests cover selection, error answers, the held link and
 * picking on the ground, partly through a probe behaviour that counts calls. The later ones place
 * the ball, select a behaviour and recompute its expected motion from values read before the
 * frame.
 */
#include "libs/client/match_view/camera/c_game_cam_path.h"
#include "libs/client/match_view/camera/c_game_cam_views.h"
#include "libs/client/match_view/camera/c_game_camera.h"
#include "libs/engine/core/scene/NiNode.h"
#include "tests/libs/client/match_view/camera_test_support.h"

#include <doctest/doctest.h>

#include <string>

namespace
{
// A behaviour that counts what the camera does with it.
class probe_behaviour : public c_game_cam_behaviour
{
public:
    probe_behaviour()
        : c_game_cam_behaviour("probe")
    {
    }
    int init() override
    {
        // The base init() is not called, so the probe reads no settings and sets its state itself.
        state = 1;
        return 0;
    }
    void update(float) override { ++updates; }
    void enter() override
    {
        ++entered;
        // Copied at the moment of entry, which shows that points given with a selection are
        // already in place when enter() runs.
        entered_with_points = has_points;
    }
    int leave() override
    {
        ++left;
        return 0;
    }
    int entered = 0;
    int left = 0;
    int updates = 0;
    bool entered_with_points = false;
};

// An initialised match camera over the test owner.
struct camera_fixture
{
    // The settings must be in the data folder before init() runs, and the log is cleared just
    // before it so that later log checks see nothing older. The result is kept in status instead
    // of being checked here; each test requires it to be 0 before going on. The pitch is 70 by 100
    // around the origin, which the picking test relies on for its clamped points.
    explicit camera_fixture(const char* folder, const std::string& settings = camera_test_settings())
        : owner(folder)
        , root(new NiNode)
    {
        owner.write_settings(settings);
        clear_error_log();
        status = camera.init(&owner, root);
        camera.set_pitch_bounds(-35.0f, -50.0f, 35.0f, 50.0f);
    }
    // One frame of dt seconds: the clock, then the camera.
    void frame(float dt = 0.04f)
    {
        // The clock goes first because the camera is given the game time read from it; with dt 0
        // the camera is updated without any time having passed.
        owner.time.step(dt);
        camera.update(owner.time.clock.get_game_time());
    }
    // Reads the wrapped engine camera rather than the behaviour, so a test can tell the position a
    // behaviour computed from the one shown.
    const NiPoint3& shown_position() { return camera.get_xni_camera()->get_position(); }
    const NiPoint3& shown_target() { return camera.get_xni_camera()->get_target(); }

    // Declared before the camera and so destroyed after it, because init() hands the camera this
    // owner's address.
    camera_test_owner owner;
    NiPointer<NiNode> root;
    c_game_camera camera;
    int status = -1;
};
} // namespace

TEST_CASE("match camera: init enters the debug camera; selecting follows the slots' rules")
{
    camera_fixture f("camera_select");
    REQUIRE(f.status == 0);
    CHECK(f.camera.get_current_id() == CT_DEBUG);
    // Slots 0 to 9 are filled by init(); 10 is still empty, and the probe goes there.
    for (int id = 0; id <= 9; ++id)
        CHECK(f.camera.get_behaviour(id) != nullptr);
    CHECK(f.camera.get_behaviour(10) == nullptr);
    probe_behaviour* probe = new probe_behaviour;
    REQUIRE(f.camera.add_behaviour(10, probe, false) == 0);
    CHECK(f.camera.select_behaviour(10) == 0);
    CHECK(f.camera.select_behaviour(10) == 0); // the current one again: not entered again
    CHECK(probe->entered == 1);
    CHECK(probe->predecessor == f.camera.get_behaviour(CT_DEBUG));
    // An empty slot: logged, the id stays, though the old behaviour has been left.
    CHECK(f.camera.select_behaviour(11) == 10000);
    CHECK(error_log_has_line_ending(" : error : undefined behaviour 11\n"));
    CHECK(f.camera.get_current_id() == 10);
    CHECK(probe->left == 1);
    // Slot 11 holds no behaviour that could be named as the one that follows.
    CHECK(probe->successor == nullptr);
    // The id still names the probe, so the frame reaches it although it has been left: its first
    // update.
    f.frame();
    CHECK(probe->updates == 1);
    // Suspend and resume leave and enter the current behaviour.
    CHECK(f.camera.suspend_behaviour() == 0);
    CHECK(f.camera.resume_behaviour() == 0);
    // Left once by the failed selection of 11 and once by the suspend; entered once by the first
    // selection and once by the resume.
    CHECK(probe->left == 2);
    CHECK(probe->entered == 2);
    // Points: looking from one point to another gives the unit direction between them.
    CHECK(f.camera.select_behaviour(CT_GOAL) == 0);
    // From (1, 2) to (4, 6) is (3, 4) with length 5, hence the direction (0.6, 0.8, 0). The goal
    // camera was selected in between because choosing the current id again would not enter the
    // probe.
    CHECK(f.camera.select_behaviour_looking(10, NiPoint3(1, 2, 0), NiPoint3(4, 6, 0)) == 0);
    CHECK(probe->entered_with_points);
    CHECK(near_point(probe->given_direction, NiPoint3(0.6f, 0.8f, 0.0f)));
    CHECK(near_point(probe->given_target, NiPoint3(4, 6, 0)));
    CHECK(f.camera.select_behaviour(CT_GOAL) == 0);
    CHECK(near_point(probe->given_direction, NiPoint3(0, 0, 0))); // cleared when left
}

TEST_CASE("match camera: the user camera cycles through the selectable behaviours only")
{
    camera_fixture f("camera_user");
    REQUIRE(f.status == 0);
    CHECK(f.camera.select_behaviour(CT_GOAL) == 0);
    CHECK(f.camera.select_next_user_behaviour() == 0);
    CHECK(f.camera.get_current_id() == CT_SUPPORTER_VIEW);
    CHECK(f.camera.get_user_id() == CT_SUPPORTER_VIEW);
    clear_error_log();
    // Nothing selectable follows the supporter view, and the search fails instead of starting over
    // from the first slot.
    CHECK(f.camera.select_next_user_behaviour() == 10000);
    CHECK(error_log_has_line_ending(" : error : no more selectable cameras found after 9\n"));
    CHECK(f.camera.set_user_behaviour(12) == 10000);
    CHECK(error_log_has_line_ending(" : error : no selectable camera 12 found!\n"));
    CHECK(f.camera.select_behaviour(CT_KICK_OFF) == 0);
    // The user's choice is kept apart from the current id: it outlived the two failed calls and
    // the kick-off camera selected meanwhile.
    CHECK(f.camera.select_user_behaviour() == 0);
    CHECK(f.camera.get_current_id() == CT_SUPPORTER_VIEW);
    CHECK(f.camera.release(0) == 1);
    // After the release the camera refuses to select or update, with 10000; a second release
    // answers 0 and logs an error.
    CHECK(f.camera.select_behaviour(CT_GOAL) == 10000);
    CHECK(f.camera.update(0.0f) == 10000);
    clear_error_log();
    CHECK(f.camera.release(0) == 0);
    CHECK(read_error_log().find("Error: releasing game Camera\n") != std::string::npos);
}

TEST_CASE("match camera: while the match's face is held its choices wait, and the last is made on release")
{
    camera_fixture f("camera_link_hold");
    REQUIRE(f.status == 0);
    game_camera_match_link link(f.camera);
    link.select_behaviour(CT_KICK_OFF);
    CHECK(f.camera.get_current_id() == CT_KICK_OFF);
    link.hold(true);
    link.select_behaviour(CT_GOAL);
    // Replaces the waiting goal choice and must keep its points too, since they are handed over
    // only on release.
    link.select_behaviour_looking(CT_FREE_ACTION, NiPoint3(1, 2, 0), NiPoint3(4, 6, 0));
    CHECK(f.camera.get_current_id() == CT_KICK_OFF);
    link.hold(false);
    CHECK(f.camera.get_current_id() == CT_FREE_ACTION);
    CHECK(near_point(f.camera.get_behaviour(CT_FREE_ACTION)->given_target, NiPoint3(4, 6, 0)));
    // Released with nothing waiting: the camera stays; afterwards choices are made at once.
    link.hold(true);
    link.hold(false);
    CHECK(f.camera.get_current_id() == CT_FREE_ACTION);
    link.select_behaviour(CT_GOAL);
    CHECK(f.camera.get_current_id() == CT_GOAL);
}

TEST_CASE("match camera: screen points meet the ground, clamped to the pitch on request")
{
    camera_fixture f("camera_pick");
    REQUIRE(f.status == 0);
    c_xni_camera* wrapper = f.camera.get_xni_camera();
    REQUIRE(wrapper);
    // Without a renderer the ray is the wrapper's own view.
    wrapper->set_position(NiPoint3(0, 0, 10));
    // From height 10 the view drops 10 over 10 units of y, so it meets the ground exactly at the
    // target.
    wrapper->set_target(NiPoint3(0, 10, 0));
    CHECK(near_point(f.camera.screen_to_pitch(5, 5, false), NiPoint3(0, 10, 0)));
    // A ray that does not go down still answers a ground point: O + (10 x O.z) x D, D.z = -0.1.
    wrapper->set_target(NiPoint3(0, 30, 20));
    // The direction is (0, 30, 10) over its length, about (0, 0.949, 0.316). With z set to -0.1, a
    // ray from height 10 needs the factor 100 to come down to 0, which puts y near 94.9, well
    // beyond the pitch; the clamped answer therefore stops at 50.
    NiPoint3 d = wrapper->get_direction();
    d.z = -0.1f;
    const NiPoint3 expected = NiPoint3(0, 0, 10) + d * 100.0f;
    CHECK(near_point(f.camera.screen_to_pitch(5, 5, false), NiPoint3(expected.x, expected.y, 0.0f)));
    CHECK(near_point(f.camera.screen_to_pitch(5, 5, true), NiPoint3(expected.x, 50.0f, 0.0f)));
    wrapper->set_position(NiPoint3(80, -90, 10));
    // This ray meets the ground at (100, -120), outside on both axes; x and y are limited each on
    // its own, which gives the corner (35, -50).
    wrapper->set_target(NiPoint3(100, -120, 0));
    CHECK(near_point(f.camera.screen_to_pitch(5, 5, true), NiPoint3(35, -50, 0)));
    // A camera that was never initialised has no view to ask: it answers the origin and 0 instead
    // of failing.
    c_game_camera idle;
    CHECK(near_point(idle.screen_to_pitch(5, 5, true), NiPoint3(0, 0, 0)));
    int x = -1;
    int y = -1;
    CHECK(idle.pitch_to_screen(NiPoint3(0, 0, 0), x, y) == 0);
}

TEST_CASE("path cameras: a one-point path settles and stays; two points are followed in turn")
{
    std::string settings = camera_test_settings();
    // Turns the kick-off camera's two path points into one. The searched text must match
    // camera_test_settings() to the letter: otherwise find() gives npos and replace() throws
    // std::out_of_range.
    settings.replace(settings.find("path_position0=-45,-10,18\npath_position1=-45,10,18\n"), 50,
                     "path_position0=-45,0,18\n");
    camera_fixture f("camera_paths", settings);
    REQUIRE(f.status == 0);
    // Off the centre on purpose: the shown target stays at the path's (0, 0, 0), so the kick-off
    // camera does not follow the ball.
    f.owner.ball = [](float) { return NiPoint3(3, 4, 0.11f); };
    REQUIRE(f.camera.select_behaviour(CT_KICK_OFF) == 0);
    for (int i = 0; i < 50; ++i)
    {
        f.frame();
        CHECK(near_point(f.shown_position(), NiPoint3(-45, 0, 18)));
        CHECK(near_point(f.shown_target(), NiPoint3(0, 0, 0)));
    }
    // The connecting camera moves toward each point at its speed limits (5 and 2 per second).
    REQUIRE(f.camera.select_behaviour(CT_CONNECTING) == 0);
    c_game_cam_connecting* connecting = static_cast<c_game_cam_connecting*>(f.camera.get_behaviour(CT_CONNECTING));
    CHECK(connecting->position_speed_limit == 5.0f);
    bool reached_second = false;
    // 1200 frames of 0.05 are 60 seconds, or 300 units of travel at speed 5. The two path points
    // are 80 apart, so there is ample time to reach the second one.
    for (int i = 0; i < 1200; ++i)
    {
        const NiPoint3 position = connecting->position;
        const NiPoint3 target = connecting->target;
        const int index = connecting->position_index;
        f.frame(0.05f);
        // Read after the frame, because the index may have moved on during it and the step then
        // already goes toward the new point.
        const NiPoint3 aim = connecting->position_path[connecting->position_index];
        // The index leaves 1 when the second point has been reached.
        if (connecting->position_index != index && index == 1)
            reached_second = true;
        // Each frame one step of 5 x 0.05 from where it stood toward its point.
        const NiPoint3 step = cam_unit(aim - position) * 0.25f;
        CHECK(near_point(connecting->position, position + step));
        CHECK(near_point(f.shown_position(), connecting->position));
        // The path target is (0, -20, 5), but the camera aims at its ground point, so z is
        // dropped.
        NiPoint3 target_aim = connecting->target_path[0];
        target_aim.z = 0.0f;
        // Within 0.001 of the aim (1e-6 squared) the direction between the two means nothing, so
        // the step of 2 x 0.05 is checked only farther out.
        if ((target_aim - target).SqrLength() > 1e-6f)
            CHECK(near_point(connecting->target, target + cam_unit(target_aim - target) * 0.1f));
    }
    CHECK(reached_second);
    // Without real time passing the camera jumps to its points and says so.
    clear_error_log();
    f.frame(0.0f);
    CHECK(error_log_has_line_ending(" : HUH? no system time update \n"));
    CHECK(near_point(connecting->position, connecting->position_path[connecting->position_index]));
}

TEST_CASE("ball cameras: the event camera over the centre spot, the goal camera's height never rises")
{
    camera_fixture f("camera_ball");
    REQUIRE(f.status == 0);
    NiPoint3 ball(0, 0, 0.11f);
    // Captured by reference, so assigning to ball later moves what the camera sees.
    f.owner.ball = [&ball](float) { return ball; };
    REQUIRE(f.camera.select_behaviour(CT_SHOW_EVENT) == 0);
    c_game_cam_behaviour* event = f.camera.get_behaviour(CT_SHOW_EVENT);
    // Each frame leaves 0.95 of the distance. A distance of 25 falls below 0.001 after 198 frames,
    // so 400 are enough to come to rest.
    for (int i = 0; i < 400; ++i)
    {
        const NiPoint3 previous = event->position;
        f.frame();
        // u = (0, 0): the aim is the ball's ground point at the old height (at most 7.5).
        const NiPoint3 aim(0, 0, previous.z < 7.5f ? previous.z : 7.5f);
        const NiPoint3 d = aim - previous;
        const NiPoint3 expected = d.Length() <= 0.001f ? previous : previous + d * 0.05f;
        CHECK(near_point(event->position, expected));
    }
    // The camera stops once it is within 0.001 of its aim, so the usual tolerance of 1e-4 would be
    // too tight. Its height of 7 was below the limit of 7.5 and stayed.
    CHECK(near_point(event->position, NiPoint3(0, 0, 7), 1e-3f));
    // The goal camera enters at its path position's height 20, drops toward 12.5, never rises.
    REQUIRE(f.camera.select_behaviour(CT_GOAL) == 0);
    c_game_cam_behaviour* goal = f.camera.get_behaviour(CT_GOAL);
    float height = goal->position.z;
    // Entering has already made a step: a twentieth of the way from 20 to 12.5 gives 19.625.
    CHECK(height < 20.0f);
    for (int i = 0; i < 300; ++i)
    {
        // The ball runs from (10, 30) through the pitch centre at i = 100 and on into the other
        // half. There the direction from the centre turns round, from about (0.32, 0.95) to its
        // negative, and the aim changes sides with it.
        ball = NiPoint3(10.0f - i * 0.1f, 30.0f - i * 0.3f, 0.11f);
        const NiPoint3 previous = goal->position;
        f.frame();
        CHECK(goal->position.z <= height);
        height = goal->position.z;
        // The aim stands 25 behind the ball on the line from the pitch centre.
        const NiPoint3 u = cam_unit(NiPoint3(ball.x, ball.y, 0.0f));
        const NiPoint3 aim(ball.x - 25.0f * u.x, ball.y - 25.0f * u.y, previous.z < 12.5f ? previous.z : 12.5f);
        CHECK(near_point(goal->position, previous + (aim - previous) * 0.05f));
    }
    // Of the drop of 7.5 only 7.5 x 0.95^300 is left by now, far less than the tolerance.
    CHECK(height == doctest::Approx(12.5f).epsilon(1e-3));
}

TEST_CASE("penalty camera: looks at the goal line the ball is nearer, off it by its path position")
{
    camera_fixture f("camera_penalty");
    REQUIRE(f.status == 0);
    NiPoint3 ball(0, 39, 0.11f);
    f.owner.ball = [&ball](float) { return ball; };
    REQUIRE(f.camera.select_behaviour(CT_PENALTY) == 0);
    c_game_cam_behaviour* penalty = f.camera.get_behaviour(CT_PENALTY);
    // Entered: the goal view itself, the smoothing follows from the next frame.
    CHECK(near_point(penalty->target, NiPoint3(0, 50, 0)));
    // The path position (0, 20, 4) counts from the goal line into the pitch: 50 - 20 = 30 at this
    // end, and -50 + 20 = -30 at the other.
    CHECK(near_point(penalty->position, NiPoint3(0, 30, 4)));
    for (int i = 0; i < 200; ++i)
        f.frame();
    CHECK(near_point(f.shown_target(), NiPoint3(0, 50, 0), 1e-3f));
    // Now the line at -50 is the nearer one, so target and position both have to cross the whole
    // pitch, smoothed.
    ball = NiPoint3(0, -39, 0.11f);
    for (int i = 0; i < 400; ++i)
        f.frame();
    CHECK(near_point(f.shown_position(), NiPoint3(0, -30, 4), 1e-3f));
    CHECK(near_point(f.shown_target(), NiPoint3(0, -50, 0), 1e-3f));
}

TEST_CASE("supporter view: a rail point limited to the range, the zoom lagging behind the ball")
{
    camera_fixture f("camera_supporter");
    REQUIRE(f.status == 0);
    const NiPoint3 ball(10, 50, 0.11f);
    f.owner.ball = [&ball](float) { return ball; };
    REQUIRE(f.camera.set_user_behaviour(CT_SUPPORTER_VIEW) == 0);
    c_game_cam_supporter_view* view =
        static_cast<c_game_cam_supporter_view*>(f.camera.get_behaviour(CT_SUPPORTER_VIEW));
    const NiPoint3 ground(10, 50, 0);
    // x and z come from the sideline setting (-45, 0, 20); y follows the ball, but its 50 is
    // limited to 35.
    const NiPoint3 rail(-45, 35, 20);
    CHECK(near_point(view->position, rail));
    // Rail and ground point are (-55, -15, 20) apart, about 60.42. The zoom starts at 60 and
    // entering makes the first step, to about 60.02. The limit of 70 does not bite here, which is
    // why the loop below can leave it out.
    float zoom = 60.0f + (std::min((rail - ground).Length(), 70.0f) - 60.0f) * 0.05f;
    CHECK(view->zoom_distance == doctest::Approx(zoom));
    for (int i = 0; i < 30; ++i)
    {
        const NiPoint3 target = view->target;
        f.frame();
        zoom += ((rail - ground).Length() - zoom) * 0.05f;
        CHECK(view->zoom_distance == doctest::Approx(zoom).epsilon(1e-5));
        // The shown camera stands on the line from the ball's ground point to the rail, at the
        // lagging zoom distance and not at the rail point itself.
        CHECK(near_point(f.shown_position(), ground + cam_unit(rail - ground) * zoom));
        NiPoint3 d = ground - target;
        if (d.Length() <= 0.001f)
            d = NiPoint3(0, 0, 0);
        CHECK(near_point(view->target, target + d * 0.05f));
    }
}

TEST_CASE("enter-field camera: drifts with growing speed; the y speed stays 0")
{
    camera_fixture f("camera_enter_field");
    REQUIRE(f.status == 0);
    REQUIRE(f.camera.select_behaviour(CT_ENTER_FIELD) == 0);
    c_game_cam_enter_field* drift = static_cast<c_game_cam_enter_field*>(f.camera.get_behaviour(CT_ENTER_FIELD));
    CHECK(near_point(drift->position, NiPoint3(-30, 0, 1.8f)));
    float vx = 0.0f;
    float vz = 0.0f;
    NiPoint3 position = drift->position;
    for (int i = 0; i < 60; ++i)
    {
        f.frame(0.04f);
        // The x speed grows by 1 per second and the z speed by 0.8, so a frame of 0.04 adds 0.04
        // and 0.032.
        vx += 0.04f;
        // Within 0.001 of 1 the speed is set to exactly 1, which happens around frame 25; the sum
        // must do the same or it drifts from the camera's value.
        if ((vx - 1.0f) * (vx - 1.0f) <= 1e-6f)
            vx = 1.0f;
        vz += 0.8f * 0.04f;
        // Uses the speeds already raised in this frame; moving first would leave each position one
        // frame behind.
        position += NiPoint3(vx, 0.0f, vz) * 0.04f;
        CHECK(near_point(drift->velocity, NiPoint3(vx, 0, vz)));
        CHECK(near_point(drift->position, position));
        CHECK(near_point(f.shown_target(), NiPoint3(-35, 0, 1)));
    }
    // 60 frames bring the x speed to about 2.4, so 1 is a value it passes and not a limit.
    CHECK(drift->velocity.x > 2.0f);
}
