// c_xni_point_light: owns one point light with its colours, dimmer and attenuation. The
// owner hangs the light into the scene, which gives it its position.
#pragma once

#include "libs/engine/core/effects/NiPointLight.h"
#include "libs/foundation/log/c_xni_debug.h"

class c_xni_point_light : public c_xni_debug
{
public:
    c_xni_point_light();
    ~c_xni_point_light();
    c_xni_point_light(const c_xni_point_light&) = delete;
    c_xni_point_light& operator=(const c_xni_point_light&) = delete;

    int create();
    int release(int force);

    // Setters do nothing (answer 0) without a light, keeping the stored values.
    int set_diffuse_color(const NiColor& color);
    int set_specular_color(const NiColor& color);
    int set_ambient_color(const NiColor& color);
    int set_dimmer(float dimmer);
    // Strength at distance d is divided by constant + linear * d + quadratic * d^2.
    int set_attenuation(float quadratic, float linear, float constant);

    NiPointLight* get_light() const { return m_light; }

private:
    NiPointer<NiPointLight> m_light;
    NiColor m_diffuse = NiColor(1.0f, 0.0f, 0.0f);
    NiColor m_specular = NiColor(1.0f, 0.0f, 0.0f);
    NiColor m_ambient = NiColor(0.3f, 0.3f, 0.3f);
    float m_dimmer = 1.0f;
    float m_constant = 0.0f;
    float m_linear = 0.01f;
    float m_quadratic = 0.0f;
};
