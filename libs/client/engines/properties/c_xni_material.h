// c_xni_material: owns one material property; every setter goes through the property,
// whose revision goes up by one so the renderer takes the change up.
#pragma once

#include "libs/engine/core/math/NiColor.h"
#include "libs/engine/core/properties/NiMaterialProperty.h"
#include "libs/foundation/log/c_xni_debug.h"

class c_xni_material : public c_xni_debug
{
public:
    c_xni_material();
    ~c_xni_material();
    c_xni_material(const c_xni_material&) = delete;
    c_xni_material& operator=(const c_xni_material&) = delete;

    int create();
    int release(int force);

    int set_ambient_color(const NiColor& color);
    int set_diffuse_color(const NiColor& color);
    int set_specular_color(const NiColor& color);
    int set_emissive_color(const NiColor& color);
    int set_shininess(float shine);
    int set_alpha(float alpha);

    NiMaterialProperty* get_property() const { return m_property; }

private:
    NiPointer<NiMaterialProperty> m_property;
    NiColor m_diffuse{0.5f, 0.5f, 0.5f};
    NiColor m_specular{0.5f, 0.5f, 0.5f};
    NiColor m_ambient{0.5f, 0.5f, 0.5f};
    NiColor m_emissive{0.5f, 0.5f, 0.5f};
    float m_shininess = 4.0f;
    float m_alpha = 1.0f;
};
