// c_xni_color_property: owns (or shares) one vertex-colour property and keeps its source and
// lighting modes.
#pragma once

#include "libs/engine/core/properties/NiVertexColorProperty.h"
#include "libs/foundation/log/c_xni_debug.h"

class c_xni_color_property : public c_xni_debug
{
public:
    c_xni_color_property();
    ~c_xni_color_property();
    c_xni_color_property(const c_xni_color_property&) = delete;
    c_xni_color_property& operator=(const c_xni_color_property&) = delete;

    int create(int source, int lighting, NiVertexColorProperty* existing = nullptr);
    // Takes an existing property with source 0 and lighting 1, which create writes into it in
    // place of the modes it had. With null, create makes a new property instead.
    int adopt(NiVertexColorProperty* existing) { return create(0, 1, existing); }
    int release(int force);

    // A value outside the range, or a call while no property is held, answers 10000 and leaves the
    // stored mode as it was.
    int set_source(int mode);        // 0..2
    int set_lighting_mode(int mode); // 0..1

    NiVertexColorProperty* get_property() const { return m_property; }
    int get_source() const { return m_source; }
    int get_lighting() const { return m_lighting; }

private:
    NiPointer<NiVertexColorProperty> m_property;
    int m_source = NiVertexColorProperty::SOURCE_IGNORE;
    int m_lighting = NiVertexColorProperty::LIGHTING_E_A_D;
};
