/*
 * Mirrors the engine's lights in the Direct3D 7 device. EnableLight finds or makes the record for
 * a light's index, sends it when it was refilled and switches the light on while the limit allows.
 * DisableLights then switches off what m_kActive lists, so that list has to match what was enabled
 * here. Render states go out through the render state manager.
 */
#include "libs/engine/render/dx7/NiDX7LightManager.h"

#include "libs/engine/core/effects/NiLight.h"
#include "libs/engine/render/dx7/NiDX7Device.h"
#include "libs/engine/render/dx7/NiDX7RenderStateManager.h"

#include <algorithm>
#include <cstring>

using namespace NiDD7;

NiDX7LightManager::NiDX7LightManager(NiDX7Device* pkDevice, NiDX7RenderStateManager* pkRenderState,
                                     const DeviceDesc& kCaps)
    : NiD3DLightManager(Choices{false, true})
    , m_pkDevice(pkDevice)
    , m_pkRenderState(pkRenderState)
    , m_uiMaxActive(kCaps.dwMaxActiveLights)
{
    // The device is held until the destructor; the render state manager gets no reference and must
    // stay alive while states are sent.
    m_pkDevice->AddRef();
    SendStartStates();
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

void NiDX7LightManager::SetRenderState(unsigned int uiState, unsigned int uiValue)
{
    m_pkRenderState->SetRenderState(uiState, uiValue);
}

void NiDX7LightManager::DisableLights()
{
    for (unsigned int uiIndex : m_kActive)
        m_pkDevice->LightEnable(uiIndex, false);
    m_kActive.clear();
}

void NiDX7LightManager::EnableLight(NiLight* pkLight)
{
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
    // With a limit of 8, a ninth light still has its data sent above but is neither enabled nor
    // listed.
    if (m_uiMaxActive == 0 || m_kActive.size() < m_uiMaxActive)
    {
        m_pkDevice->LightEnable(uiIndex, true);
        m_kActive.push_back(uiIndex);
    }
}

void NiDX7LightManager::PurgeLight(NiLight* pkLight)
{
    const unsigned int uiIndex = pkLight->GetIndex();
    m_kLights.erase(uiIndex);
    m_pkDevice->LightEnable(uiIndex, false);
    // Dropping the index frees its place under the limit and keeps DisableLights from touching a
    // purged light.
    m_kActive.erase(std::remove(m_kActive.begin(), m_kActive.end(), uiIndex), m_kActive.end());
}
