// NiDX7LightManager: chooses the lighting equation from the texturing and vertex colour
// properties, turns the lights of an effect state into device lights (records keyed by the
// light's effect index, refilled only when the light changed), enables them up to the device's
// limit and sums ambient lights into the ambient render state.
#pragma once

#include "libs/engine/core/object/NiPointer.h"
#include "libs/engine/core/object/NiRefObject.h"
#include "libs/engine/render/dx7/NiDX7Api.h"

#include <map>
#include <vector>

class NiDX7Device;
class NiDX7RenderStateManager;
class NiDynamicEffectState;
class NiLight;
class NiTexturingProperty;
class NiVertexColorProperty;

struct NiDX7LightRecord
{
    NiDD7::Light m_kLight;
    unsigned int m_uiRevision;
    unsigned int m_uiIndex;
};

class NiDX7LightManager : public NiRefObject
{
public:
    NiDX7LightManager(NiDX7Device* pkDevice, NiDX7RenderStateManager* pkRenderState, const NiDD7::DeviceDesc& kCaps);
    ~NiDX7LightManager() override;

    void ApplyLighting(const NiDynamicEffectState* pkEffects, const NiTexturingProperty* pkTexturing,
                       const NiVertexColorProperty* pkVertexColor);
    void SetLights(const NiDynamicEffectState* pkEffects);
    // Frame start: every light enabled last frame is switched off.
    void DisableActiveLights();
    void PurgeLight(NiLight* pkLight);
    // False when the record already holds the light's revision.
    static bool FillLightRecord(NiDX7LightRecord& kRecord, const NiLight* pkLight);

    unsigned int GetActiveCount() const { return static_cast<unsigned int>(m_kActive.size()); }
    const NiDX7LightRecord* GetRecord(unsigned int uiEffectIndex) const;

private:
    NiDX7Device* m_pkDevice;
    NiDX7RenderStateManager* m_pkRenderState;
    // 0 = unlimited.
    unsigned int m_uiMaxActive;
    std::map<unsigned int, NiDX7LightRecord> m_kLights;
    std::vector<unsigned int> m_kActive;
    const NiDynamicEffectState* m_pkLastEffects = nullptr;
    bool m_bLastWanted = false;
    bool m_bLightingOn = false;
    bool m_bLightsWanted = false;
    int m_iLastSource = 0;
    int m_iApplyMode = 0;
    std::uint32_t m_uiLastAmbient = 0;
};

typedef NiPointer<NiDX7LightManager> NiDX7LightManagerPtr;
