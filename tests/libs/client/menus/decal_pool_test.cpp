/*
 * Takes one decal pool through create, file, clear and release, comparing the layer's draw list
 * and the global decal counters after the steps. Each step starts from the filed or unfiled state
 * left by the one before, so their order matters.
 */
#include "libs/client/menus/ctrl_decal_pool.h"
#include "tests/libs/client/menus/menu_test_support.h"

#include <doctest/doctest.h>

TEST_CASE("decal pool: cleared while filed it keeps its layer for the next decals; released it drops it")
{
    MenuFixture fixture;
    RecordingWindow window;
    window.set_services(&fixture.services);
    REQUIRE(window.init_window(TestState(), 0, 0, 0, 1024, 768) == 0);
    c_control* owner = new c_control;
    owner->init(&window, 0, 0, 40, 20, -1);
    const QNVList& list = window.get_draw_list(5);
    // Starting values, so that the checks below measure only the pool's own decals.
    const int made = c_control::get_decal_init_count();
    const int shown = c_control::get_decal_show_count();
    {
        ctrl_decal_pool pool;
        pool.create(*owner, 3, nullptr);
        CHECK(list.Count() == 0);
        pool.file(*owner, 5);
        CHECK(list.Count() == 3);
        CHECK(c_control::get_decal_show_count() == shown + 3);

        pool.clear(*owner);
        CHECK(pool.count() == 0);
        CHECK(pool.is_filed());
        CHECK(list.Count() == 0);
        CHECK(c_control::get_decal_init_count() == made);
        CHECK(c_control::get_decal_show_count() == shown);

        // No second filing: the new decals join layer 5 by themselves.
        pool.create(*owner, 2, nullptr);
        CHECK(list.Count() == 2);
        CHECK(list.IndexOf(pool.get(1)) >= 0);
        CHECK(c_control::get_decal_show_count() == shown + 2);

        pool.release(*owner);
        CHECK_FALSE(pool.is_filed());
        CHECK(list.Count() == 0);
        pool.create(*owner, 1, nullptr);
        CHECK(list.Count() == 0);
        CHECK(c_control::get_decal_show_count() == shown);
    }
    // The last decal was still in the pool when the block ended, so the pool's destructor gave it
    // back.
    CHECK(c_control::get_decal_init_count() == made);
    window.release(false);
}
