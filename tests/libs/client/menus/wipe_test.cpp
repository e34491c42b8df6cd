/*
 * Starts wipes on a loaded form, moves the clock and reads back where the edge, the trail lines
 * and the cover lie. WipeForm supplies the window and its controls; a test then calls wipe_on or
 * wipe_off, advances the time and calls update(0) before it checks positions. Settings may hold
 * random values, which a start turns into definite ones, readable under MODE_IDLE. The same tests
 * check when a wipe takes presses and when it gives them back.
 */
#include "libs/client/menus/c_ctrl_wipe.h"
#include "tests/libs/client/menus/menu_test_support.h"

#include <doctest/doctest.h>

#include <algorithm>

namespace
{
// The fixture is declared before the window, so it is built first and destroyed last. The three
// pointers refer to controls found in the window and are used while the form lives.
struct WipeForm
{
    MenuFixture fixture;
    RecordingWindow window;
    c_ctrl_wipe* wipe = nullptr;
    c_ctrl_wipe* part = nullptr;
    c_control* panel = nullptr;

    WipeForm()
    {
        MenuFixture::WriteScript("menu_wipe.cml");
        REQUIRE(fixture.Load(window, "menu_wipe.cml"));
        // A control of another class gives null here just as a missing one does, so the REQUIREs
        // below catch both and the tests can use the pointers unchecked.
        wipe = dynamic_cast<c_ctrl_wipe*>(window.find_control(80, true));
        part = dynamic_cast<c_ctrl_wipe*>(window.find_control(82, true));
        panel = window.find_control(81, true);
        REQUIRE(wipe);
        REQUIRE(part);
        REQUIRE(panel);
    }

    bool notified(c_control* control) const
    {
        return std::find(window.notified.begin(), window.notified.end(), control) != window.notified.end();
    }
};

// Both sides must be zero: a piece 0 wide and 768 high does not count as empty.
bool empty(c_xni_decal& piece)
{
    return piece.get_width() == 0 && piece.get_height() == 0;
}
} // namespace

TEST_CASE("wipe: a left-to-right wipe on sweeps its edge, covers behind it and notifies at its end")
{
    WipeForm form;
    c_ctrl_wipe& wipe = *form.wipe;
    CHECK(wipe.get_settings(c_ctrl_wipe::MODE_ON).line_count == 14); // 20 is at most 14
    // An idle wipe lets presses through, even at a point inside its area.
    CHECK_FALSE(wipe.hit_test(0, 0));
    CHECK(wipe.get_mode() == c_ctrl_wipe::MODE_IDLE);

    wipe.wipe_on();
    CHECK(wipe.get_mode() == c_ctrl_wipe::MODE_ON);
    CHECK(wipe.get_edge().get_width() == 2);
    CHECK(wipe.get_edge().get_height() == 768);
    CHECK(wipe.get_line(13).get_height() == 768);
    // While it runs the wipe takes the press, over the panel it lies on.
    CHECK(form.window.find_control_at(&form.window, 125, 125) == &wipe);

    struct sweep_case
    {
        int ms;
        int edge;
    };
    // 1024 x (t / 600)^2 from rest, then 100 ms at the end.
    const sweep_case cases[] = {{200, 113}, {250, 177}, {600, 1024}, {699, 1024}};
    // The times in the table count from the start of the wipe, so the clock advances by the
    // difference: 200, 50, 350 and 99 ms. Positions drop the fraction, as in 1024 x (200 / 600)^2
    // = 113.8, which gives 113.
    int now = 0;
    for (const sweep_case& c : cases)
    {
        CAPTURE(c.ms);
        MenuFixture::Advance(c.ms - now);
        now = c.ms;
        wipe.update(0);
        CHECK(wipe.get_x() == c.edge);
        CHECK(wipe.get_edge().get_x() == c.edge);
        CHECK(wipe.get_cover().get_x() == 0);
        CHECK(wipe.get_cover().get_width() == c.edge);
        CHECK(wipe.get_cover().get_height() == 768);
        CHECK_FALSE(form.notified(&wipe));
    }
    // This is millisecond 700, the 600 of the sweep and the 100 of the hold. At 699 the edge had
    // long arrived, but the notice was still due.
    MenuFixture::Advance(1);
    wipe.update(0);
    CHECK(form.notified(&wipe));
    CHECK(wipe.get_mode() == c_ctrl_wipe::MODE_IDLE);
    // The area stays covered; presses reach the panel again.
    CHECK(wipe.get_cover().get_width() == 1024);
    CHECK(form.window.find_control_at(&form.window, 125, 125) == form.panel);
}

TEST_CASE("wipe: trail lines lag, a wipe off uncovers and empties every piece at its end")
{
    WipeForm form;
    c_ctrl_wipe& wipe = *form.wipe;
    wipe.wipe_on();
    MenuFixture::Advance(200);
    wipe.update(0);
    // Trail: line i follows i milliseconds behind the edge.
    CHECK(wipe.get_line(0).get_x() == 113);
    CHECK(wipe.get_line(13).get_x() == wipe.get_animation().position_at(c_control_animation::TRACK_X, 187));
    CHECK(wipe.get_line(13).get_x() < 113);
    // At 800 ms the wipe on is past its 700 and finished, so the wipe off starts from a fully
    // covered area.
    MenuFixture::Advance(600);
    wipe.update(0);

    // "lefttoright" in small letters names no direction: the wipe off keeps a random one.
    const c_ctrl_wipe::settings& off = wipe.get_settings(c_ctrl_wipe::MODE_OFF);
    CHECK(off.direction == c_ctrl_wipe::RANDOM_DIRECTION);
    CHECK(off.line_count == 3);
    wipe.wipe_off();
    // The stored settings keep the random mark; the direction drawn for this run is read under
    // MODE_IDLE.
    const int direction = wipe.get_settings(c_ctrl_wipe::MODE_IDLE).direction;
    CHECK(direction >= 0);
    CHECK(direction <= 3);
    CHECK(wipe.get_settings(c_ctrl_wipe::MODE_IDLE).type == c_ctrl_wipe::NOISE);
    // Fewer lines than before: those beyond the count are emptied.
    CHECK_FALSE(empty(wipe.get_line(2)));
    CHECK(empty(wipe.get_line(3)));
    CHECK(empty(wipe.get_line(13)));
    MenuFixture::Advance(150);
    wipe.update(0);
    // The direction is random, so the cover may shrink in width or in height; the sum holds for
    // either.
    CHECK(wipe.get_cover().get_width() + wipe.get_cover().get_height() > 0);
    MenuFixture::Advance(250);
    wipe.update(0);
    CHECK(wipe.get_mode() == c_ctrl_wipe::MODE_IDLE);
    // Unlike a wipe on, which leaves its cover in place, a finished wipe off leaves no piece
    // behind.
    CHECK(empty(wipe.get_cover()));
    CHECK(empty(wipe.get_edge()));
    CHECK(empty(wipe.get_line(0)));
}

TEST_CASE("wipe: random types and directions are drawn anew at every start")
{
    WipeForm form;
    c_ctrl_wipe& wipe = *form.wipe;
    c_ctrl_wipe::settings record;
    wipe.parse_wipe_params(record, "RANDOM", "RANDOM", 500, 2, 4);
    CHECK(record.type == c_ctrl_wipe::RANDOM_TYPE);
    wipe.parse_wipe_params(record, "SIDEWAYS", "WOBBLE", 500, 2, -3);
    CHECK(record.direction == c_ctrl_wipe::RANDOM_DIRECTION);
    // A negative count becomes 0; with the 20 cut to 14 in the first test, counts stay within 0 to
    // 14.
    CHECK(record.line_count == 0);
    wipe.parse_wipe_params(record, "RANDOM", "RANDOM", 500, 2, 4);
    // A fixed seed repeats the same draws on each run, so the checks on 40 draws can't fail by
    // chance now and then.
    wipe.set_random_seed(7);
    int types[2] = {0, 0};
    int directions[4] = {0, 0, 0, 0};
    for (int i = 0; i < 40; ++i)
    {
        // The record must stay random: if a draw were written back into it, the later rounds would
        // repeat the first.
        wipe.apply_wipe_params(record);
        const c_ctrl_wipe::settings& active = wipe.get_settings(c_ctrl_wipe::MODE_IDLE);
        // These are REQUIREs because the values index the arrays below.
        REQUIRE(active.type >= 0);
        REQUIRE(active.type <= 1);
        REQUIRE(active.direction >= 0);
        REQUIRE(active.direction <= 3);
        ++types[active.type];
        ++directions[active.direction];
    }
    CHECK(types[0] > 0);
    CHECK(types[1] > 0);
    CHECK(std::count(directions, directions + 4, 0) == 0);
}

TEST_CASE("wipe: the cover of an area off the origin ends at the edge; no animations, no armed wipe")
{
    WipeForm form;
    c_ctrl_wipe& part = *form.part;
    part.wipe_on();
    MenuFixture::Advance(200);
    part.update(0);
    // 100 x (200 / 400)^2 = 25 rows down from the area's top.
    CHECK(part.get_y() == 225);
    CHECK(part.get_edge().get_y() == 225);
    CHECK(part.get_edge().get_x() == 100);
    CHECK(part.get_cover().get_y() == 200);
    // The height is measured from the area's top, 225 - 200 = 25. An area at the origin would not
    // tell this apart from the edge's own position.
    CHECK(part.get_cover().get_height() == 25);
    CHECK(part.get_cover().get_width() == 200);
    CHECK(part.get_line(0).get_x() == 100);

    // After a close without animation the window allows none: a wipe does not start and so
    // does not take presses it would never give back.
    form.window.close(false);
    form.wipe->wipe_on();
    CHECK(form.wipe->get_mode() == c_ctrl_wipe::MODE_IDLE);
    CHECK_FALSE(form.wipe->hit_test(10, 10));
}
