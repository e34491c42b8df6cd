/*
 * Shows that menu windows take their clock and activity check from the xni_services object they
 * were given, not from anything shared by the process. Two windows load the same script with
 * different services, and then one clock or activity flag changes at a time while both windows are
 * updated and drawn. The lambdas read local variables by reference, so those variables and the
 * services are declared before the windows and outlive them.
 */
#include "libs/client/menus/c_ctrl_window.h"
#include "libs/client/engines/xni_services.h"
#include "tests/libs/client/menus/menu_test_support.h"

#include <doctest/doctest.h>

TEST_CASE("services: two menu sets run on their own clocks and activity and share neither")
{
    MenuFixture fixture;
    MenuFixture::WriteScrambled("menu_two_sets.cml", "<window <control type=line width=5 height=5>>\r\n");

    float first_ms = 1000.0f;
    float second_ms = 50000.0f;
    bool second_active = true;
    xni_services first;
    first.clock = [&] { return first_ms; };
    first.texture_pool = &fixture.pool;
    xni_services second;
    second.clock = [&] { return second_ms; };
    second.is_active = [&] { return second_active; };
    second.texture_pool = &fixture.pool;

    RecordingWindow a, b;
    a.set_services(&first);
    b.set_services(&second);
    a.set_user_data(fixture.renderer);
    b.set_user_data(fixture.renderer);
    REQUIRE(a.init_window(TestState(), 0, 0, 0, 1024, 768) == 0);
    REQUIRE(b.init_window(TestState(), 0, 0, 0, 1024, 768) == 0);
    REQUIRE(a.load_from_file("menu_two_sets.cml", nullptr, ".", nullptr, &fixture.settings));
    REQUIRE(b.load_from_file("menu_two_sets.cml", nullptr, ".", nullptr, &fixture.settings));
    // The loaded controls read what their window was given.
    CHECK(a.get_control(0)->get_services() == &first);
    CHECK(b.get_control(0)->get_services() == &second);

    a.open();
    b.open();
    // Only the first clock moves, so the second window must still read 0. Elapsed time counts from
    // open, not from the clock's own value.
    first_ms += 300.0f;
    a.update(0);
    b.update(0);
    CHECK(a.get_elapsed_time() == 300);
    CHECK(b.get_elapsed_time() == 0);
    second_ms += 40.0f;
    a.update(0);
    b.update(0);
    CHECK(a.get_elapsed_time() == 300);
    CHECK(b.get_elapsed_time() == 40);

    // One application going inactive stops only its own windows drawing.
    const int layer = a.get_control(0)->get_layer();
    second_active = false;
    fixture.renderer->Clear();
    CHECK(a.draw_layer(fixture.renderer, layer, true) == 1);
    CHECK(fixture.renderer->DrawCount() == 1);
    // The entry is still counted for the inactive set, but the renderer's draw count stays at 1.
    CHECK(b.draw_layer(fixture.renderer, layer, true) == 1);
    CHECK(fixture.renderer->DrawCount() == 1);

    a.release(false);
    b.release(false);
}
