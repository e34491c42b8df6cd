#include "libs/client/menus/ctrl_context.h"
#include "libs/client/menus/ctrl_shared.h"
#include "tests/libs/client/menu_manager/menu_manager_fixture.h"

#include <doctest/doctest.h>

namespace
{
std::string calls(TestShell& shell)
{
    std::string text;
    for (const std::string& call : shell.calls)
        text += (text.empty() ? "" : "; ") + call;
    shell.calls.clear();
    return text;
}

void frame(ManagerFixture& f, int ms)
{
    MenuFixture::Advance(ms);
    f.manager.update();
}
} // namespace

TEST_CASE("requests: hide pointer, cover and switch play a tile transition, then switch the state")
{
    ManagerFixture f;
    TestScreen front;
    f.add(front, "menu_front.cml");
    f.manager.request(&front, MENU_REQUEST_OPEN, 1, 0);
    f.manager.request(nullptr, MENU_REQUEST_SHOW_POINTER, 2, 0);
    f.mouse.hide();

    // The pointer is shown only in the frame after the window has finished opening.
    f.manager.update();
    while (front.get_state() != c_control::STATE_OPEN)
    {
        CHECK_FALSE(f.mouse.is_shown());
        frame(f, 10);
    }
    CHECK_FALSE(f.mouse.is_shown());
    frame(f, 10);
    CHECK(f.mouse.is_shown());
    CHECK(f.manager.get_request_count() == 0);
    CHECK(f.menus.screen.layer_of(f.mouse.get_decal().get_polygon()) == 1);

    f.manager.request(nullptr, MENU_REQUEST_HIDE_POINTER, 2, 0);
    f.manager.request(nullptr, MENU_REQUEST_COVER, 1, 0);
    f.manager.request(nullptr, MENU_REQUEST_SWITCH_STATE, 2, 12001);
    calls(f.shell);
    frame(f, 10);
    CHECK_FALSE(f.mouse.is_shown());
    CHECK(calls(f.shell) == "stop wipes; cover 0");
    CHECK(f.menus.screen.polygon_count() == 24 * 24 + 2 * 16 * 16);
    CHECK(f.manager.get_request_count() == 2);

    frame(f, 1000); // the cover waits its 1.9 s
    CHECK(f.shell.state_id == 0);
    CHECK(front.get_state() == c_control::STATE_OPEN);
    frame(f, 1000); // the cover ends; the walk stops behind it this frame
    CHECK(f.manager.get_request_count() == 1);
    CHECK(front.get_state() == c_control::STATE_OPEN);
    frame(f, 10);
    CHECK(front.get_state() == c_control::STATE_CLOSED); // closed without animation
    CHECK(f.shell.state_id == 0);
    frame(f, 10);
    CHECK(f.shell.state_id == 12001);
    CHECK(calls(f.shell) == "state 12001");
    CHECK(ctrl_get_shared().tab_stops.Count() == 0);
    CHECK(f.manager.get_request_count() == 0);
    // The screen stays covered until the next transition.
    CHECK(f.menus.screen.polygon_count() == 24 * 24 + 2 * 16 * 16);

    // Entering again: the reveal stops the tiles and lets the new ones dissolve.
    f.manager.request(nullptr, MENU_REQUEST_REVEAL, 1, 0);
    frame(f, 10);
    CHECK(calls(f.shell) == "stop each wipe; reveal");
    for (int i = 0; i < 30; ++i)
        frame(f, 100);
    CHECK(f.manager.get_request_count() == 0);
    CHECK(f.menus.screen.polygon_count() == 0);
}

TEST_CASE("requests: a switch waits for a control's running animation once, not for ever")
{
    ManagerFixture f;
    TestScreen front;
    f.add(front, "menu_front.cml");
    f.manager.request(&front, MENU_REQUEST_OPEN, 1, 0);
    for (int i = 0; i < 100 && front.get_state() != c_control::STATE_OPEN; ++i)
        frame(f, 10);
    REQUIRE(front.get_state() == c_control::STATE_OPEN);
    // A fade of half a second has just begun when the menus leave.
    front.find_control(1, false)->start_animation(nullptr, nullptr, "f: 0.0, 1.0, 500", nullptr);
    f.manager.request(nullptr, MENU_REQUEST_SWITCH_STATE, 2, 12001);
    for (int i = 0; i < 100 && f.shell.state_id == 0; ++i)
        frame(f, 10);
    CHECK(front.get_state() == c_control::STATE_CLOSED);
    CHECK(f.shell.state_id == 12001);
}

TEST_CASE("requests: covers queue behind a running one, an unknown kind waits the last time")
{
    ManagerFixture f;
    // Kind 3 before any transition: no tiles, the pointer hidden, done at once.
    f.manager.request(nullptr, MENU_REQUEST_COVER, 2, 3);
    frame(f, 10);
    CHECK_FALSE(f.mouse.is_shown());
    CHECK(f.manager.get_request_count() == 0);
    CHECK(calls(f.shell) == "stop wipes");

    // Two covers without wait: the second starts in the walk in which the first ends.
    f.manager.request(nullptr, MENU_REQUEST_COVER, 2, 1);
    f.manager.request(nullptr, MENU_REQUEST_COVER, 2, 2);
    f.manager.request(nullptr, 12, 0, 0); // an unused type stays queued
    frame(f, 10);
    CHECK(calls(f.shell) == "stop wipes; cover 0");
    frame(f, 1300);
    CHECK(calls(f.shell).empty());
    frame(f, 200); // 1.5 s > 1.4 s
    CHECK(calls(f.shell) == "stop wipes; cover 1");
    CHECK(f.manager.get_request_count() == 2);
    frame(f, 1950);
    CHECK(f.manager.get_request_count() == 1);

    // Kind 3 after them waits the last wait (1.9 s).
    f.manager.request(nullptr, MENU_REQUEST_COVER, 2, 3);
    frame(f, 10);
    CHECK(f.manager.get_request_count() == 2);
    frame(f, 1950);
    CHECK(f.manager.get_request_count() == 1);

    CHECK(f.manager.release(0) == 1);
    CHECK(f.manager.get_request_count() == 0);
    CHECK(f.manager.release(0) == 0);
    f.manager.request(nullptr, MENU_REQUEST_COVER, 2, 3); // not initialised: dropped
    CHECK(f.manager.get_request_count() == 0);
}

TEST_CASE("manager: refuses missing parts, switch with all closed completes at once, draws the shell last")
{
    MenuFixture menus;
    TestShell shell;
    shell.services = &menus.services;
    c_m3d_mouse mouse;
    c_menu_manager manager;
    CHECK(manager.init(nullptr, &mouse, menus.renderer, 1024, 768) == 10000);
    CHECK(manager.init(&shell, nullptr, menus.renderer, 1024, 768) == 10000);
    CHECK(manager.init(&shell, &mouse, nullptr, 1024, 768) == 10000);
    const std::string errors = MenuFixture::TakeErrors();
    CHECK(errors.find("illegal NULL application ptr") != std::string::npos);
    CHECK(errors.find("illegal NULL mouse ptr") != std::string::npos);
    TestScreen window;
    CHECK(manager.add_window(TestState(), &window) == 10000);
    CHECK_FALSE(manager.on_key_down('A'));

    REQUIRE(manager.init(&shell, &mouse, menus.renderer, 2048, 1536) == 0);
    const ctrl_context& context = manager.get_context();
    CHECK(context.scale_x == 2.0f);
    CHECK(context.scale_y == 2.0f);
    // The controls' sample words reach the sound manager's numbers through the face it gives.
    CHECK(ctrl_sample_index(context, nullptr, "over") == 1);
    CHECK(ctrl_sample_index(context, nullptr, "KEY") == 2);
    CHECK(ctrl_sample_index(context, nullptr, "bang") == -1);
    // Without the manager's context: scale 1 and no sample known.
    CHECK(window.get_context().scale_x == 1.0f);
    CHECK(ctrl_sample_index(window.get_context(), nullptr, "over") == -1);
    CHECK(manager.add_window(nullptr, &window) == 10000);
    CHECK(MenuFixture::TakeErrors().find("illegal NULL state ptr") != std::string::npos);
    REQUIRE(manager.add_window(TestState(), &window) == 0);
    CHECK(&window.get_context() == &context); // every window added gets it, and so its controls
    CHECK(window.get_user_data() == menus.renderer);
    CHECK(window.get_pixel_width() == 2048);

    manager.request(nullptr, MENU_REQUEST_SWITCH_STATE, 2, 19001);
    manager.update();
    CHECK(shell.state_id == 19001);
    CHECK(manager.get_request_count() == 0);

    shell.calls.clear();
    manager.draw();
    CHECK(shell.calls == std::vector<std::string>{"screen layers"});

    manager.remove_window(&window);
    CHECK(manager.get_window_count() == 0);
    manager.remove_window(&window); // not in the list: nothing
}
