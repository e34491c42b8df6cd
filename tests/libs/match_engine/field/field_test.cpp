/*
 * Checks the pitch geometry that c_fb_field derives from its settings: lines, sector codes, corner
 * areas, set-piece spots, goals and fitted formation positions. Most cases build a field_fixture,
 * which writes the settings and one formation to a test data folder and then runs init, so their
 * checks start from a loaded field. The origin is the centre spot, with x running across the pitch
 * and y along it. The cases for refused or absent settings also read the error log, which they
 * clear first.
 */
#include <doctest/doctest.h>

#include "tests/libs/match_engine/match_test_support.h"

#include "libs/match_engine/field/c_fb_field.h"

#include "libs/foundation/tables/QNVIniFile.h"

namespace
{
// The goal, penalty area and penalty spot values differ from those the field fills in by itself,
// such as a spot at 9 m against 11 m, so a check on them shows that the text was read.
const char* const kUsualField = "Size=70.00,100.00\r\nExtraArea=5.00,10.00\r\nPenaltyArea=32.00,13.00\r\n"
                                "GoalSize=6.00,2.00,2.20\r\nGoalThickness=0.10\r\nPenaltySpot=9.00\r\n"
                                "GoalKickOffset=25.00,6.00\r\n";

struct field_fixture
{
    match_data_folder data;
    c_fb_field field;
    explicit field_fixture(const char* field_section = kUsualField)
        : data("field")
    {
        // Both files must be in place before init, which returns 5002 when the settings or the
        // formations are missing. REQUIRE ends the test case there, so no check runs on a
        // half-loaded field.
        data.write_field_db(field_section);
        data.write_formations({"4-4-2"});
        REQUIRE(field.init(data.source()) == 0);
    }
};

bool same(const NiPoint3& a, const NiPoint3& b)
{
    return a.x == doctest::Approx(b.x) && a.y == doctest::Approx(b.y) && a.z == doctest::Approx(b.z);
}
} // namespace

TEST_CASE("field reads its size and derives lines, boundary and sector size")
{
    field_fixture fixture;
    const c_fb_field& field = fixture.field;
    // Eight columns across 70 m give 8.75 and sixteen rows along 100 m give 6.25, both exact as
    // floats, so == is enough.
    CHECK(field.sector_width == 8.75f);
    CHECK(field.sector_length == 6.25f);
    CHECK(field.min_x == -35.0f);
    CHECK(field.max_x == 35.0f);
    CHECK(field.max_y == 50.0f);
    CHECK(field.min_y == -50.0f);
    CHECK(field.outer_min_x == -40.0f);
    CHECK(field.outer_max_x == 40.0f);
    CHECK(field.outer_max_y == 60.0f);
    CHECK(field.outer_min_y == -60.0f);
    CHECK(field.penalty_area.x == 32.0f);
    CHECK(field.goal_size.z == doctest::Approx(2.2f));
    CHECK(field.penalty_spot == 9.0f);
}

TEST_CASE("field sector lookup: grid codes, boundaries and outside codes")
{
    field_fixture fixture;
    struct row
    {
        NiPoint3 p;
        int sector;
    };
    // A code is column + 8 x row, with columns counted from minimum x and rows from maximum y
    // downwards. For (34.9, -49.9) the column is 69.9 / 8.75 = 7.99, cut to 7, and the row 99.9 /
    // 6.25 = 15.98, cut to 15. Points on the maximum-x or minimum-y line would give column 8 or
    // row 16 and are held at the last one.
    const row rows[] = {
        {NiPoint3(-35.0f, 50.0f, 0.0f), 0},   // on the maximum-y and minimum-x lines
        {NiPoint3(-26.25f, 43.75f, 0.0f), 9}, // on inner lines: the next column and row
        {NiPoint3(0.0f, 0.0f, 0.0f), 4 + 8 * 8},
        {NiPoint3(34.9f, -49.9f, 0.0f), 7 + 8 * 15},
        {NiPoint3(35.0f, 10.0f, 0.0f), 7 + 8 * 6},         // on the maximum-x line: last column
        {NiPoint3(-35.0f, -50.0f, 0.0f), 8 * 15},          // on the minimum-y line: last row
        {NiPoint3(-35.1f, 60.0f, 0.0f), FB_OUTSIDE_MIN_X}, // x is tested first
        {NiPoint3(35.1f, 0.0f, 0.0f), FB_OUTSIDE_MAX_X},
        {NiPoint3(0.0f, 50.1f, 0.0f), FB_OUTSIDE_MAX_Y},
        {NiPoint3(0.0f, -50.1f, 0.0f), FB_OUTSIDE_MIN_Y},
    };
    for (const row& r : rows)
    {
        CAPTURE(r.p.x);
        CAPTURE(r.p.y);
        CHECK(fixture.field.get_sector(r.p) == r.sector);
    }
}

TEST_CASE("field corner areas count the height and the spots of set pieces")
{
    field_fixture fixture;
    const c_fb_field& field = fixture.field;
    // A corner area reaches 5 m, measured in three dimensions with the limit included: 3 m along
    // the line and 4 m up make exactly 5.
    CHECK(field.get_corner_area(NiPoint3(-32.0f, 50.0f, 4.0f)) == FB_CORNER_MIN_X_MAX_Y); // 5.0 m
    CHECK(field.get_corner_area(NiPoint3(35.0f - 4.5f, 50.0f, 3.0f)) == 0);               // 5.41 m
    CHECK(field.get_corner_area(NiPoint3(33.0f, 48.0f, 0.0f)) == FB_CORNER_MAX_X_MAX_Y);
    CHECK(field.get_corner_area(NiPoint3(-34.0f, -49.0f, 0.0f)) == FB_CORNER_MIN_X_MIN_Y);
    CHECK(field.get_corner_area(NiPoint3(34.0f, -49.0f, 0.0f)) == FB_CORNER_MAX_X_MIN_Y);
    CHECK(field.get_corner_area(NiPoint3(0.0f, 0.0f, 0.0f)) == 0);

    // A throw-in is taken on the side line nearest the point, at the middle of its sector row. For
    // y = 7 the row is 43 / 6.25 = 6.88, cut to 6, and its middle is 50 - 6.5 x 6.25 = 9.375.
    CHECK(same(field.get_throw_in_spot(NiPoint3(-36.0f, 7.0f, 0.0f)), NiPoint3(-35.0f, 9.375f, 0.0f)));
    CHECK(same(field.get_throw_in_spot(NiPoint3(36.0f, -7.0f, 0.0f)), NiPoint3(35.0f, -9.375f, 0.0f)));
    CHECK(same(field.get_throw_in_spot(NiPoint3(-36.0f, 49.0f, 0.0f)), NiPoint3(-35.0f, 46.875f, 0.0f)));
    CHECK(same(field.get_throw_in_spot(NiPoint3(-36.0f, -49.0f, 0.0f)), NiPoint3(-35.0f, -46.875f, 0.0f)));

    CHECK(same(field.get_corner_spot(NiPoint3(20.0f, 51.0f, 0.0f)), NiPoint3(34.95f, 49.95f, 0.0f)));
    CHECK(same(field.get_corner_spot(NiPoint3(-20.0f, -51.0f, 0.0f)), NiPoint3(-34.95f, -49.95f, 0.0f)));
    CHECK(same(field.get_corner_spot(NiPoint3(0.0f, 51.0f, 0.0f)), NiPoint3(-34.95f, 49.95f, 0.0f)));
    // The offset counts from the side line and the goal line: 35 - 25 = 10 and 50 - 6 = 44. An x
    // of 0 goes to the minimum-x side, and y = 200 still gives 44.
    CHECK(same(field.get_goal_kick_spot(NiPoint3(20.0f, -51.0f, 0.0f)), NiPoint3(10.0f, -44.0f, 0.0f)));
    CHECK(same(field.get_goal_kick_spot(NiPoint3(0.0f, 200.0f, 0.0f)), NiPoint3(-10.0f, 44.0f, 0.0f)));
    CHECK(same(field.get_goal_kick_spot(NiPoint3(0.0f, -200.0f, 0.0f)), NiPoint3(-10.0f, -44.0f, 0.0f)));
}

TEST_CASE("goals stand on both lines with their boxes behind them")
{
    field_fixture fixture;
    // Goal 0 stands at maximum y and goal 1 at minimum y. box_near_y is the smaller y for both, so
    // for goal 1 it is the back of the box and box_far_y is the goal line.
    c_fb_goal& far_goal = fixture.field.goal(0);
    c_fb_goal& near_goal = fixture.field.goal(1);
    CHECK(far_goal.left_x == -3.0f);
    CHECK(far_goal.right_x == 3.0f);
    CHECK(far_goal.box_near_y == 50.0f);
    CHECK(far_goal.box_far_y == 52.0f);
    CHECK(near_goal.box_near_y == -52.0f);
    CHECK(near_goal.box_far_y == -50.0f);
    CHECK(same(far_goal.penalty_spot, NiPoint3(0.0f, 41.0f, 0.0f)));
    CHECK(same(near_goal.half_penalty_spot, NiPoint3(0.0f, -45.5f, 0.0f)));

    CHECK(far_goal.is_in_goal(NiPoint3(0.0f, 51.0f, 1.0f)));
    CHECK_FALSE(far_goal.is_in_goal(NiPoint3(0.0f, 51.0f, 2.2f))); // at the crossbar's height
    CHECK_FALSE(far_goal.is_in_goal(NiPoint3(0.0f, 50.0f, 1.0f))); // on the line
    CHECK(far_goal.is_in_goal_plan(NiPoint3(2.9f, 51.9f, 9.0f)));
    CHECK(near_goal.is_in_goal(NiPoint3(-2.9f, -51.0f, 0.0f)));
    CHECK(far_goal.is_in_penalty_area(NiPoint3(15.9f, 37.1f, 0.0f)));
    CHECK_FALSE(far_goal.is_in_penalty_area(NiPoint3(16.0f, 40.0f, 0.0f)));
    CHECK(near_goal.is_in_penalty_area(NiPoint3(0.0f, -40.0f, 0.0f)));
    CHECK_FALSE(near_goal.is_in_penalty_area(NiPoint3(0.0f, -36.9f, 0.0f)));
}

TEST_CASE("field refuses a one-number size and fills areas the file leaves out")
{
    clear_error_log();
    field_fixture fixture("Size=80\r\n");
    const c_fb_field& field = fixture.field;
    CHECK(error_log_has_line_ending(" : error : illegal field Size <80>, using 70.00,100.00\n"));
    CHECK(field.size.x == 70.0f);
    CHECK(field.size.y == 100.0f);
    CHECK(field.sector_length == 6.25f);
    CHECK(field.get_sector(NiPoint3(0.0f, 0.0f, 0.0f)) == 68);
    CHECK(field.penalty_area.x == doctest::Approx(40.32f));
    CHECK(field.penalty_area.y == 16.5f);
    CHECK(field.goal_size.x == doctest::Approx(7.32f));
    CHECK(field.goal_size.z == doctest::Approx(2.44f));
    CHECK(field.goal_thickness == doctest::Approx(0.12f));
    CHECK(field.penalty_spot == 11.0f);
    CHECK(field.extra_area.x == 5.0f);

    for (const char* bad : {"Size=0,100\r\n", "Size=70,-5\r\n", "Size=abc\r\n"})
    {
        c_fb_field other;
        QNVIniFile ini;
        ini.WriteString("Field", "Size", QNVString(bad).SubString(5, QNVString(bad).Length() - 7));
        other.apply_settings(ini);
        CAPTURE(bad);
        CHECK(other.size.y == 100.0f);
        // The sector depends on both sizes, so it also shows that a bad width was replaced: 36 /
        // 8.75 gives column 4 and 49 / 6.25 gives row 7.
        CHECK(other.get_sector(NiPoint3(1.0f, 1.0f, 0.0f)) == 4 + 8 * 7);
    }
}

TEST_CASE("field without its settings or formations fails its init")
{
    clear_error_log();
    match_data_folder data("field missing");
    c_fb_field field;
    CHECK(field.init(data.source()) == 5002);
    CHECK(error_log_has_line_ending(" : error : could not load inifile <Data/Game/Football/FieldDb.ini>\n"));
    CHECK(error_log_has_line_ending(" : error : could not load inifile\n"));
    // With the settings in place, init gets as far as the formations and fails there with the same
    // code, so the log is what tells the two failures apart.
    data.write_field_db(kUsualField);
    CHECK(field.init(data.source()) == 5002);
    CHECK(error_log_has_line_ending(" : error : could not initialize tactics\n"));
    CHECK_FALSE(field.debug.is_initialized());
}

TEST_CASE("field hands out fitted formation positions")
{
    clear_error_log();
    field_fixture fixture;
    c_fb_field& field = fixture.field;
    // numbered tables: file point (sector x 10 + variant [+ 1000 in table 1], player x 100)
    const NiPoint3 position = field.get_tactic_position(0, 3, 64, 1, 0);
    // The file's 1280 by 1960 area is stretched onto 70 by 100 m and centred. Its y grows towards
    // minimum y, hence the minus: 300 gives -15.3 + 50 = 34.7.
    CHECK(position.x == doctest::Approx(641.0f * 70.0f / 1280.0f - 35.0f));
    CHECK(position.y == doctest::Approx(300.0f * -100.0f / 1960.0f + 50.0f));
    CHECK(position.z == 0.0f);
    const NiPoint3 attacking = field.get_tactic_position(0, 3, 64, 1, 1);
    // 1641 lands at about 54.7, beyond the side line at 35: fitted positions are not held inside
    // the pitch.
    CHECK(attacking.x == doctest::Approx(1641.0f * 70.0f / 1280.0f - 35.0f));
    // Codes outside 0-137 read the kick-off line-up.
    CHECK(same(field.get_tactic_position(0, 0, 139, 0, 0), field.get_tactic_position(0, 0, 128, 0, 0)));
    CHECK(same(field.get_tactic_position(0, 0, -1, 0, 0), field.get_tactic_position(0, 0, 128, 0, 0)));
    CHECK_FALSE(same(field.get_tactic_position(0, 0, 137, 0, 0), field.get_tactic_position(0, 0, 128, 0, 0)));

    CHECK(same(field.get_tactic_position(4, 0, 0, 0, 0), NiPoint3(0.0f, 0.0f, 0.0f)));
    CHECK(error_log_has_line_ending(" : error : unable to locate tactic 4\n"));
    CHECK(same(field.get_tactic_position(0, 11, 0, 0, 0), NiPoint3(0.0f, 0.0f, 0.0f)));
    CHECK(same(field.get_tactic_position(0, 0, 0, 2, 0), NiPoint3(0.0f, 0.0f, 0.0f)));
    CHECK(field.get_tactic(0)->get_formation_name() == "4-4-2");
    CHECK_FALSE(field.get_tactic(1));

    field.release(false);
    CHECK_FALSE(field.debug.is_initialized());
    CHECK_FALSE(field.get_tactic(0));
}
