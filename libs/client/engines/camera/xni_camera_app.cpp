#include "libs/client/engines/camera/xni_camera_app.h"

namespace
{
class xni_default_camera_app : public xni_camera_app
{
public:
    NiNode* get_scene_root() const override { return nullptr; }
    NiRenderer* get_renderer() const override { return nullptr; }
    bool is_active() const override { return true; }
    c_xni_camera* get_main_camera() override { return nullptr; }
};

xni_default_camera_app g_default_app;
xni_camera_app* g_app = nullptr;
} // namespace

void xni_set_camera_app(xni_camera_app* app)
{
    g_app = app;
}

xni_camera_app& xni_get_camera_app()
{
    return g_app ? *g_app : g_default_app;
}
