/*
 * Supplies the default behaviour of an application state: bookkeeping for init, entry and release,
 * and event handlers that do nothing, so a derived state overrides only what it needs. Call init
 * before enter, because enter takes its time from the services that init stores.
 */
#include "libs/client/states/c_m3d_state.h"

#include "libs/client/engines/xni_services.h"

float m3d_state_clock(const xni_services* services)
{
    return services ? services->read_state_clock() : 0.0f;
}

c_m3d_state::c_m3d_state()
    : m_app(nullptr)
    , m_entry_time(0.0f)
    , m_counters()
    , m_work()
    , m_word(10)
    , m_count(0)
{
    name = "c_m3d_state";
}

c_m3d_state::~c_m3d_state()
{
    // Not forced, so a state already released, or never initialised, is left alone.
    release(0);
}

int c_m3d_state::init(c_m3d_app* app, const xni_services* services)
{
    m_app = app;
    m_services = services;
    for (int& word : m_work)
        word = 0;
    m_count = 0;
    state = 1;
    return 0;
}

int c_m3d_state::release(int force)
{
    if (!force && !is_initialized())
        return 0;
    set_uninitialized();
    return 1;
}

int c_m3d_state::query(int)
{
    return 1;
}

int c_m3d_state::enter()
{
    m_entry_time = m3d_state_clock(m_services);
    // These restart at each entry, while the work words and m_count are cleared only by init.
    m_counters[0] = 0;
    m_counters[1] = 0;
    return 1;
}

int c_m3d_state::leave()
{
    return 1;
}

int c_m3d_state::update()
{
    return 1;
}

void c_m3d_state::on_close()
{
}
void c_m3d_state::on_mouse_move(int, int)
{
}
void c_m3d_state::on_double_click(int, int, int)
{
}

int c_m3d_state::on_button_down(int, int, int)
{
    return 0;
}

void c_m3d_state::on_button_up(int, int, int)
{
}
void c_m3d_state::on_wheel(int)
{
}

int c_m3d_state::on_key_down(int)
{
    return 0;
}

void c_m3d_state::on_key_up(int)
{
}
void c_m3d_state::on_char(int)
{
}

bool c_m3d_state::on_system_move()
{
    // A state that does not override this or on_system_menu swallows both.
    return true;
}

bool c_m3d_state::on_system_menu()
{
    return true;
}

void c_m3d_state::request_state_change(int)
{
}
