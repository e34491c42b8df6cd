// c_xni_alpha: owns (or shares) one alpha property and keeps its blend modes.
// xni_set_property_enabled switches bit 0 of a property's flags: blending on the alpha
// property, dithering and specular light on the other two that use it.
#pragma once

#include "libs/engine/core/properties/NiAlphaProperty.h"
#include "libs/foundation/log/c_xni_debug.h"

int xni_set_property_enabled(NiProperty* property, int on);

class c_xni_alpha : public c_xni_debug
{
public:
    c_xni_alpha();
    ~c_xni_alpha();
    c_xni_alpha(const c_xni_alpha&) = delete;
    c_xni_alpha& operator=(const c_xni_alpha&) = delete;

    // existing: a property to share; none makes a new one. 0 or 10000.
    int create(int enable, NiAlphaProperty* existing = nullptr);
    int release(int force);

    int set_enabled(int on) { return xni_set_property_enabled(m_property, on); }
    int set_src_blend(int mode);
    int set_dest_blend(int mode);

    NiAlphaProperty* get_property() const { return m_property; }
    int get_src_blend() const { return m_src_blend; }
    int get_dest_blend() const { return m_dest_blend; }

private:
    NiPointer<NiAlphaProperty> m_property;
    int m_src_blend = NiAlphaProperty::ALPHA_SRCALPHA;
    int m_dest_blend = NiAlphaProperty::ALPHA_INVSRCALPHA;
};
