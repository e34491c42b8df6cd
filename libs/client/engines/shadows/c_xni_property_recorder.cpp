/*
 * Draws geometry at the moment it is registered, with a held set of properties swapped into the
 * renderer's state. The same swap runs before and after the draw, so the second run undoes the
 * first and the list holds the overrides again.
 */
#include "libs/client/engines/shadows/c_xni_property_recorder.h"

#include "libs/engine/core/properties/NiPropertyState.h"
#include "libs/engine/core/camera/NiCamera.h"
#include "libs/engine/core/render/NiRenderer.h"

NiImplementTypeRecord(c_xni_property_recorder, NiAccumulator);

c_xni_property_recorder::~c_xni_property_recorder()
{
    while (!m_overrides.empty())
        m_overrides.pop_back();
}

NiObject* c_xni_property_recorder::CopyForClone()
{
    c_xni_property_recorder* copy = new c_xni_property_recorder;
    copy->m_pkCamera = m_pkCamera;
    return copy;
}

void c_xni_property_recorder::add_property(NiProperty* property)
{
    // Null is ignored, so exchange can use every entry unchecked.
    if (property)
        m_overrides.insert(m_overrides.begin(), property);
}

void c_xni_property_recorder::exchange(NiPropertyState* state)
{
    if (!state)
        return;
    // The undo relies on at most one override per property type. A type the state has no property
    // for is passed over in both runs.
    for (NiPointer<NiProperty>& held : m_overrides)
    {
        NiPointer<NiProperty> other = state->GetProperty(held->GetPropertyType());
        if (!other)
            continue;
        state->SetProperty(held);
        held = other;
    }
}

bool c_xni_property_recorder::RegisterObject(NiAVObject* geometry)
{
    NiRenderer* renderer = m_pkCamera ? m_pkCamera->GetRenderer() : nullptr;
    if (!renderer || !geometry)
        return false;
    // Keeps the recorder alive while the renderer's accumulator is cleared, in case the renderer
    // held the last reference.
    NiPointer<c_xni_property_recorder> self = this;
    exchange(renderer->GetCurrentPropertyState());

    renderer->SetAccumulator(nullptr);
    NiPointer<NiDynamicEffectState> effects = renderer->GetCurrentEffectState();
    renderer->SetCurrentEffectState(nullptr);
    // Display hands the renderer the geometry's own effect state again; an empty override keeps
    // its lights and texture effects (an environment map) off the silhouette.
    NiPointer<NiDynamicEffectState> own_override = geometry->GetEffectStateOverride();
    // Shared by every piece; the piece's own override is put back right after its draw.
    if (!m_no_effects)
        m_no_effects = new NiDynamicEffectState;
    geometry->SetEffectStateOverride(m_no_effects, false);
    geometry->Display(m_pkCamera);
    geometry->SetEffectStateOverride(own_override, false);
    renderer->SetCurrentEffectState(effects);
    renderer->SetAccumulator(this);

    exchange(renderer->GetCurrentPropertyState());
    return true;
}
