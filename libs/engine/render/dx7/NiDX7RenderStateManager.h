// NiDX7RenderStateManager: turns a property state into Direct3D 7 render states. Every state it
// owns is cached and reaches the device only when it changes; the device material is kept
// through a cache of material records keyed by the material property's index. It also decides
// w-buffering and per-pixel fog from the device's capabilities and reports what it cannot honour.
#pragma once

#include "libs/engine/core/object/NiPointer.h"
#include "libs/engine/core/object/NiRefObject.h"
#include "libs/engine/render/dx7/NiDX7Api.h"

#include <map>

class NiAlphaProperty;
class NiDX7Device;
class NiFogProperty;
class NiMaterialProperty;
class NiPropertyState;

// A device material and the revision of the material property it was filled from.
struct NiDX7MaterialRecord
{
    NiDD7::Material m_kMaterial;
    unsigned int m_uiRevision;
};

class NiDX7RenderStateManager : public NiRefObject
{
public:
    enum
    {
        PER_PIXEL_FOG = 0x1,
        VIDEO_MEMORY = 0x2,
        STENCIL_PRESENT = 0x4,
        ZBUFFER_PRESENT = 0x8,
        WBUFFER_POSSIBLE = 0x10
    };
    // The mask bits of ValidateStates.
    enum
    {
        INVALID_BLEND = 0x2,
        INVALID_APPLY_MODE = 0x4,
        INVALID_STENCIL = 0x200000
    };

    static NiDX7RenderStateManager* Create(NiDX7Device* pkDevice, const NiDD7::DeviceDesc& kCaps, bool bVideoMemory,
                                           bool bZBuffer, bool bStencil);
    ~NiDX7RenderStateManager() override;

    void ApplyPropertyState(const NiPropertyState* pkState);
    void ApplyAlpha(const NiAlphaProperty* pkAlpha);
    // NORMALIZENORMALS on for a scale outside 0.99 .. 1.01.
    void SetNormalizeNormals(float fScale);
    // The z-enable value sent: USEW when asked and possible, else TRUE.
    unsigned int UseWBuffer(bool bUse);
    void SetCameraRange(float fNear, float fFar, float fRange);
    // Values at or below 0 are kept as 0.00001.
    void SetFogFactor(float fValue);
    float GetFogFactor() const { return m_fFogScale; }
    bool IsMirrored() const { return m_bMirrored; }
    void SetMirrored(bool bMirrored) { m_bMirrored = bMirrored; }
    // Frame start: the last alpha and fog properties are sent again.
    void ForgetLastProperties();
    void PurgeMaterial(NiMaterialProperty* pkMaterial);
    unsigned int ValidateStates(const NiPropertyState* pkState) const;

    // Sends a render state unless the cache already holds the value.
    void SetRenderState(unsigned int uiState, std::uint32_t uiValue);
    std::uint32_t GetRenderState(unsigned int uiState) const;

    unsigned int GetFlags() const { return m_uiFlags; }
    unsigned int GetSourceBlendMask() const { return m_uiSourceBlendMask; }
    unsigned int GetDestBlendMask() const { return m_uiDestBlendMask; }
    const NiDD7::DeviceDesc& GetCaps() const { return m_kCaps; }

private:
    NiDX7RenderStateManager(NiDX7Device* pkDevice, const NiDD7::DeviceDesc& kCaps);
    void SendDefaults();
    void ApplyFog(const NiFogProperty* pkFog);
    void ApplyMaterial(NiMaterialProperty* pkMaterial);

    NiDX7Device* m_pkDevice;
    NiDD7::DeviceDesc m_kCaps;
    unsigned int m_uiFlags = 0;
    unsigned int m_uiSourceBlendMask = 0;
    unsigned int m_uiDestBlendMask = 0;
    float m_fNear = 0.1f;
    float m_fFar = 100.1f;
    float m_fRange = 100.0f;
    float m_fFogScale = 1.0f;
    float m_fFogFactor = 0.0f;
    float m_fFogStart = -1.0f;
    float m_fFogEnd = -1.0f;
    std::uint32_t m_uiFogColor = 0;
    bool m_bMirrored = false;
    unsigned int m_uiLastDepthFunction;
    bool m_bRangeFog = false;
    bool m_bStencilOn = false;
    const NiAlphaProperty* m_pkLastAlpha = nullptr;
    const NiFogProperty* m_pkLastFog = nullptr;
    std::map<unsigned int, NiDX7MaterialRecord> m_kMaterials;
    const NiDX7MaterialRecord* m_pkCurrentMaterial = nullptr;
    bool m_bMaterialDirty = true;
    bool m_abKnown[NiDD7::RENDER_STATE_COUNT];
    std::uint32_t m_auiStates[NiDD7::RENDER_STATE_COUNT];
};

typedef NiPointer<NiDX7RenderStateManager> NiDX7RenderStateManagerPtr;
