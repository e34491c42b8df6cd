/*
 * Wraps a material property and keeps a copy of the last values set on it. create only allocates
 * the property and marks the wrapper initialised; it calls no setters, so a stored value reaches
 * the property when its own setter is called. Setters therefore need a successful create first and
 * fail without one.
 */
#include "libs/client/engines/properties/c_xni_material.h"

#include "libs/foundation/system/QNVResult.h"

#include <new>

c_xni_material::c_xni_material()
{
    name = "c_xni_material";
    set_uninitialized();
}

c_xni_material::~c_xni_material()
{
    release(0);
    m_property = nullptr;
}

int c_xni_material::create()
{
    m_property = new (std::nothrow) NiMaterialProperty;
    if (!m_property)
    {
        error_msg(" %s(%d) : error : not enough memory for material property\n", "Engines/Xni_material",
                  __LINE__);
        return kFailure;
    }
    state = 1;
    return 0;
}

int c_xni_material::release(int force)
{
    if (!force && !is_initialized())
        return 0;
    if (m_property)
    {
        debug_msg("Releasing material\n");
        // Drops this wrapper's counted reference; the property lives on while something else still
        // holds one.
        m_property = nullptr;
    }
    set_uninitialized();
    return 1;
}

int c_xni_material::set_ambient_color(const NiColor& color)
{
    // The check comes before the store, so a failed call leaves the member unchanged as well. The
    // other setters here follow the same order.
    if (!m_property)
        return kFailure;
    m_ambient = color;
    m_property->SetAmbientColor(color);
    return 0;
}

int c_xni_material::set_diffuse_color(const NiColor& color)
{
    if (!m_property)
        return kFailure;
    m_diffuse = color;
    m_property->SetDiffuseColor(color);
    return 0;
}

int c_xni_material::set_specular_color(const NiColor& color)
{
    if (!m_property)
        return kFailure;
    m_specular = color;
    m_property->SetSpecularColor(color);
    return 0;
}

int c_xni_material::set_emissive_color(const NiColor& color)
{
    if (!m_property)
        return kFailure;
    m_emissive = color;
    m_property->SetEmittance(color);
    return 0;
}

int c_xni_material::set_shininess(float shine)
{
    if (!m_property)
        return kFailure;
    m_shininess = shine;
    m_property->SetShineness(shine);
    return 0;
}

int c_xni_material::set_alpha(float alpha)
{
    if (!m_property)
        return kFailure;
    m_alpha = alpha;
    m_property->SetAlpha(alpha);
    return 0;
}
