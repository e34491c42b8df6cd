// c_xni_directional_light: owns one directional light with its colours, dimmer and
// direction (the light's local x axis), and attaches it to the nodes it lights.
#pragma once

#include "libs/engine/core/effects/NiDirectionalLight.h"
#include "libs/foundation/log/c_xni_debug.h"

class NiNode;

class c_xni_directional_light : public c_xni_debug
{
public:
    c_xni_directional_light();
    ~c_xni_directional_light();
    c_xni_directional_light(const c_xni_directional_light&) = delete;
    c_xni_directional_light& operator=(const c_xni_directional_light&) = delete;

    int create();
    int release(int force);

    // Setters do nothing (answer 0) without a light, keeping the stored values.
    int set_direction(NiPoint3& direction); // normalised in place
    int set_diffuse_color(const NiColor& color);
    int set_specular_color(const NiColor& color);
    int set_ambient_color(const NiColor& color);
    int set_dimmer(float dimmer);
    int attach(NiNode* node);
    int detach_all();

    NiDirectionalLight* get_light() const { return m_light; }
    const NiMatrix3& get_rotation() const { return m_rotation; }
    const NiPoint3& get_direction() const { return m_direction; }

private:
    NiPointer<NiDirectionalLight> m_light;
    NiMatrix3 m_rotation;
    NiPoint3 m_direction = NiPoint3(0.0f, 0.0f, -1.0f);
    NiColor m_diffuse = NiColor(1.0f, 0.0f, 0.0f);
    NiColor m_specular = NiColor(1.0f, 1.0f, 1.0f);
    NiColor m_ambient = NiColor(0.3f, 0.3f, 0.3f);
    float m_dimmer = 1.0f;
};
