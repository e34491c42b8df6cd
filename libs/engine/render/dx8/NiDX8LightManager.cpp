/*
 * Keeps the device's lights in step with the engine's. The first EnableLight for a light makes its
 * record, stores it in the map and in the light, and sends it; later calls send it again only when
 * FillLightRecord returns true. m_kActive lists the lights enabled since the last DisableLights,
 * which turns those off again. PurgeLight and ForgetAllLights drop records, and a later
 * EnableLight builds them anew.
 */
#include "libs/engine/render/dx8/NiDX8LightManager.h"

#include "libs/engine/core/effects/NiLight.h"
#include "libs/engine/render/dx8/NiDX8Device.h"
#include "libs/engine/render/dx8/NiDX8RenderState.h"

#include <algorithm>
#include <cstring>

NiDX8LightManager::NiDX8LightManager(NiDX8RenderState* pkRenderState, NiDX8Device* pkDevice)
    : NiD3DLightManager(Choices{true, false})
    , m_pkDevice(pkDevice)
    , m_pkRenderState(pkRenderState)
{
    // The device must not be null. The render state is held as a plain pointer without a
    // reference, so it has to outlive this object.
    m_pkDevice->AddRef();
    SendStartStates();
}

NiDX8LightManager::~NiDX8LightManager()
{
    for (auto& kEntry : m_kLights)
    {
        // ForgetAllLights leaves keys with a null record; those lights are not touched here.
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

void NiDX8LightManager::SetRenderState(unsigned int uiState, unsigned int uiValue)
{
    m_pkRenderState->SetRenderState(uiState, uiValue);
}

void NiDX8LightManager::DisableLights()
{
    for (NiLight* pkLight : m_kActive)
    {
        const NiDX8LightRecord* pkRecord = static_cast<const NiDX8LightRecord*>(pkLight->GetRendererData());
        m_pkDevice->LightEnable(pkRecord ? pkRecord->m_uiIndex : pkLight->GetIndex(), false);
    }
    m_kActive.clear();
}

void NiDX8LightManager::EnableLight(NiLight* pkLight)
{
    NiDX8LightRecord* pkRecord = static_cast<NiDX8LightRecord*>(pkLight->GetRendererData());
    if (!pkRecord)
    {
        pkRecord = new NiDX8LightRecord();
        std::memset(pkRecord, 0, sizeof(*pkRecord));
        pkRecord->m_uiIndex = pkLight->GetIndex();
        FillLightRecord(*pkRecord, pkLight);
        m_kLights[pkLight] = pkRecord;
        pkLight->SetRendererData(pkRecord);
        // A new record is sent whatever FillLightRecord returned for it.
        m_pkDevice->SetLight(pkRecord->m_uiIndex, pkRecord->m_kLight);
    }
    else if (FillLightRecord(*pkRecord, pkLight))
    {
        m_pkDevice->SetLight(pkRecord->m_uiIndex, pkRecord->m_kLight);
    }
    m_pkDevice->LightEnable(pkRecord->m_uiIndex, true);
    m_kActive.push_back(pkLight);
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
        // The key stays in the map, and EnableLight fills the same entry again.
        kEntry.second = nullptr;
    }
    // The lights enabled before the reset are gone with the old device.
    m_kActive.clear();
    ForgetLastEffects();
}

void NiDX8LightManager::PurgeLight(NiLight* pkLight)
{
    NiDX8LightRecord* pkRecord = static_cast<NiDX8LightRecord*>(pkLight->GetRendererData());
    if (!pkRecord)
        return;
    m_kLights.erase(pkLight);
    // The index is read from the record, so the delete comes last.
    m_pkDevice->LightEnable(pkRecord->m_uiIndex, false);
    m_kActive.remove(pkLight);
    pkLight->SetRendererData(nullptr);
    delete pkRecord;
}
