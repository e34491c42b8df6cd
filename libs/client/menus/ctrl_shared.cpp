/*
 * Hands out the one shared state record and puts questions to the services, answering for a
 * missing service itself: no pool, active, the system clock or a frame delta of 0.
 */
#include "libs/client/menus/ctrl_shared.h"

#include "libs/client/engines/xni_services.h"
#include "libs/foundation/platform/NiSystem.h"

ctrl_shared& ctrl_get_shared()
{
    // Process-wide: see ctrl_shared.h.
    static ctrl_shared shared;
    return shared;
}

c_xni_texture_pool* ctrl_texture_pool(const xni_services* services)
{
    return services ? services->texture_pool : nullptr;
}

bool ctrl_application_active(const xni_services* services)
{
    return services && services->is_active ? services->is_active() : true;
}

float ctrl_clock_ms(const xni_services* services)
{
    // The fallback clock counts seconds, so 2.5 becomes 2500 ms.
    return services && services->clock ? services->clock() : ClockSeconds() * 1000.0f;
}

float ctrl_frame_delta(const xni_services* services)
{
    return services && services->frame_delta ? services->frame_delta() : 0.0f;
}

float ctrl_app_time(const xni_services* services)
{
    return services && services->app_time ? services->app_time() : ClockSeconds();
}
