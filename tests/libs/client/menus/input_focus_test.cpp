#include "libs/client/menus/c_ctrl_group.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/ctrl_shared.h"
#include "tests/libs/client/menus/menu_test_support.h"

#include <doctest/doctest.h>

namespace
{
// A control that records the focus it is told about and the points that reach it.
class Probe : public c_control
{
public:
    std::vector<std::string> calls;
    c_control* on_focus(bool gained) override
    {
        calls.push_back(gained ? "focus" : "blur");
        return c_control::on_focus(gained);
    }
    void on_mouse_down(int x, int y, int button) override
    {
        calls.push_back("down " + std::to_string(x) + "," + std::to_string(y));
        c_control::on_mouse_down(x, y, button);
    }
    void on_mouse_leave(c_control* control, int x, int y) override
    {
        calls.push_back("leave " + std::to_string(x) + "," + std::to_string(y));
        c_control::on_mouse_leave(control, x, y);
    }
};

Probe* add_probe(c_control& parent, int x, int y, int width, int height, int id)
{
    Probe* probe = new Probe;
    probe->init(&parent, x, y, width, height, id);
    probe->set_hit_rect(0, 0, width, height);
    return probe;
}
} // namespace

TEST_CASE("hit search: strict edges, later siblings win, deeper hits first, hidden and disabled skipped")
{
    MenuFixture fixture;
    RecordingWindow window;
    window.set_services(&fixture.services);
    REQUIRE(window.init_window(TestState(), 0, 0, 0, 1024, 768) == 0);
    Probe* back = add_probe(window, 100, 100, 100, 100, 1);
    Probe* inner = add_probe(*back, 10, 10, 20, 20, 2);
    Probe* front = add_probe(window, 150, 150, 100, 100, 3);
    window.show();

    struct hit_case
    {
        int x, y;
        int id; // -1: nothing
    };
    const hit_case cases[] = {
        {100, 150, -1},                // on the left edge: outside
        {101, 150, 1},  {199, 199, 3}, // both accept: the later sibling
        {115, 115, 2},                 // the deeper hit inside the earlier sibling
        {110, 115, 1},                 // on the inner edge: the back panel
        {250, 200, -1}, {160, 250, -1},
    };
    for (const hit_case& entry : cases)
    {
        CAPTURE(entry.x);
        CAPTURE(entry.y);
        c_control* found = window.find_control_at(&window, entry.x, entry.y);
        CHECK((found ? found->get_id() : -1) == entry.id);
    }

    front->set_enabled(false);
    CHECK(window.find_control_at(&window, 199, 199) == back);
    front->set_enabled(true);
    front->set_visible(false);
    CHECK(window.find_control_at(&window, 199, 199) == back);
    inner->set_input(false);
    CHECK(window.find_control_at(&window, 115, 115) == back);

    // A text never takes the mouse; a hit rectangle is in pixels, unscaled.
    c_ctrl_text* label = new c_ctrl_text;
    label->init(&window, 400, 400, 100, 20, 4);
    label->set_hit_rect(0, 0, 100, 20);
    label->show();
    CHECK(window.find_control_at(&window, 450, 410) == nullptr);
}

TEST_CASE("focus: holders keep their byte, plain controls ask their parents, hiding drops it")
{
    MenuFixture fixture(2048, 1536);
    RecordingWindow window;
    window.set_services(&fixture.services);
    window.set_context(&fixture.context);
    REQUIRE(window.init_window(TestState(), 0, 0, 0, 1024, 768) == 0);
    Probe* holder = add_probe(window, 0, 0, 100, 100, 1);
    holder->set_flags(c_control::FLAG_FOCUS_HOLDER);
    Probe* part = add_probe(*holder, 10, 10, 20, 20, 2);
    Probe* other = add_probe(window, 200, 0, 50, 50, 3);
    window.show();

    CHECK(part->on_focus(true) == nullptr); // the holder keeps its byte, answers none
    CHECK(holder->has_focus());
    holder->set_focus(true);
    CHECK(c_control::get_focused() == holder);
    other->set_focus(true);
    CHECK(c_control::get_focused() == other);
    CHECK_FALSE(holder->has_focus());
    // set_focus(false) on a control without the focus still leaves nobody focused.
    holder->set_focus(false);
    CHECK(c_control::get_focused() == nullptr);

    other->set_focus(true);
    other->calls.clear();
    other->hide();
    CHECK(c_control::get_focused() == nullptr);
    CHECK(other->calls == std::vector<std::string>{"blur"});

    // A press travels up in the parent's pixel frame (the part sits 20 pixels in at this
    // scale), and so does a leave.
    part->on_mouse_down(3, 4, 1);
    CHECK(holder->calls.back() == "down 23,24");
    part->on_mouse_leave(part, 3, 4);
    CHECK(holder->calls.back() == "leave 23,24");
}

TEST_CASE("tab stops: registered in opening order, removed on close and with the control")
{
    MenuFixture fixture;
    RecordingWindow first;
    RecordingWindow second;
    first.set_services(&fixture.services);
    REQUIRE(first.init_window(TestState(), 0, 0, 0, 1024, 768) == 0);
    second.set_services(&fixture.services);
    REQUIRE(second.init_window(TestState(), 0, 0, 0, 1024, 768) == 0);
    Probe* a = add_probe(first, 0, 0, 10, 10, 1);
    Probe* b = add_probe(first, 0, 0, 10, 10, 2);
    c_ctrl_group* group = new c_ctrl_group;
    group->init(&second);
    CHECK(group->get_layer() == 18);
    Probe* c = add_probe(*group, 0, 0, 10, 10, 3);
    CHECK(c->get_layer() == 17);
    for (Probe* probe : {a, b, c})
        probe->set_flags(c_control::FLAG_TAB_STOP);
    add_probe(first, 0, 0, 10, 10, 4); // no tab stop

    second.open();
    first.open();
    QNVList& stops = c_control::get_tab_stops();
    REQUIRE(stops.Count() == 3);
    CHECK(stops.Get(0) == c);
    CHECK(stops.Get(1) == a);
    CHECK(stops.Get(2) == b);

    first.close(false);
    CHECK(stops.Count() == 1);
    first.open();
    a->set_focus(true);
    a->release(false); // no shared list keeps a released control
    CHECK(stops.IndexOf(a) < 0);
    CHECK(c_control::get_focused() == nullptr);
}
