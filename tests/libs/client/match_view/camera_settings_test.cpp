/*
 * Runs c_game_camera and its behaviours from settings text to finished camera position, and checks
 * the aim arithmetic of the free-action camera on its own. A camera_test_owner is given the
 * settings text, init reads it through the owner and sets up the behaviours, and the tests then
 * look at their fields, at the error log or at the result of update. The order matters: settings
 * and owner flags come before init, and the clock is stepped before update. The aim tests call
 * game_cam_free_action_aim directly, first with fixed limits and then with those loaded from
 * Camera.ini, where the resulting view is tested against a grid of points in the goal.
 */
#include "libs/client/match_view/camera/c_game_cam_free_action.h"
#include "libs/client/match_view/camera/c_game_cam_path.h"
#include "libs/client/match_view/camera/c_game_cam_views.h"
#include "libs/client/match_view/camera/c_game_camera.h"
#include "libs/engine/core/math/NiMath.h"
#include "libs/engine/core/scene/NiNode.h"
#include "tests/libs/client/match_view/camera_test_support.h"

#include <doctest/doctest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

TEST_CASE("camera settings: bad values give the defaults, never a crash")
{
    // One valid target and 10002 positions one unit apart, all well formed, so only the number of
    // points can trouble the loader. The path size check below holds the result to kMaxPathPoints.
    std::string huge_path = "[c_game_cam_kick_off]\npath_target0=0,0,0\n";
    for (int i = 0; i < 10002; ++i)
        huge_path += "path_position" + std::to_string(i) + "=" + std::to_string(i) + ",0,10\n";
    struct row
    {
        const char* name;
        std::string text;
    };
    // The numeric texts fail in different ways: words, an empty value, nan and inf, 1e999 which is
    // too large even for a double, and 1e40 which fits a double but not a float. The last row
    // breaks the line syntax itself, with missing keys, missing values and an unclosed section.
    const row rows[] = {
        {"no sections", "; nothing\n"},
        {"non-numbers", "[c_game_cam_connecting]\nposition_change_max_speed=fast\ntarget_change_max_speed=\n"
                        "[c_game_cam_supporter_view]\nmax_range_y=wide\nsideline=1e999,nan,x\n"
                        "position_damping=inf\n"
                        "[c_game_cam_free_action]\nthrow_height=high\nthrow_direction=1e40,1e40,1e40\n"},
        {"huge path", huge_path},
        {"junk lines", "[c_game_cam_kick_off]\n=\n==\npath_position0\npath_target0=,,,,\n[\n]\n"},
    };
    for (const row& r : rows)
    {
        CAPTURE(r.name);
        camera_test_owner owner("camera_bad_settings");
        owner.write_settings(r.text);
        NiPointer<NiNode> root = new NiNode;
        c_game_camera camera;
        // Init has to succeed on bad text too. REQUIRE ends the test here otherwise, because the
        // lines below dereference the behaviours without a null check.
        REQUIRE(camera.init(&owner, root) == 0);
        const c_game_cam_connecting* connecting =
            static_cast<const c_game_cam_connecting*>(camera.get_behaviour(CT_CONNECTING));
        // The same numbers are expected for every row, so a missing section, a missing key, a word
        // and an empty value must all end at the same default.
        CHECK(connecting->position_speed_limit == 20.0f);
        CHECK(connecting->target_speed_limit == 20.0f);
        CHECK(connecting->min_camera_distance == 2.5f);
        const c_game_cam_supporter_view* view =
            static_cast<const c_game_cam_supporter_view*>(camera.get_behaviour(CT_SUPPORTER_VIEW));
        CHECK(view->max_range_y == 35.0f);
        // The text inf can parse as a number, so this row also shows that a non-finite damping is
        // replaced by 0.05 and not stored.
        CHECK(view->position_damping == 0.05f);
        const c_game_cam_free_action* free_action =
            static_cast<const c_game_cam_free_action*>(camera.get_behaviour(CT_FREE_ACTION));
        CHECK(free_action->kinds[c_game_cam_free_action::KIND_THROW].height == 2.5f);
        CHECK(near_point(free_action->kinds[c_game_cam_free_action::KIND_THROW].direction, NiPoint3(0, 0, 0)));
        const c_game_cam_path* kick_off = static_cast<const c_game_cam_path*>(camera.get_behaviour(CT_KICK_OFF));
        CHECK(kick_off->position_path.size() <= static_cast<size_t>(c_game_cam_path::kMaxPathPoints));
        // Every behaviour runs with what it got.
        camera.set_pitch_bounds(-35, -50, 35, 50);
        // One camera goes through the ids in turn without a new init, so each behaviour starts
        // from whatever state the one before it left behind.
        for (int id = 0; id <= 9; ++id)
        {
            camera.select_behaviour(id);
            for (int i = 0; i < 3; ++i)
            {
                owner.time.step(0.04f);
                CHECK(camera.update(owner.time.clock.get_game_time()) == 0);
            }
        }
    }
    // The sideline given as words reads as the origin (numbers that are no numbers read 0).
    camera_test_owner owner("camera_bad_point");
    // Points differ from single numbers here: throw_height=high falls back to its default 2.5,
    // while each unreadable component of a point becomes 0.
    owner.write_settings("[c_game_cam_supporter_view]\nsideline=a,b,c\n");
    NiPointer<NiNode> root = new NiNode;
    c_game_camera camera;
    REQUIRE(camera.init(&owner, root) == 0);
    const c_game_cam_supporter_view* view =
        static_cast<const c_game_cam_supporter_view*>(camera.get_behaviour(CT_SUPPORTER_VIEW));
    CHECK(near_point(view->sideline, NiPoint3(0, 0, 0)));
}

TEST_CASE("camera settings: the file, the decal and the path cameras' points decide what init does")
{
    {
        // No file: the free-action camera cannot be set up, so neither can the camera.
        camera_test_owner owner("camera_no_file");
        NiPointer<NiNode> root = new NiNode;
        c_game_camera camera;
        // Emptied first so that the lines found below can only come from this init.
        clear_error_log();
        CHECK(camera.init(&owner, root) == 10000);
        // The failure is logged at several levels, from the unreadable file up to the behaviour
        // list. Only line endings are compared, but those must match to the letter, spelling and
        // trailing spaces included, so a changed message needs the same change here.
        CHECK(error_log_has_line_ending(" : error : could not load inifile </Data/Game/Football/Camera.ini>\n"));
        CHECK(error_log_has_line_ending(" : unable to load thecamera settings\n"));
        CHECK(error_log_has_line_ending(" : error : unable to add behaviour: CT_FREE_ACTION\n"));
        CHECK(error_log_has_line_ending(" : error : failed defining camera_behaviours\n"));
        CHECK_FALSE(camera.is_initialized());
    }
    {
        camera_test_owner owner("camera_no_decal");
        // Complete settings leave the missing decal as the only reason for init to fail.
        owner.write_settings(camera_test_settings());
        owner.has_decal = false;
        NiPointer<NiNode> root = new NiNode;
        c_game_camera camera;
        clear_error_log();
        CHECK(camera.init(&owner, root) == 10000);
        CHECK(error_log_has_line_ending(" : error : no ground decal for m_debug_target \n"));
        // The decal is still missing and the log was not cleared, but the null scene has a message
        // of its own, so finding it proves that this second call reported the scene.
        CHECK(camera.init(&owner, nullptr) == 10000);
        CHECK(error_log_has_line_ending(" : error : scene ptr was not initiliazed\n"));
    }
    // Path cameras without points log it and stay usable; the penalty camera keeps its place.
    camera_test_owner owner("camera_no_paths");
    // Two bare section headers are enough for init to succeed, whereas the missing file above
    // makes it fail.
    owner.write_settings("[c_game_cam_free_action]\n[c_game_cam_supporter_view]\n");
    NiPointer<NiNode> root = new NiNode;
    c_game_camera camera;
    clear_error_log();
    REQUIRE(camera.init(&owner, root) == 0);
    CHECK(error_log_has_line_ending(" : no initial position given inifile </Data/Game/Football/Camera.ini>\n"));
    CHECK(owner.decal.texture == "data\\game\\graphics\\decal_freetarget.tga");
    CHECK(owner.decal.texture_flags == 272u);
    CHECK(owner.decal.scale == 1.0f);
    // A place away from the origin is set before the behaviour is selected, so a penalty camera
    // that fell back to zero for want of points would be noticed.
    camera.get_xni_camera()->set_position(NiPoint3(1, 2, 3));
    REQUIRE(camera.select_behaviour(CT_PENALTY) == 0);
    owner.time.step(0.04f);
    camera.update(owner.time.clock.get_game_time());
    CHECK(near_point(camera.get_behaviour(CT_PENALTY)->position, NiPoint3(1, 2, 3), 1e-3f));
}

TEST_CASE("free-action aim: the angle limit, the wrap past 180 degrees and the radii")
{
    // Standing away from the origin, the player exposes any result that forgets to add his
    // position.
    const NiPoint3 player(10, 20, 0);
    const float heading = 0.0f; // along +y
    struct row
    {
        const char* name;
        float aim_angle; // degrees from +y toward +x
        float aim_distance;
        float expected_angle;
        float expected_radius;
        // Kept apart from expected_radius because the decal is raised to the minimum radius but
        // not cut at the maximum.
        float decal_distance;
    };
    // With a limit of 30 degrees and radii of 3 to 40, an aim at 190 first becomes -170 and then
    // -30; limiting without the wrap would give +30, the wrong side. An aim 60 away puts the
    // target at 40 and leaves the decal at 60.
    const row rows[] = {
        {"straight ahead", 0.0f, 20.0f, 0.0f, 20.0f, 20.0f},
        {"within the limit", 20.0f, 20.0f, 20.0f, 20.0f, 20.0f},
        {"170 to one side", 170.0f, 20.0f, 30.0f, 20.0f, 20.0f},
        {"190 wraps to -170", 190.0f, 20.0f, -30.0f, 20.0f, 20.0f},
        {"inside the min radius", 10.0f, 1.0f, 10.0f, 3.0f, 3.0f},
        {"beyond the max radius", -10.0f, 60.0f, -10.0f, 40.0f, 60.0f},
    };
    const float to_radians = 3.141596f / 180.0f;
    for (const row& r : rows)
    {
        CAPTURE(r.name);
        const NiPoint3 along(NiSin(r.aim_angle * to_radians), NiCos(r.aim_angle * to_radians), 0.0f);
        const game_cam_free_aim aim =
            game_cam_free_action_aim(player, player + along * r.aim_distance, heading, 30.0f, 3.0f, 40.0f, 8.0f, 2.5f);
        const NiPoint3 u(NiSin(r.expected_angle * to_radians), NiCos(r.expected_angle * to_radians), 0.0f);
        CHECK(near_point(aim.target, player + u * r.expected_radius, 1e-3f));
        // The camera stands 8 behind the player, opposite the limited direction and not the raw
        // aim. Straight ahead this gives (10, 12, 2.5).
        CHECK(near_point(aim.position, NiPoint3(player.x - 8.0f * u.x, player.y - 8.0f * u.y, 2.5f), 1e-3f));
        // The decal follows the raw aim even past the angle limit: aimed at 170 degrees it lies in
        // that direction, while the target lies at 30.
        CHECK(near_point(aim.decal, player + along * r.decal_distance, 1e-3f));
    }
}

TEST_CASE("free-action camera with our settings: the keeper's own goal and net stay out of the picture")
{
    // The keeper with the ball stands anywhere in his area, often right on his goal line; the
    // camera behind him must not look at the pitch through his goal's frame and net.
    const auto read = [](const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        // Stops on an unopened file, which would otherwise pass on empty text as the settings.
        REQUIRE(in);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    camera_test_owner owner("camera_our_settings");
    owner.write_settings(read(KV_MATCH_DATA_SOURCE "/Camera.ini"));
    NiPointer<NiNode> root = new NiNode;
    c_game_camera camera;
    REQUIRE(camera.init(&owner, root) == 0);
    // This reference points into the behaviour obtained from the camera, so the camera has to
    // outlive its use in the loops.
    const game_cam_free_kind& kind = static_cast<const c_game_cam_free_action*>(camera.get_behaviour(CT_FREE_ACTION))
                                         ->kinds[c_game_cam_free_action::KIND_GOAL_KICK];
    // FieldDb.ini: the goal line at y 50, the goal 6 wide (posts 0.12 thick), 2.2 high and 2
    // deep; the widest lens of the game's cameras (0.25 either way at unit distance) and the
    // match camera's near plane.
    const float line = 50.0f, half_width = 3.12f, height = 2.2f, depth = 2.0f;
    const float lens = 0.25f, near_plane = 2.0f;
    const float to_radians = 3.141596f / 180.0f;
    int aims = 0, seen_aims = 0;
    std::string first_seen;
    for (const float keeper_x : {-3.0f, 0.0f, 3.0f})
        for (const float keeper_y : {line - 0.3f, line - 6.0f, line - 16.0f})
            for (float angle = -90.0f; angle <= 90.0f; angle += 15.0f)
                for (const float distance : {1.0f, 8.0f, 20.0f, 60.0f})
                {
                    const NiPoint3 keeper(keeper_x, keeper_y, 0.0f);
                    // Heading 180: toward the pitch from the goal at +y.
                    const NiPoint3 along(NiSin((180.0f + angle) * to_radians), NiCos((180.0f + angle) * to_radians),
                                         0.0f);
                    const game_cam_free_aim aim =
                        game_cam_free_action_aim(keeper, keeper + along * distance, 180.0f, kind.max_angle,
                                                 kind.min_radius, kind.max_radius, kind.distance, kind.height);
                    NiPoint3 ahead = aim.target - aim.position;
                    ahead.Normalize();
                    // For a view along +y this cross product gives +x, so the order of the
                    // operands decides which side is right. A tilted view makes the product
                    // shorter than 1, hence the normalising; up needs none, being the product of
                    // two perpendicular unit vectors.
                    NiPoint3 right = ahead.Cross(NiPoint3(0.0f, 0.0f, 1.0f));
                    right.Normalize();
                    const NiPoint3 up = right.Cross(ahead);
                    ++aims;
                    bool seen = false;
                    // Samples the goal as a box of 9 by 5 by 5 points. The extra 0.01 in the
                    // bounds keeps the far edge in when the float steps add up to slightly more
                    // than the limit.
                    for (float x = -half_width; x <= half_width + 0.01f; x += half_width / 4.0f)
                        for (float y = line; y <= line + depth + 0.01f; y += depth / 4.0f)
                            for (float z = 0.0f; z <= height + 0.01f; z += height / 4.0f)
                            {
                                const NiPoint3 v = NiPoint3(x, y, z) - aim.position;
                                const float d = v.Dot(ahead);
                                // A point is in the picture when it lies beyond the near plane and
                                // its sideways and upward offsets are both under a quarter of its
                                // depth, for example under 2.5 at depth 10. Testing seen first
                                // makes one hit settle the aim, so later points are skipped.
                                if (seen || d <= near_plane || std::fabs(v.Dot(right)) >= lens * d ||
                                    std::fabs(v.Dot(up)) >= lens * d)
                                    continue;
                                seen = true;
                                if (first_seen.empty())
                                    first_seen = "keeper at " + std::to_string(keeper_x) + ", " +
                                                 std::to_string(keeper_y) + " aiming " + std::to_string(angle) +
                                                 " degrees, " + std::to_string(distance) + " m: the goal at " +
                                                 std::to_string(x) + ", " + std::to_string(y) + ", " +
                                                 std::to_string(z);
                            }
                    seen_aims += seen ? 1 : 0;
                }
    // Has to stand before the checks, since doctest prints captured values only for assertions
    // that follow in the same scope.
    CAPTURE(first_seen);
    CHECK(seen_aims == 0);
    // Guards against a loop that ran short and so found nothing: 3 x 3 x 13 x 4 = 468 aims. The 13
    // angles include +90 because multiples of 15 are exact in float.
    CHECK(aims == 3 * 3 * 13 * 4);
}
