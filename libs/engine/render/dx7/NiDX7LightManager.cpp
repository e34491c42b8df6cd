#include "libs/engine/render/dx7/NiDX7LightManager.h"

#include "libs/engine/core/scene/NiDynamicEffectState.h"
#include "libs/engine/core/effects/NiLight.h"
#include "libs/engine/core/properties/NiTexturingProperty.h"
#include "libs/engine/core/properties/NiVertexColorProperty.h"
#include "libs/engine/render/common/NiD3DLightingEquation.h"
#include "libs/engine/render/common/NiD3DPropertyTables.h"
#include "libs/engine/render/dx7/NiDX7Device.h"
#include "libs/engine/render/dx7/NiDX7RenderStateManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace NiDD7;
using NiD3DCommon::MCS_MATERIAL;

NiDX7LightManager::NiDX7LightManager(NiDX7Device* pkDevice, NiDX7RenderStateManager* pkRenderState,
                                     const DeviceDesc& kCaps)
    : m_pkDevice(pkDevice)
    , m_pkRenderState(pkRenderState)
    , m_uiMaxActive(kCaps.dwMaxActiveLights)
{
    m_pkDevice->AddRef();
    m_pkRenderState->SetRenderState(RS_AMBIENT, 0);
    m_pkRenderState->SetRenderState(RS_LIGHTING, 0);
    m_pkRenderState->SetRenderState(RS_EMISSIVEMATERIALSOURCE, MCS_MATERIAL);
    m_pkRenderState->SetRenderState(RS_AMBIENTMATERIALSOURCE, MCS_MATERIAL);
    m_pkRenderState->SetRenderState(RS_DIFFUSEMATERIALSOURCE, MCS_MATERIAL);
}

NiDX7LightManager::~NiDX7LightManager()
{
    m_pkDevice->Release();
}

const NiDX7LightRecord* NiDX7LightManager::GetRecord(unsigned int uiEffectIndex) const
{
    auto kFound = m_kLights.find(uiEffectIndex);
    return kFound == m_kLights.end() ? nullptr : &kFound->second;
}

void NiDX7LightManager::ApplyLighting(const NiDynamicEffectState* pkEffects, const NiTexturingProperty* pkTexturing,
                                      const NiVertexColorProperty* pkVertexColor)
{
    if (pkTexturing)
        m_iApplyMode = pkTexturing->GetApplyMode();

    const int iSource = pkVertexColor ? pkVertexColor->GetSourceMode() : NiVertexColorProperty::SOURCE_IGNORE;
    const int iLighting = pkVertexColor ? pkVertexColor->GetLightingMode() : NiVertexColorProperty::LIGHTING_E_A_D;
    NiD3DCommon::LightingChoice kChoice;
    if (!NiD3DCommon::BaseMapReplacesLighting(pkTexturing))
        kChoice = NiD3DCommon::ChooseLighting(iSource, iLighting, m_iLastSource);
    for (unsigned int i = 0; i < kChoice.uiStateCount; ++i)
        m_pkRenderState->SetRenderState(kChoice.akStates[i].uiState, kChoice.akStates[i].uiValue);
    if (kChoice.eLighting == NiD3DCommon::LightingChoice::LIGHTING_OFF)
    {
        if (m_bLightingOn)
        {
            m_pkRenderState->SetRenderState(RS_LIGHTING, 0);
            m_bLightingOn = false;
        }
        return;
    }
    m_bLightsWanted = kChoice.eLighting == NiD3DCommon::LightingChoice::LIGHTS_WANTED;

    if (!m_bLightingOn)
    {
        m_pkRenderState->SetRenderState(RS_LIGHTING, 1);
        m_bLightingOn = true;
    }
    if (pkEffects == m_pkLastEffects && m_bLightsWanted == m_bLastWanted)
        return;
    SetLights(pkEffects);
    m_pkLastEffects = pkEffects;
    m_bLastWanted = m_bLightsWanted;
}

void NiDX7LightManager::SetLights(const NiDynamicEffectState* pkEffects)
{
    for (unsigned int uiIndex : m_kActive)
        m_pkDevice->LightEnable(uiIndex, false);
    m_kActive.clear();

    float afAmbient[3] = {0.0f, 0.0f, 0.0f};
    bool bAmbientLights = false;
    if (m_bLightsWanted && pkEffects)
    {
        for (const NiDynamicEffectState::ListNode* pkNode = pkEffects->GetLightList(); pkNode;
             pkNode = pkNode->m_pkNext)
        {
            NiLight* pkLight = NiDynamicCast<NiLight>(pkNode->m_pkEffect);
            if (!pkLight || !pkLight->GetSwitch() || pkLight->GetDimmer() < 0.01f)
                continue;
            const float fDimmer = pkLight->GetDimmer();
            if (pkLight->GetEffectType() == NiDynamicEffect::AMBIENT_LIGHT)
            {
                const NiColor& kAmb = pkLight->GetAmbientColor();
                afAmbient[0] += fDimmer * kAmb.r;
                afAmbient[1] += fDimmer * kAmb.g;
                afAmbient[2] += fDimmer * kAmb.b;
                bAmbientLights = true;
                continue;
            }
            const unsigned int uiIndex = pkLight->GetIndex();
            auto kFound = m_kLights.find(uiIndex);
            if (kFound == m_kLights.end())
            {
                NiDX7LightRecord kNew;
                std::memset(&kNew, 0, sizeof(kNew));
                // A revision no light has yet, so the first fill always happens.
                kNew.m_uiRevision = pkLight->GetRevisionID() + 1;
                kNew.m_uiIndex = uiIndex;
                kFound = m_kLights.emplace(uiIndex, kNew).first;
            }
            if (FillLightRecord(kFound->second, pkLight))
                m_pkDevice->SetLight(uiIndex, kFound->second.m_kLight);
            if (m_uiMaxActive == 0 || m_kActive.size() < m_uiMaxActive)
            {
                m_pkDevice->LightEnable(uiIndex, true);
                m_kActive.push_back(uiIndex);
            }
        }
    }

    std::uint32_t uiAmbient = 0xFF000000u;
    if (bAmbientLights)
    {
        for (int i = 0; i < 3; ++i)
        {
            const std::uint32_t uiChannel =
                static_cast<std::uint32_t>(std::lround(std::min(afAmbient[i], 1.0f) * 255.0f)) & 0xFF;
            uiAmbient |= uiChannel << (16 - 8 * i);
        }
    }
    if (uiAmbient != m_uiLastAmbient)
    {
        m_pkRenderState->SetRenderState(RS_AMBIENT, uiAmbient);
        m_uiLastAmbient = uiAmbient;
    }
}

void NiDX7LightManager::DisableActiveLights()
{
    for (unsigned int uiIndex : m_kActive)
        m_pkDevice->LightEnable(uiIndex, false);
    m_kActive.clear();
    m_pkLastEffects = nullptr;
}

void NiDX7LightManager::PurgeLight(NiLight* pkLight)
{
    const unsigned int uiIndex = pkLight->GetIndex();
    m_kLights.erase(uiIndex);
    m_pkDevice->LightEnable(uiIndex, false);
    m_kActive.erase(std::remove(m_kActive.begin(), m_kActive.end(), uiIndex), m_kActive.end());
}

bool NiDX7LightManager::FillLightRecord(NiDX7LightRecord& kRecord, const NiLight* pkLight)
{
    if (kRecord.m_uiRevision == pkLight->GetRevisionID())
        return false;
    kRecord.m_uiRevision = pkLight->GetRevisionID();
    NiD3DCommon::FillLight(kRecord.m_kLight, pkLight);
    return true;
}
