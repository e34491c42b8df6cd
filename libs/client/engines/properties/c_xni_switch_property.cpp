/*
 * Creates and releases the property held by the switch template; release(0) does nothing and
 * answers 0 until a create has set state.
 */
#include "libs/client/engines/properties/c_xni_switch_property.h"

#include "libs/client/engines/properties/c_xni_alpha.h"

#include "libs/foundation/system/QNVResult.h"

#include <new>

template <class P>
int c_xni_switch_property<P>::create(int enable)
{
    P* property = new (std::nothrow) P;
    if (property)
        property->SetFlags(0);
    m_property = property;
    if (!property)
    {
        error_msg(" %s(%d) : error : not enough memory for %s\n", m_source, __LINE__, m_what);
        return kFailure;
    }
    state = 1;
    xni_set_property_enabled(property, enable);
    return 0;
}

template <class P>
int c_xni_switch_property<P>::release(int force)
{
    if (!force && !is_initialized())
        return 0;
    if (m_property)
    {
        debug_msg("Releasing %s\n", m_what);
        m_property = nullptr;
    }
    set_uninitialized();
    return 1;
}

// The bodies above are visible only in this translation unit, so a new property type needs its own
// line here or its users fail to link.
template class c_xni_switch_property<NiDitherProperty>;
template class c_xni_switch_property<NiSpecularProperty>;
