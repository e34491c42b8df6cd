// c_xni_property_recorder: the accumulator of the shadow pass. Instead of collecting the
// geometry the camera lets through, it draws each piece at once with its recorded override
// properties standing in for the geometry's own of the same types, without effects; the
// renderer's property state is the same before and after.
#pragma once

#include "libs/engine/core/properties/NiProperty.h"
#include "libs/engine/core/render/NiAccumulator.h"
#include "libs/engine/core/scene/NiDynamicEffectState.h"

#include <vector>

class NiPropertyState;

class c_xni_property_recorder : public NiAccumulator
{
    NiDeclareTypeRecord

        public : c_xni_property_recorder() = default;
    ~c_xni_property_recorder() override;

    // A new recorder with the accumulator's members; the overrides are not copied.
    NiObject* CopyForClone() override;
    // Draws the geometry now with the overrides; always true (the renderer draws it no more).
    bool RegisterObject(NiAVObject* geometry) override;

    // The newest override comes first.
    void add_property(NiProperty* property);
    unsigned int get_property_count() const { return static_cast<unsigned int>(m_overrides.size()); }
    NiProperty* get_property(unsigned int index) const
    {
        return index < m_overrides.size() ? m_overrides[index] : nullptr;
    }

private:
    // Each override and the state's property of its type change places.
    void exchange(NiPropertyState* state);

    std::vector<NiPointer<NiProperty>> m_overrides;
    // The empty effect state each piece is drawn with, made once: the silhouettes of every
    // frame would otherwise allocate one per piece.
    NiPointer<NiDynamicEffectState> m_no_effects;
};
