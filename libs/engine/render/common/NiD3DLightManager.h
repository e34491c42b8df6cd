// NiD3DLightManager: what both renderers' light managers do alike. It chooses the lighting
// equation from the texturing and vertex-colour properties, turns lighting on and off, hands
// the lights of an effect state to the renderer one by one and sums the ambient lights into the
// one ambient render state. The renderer keeps its own device records of the lights and its own
// render-state cache, reached through the three hooks below.
#pragma once

#include "libs/engine/core/object/NiRefObject.h"
#include "libs/engine/render/common/NiD3DRecords.h"

#include <cstdint>

class NiDynamicEffectState;
class NiLight;
class NiTexturingProperty;
class NiVertexColorProperty;

// A light's device record: the light, the revision it was filled from and its device index.
struct NiD3DLightRecord
{
    NiD3DCommon::Light m_kLight;
    unsigned int m_uiRevision;
    unsigned int m_uiIndex;
};

class NiD3DLightManager : public NiRefObject
{
public:
    // False when the record already holds the light's revision.
    static bool FillLightRecord(NiD3DLightRecord& kRecord, const NiLight* pkLight);

    void ApplyLighting(const NiDynamicEffectState* pkEffects, const NiTexturingProperty* pkTexturing,
                       const NiVertexColorProperty* pkVertexColor);
    void SetLights(const NiDynamicEffectState* pkEffects);
    // Frame start: every light enabled last frame is switched off.
    void DisableActiveLights();
    // After a device reset: the starting states sent again and the states they stand for
    // forgotten.
    void ResetStates();

    bool IsLightingOn() const { return m_bLightingOn; }
    std::uint32_t GetLastAmbient() const { return m_uiLastAmbient; }

protected:
    // How the renderers differ here: whether a vertex-colour source beyond the three known ones
    // turns lighting off even with the full equation, and whether the ambient sum is rounded
    // (else cut) to its colour bytes.
    struct Choices
    {
        bool bUnknownSourceUnlit;
        bool bRoundAmbient;
    };

    explicit NiD3DLightManager(const Choices& kChoices);

    // The starting states: no ambient, lighting off, every material source the material. The
    // renderer sends them once its hooks can be called.
    void SendStartStates();
    // The next effect state is sent whatever the last one was.
    void ForgetLastEffects() { m_pkLastEffects = nullptr; }

    // A render state through the renderer's cache.
    virtual void SetRenderState(unsigned int uiState, unsigned int uiValue) = 0;
    // Every light the renderer enabled switched off and its list of them emptied.
    virtual void DisableLights() = 0;
    // A directional, point or spot light of the effect state, switched on and dimmed: the
    // renderer sends its record (when the light changed) and enables it.
    virtual void EnableLight(NiLight* pkLight) = 0;

private:
    Choices m_kChoices;
    const NiDynamicEffectState* m_pkLastEffects = nullptr;
    bool m_bLastWanted = false;
    bool m_bLightingOn = false;
    bool m_bLightsWanted = false;
    int m_iLastSource = 0;
    std::uint32_t m_uiLastAmbient = 0;
};
