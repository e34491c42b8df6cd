#include "libs/client/engines/scene/xni_scene_app.h"

namespace
{
xni_scene_app g_stand_in;
xni_scene_app* g_app = nullptr;
} // namespace

void xni_set_scene_app(xni_scene_app* app)
{
    g_app = app;
}

xni_scene_app& xni_get_scene_app()
{
    return g_app ? *g_app : g_stand_in;
}
