#include "libs/client/engines/scene/xni_scene_app.h"

#include "libs/client/engines/xni_services.h"

xni_scene_app& xni_scene_app_of(const xni_services* services)
{
    // Process-wide: the stand-in holds nothing (every answer is the default one).
    static xni_scene_app stand_in;
    return services && services->scene ? *services->scene : stand_in;
}
