// c_xni_stream: loads a scene file and sorts what it holds into nodes, cameras and lights.
// From disk only the file's top-level objects are sorted; a load served by the clone cache
// lists the clone and every node, camera and light below it. An object goes into every list
// whose kind it is.
#pragma once

#include "libs/client/engines/scene/xni_grow_array.h"
#include "libs/engine/core/effects/NiLight.h"
#include "libs/engine/core/camera/NiCamera.h"
#include "libs/engine/core/scene/NiNode.h"
#include "libs/foundation/log/c_xni_debug.h"
#include "libs/foundation/log/c_xni_str.h"

class NiStream;

class c_xni_stream : public c_xni_debug
{
public:
    c_xni_stream();
    ~c_xni_stream();
    c_xni_stream(const c_xni_stream&) = delete;
    c_xni_stream& operator=(const c_xni_stream&) = delete;

    // 0 or 10000. A second load without release appends to the lists.
    int load(const char* file_name, unsigned char use_cache);
    int release(int force);
    // The summary block of the debug log.
    int dump(int force);

    unsigned int get_object_count() const { return m_objects.size(); }
    unsigned int get_camera_count() const { return m_cameras.size(); }
    unsigned int get_light_count() const { return m_lights.size(); }
    NiNode* get_object(unsigned int index) const
    {
        return index < m_objects.size() ? m_objects[index] : nullptr;
    }
    NiCamera* get_camera(unsigned int index) const
    {
        return index < m_cameras.size() ? m_cameras[index] : nullptr;
    }
    NiLight* get_light(unsigned int index) const
    {
        return index < m_lights.size() ? m_lights[index] : nullptr;
    }
    const char* get_file_name() const { return m_file_name.get(); }
    // The engine stream of the last load from disk (kept until release), or none.
    NiStream* get_stream() const { return m_stream; }

private:
    void sort(NiObject* object);
    void walk(NiNode* node);
    void clear_lists();

    c_xni_str m_file_name;
    NiStream* m_stream = nullptr;
    xni_grow_array<NiNodePtr> m_objects;
    xni_grow_array<NiCameraPtr> m_cameras;
    xni_grow_array<NiPointer<NiLight>> m_lights;
};
