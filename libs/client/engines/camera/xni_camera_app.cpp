/*
 * Lets camera code query the application without null tests, by answering with the services'
 * camera face or a shared default.
 */
#include "libs/client/engines/camera/xni_camera_app.h"

#include "libs/client/engines/xni_services.h"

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
} // namespace

xni_camera_app& xni_camera_app_of(const xni_services* services)
{
    // Process-wide: the stand-in holds nothing (every answer is the default one).
    static xni_default_camera_app stand_in;
    // The services pointer is tested before its member, so null services are allowed.
    return services && services->cameras ? *services->cameras : stand_in;
}
