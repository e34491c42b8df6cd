#include "libs/client/screens/complex/c_complex_scene.h"

c_complex_scene::c_complex_scene() = default;

c_complex_scene::~c_complex_scene() = default;

bool c_complex_scene::load(const char* file_name, NiRenderer* renderer)
{
    if (!Load(file_name, 1))
        return false;
    CollectCameras();
    BindCameras(renderer, GetRoot());
    return true;
}

bool c_complex_scene::clear()
{
    Clear();
    return true;
}

bool c_complex_scene::is_ready() const
{
    return GetRoot() && GetCameraCount() > 0;
}

bool c_complex_scene::update(const c_account_data&, const xni_services*)
{
    return is_ready();
}
