/*
 * Wraps an alpha property, either newly made or handed in, and writes the blend modes straight
 * into its flags. create first settles which property is used, then applies the stored modes and
 * the enable switch through the setters, which fail while no property is held.
 */
#include "libs/client/engines/properties/c_xni_alpha.h"

#include "libs/foundation/system/QNVResult.h"

#include <new>

int xni_set_property_enabled(NiProperty* property, int on)
{
    if (!property)
        return kFailure;
    property->SetFlagsBit(on != 0, 0x0001);
    return 0;
}

c_xni_alpha::c_xni_alpha()
{
    name = "c_xni_alpha";
    set_uninitialized();
}

c_xni_alpha::~c_xni_alpha()
{
    release(0);
    m_property = nullptr;
}

int c_xni_alpha::create(int enable, NiAlphaProperty* existing)
{
    NiAlphaProperty* property = existing;
    if (!property)
    {
        property = new (std::nothrow) NiAlphaProperty;
        if (property)
        {
            property->SetFlags(0);
            property->SetAlphaBlending(false);
            property->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCALPHA);
            property->SetDestBlendMode(NiAlphaProperty::ALPHA_INVSRCALPHA);
            property->SetAlphaTesting(false);
            property->SetTestMode(NiProperty::TEST_ALWAYS);
            property->SetTestRef(0);
        }
    }
    m_property = property;
    if (!property)
    {
        error_msg(" %s(%d) : error : not enough memory for alpha property\n", "Engines/Xni_alpha", __LINE__);
        return kFailure;
    }
    state = 1;
    // This also happens to a property passed in, whose own blend modes are replaced by the ones
    // stored here.
    set_src_blend(m_src_blend);
    set_dest_blend(m_dest_blend);
    set_enabled(enable);
    return 0;
}

int c_xni_alpha::release(int force)
{
    if (!force && !is_initialized())
        return 0;
    m_property = nullptr;
    set_uninitialized();
    return 1;
}

int c_xni_alpha::set_src_blend(int mode)
{
    if (!m_property)
        return kFailure;
    m_src_blend = mode;
    // The source mode fills the four bits from bit 1, just above the enable bit: mode 6
    // contributes 6 << 1 = 12.
    m_property->SetFlagsField(static_cast<unsigned int>(mode), 15, 1);
    return 0;
}

int c_xni_alpha::set_dest_blend(int mode)
{
    if (!m_property)
        return kFailure;
    m_dest_blend = mode;
    // The destination mode takes the next four bits, 5 to 8, so it does not overlap the source
    // mode: mode 7 contributes 7 << 5 = 224.
    m_property->SetFlagsField(static_cast<unsigned int>(mode), 15, 5);
    return 0;
}
