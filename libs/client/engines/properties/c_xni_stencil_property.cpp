/*
 * Wraps a stencil property and keeps its draw mode and enable switch. create builds the property
 * with a fixed baseline, then applies the two requested values through the setters. Those setters
 * look at the wrapper's state before anything else, so the state has to be raised before they are
 * called.
 */
#include "libs/client/engines/properties/c_xni_stencil_property.h"

#include "libs/foundation/system/QNVResult.h"

#include <new>

c_xni_stencil_property::c_xni_stencil_property()
{
    name = "c_xni_stencil_property";
    set_uninitialized();
}

c_xni_stencil_property::~c_xni_stencil_property()
{
    release(0);
    m_property = nullptr;
}

int c_xni_stencil_property::create(int draw_mode, int enable)
{
    m_draw_mode = draw_mode;
    m_enable = enable;
    NiStencilProperty* property = new (std::nothrow) NiStencilProperty;
    if (property)
    {
        // Baseline for the new property. The test function, reference, mask and actions stay as
        // set here, while the stencil switch and the draw mode are set again by the setters
        // further down.
        property->SetFlags(0);
        property->SetStencilOn(false);
        property->SetStencilFunction(NiStencilProperty::TEST_GREATER);
        property->SetStencilReference(0);
        property->SetStencilMask(0xFFFFFFFFu);
        property->SetStencilFailAction(NiStencilProperty::ACTION_KEEP);
        property->SetStencilPassZFailAction(NiStencilProperty::ACTION_KEEP);
        property->SetStencilPassAction(NiStencilProperty::ACTION_INCREMENT);
        property->SetDrawMode(NiStencilProperty::DRAW_CCW_OR_BOTH);
    }
    m_property = property;
    if (!property)
    {
        error_msg(" %s(%d) : error : not enough memory for stencil property\n", "Engines/Xni_stencil",
                  __LINE__);
        return kFailure;
    }
    // Must precede the two calls below: while the wrapper is uninitialised they answer 0 and
    // change nothing.
    state = 1;
    set_draw_mode(m_draw_mode);
    set_enabled(m_enable);
    return 0;
}

int c_xni_stencil_property::release(int force)
{
    if (!force && !is_initialized())
        return 0;
    if (m_property)
    {
        m_property = nullptr;
        m_draw_mode = NiStencilProperty::DRAW_CCW;
    }
    set_uninitialized();
    return 1;
}

int c_xni_stencil_property::set_draw_mode(int mode)
{
    // An uninitialised wrapper answers 0 rather than a failure, so a 0 alone does not show that
    // the mode was applied.
    if (!is_initialized())
        return 0;
    if (!m_property)
        return kFailure;
    // Modes 0 to 3 are accepted; 4 is reported and refused before the member or the property
    // changes.
    if (mode < 0 || mode > 3)
    {
        error_msg(" %s(%d) : error : unrecognized draw mode for stencil property <%d>\n",
                  "Engines/Xni_stencil", __LINE__, mode);
        return kFailure;
    }
    m_draw_mode = mode;
    m_property->SetDrawMode(mode);
    return 0;
}

int c_xni_stencil_property::set_enabled(int on)
{
    if (!is_initialized())
        return 0;
    if (!m_property)
        return kFailure;
    m_enable = on;
    m_property->SetStencilOn(on != 0);
    return 0;
}
