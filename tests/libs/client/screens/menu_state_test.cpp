// The menu state: its start, the first entry, the areas and leaving the menus, with the
// screens the menus have, in process against the local game server.
#include "libs/client/states/m3d_state_ids.h"
#include "tests/libs/client/screens/screens_fixture.h"

#include <doctest/doctest.h>

// Uses a bare state without the fixture, as nothing may have been started. The result tells
// whether the state was released: false for 0, true for 1.
TEST_CASE("menu state: release without force before the start does nothing; with force it releases")
{
    c_menu_state state;
    CHECK_FALSE(state.release(0));
    CHECK(state.release(1));
}

TEST_CASE("menu state: leaving the menus closes every screen and asks the shell for the state")
{
    const int ids[] = {M3D_STATE_QUIT, M3D_STATE_UPDATE_RESTART, M3D_STATE_FORCED_EXIT, M3D_STATE_MENU};
    for (int id : ids)
    {
        CAPTURE(id);
        // A new fixture for each id, since leaving closes the menus and a request left from the
        // last round would satisfy the wait.
        ScreensFixture f;
        f.enter();
        f.state.exit_to_state(id);
        CHECK(f.run_until([&] { return f.requested_state() == id; }, 10000));
    }
}

TEST_CASE("menu state: the area operations record the open area")
{
    ScreensFixture f;
    CHECK(f.state.get_area() == c_menu_state::AREA_NONE);
    f.enter();
    CHECK(f.state.get_area() == c_menu_state::AREA_WORLD);
    // No frame runs between these calls: the recorded area changes within each one. Every area is
    // closed before the next is opened, and closing sets the record back to AREA_NONE.
    f.state.close_world_area();
    CHECK(f.state.get_area() == c_menu_state::AREA_NONE);
    f.state.open_account_area();
    CHECK(f.state.get_area() == c_menu_state::AREA_ACCOUNT);
    f.state.close_account_area();
    f.state.open_online_area();
    CHECK(f.state.get_area() == c_menu_state::AREA_ONLINE);
    f.state.close_online_area();
    f.state.open_lobby_area(false);
    CHECK(f.state.get_area() == c_menu_state::AREA_LOBBY);
}
