// c_xni_stencil_property: owns one stencil property (test greater, increment on pass) and
// keeps its draw mode and enable switch.
#pragma once

#include "libs/engine/core/properties/NiStencilProperty.h"
#include "libs/foundation/log/c_xni_debug.h"

class c_xni_stencil_property : public c_xni_debug
{
public:
    c_xni_stencil_property();
    ~c_xni_stencil_property();
    c_xni_stencil_property(const c_xni_stencil_property&) = delete;
    c_xni_stencil_property& operator=(const c_xni_stencil_property&) = delete;

    int create(int draw_mode, int enable);
    int release(int force);

    // Both do nothing and answer 0 before create.
    int set_draw_mode(int mode); // 0..3
    int set_enabled(int on);

    NiStencilProperty* get_property() const { return m_property; }
    int get_draw_mode() const { return m_draw_mode; }

private:
    NiPointer<NiStencilProperty> m_property;
    int m_draw_mode = NiStencilProperty::DRAW_CCW;
    int m_enable = 0;
};
