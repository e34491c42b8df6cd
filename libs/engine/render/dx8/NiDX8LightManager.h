// NiDX8LightManager: hands the device the lights of an object's effect state and chooses the
// lighting equation from the texturing and vertex-colour properties. Each light gets a device
// record hanging in the light itself, re-sent only when the light's revision changed; ambient
// lights are summed into the one ambient render state. All states go through the state cache.
#pragma once

#include "libs/engine/core/object/NiPointer.h"
#include "libs/engine/core/object/NiRefObject.h"
#include "libs/engine/render/dx8/NiDX8Api.h"

#include <list>
#include <unordered_map>

class NiDX8Device;
class NiDX8RenderState;
class NiDynamicEffectState;
class NiLight;
class NiTexturingProperty;
class NiVertexColorProperty;

// A light's device record: the light, the revision it was filled from and its device index.
struct NiDX8LightRecord
{
    NiD3D::Light m_kLight;
    unsigned int m_uiRevision;
    unsigned int m_uiIndex;
};

class NiDX8LightManager : public NiRefObject
{
public:
    NiDX8LightManager(NiDX8RenderState* pkRenderState, NiDX8Device* pkDevice);
    ~NiDX8LightManager() override;

    void ApplyLighting(const NiDynamicEffectState* pkEffects, const NiTexturingProperty* pkTexturing,
                       const NiVertexColorProperty* pkVertexColor);
    void SetLights(const NiDynamicEffectState* pkEffects);
    void DisableActiveLights();
    void ResetStates();
    void ForgetAllLights();
    void PurgeLight(NiLight* pkLight);
    static bool FillLightRecord(NiDX8LightRecord& kRecord, const NiLight* pkLight);

    bool IsLightingOn() const { return m_bLightingOn; }
    unsigned int GetActiveCount() const { return static_cast<unsigned int>(m_kActive.size()); }
    bool IsActive(const NiLight* pkLight) const;
    unsigned int GetLastAmbient() const { return m_uiLastAmbient; }

private:
    std::unordered_map<NiLight*, NiDX8LightRecord*> m_kLights;
    std::list<NiLight*> m_kActive;
    NiDX8Device* m_pkDevice;
    NiDX8RenderState* m_pkRenderState;
    const NiDynamicEffectState* m_pkLastEffects;
    bool m_bLastWanted;
    int m_iApplyMode;
    bool m_bLightingOn;
    bool m_bLightingWanted;
    int m_iLastSourceMode;
    unsigned int m_uiLastAmbient;
};

typedef NiPointer<NiDX8LightManager> NiDX8LightManagerPtr;
