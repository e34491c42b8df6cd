#include "libs/engine/render/dx8/NiDX8LightManager.h"

#include "libs/engine/core/scene/NiDynamicEffectState.h"
#include "libs/engine/core/effects/NiLight.h"
#include "libs/engine/core/properties/NiTexturingProperty.h"
#include "libs/engine/core/properties/NiVertexColorProperty.h"
#include "libs/engine/render/common/NiD3DLightingEquation.h"
#include "libs/engine/render/common/NiD3DPropertyTables.h"
#include "libs/engine/render/dx8/NiDX8Device.h"
#include "libs/engine/render/dx8/NiDX8RenderState.h"

#include <algorithm>
#include <cstring>

using namespace NiD3D;

NiDX8LightManager::NiDX8LightManager(NiDX8RenderState* pkRenderState, NiDX8Device* pkDevice)
    : m_pkDevice(pkDevice)
    , m_pkRenderState(pkRenderState)
    , m_pkLastEffects(nullptr)
    , m_bLastWanted(false)
    , m_iApplyMode(0)
    , m_bLightingOn(false)
    , m_bLightingWanted(false)
    , m_iLastSourceMode(0)
    , m_uiLastAmbient(0)
{
    m_pkDevice->AddRef();
    m_pkRenderState->SetRenderState(RS_AMBIENT, 0);
    m_pkRenderState->SetRenderState(RS_LIGHTING, 0);
    m_pkRenderState->SetRenderState(RS_EMISSIVEMATERIALSOURCE, MCS_MATERIAL);
    m_pkRenderState->SetRenderState(RS_AMBIENTMATERIALSOURCE, MCS_MATERIAL);
    m_pkRenderState->SetRenderState(RS_DIFFUSEMATERIALSOURCE, MCS_MATERIAL);
}

NiDX8LightManager::~NiDX8LightManager()
{
    for (auto& kEntry : m_kLights)
    {
        if (kEntry.second)
        {
            kEntry.first->SetRendererData(nullptr);
            delete kEntry.second;
        }
    }
    m_kLights.clear();
    m_kActive.clear();
    m_pkDevice->Release();
}

bool NiDX8LightManager::IsActive(const NiLight* pkLight) const
{
    return std::find(m_kActive.begin(), m_kActive.end(), pkLight) != m_kActive.end();
}

void NiDX8LightManager::ApplyLighting(const NiDynamicEffectState* pkEffects,
                                      const NiTexturingProperty* pkTexturing,
                                      const NiVertexColorProperty* pkVertexColor)
{
    if (pkTexturing)
        m_iApplyMode = pkTexturing->GetApplyMode();

    const int iSource = pkVertexColor ? pkVertexColor->GetSourceMode() : NiVertexColorProperty::SOURCE_IGNORE;
    const int iLighting =
        pkVertexColor ? pkVertexColor->GetLightingMode() : NiVertexColorProperty::LIGHTING_E_A_D;
    // Here a source mode beyond the three known ones turns lighting off even with the full equation.
    const bool bKnownSource = iSource >= NiVertexColorProperty::SOURCE_IGNORE &&
                              iSource <= NiVertexColorProperty::SOURCE_AMB_DIFF;
    NiD3DCommon::LightingChoice kChoice;
    if (!NiD3DCommon::BaseMapReplacesLighting(pkTexturing) &&
        (bKnownSource || iLighting != NiVertexColorProperty::LIGHTING_E_A_D))
        kChoice = NiD3DCommon::ChooseLighting(iSource, iLighting, m_iLastSourceMode);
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
    m_bLightingWanted = kChoice.eLighting == NiD3DCommon::LightingChoice::LIGHTS_WANTED;

    if (!m_bLightingOn)
    {
        m_pkRenderState->SetRenderState(RS_LIGHTING, 1);
        m_bLightingOn = true;
    }

    if (pkEffects == m_pkLastEffects && m_bLightingWanted == m_bLastWanted)
        return;
    SetLights(pkEffects);
    m_pkLastEffects = pkEffects;
    m_bLastWanted = m_bLightingWanted;
}

void NiDX8LightManager::SetLights(const NiDynamicEffectState* pkEffects)
{
    for (NiLight* pkLight : m_kActive)
    {
        const NiDX8LightRecord* pkRecord = static_cast<const NiDX8LightRecord*>(pkLight->GetRendererData());
        m_pkDevice->LightEnable(pkRecord ? pkRecord->m_uiIndex : pkLight->GetIndex(), false);
    }
    m_kActive.clear();

    float afAmbient[3] = {0.0f, 0.0f, 0.0f};
    if (m_bLightingWanted && pkEffects)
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
                afAmbient[0] += fDimmer * kAmb.r;
                afAmbient[1] += fDimmer * kAmb.g;
                afAmbient[2] += fDimmer * kAmb.b;
                continue;
            }
            NiDX8LightRecord* pkRecord = static_cast<NiDX8LightRecord*>(pkLight->GetRendererData());
            if (!pkRecord)
            {
                pkRecord = new NiDX8LightRecord();
                std::memset(pkRecord, 0, sizeof(*pkRecord));
                pkRecord->m_uiIndex = pkLight->GetIndex();
                FillLightRecord(*pkRecord, pkLight);
                m_kLights[pkLight] = pkRecord;
                pkLight->SetRendererData(pkRecord);
                m_pkDevice->SetLight(pkRecord->m_uiIndex, pkRecord->m_kLight);
            }
            else if (FillLightRecord(*pkRecord, pkLight))
            {
                m_pkDevice->SetLight(pkRecord->m_uiIndex, pkRecord->m_kLight);
            }
            m_pkDevice->LightEnable(pkRecord->m_uiIndex, true);
            m_kActive.push_back(pkLight);
        }
    }

    unsigned int uiAmbient = 0xFF000000u;
    for (int i = 0; i < 3; ++i)
    {
        const unsigned int uiChannel = static_cast<unsigned int>(std::min(afAmbient[i], 1.0f) * 255.0f);
        uiAmbient |= (uiChannel & 0xFF) << (16 - 8 * i);
    }
    if (uiAmbient != m_uiLastAmbient)
    {
        m_pkRenderState->SetRenderState(RS_AMBIENT, uiAmbient);
        m_uiLastAmbient = uiAmbient;
    }
}

void NiDX8LightManager::DisableActiveLights()
{
    for (NiLight* pkLight : m_kActive)
    {
        const NiDX8LightRecord* pkRecord = static_cast<const NiDX8LightRecord*>(pkLight->GetRendererData());
        m_pkDevice->LightEnable(pkRecord ? pkRecord->m_uiIndex : pkLight->GetIndex(), false);
    }
    m_kActive.clear();
    m_pkLastEffects = nullptr;
}

void NiDX8LightManager::ResetStates()
{
    m_pkRenderState->SetRenderState(RS_AMBIENT, 0);
    m_pkRenderState->SetRenderState(RS_LIGHTING, 0);
    m_uiLastAmbient = 0;
    m_bLightingOn = false;
    m_bLightingWanted = false;
    m_iLastSourceMode = 0;
    m_pkRenderState->SetRenderState(RS_EMISSIVEMATERIALSOURCE, MCS_MATERIAL);
    m_pkRenderState->SetRenderState(RS_AMBIENTMATERIALSOURCE, MCS_MATERIAL);
    m_pkRenderState->SetRenderState(RS_DIFFUSEMATERIALSOURCE, MCS_MATERIAL);
    m_pkLastEffects = nullptr;
}

void NiDX8LightManager::ForgetAllLights()
{
    for (auto& kEntry : m_kLights)
    {
        if (!kEntry.second)
            continue;
        m_pkDevice->LightEnable(kEntry.second->m_uiIndex, false);
        kEntry.first->SetRendererData(nullptr);
        delete kEntry.second;
        kEntry.second = nullptr;
    }
    // The lights enabled before the reset are gone with the old device.
    m_kActive.clear();
    m_pkLastEffects = nullptr;
}

void NiDX8LightManager::PurgeLight(NiLight* pkLight)
{
    NiDX8LightRecord* pkRecord = static_cast<NiDX8LightRecord*>(pkLight->GetRendererData());
    if (!pkRecord)
        return;
    m_kLights.erase(pkLight);
    m_pkDevice->LightEnable(pkRecord->m_uiIndex, false);
    m_kActive.remove(pkLight);
    pkLight->SetRendererData(nullptr);
    delete pkRecord;
}

bool NiDX8LightManager::FillLightRecord(NiDX8LightRecord& kRecord, const NiLight* pkLight)
{
    if (kRecord.m_uiRevision == pkLight->GetRevisionID())
        return false;
    kRecord.m_uiRevision = pkLight->GetRevisionID();
    NiD3DCommon::FillLight(kRecord.m_kLight, pkLight);
    return true;
}
