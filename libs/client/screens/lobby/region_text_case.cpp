/*
 * Reads the letter-case flag of the current region, falling back to region 0 when the settings or
 * their platform are missing.
 */
#include "libs/client/screens/lobby/region_text_case.h"

#include "libs/client/startup/xni_region.h"
#include "libs/gamedata/settings/c_settings_manager.h"
#include "libs/gamedata/settings/c_settings_services.h"

bool region_keeps_case(const c_settings_manager* settings)
{
    const c_settings_platform* platform = settings ? settings->get_platform() : nullptr;
    return xni_get_region_flag(platform ? platform->current_region() : 0) != 0;
}
