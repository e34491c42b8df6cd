/*
 * Decides for each object whether device lighting is on, which lights it gets and which ambient
 * colour goes with them. ApplyLighting sends the material sources and the lighting switch, then
 * calls SetLights if the effect state or the need for lights has changed. The members remember
 * what was last sent so that repeats can be skipped; they must therefore agree with the device,
 * which is why ResetStates sets both back together.
 */
#include "libs/engine/render/common/NiD3DLightManager.h"

#include "libs/engine/core/effects/NiLight.h"
#include "libs/engine/core/properties/NiTexturingProperty.h"
#include "libs/engine/core/properties/NiVertexColorProperty.h"
#include "libs/engine/core/scene/NiDynamicEffectState.h"
#include "libs/engine/render/common/NiD3DLightingEquation.h"
#include "libs/engine/render/common/NiD3DPropertyTables.h"
#include "libs/engine/render/common/NiD3DRenderStates.h"

#include <algorithm>
#include <cmath>

using namespace NiD3DCommon;

namespace
{
// The ambient colour word of the summed ambient lights, each channel at most 1.
std::uint32_t AmbientWord(const float (&afAmbient)[3], bool bRound)
{
    // Alpha is full; red goes to bit 16, green to bit 8 and blue to bit 0. A sum of 0.5 scales to
    // 127.5, which gives 128 when rounded and 127 when cut.
    std::uint32_t uiAmbient = 0xFF000000u;
    for (int i = 0; i < 3; ++i)
    {
        const float fChannel = std::min(afAmbient[i], 1.0f) * 255.0f;
        const std::uint32_t uiChannel = bRound ? static_cast<std::uint32_t>(std::lround(fChannel))
                                               : static_cast<std::uint32_t>(fChannel);
        uiAmbient |= (uiChannel & 0xFF) << (16 - 8 * i);
    }
    return uiAmbient;
}
} // namespace

NiD3DLightManager::NiD3DLightManager(const Choices& kChoices)
    : m_kChoices(kChoices)
{
}

void NiD3DLightManager::SendStartStates()
{
    SetRenderState(RS_AMBIENT, 0);
    SetRenderState(RS_LIGHTING, 0);
    SetRenderState(RS_EMISSIVEMATERIALSOURCE, MCS_MATERIAL);
    SetRenderState(RS_AMBIENTMATERIALSOURCE, MCS_MATERIAL);
    SetRenderState(RS_DIFFUSEMATERIALSOURCE, MCS_MATERIAL);
}

void NiD3DLightManager::ResetStates()
{
    // AmbientWord always sets the alpha byte and so never yields 0; with 0 remembered, the next
    // SetLights is sure to send its ambient colour.
    m_uiLastAmbient = 0;
    m_bLightingOn = false;
    m_bLightsWanted = false;
    m_iLastSource = 0;
    m_pkLastEffects = nullptr;
    SendStartStates();
}

void NiD3DLightManager::ApplyLighting(const NiDynamicEffectState* pkEffects, const NiTexturingProperty* pkTexturing,
                                      const NiVertexColorProperty* pkVertexColor)
{
    const int iSource = pkVertexColor ? pkVertexColor->GetSourceMode() : NiVertexColorProperty::SOURCE_IGNORE;
    const int iLighting = pkVertexColor ? pkVertexColor->GetLightingMode() : NiVertexColorProperty::LIGHTING_E_A_D;
    const bool bKnownSource =
        iSource >= NiVertexColorProperty::SOURCE_IGNORE && iSource <= NiVertexColorProperty::SOURCE_AMB_DIFF;
    const bool bUnlitSource = m_kChoices.bUnknownSourceUnlit && !bKnownSource &&
                              iLighting == NiVertexColorProperty::LIGHTING_E_A_D;
    // A fresh choice means lighting off and no states to send, so skipping ChooseLighting leaves
    // the object unlit. m_iLastSource then still names the sources last sent.
    NiD3DCommon::LightingChoice kChoice;
    if (!NiD3DCommon::BaseMapReplacesLighting(pkTexturing) && !bUnlitSource)
        kChoice = NiD3DCommon::ChooseLighting(iSource, iLighting, m_iLastSource);
    for (unsigned int i = 0; i < kChoice.uiStateCount; ++i)
        SetRenderState(kChoice.akStates[i].uiState, kChoice.akStates[i].uiValue);
    if (kChoice.eLighting == NiD3DCommon::LightingChoice::LIGHTING_OFF)
    {
        if (m_bLightingOn)
        {
            SetRenderState(RS_LIGHTING, 0);
            m_bLightingOn = false;
        }
        // The enabled lights and the remembered effect state stay as they are, so a later lit
        // object with the same effects may need only the lighting switch.
        return;
    }
    m_bLightsWanted = kChoice.eLighting == NiD3DCommon::LightingChoice::LIGHTS_WANTED;

    if (!m_bLightingOn)
    {
        SetRenderState(RS_LIGHTING, 1);
        m_bLightingOn = true;
    }
    // Effect states are compared by address: a change inside the same one goes unnoticed until
    // DisableActiveLights, ResetStates or ForgetLastEffects clears the pointer.
    if (pkEffects == m_pkLastEffects && m_bLightsWanted == m_bLastWanted)
        return;
    SetLights(pkEffects);
    m_pkLastEffects = pkEffects;
    m_bLastWanted = m_bLightsWanted;
}

void NiD3DLightManager::SetLights(const NiDynamicEffectState* pkEffects)
{
    // The old lights go first, because EnableLight only adds to those already on.
    DisableLights();

    float afAmbient[3] = {0.0f, 0.0f, 0.0f};
    // Without wanted lights or an effect state the sum stays zero, and the ambient word is opaque
    // black.
    if (m_bLightsWanted && pkEffects)
    {
        for (const NiDynamicEffectState::ListNode* pkNode = pkEffects->GetLightList(); pkNode;
             pkNode = pkNode->m_pkNext)
        {
            NiLight* pkLight = NiDynamicCast<NiLight>(pkNode->m_pkEffect);
            if (!pkLight || !pkLight->GetSwitch() || pkLight->GetDimmer() < 0.01f)
                continue;
            if (pkLight->GetEffectType() == NiDynamicEffect::AMBIENT_LIGHT)
            {
                const NiColor& kAmb = pkLight->GetAmbientColor();
                const float fDimmer = pkLight->GetDimmer();
                // Sums may pass 1: two lights of red 1.0 with dimmers 0.75 and 0.5 give 1.25,
                // which AmbientWord holds to 1.
                afAmbient[0] += fDimmer * kAmb.r;
                afAmbient[1] += fDimmer * kAmb.g;
                afAmbient[2] += fDimmer * kAmb.b;
                continue;
            }
            EnableLight(pkLight);
        }
    }

    const std::uint32_t uiAmbient = AmbientWord(afAmbient, m_kChoices.bRoundAmbient);
    if (uiAmbient != m_uiLastAmbient)
    {
        SetRenderState(RS_AMBIENT, uiAmbient);
        m_uiLastAmbient = uiAmbient;
    }
}

void NiD3DLightManager::DisableActiveLights()
{
    DisableLights();
    m_pkLastEffects = nullptr;
}

bool NiD3DLightManager::FillLightRecord(NiD3DLightRecord& kRecord, const NiLight* pkLight)
{
    // A new record must start with a revision the light does not have, or its first fill is
    // skipped.
    if (kRecord.m_uiRevision == pkLight->GetRevisionID())
        return false;
    kRecord.m_uiRevision = pkLight->GetRevisionID();
    NiD3DCommon::FillLight(kRecord.m_kLight, pkLight);
    return true;
}
