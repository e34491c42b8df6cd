/*
 * Sets up a menu manager with a test clock, transitions, pointer and shell; the manager is
 * initialised last because it is given the shell and the pointer. A test adds its windows, may put
 * recording probes in them, moves time on with run_until_state() and reads with take_log() what
 * the probes wrote to the shared log.
 */
#include "tests/libs/client/menu_manager/menu_manager_fixture.h"

#include "libs/client/menus/ctrl_shared.h"

#include <doctest/doctest.h>

namespace
{
float effect_clock()
{
    // The test clock counts milliseconds while the effects get seconds: 1900 becomes 1.9.
    return TestClockMs() / 1000.0f;
}
} // namespace

ManagerFixture::ManagerFixture()
{
    menus.services.effect_clock = &effect_clock;
    shell.transitions.set_services(&menus.services);
    REQUIRE(shell.transitions.init() == 0);
    c_m3d_transitions::pictures pictures;
    pictures.background = menus.pool.get_texture("background_256x256.tga");
    pictures.logo = menus.pool.get_texture("logo_128x128.tga");
    pictures.maker_logo = menus.pool.get_texture("maker_128x32.tga");
    pictures.shutdown = menus.pool.get_texture("shutdown_256x256.tga");
    shell.transitions.set_pictures(pictures);
    mouse.set_screen(&menus.screen);
    REQUIRE(mouse.init(nullptr, &menus.pool) == 10000); // the test pool has no default picture
    REQUIRE(mouse.set_texture(menus.pool.get_texture("pointer_32x32.tga"), 4.0f, 1.0f) == 0);
    mouse.show();
    shell.services = &menus.services;
    REQUIRE(manager.init(&shell, &mouse, menus.renderer, 1024, 768) == 0);
}

ManagerFixture::~ManagerFixture()
{
    manager.release(0);
    // This state is shared outside the fixture, so a pointer left here would still be there for
    // the next test.
    ctrl_get_shared().focused = nullptr;
    ctrl_get_shared().tab_stops.Clear();
}

void ManagerFixture::add(RecordingWindow& window, const std::string& script)
{
    MenuFixture::WriteScript(script);
    // Added before loading, so that the controls made from the script find the manager's context
    // in their window.
    REQUIRE(manager.add_window(TestState(), &window) == 0);
    REQUIRE(window.load_from_file(script.c_str(), nullptr, ".", nullptr, &menus.settings));
}

InputProbe* ManagerFixture::probe(c_control& parent, int x, int y, int width, int height, int id,
                                  bool tab_stop)
{
    InputProbe* probe = new InputProbe;
    // Set before init because note() uses the pointer without a null check.
    probe->log = &log;
    probe->init(&parent, x, y, width, height, id);
    probe->set_hit_rect(0, 0, width, height);
    if (tab_stop) // registered when its window opens
        probe->set_flags(probe->get_flags() | c_control::FLAG_TAB_STOP);
    return probe;
}

void ManagerFixture::run_until_state(c_control& window, int state)
{
    for (int frame = 0; frame < 200 && window.get_state() != state; ++frame)
    {
        MenuFixture::Advance(10);
        manager.update();
    }
    REQUIRE(window.get_state() == state);
}

std::string ManagerFixture::take_log()
{
    std::string text;
    for (const std::string& line : log)
        text += (text.empty() ? "" : "; ") + line;
    log.clear();
    return text;
}
