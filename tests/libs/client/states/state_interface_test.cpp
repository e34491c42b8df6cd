/*
 * Drives c_m3d_state through the calls a shell makes (init, enter, update, leave, release) and
 * checks the base class's answers. RecordingState logs the main calls and passes most of them on,
 * so order and base behaviour are tested together. Entry times come from the float that the
 * services' state_clock points to, which lets a case move time by assigning to it. The last case
 * checks which state ids have an object behind them.
 */
#include "libs/client/engines/xni_services.h"
#include "libs/client/states/c_m3d_state.h"
#include "libs/client/states/m3d_state_ids.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace
{
// A state that keeps the base's answers and records what the shell called.
class RecordingState : public c_m3d_state
{
public:
    std::vector<std::string> calls;

    int enter() override
    {
        calls.push_back("enter");
        return c_m3d_state::enter();
    }
    int leave() override
    {
        calls.push_back("leave");
        return c_m3d_state::leave();
    }
    int update() override
    {
        calls.push_back("update");
        return c_m3d_state::update();
    }
    // Stops here: unlike the overrides above it does not call the base, it only records the id.
    void request_state_change(int id) override { calls.push_back("request " + std::to_string(id)); }
    int counter(int i) const { return m_counters[i]; }
    int work(int i) const { return m_work[i]; }
};
} // namespace

TEST_CASE("state interface: base answers, entry time and the calls in the shell's order")
{
    float application_time = 2.5f;
    xni_services services;
    services.state_clock = &application_time;

    RecordingState state;
    // Calls go through the base type, so the overrides are reached by virtual dispatch.
    c_m3d_state& base = state;
    CHECK(state.name == "c_m3d_state");
    CHECK_FALSE(state.is_initialized());
    // The application pointer is just a non-null address, not a real application; nothing called
    // in this case may read through it.
    CHECK(base.init(reinterpret_cast<c_m3d_app*>(&application_time), &services) == 0);
    CHECK(state.get_services() == &services);
    CHECK(state.is_initialized());
    CHECK(state.work(9) == 0);

    // A switch: leave the old state, enter the new one, then frames.
    CHECK(base.enter() == 1);
    CHECK(state.get_entry_time() == 2.5f);
    application_time = 7.0f;
    CHECK(base.update() == 1);
    CHECK(base.leave() == 1);
    CHECK(base.enter() == 1);
    CHECK(state.get_entry_time() == 7.0f); // each entry resets it
    CHECK(state.counter(0) == 0);
    base.request_state_change(M3D_STATE_QUIT);
    CHECK(state.calls == std::vector<std::string>{"enter", "update", "leave", "enter", "request 13001"});

    CHECK(base.query(0) == 1);
    CHECK(base.on_system_move());
    CHECK(base.on_system_menu());
    CHECK(base.on_key_down(27) == 0);
    CHECK(base.on_button_down(1, 2, 1) == 0);

    CHECK(base.release(0) == 1);
    CHECK(base.release(0) == 0); // not initialised: nothing
    // With 1 the call answers 1 even though the state has already been released.
    CHECK(base.release(1) == 1);
}

TEST_CASE("state clock: each state reads the clock of the services it was given, or 0 without")
{
    float first_time = 1.0f;
    float second_time = 40.0f;
    xni_services first;
    first.state_clock = &first_time;
    xni_services second;
    second.state_clock = &second_time;
    // Two ways to have no clock: c gets services whose state_clock was left unset, d gets no
    // services at all. Both must read 0.
    const xni_services no_clock;

    RecordingState a, b, c, d;
    a.init(nullptr, &first);
    b.init(nullptr, &second);
    c.init(nullptr, &no_clock);
    d.init(nullptr);
    for (c_m3d_state* s : {&a, &b, &c, &d})
        s->enter();
    CHECK(a.get_entry_time() == 1.0f);
    CHECK(b.get_entry_time() == 40.0f);
    CHECK(c.get_entry_time() == 0.0f);
    CHECK(d.get_entry_time() == 0.0f);

    // One application's clock moving on is not seen by a state of the other.
    second_time = 41.5f;
    a.enter();
    b.enter();
    // Entered again as well, yet still 1.0, because only the second clock moved.
    CHECK(a.get_entry_time() == 1.0f);
    CHECK(b.get_entry_time() == 41.5f);
}

TEST_CASE("state ids: only the match and the menus have a state object")
{
    const int ids[] = {
        M3D_STATE_GAME, M3D_STATE_MENU, M3D_STATE_QUIT,           M3D_STATE_OPEN_WEBSITE, 15001,
        16001,          17001,          M3D_STATE_UPDATE_RESTART, M3D_STATE_FORCED_EXIT};
    for (int id : ids)
    {
        CAPTURE(id);
        // The expected ids are plain numbers, so the check also pins the values behind the
        // constants.
        CHECK(m3d_state_has_object(id) == (id == 11001 || id == 12001));
    }
}
