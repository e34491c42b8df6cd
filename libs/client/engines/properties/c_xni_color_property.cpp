/*
 * Wraps a vertex-colour property, new or handed in, and guards its two modes with range checks.
 * create records the requested modes, settles which property to use and then applies the modes
 * through the setters. The setters fail without a property and report a value out of range, so
 * they have to follow the assignment of m_property.
 */
#include "libs/client/engines/properties/c_xni_color_property.h"

#include "libs/foundation/system/QNVResult.h"

#include <new>

#define XNI_COLOR_SOURCE "Engines/Xni_color_prop"

c_xni_color_property::c_xni_color_property()
{
    name = "c_xni_color_property";
    set_uninitialized();
}

c_xni_color_property::~c_xni_color_property()
{
    release(0);
    m_property = nullptr;
}

int c_xni_color_property::create(int source, int lighting, NiVertexColorProperty* existing)
{
    m_source = source;
    m_lighting = lighting;
    NiVertexColorProperty* property = existing;
    if (!property)
    {
        property = new (std::nothrow) NiVertexColorProperty;
        if (property)
        {
            // These starting modes apply to a new property only; a property handed in skips this
            // block and goes straight to the setters below.
            property->SetFlags(0);
            property->SetSourceMode(NiVertexColorProperty::SOURCE_IGNORE);
            property->SetLightingMode(NiVertexColorProperty::LIGHTING_E_A_D);
        }
    }
    m_property = property;
    if (!property)
    {
        error_msg(" %s(%d) : error : not enough memory for vertex color property\n", XNI_COLOR_SOURCE,
                  __LINE__);
        return kFailure;
    }
    state = 1;
    set_lighting_mode(m_lighting);
    set_source(m_source);
    return 0;
}

int c_xni_color_property::release(int force)
{
    if (!force && !is_initialized())
        return 0;
    if (m_property)
    {
        m_property = nullptr;
        // Both modes return to their defaults, so the getters do not go on reporting those of a
        // property that was let go.
        m_source = NiVertexColorProperty::SOURCE_IGNORE;
        m_lighting = NiVertexColorProperty::LIGHTING_E_A_D;
    }
    set_uninitialized();
    return 1;
}

int c_xni_color_property::set_source(int mode)
{
    if (!m_property)
        return kFailure;
    // Checked before anything is stored: a mode of 3 is refused, and both m_source and the
    // property keep the earlier value.
    if (mode < 0 || mode > 2)
    {
        error_msg(" %s(%d) : error : unrecognized source for vertex color property <%d>\n", XNI_COLOR_SOURCE,
                  __LINE__, mode);
        return kFailure;
    }
    m_source = mode;
    m_property->SetSourceMode(mode);
    return 0;
}

int c_xni_color_property::set_lighting_mode(int mode)
{
    if (!m_property)
        return kFailure;
    if (mode < 0 || mode > 1)
    {
        error_msg(" %s(%d) : error : unrecognized lighting mode for vertex color property <%d>\n",
                  XNI_COLOR_SOURCE, __LINE__, mode);
        return kFailure;
    }
    m_lighting = mode;
    m_property->SetLightingMode(mode);
    return 0;
}
