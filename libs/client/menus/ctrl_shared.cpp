#include "libs/client/menus/ctrl_shared.h"

#include "libs/foundation/platform/NiSystem.h"

ctrl_shared& ctrl_get_shared()
{
    static ctrl_shared shared;
    return shared;
}

void ctrl_set_design_scale(float horizontal, float vertical)
{
    ctrl_get_shared().scale_x = horizontal;
    ctrl_get_shared().scale_y = vertical;
}

void ctrl_set_texture_pool(c_xni_texture_pool* pool)
{
    ctrl_get_shared().texture_pool = pool;
}

void ctrl_set_active_query(bool (*is_active)())
{
    ctrl_get_shared().is_active = is_active;
}

void ctrl_set_clock(float (*clock)())
{
    ctrl_get_shared().clock = clock;
}

void ctrl_set_app_clock(float (*frame_delta)(), float (*app_time)())
{
    ctrl_get_shared().frame_delta = frame_delta;
    ctrl_get_shared().app_time = app_time;
}

bool ctrl_application_active()
{
    bool (*query)() = ctrl_get_shared().is_active;
    return query ? query() : true;
}

float ctrl_clock_ms()
{
    float (*clock)() = ctrl_get_shared().clock;
    return clock ? clock() : ClockSeconds() * 1000.0f;
}

float ctrl_frame_delta()
{
    float (*delta)() = ctrl_get_shared().frame_delta;
    return delta ? delta() : 0.0f;
}

float ctrl_app_time()
{
    float (*time)() = ctrl_get_shared().app_time;
    return time ? time() : ClockSeconds();
}
