// c_xni_dither and c_xni_specular: each owns one new on/off property (dithering, specular
// light), switched through xni_set_property_enabled.
#pragma once

#include "libs/engine/core/properties/NiDitherProperty.h"
#include "libs/engine/core/properties/NiSpecularProperty.h"
#include "libs/foundation/log/c_xni_debug.h"

// Holds one engine property of type P behind create and release, with the texts for its log
// messages supplied by the derived class. The constructor only stores these and marks the object
// uninitialised; create makes the property and applies the switch, and the destructor runs
// release(0). m_source and m_what keep the pointers, not copies, so the texts must outlive the
// object, as the string literals passed by both derived classes do.
template <class P>
class c_xni_switch_property : public c_xni_debug
{
public:
    c_xni_switch_property(const char* class_name, const char* source, const char* what)
        : m_source(source)
        , m_what(what)
    {
        name = class_name;
        set_uninitialized();
    }
    ~c_xni_switch_property()
    {
        release(0);
        m_property = nullptr;
    }
    c_xni_switch_property(const c_xni_switch_property&) = delete;
    c_xni_switch_property& operator=(const c_xni_switch_property&) = delete;

    int create(int enable);
    int release(int force);
    P* get_property() const { return m_property; }

private:
    NiPointer<P> m_property;
    const char* m_source;
    const char* m_what;
};

class c_xni_dither : public c_xni_switch_property<NiDitherProperty>
{
public:
    c_xni_dither()
        : c_xni_switch_property("c_xni_dither", "Engines/Xni_dither", "dither property")
    {
    }
};

class c_xni_specular : public c_xni_switch_property<NiSpecularProperty>
{
public:
    c_xni_specular()
        : c_xni_switch_property("c_xni_specular", "Engines/Xni_specular", "specular property")
    {
    }
};
