// The effect state's texture-effect slots: a texture effect goes where its texture type says.
// These live with the texture effect, which sits above the scene's effect state.
#include "libs/engine/core/scene/NiDynamicEffectState.h"

#include "libs/engine/core/effects/NiTextureEffect.h"

// The cast is unchecked, so the caller must pass a NiTextureEffect.
void NiDynamicEffectState::AddTextureEffect(NiDynamicEffect* pkEffect)
{
    switch (static_cast<NiTextureEffect*>(pkEffect)->GetTextureType())
    {
        case NiTextureEffect::PROJECTED_LIGHT: Insert(m_pkProjLights, pkEffect); break;
        case NiTextureEffect::PROJECTED_SHADOW: Insert(m_pkProjShadows, pkEffect); break;
        // One slot only: a second environment map replaces the first.
        case NiTextureEffect::ENVIRONMENT_MAP: m_pkEnvMap = pkEffect; break;
        case NiTextureEffect::FOG_MAP: m_pkFogMap = pkEffect; break;
        default: break;
    }
    m_bHasTextureEffects = true;
}

// The slot is chosen by the effect's current texture type, so the type must not change between
// adding and removing; otherwise the old slot would keep its pointer.
void NiDynamicEffectState::RemoveTextureEffect(NiDynamicEffect* pkEffect)
{
    switch (static_cast<NiTextureEffect*>(pkEffect)->GetTextureType())
    {
        case NiTextureEffect::PROJECTED_LIGHT: Erase(m_pkProjLights, pkEffect); break;
        case NiTextureEffect::PROJECTED_SHADOW: Erase(m_pkProjShadows, pkEffect); break;
        case NiTextureEffect::ENVIRONMENT_MAP:
            // After A and then B are added, removing A must leave B in the slot.
            if (m_pkEnvMap == pkEffect)
                m_pkEnvMap = nullptr;
            break;
        case NiTextureEffect::FOG_MAP:
            if (m_pkFogMap == pkEffect)
                m_pkFogMap = nullptr;
            break;
        default: break;
    }
    // Stays true while at least one of the four slots is still filled.
    m_bHasTextureEffects = m_pkProjLights || m_pkProjShadows || m_pkEnvMap || m_pkFogMap;
}
