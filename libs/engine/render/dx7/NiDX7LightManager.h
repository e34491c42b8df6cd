// NiDX7LightManager: the Direct3D 7 side of the light manager: device records keyed by the
// light's effect index, refilled only when the light changed, and lights enabled up to the
// device's limit. Choosing the lighting equation and summing the ambient lights is the shared
// part's (rounded to the colour bytes here).
#pragma once

#include "libs/engine/core/object/NiPointer.h"
#include "libs/engine/render/common/NiD3DLightManager.h"
#include "libs/engine/render/dx7/NiDX7Api.h"

#include <map>
#include <vector>

class NiDX7Device;
class NiDX7RenderStateManager;

typedef NiD3DLightRecord NiDX7LightRecord;

class NiDX7LightManager : public NiD3DLightManager
{
public:
    NiDX7LightManager(NiDX7Device* pkDevice, NiDX7RenderStateManager* pkRenderState, const NiDD7::DeviceDesc& kCaps);
    ~NiDX7LightManager() override;

    void PurgeLight(NiLight* pkLight);

    unsigned int GetActiveCount() const { return static_cast<unsigned int>(m_kActive.size()); }
    const NiDX7LightRecord* GetRecord(unsigned int uiEffectIndex) const;

private:
    void SetRenderState(unsigned int uiState, unsigned int uiValue) override;
    void DisableLights() override;
    void EnableLight(NiLight* pkLight) override;

    NiDX7Device* m_pkDevice;
    NiDX7RenderStateManager* m_pkRenderState;
    // 0 = unlimited.
    unsigned int m_uiMaxActive;
    std::map<unsigned int, NiDX7LightRecord> m_kLights;
    std::vector<unsigned int> m_kActive;
};

typedef NiPointer<NiDX7LightManager> NiDX7LightManagerPtr;
