// NiDX8LightManager: the Direct3D 8 side of the light manager: each light's device record hangs
// in the light itself and is re-sent only when the light's revision changed; every light asked
// for is enabled. Choosing the lighting equation and summing the ambient lights is the shared
// part's (cut to the colour bytes here; a vertex-colour source beyond the three known ones turns
// lighting off). All states go through the state cache.
#pragma once

#include "libs/engine/core/object/NiPointer.h"
#include "libs/engine/render/common/NiD3DLightManager.h"

#include <list>
#include <unordered_map>

class NiDX8Device;
class NiDX8RenderState;

typedef NiD3DLightRecord NiDX8LightRecord;

class NiDX8LightManager : public NiD3DLightManager
{
public:
    NiDX8LightManager(NiDX8RenderState* pkRenderState, NiDX8Device* pkDevice);
    ~NiDX8LightManager() override;

    void ForgetAllLights();
    void PurgeLight(NiLight* pkLight);

    unsigned int GetActiveCount() const { return static_cast<unsigned int>(m_kActive.size()); }
    bool IsActive(const NiLight* pkLight) const;

private:
    void SetRenderState(unsigned int uiState, unsigned int uiValue) override;
    void DisableLights() override;
    void EnableLight(NiLight* pkLight) override;

    std::unordered_map<NiLight*, NiDX8LightRecord*> m_kLights;
    std::list<NiLight*> m_kActive;
    NiDX8Device* m_pkDevice;
    NiDX8RenderState* m_pkRenderState;
};

typedef NiPointer<NiDX8LightManager> NiDX8LightManagerPtr;
