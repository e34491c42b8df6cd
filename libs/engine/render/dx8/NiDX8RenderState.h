// NiDX8RenderState: the renderer's one gateway to the device's fixed-function state. It keeps a
// shadow of every render state and of every texture-stage state of the eight stages and calls
// the device only when a value changes; it turns a property state into render states and keeps
// the device material through NiDX8MaterialCache.
#pragma once

#include "libs/engine/core/object/NiPointer.h"
#include "libs/engine/core/object/NiRefObject.h"
#include "libs/engine/render/dx8/NiDX8Api.h"

class NiAlphaProperty;
class NiDX8Device;
class NiDX8DeviceTexture;
class NiFogProperty;
class NiMaterialProperty;
class NiPropertyState;

// A device material and the revision of the material property it was filled from; it hangs in
// that property's renderer-data slot.
struct NiDX8MaterialRecord
{
    NiD3D::Material m_kMaterial;
    unsigned int m_uiRevision;
};

class NiDX8MaterialCache : public NiRefObject
{
public:
    NiDX8MaterialCache();
    ~NiDX8MaterialCache() override;

    void ResetToDefault();
    // Makes the property's record current, refreshed from the property; true when the device
    // material has to change.
    bool SetMaterial(NiMaterialProperty* pkMaterial);
    void Commit(NiDX8Device* pkDevice);
    void PurgeRecord(NiMaterialProperty* pkMaterial);
    // Copies the property into the record unless the record has its revision; true when copied.
    static bool FillMaterialRecord(NiDX8MaterialRecord& kRecord, const NiMaterialProperty* pkMaterial);

    const NiDX8MaterialRecord* GetCurrent() const { return m_pkCurrent; }
    bool IsDirty() const { return m_bDirty; }

private:
    static NiDX8MaterialRecord* GetRecord(NiMaterialProperty* pkMaterial);

    NiDX8MaterialRecord* m_pkCurrent;
    bool m_bDirty;
};

class NiDX8RenderState : public NiRefObject
{
public:
    enum
    {
        PER_PIXEL_FOG = 0x01,
        SWITCH_1 = 0x02,
        STENCIL_PRESENT = 0x04,
        SWITCH_3 = 0x08,
        WBUFFER_SUPPORTED = 0x10
    };

    // The value of a cache entry that is no Direct3D state.
    static constexpr unsigned int NO_STATE = 0x7FFFFFFF;

    static NiDX8RenderState* Create(NiDX8Device* pkDevice, const NiD3D::Caps& kCaps, bool bSwitch1,
                                    bool bSwitch3, bool bWantWBuffer, bool bHasStencil);
    ~NiDX8RenderState() override;

    void SetRenderState(unsigned int uiState, unsigned int uiValue, bool bSave = false);
    unsigned int GetRenderState(unsigned int uiState) const;
    void SetTextureStageState(unsigned int uiStage, unsigned int uiType, unsigned int uiValue,
                              bool bSave = false);
    unsigned int GetTextureStageState(unsigned int uiStage, unsigned int uiType) const;
    // The stage's current texture, identity only (none clears it).
    void SetStageTexture(unsigned int uiStage, NiDX8DeviceTexture* pkTexture)
    {
        m_apkTextures[uiStage] = pkTexture;
    }
    NiDX8DeviceTexture* GetStageTexture(unsigned int uiStage) const { return m_apkTextures[uiStage]; }
    // The shader handles last sent to the device (kept here, sent by the caller).
    unsigned int GetPixelShader() const { return m_kPixelShader.m_uiCurrent; }
    void SetPixelShader(unsigned int uiHandle) { m_kPixelShader.m_uiCurrent = uiHandle; }
    unsigned int GetVertexShader() const { return m_kVertexShader.m_uiCurrent; }
    void SetVertexShader(unsigned int uiHandle) { m_kVertexShader.m_uiCurrent = uiHandle; }

    void ApplyProperties(const NiPropertyState* pkState);
    void ApplyAlpha(const NiAlphaProperty* pkAlpha);
    void ApplyFog(const NiFogProperty* pkFog);
    // The resulting z-enable value: USEW when wanted and supported, else TRUE.
    unsigned int SetWBuffer(bool bWanted);
    void SetMultisample(bool bOn);
    void ForgetAlpha() { m_pkLastAlpha = nullptr; }
    void ResetDeviceStates();
    void PurgeMaterial(NiMaterialProperty* pkMaterial);

    bool GetMirrored() const { return m_bMirrored; }
    void SetMirrored(bool bMirrored) { m_bMirrored = bMirrored; }
    void SetCameraNearAndFar(float fNear, float fFar, float fRange);
    float GetFogFactor() const { return m_fFogFactor; }
    // A factor of 0 or below is kept as 0.00001; the fog scale becomes 1 / factor - 1.
    void SetFogFactor(float fFactor);
    float GetFogScale() const { return m_fFogScale; }

    unsigned int GetFlags() const { return m_uiFlags; }
    const NiD3D::Caps& GetCaps() const { return m_kCaps; }
    bool GetWBufferWanted() const { return m_bWantWBuffer; }
    NiDX8MaterialCache& GetMaterialCache() { return m_kMaterials; }

    // Table lookups of property indices; an index outside a table answers the fallback given.
    static unsigned int BlendFactor(unsigned int uiIndex, unsigned int uiFallback);
    static unsigned int TestFunction(unsigned int uiIndex);
    static unsigned int StencilFunction(unsigned int uiIndex);
    static unsigned int StencilOperation(unsigned int uiIndex);
    static unsigned int CullMode(unsigned int uiDrawMode, bool bMirrored);

private:
    struct Entry
    {
        unsigned int m_uiCurrent;
        unsigned int m_uiSaved;
    };

    NiDX8RenderState(NiDX8Device* pkDevice, const NiD3D::Caps& kCaps);
    void LoadDefaults();

    NiDX8Device* m_pkDevice;
    NiD3D::Caps m_kCaps;
    unsigned int m_uiFlags;
    bool m_bWantWBuffer;
    const NiAlphaProperty* m_pkLastAlpha;
    float m_fCameraNear;
    float m_fCameraFar;
    float m_fCameraRange;
    float m_fFogFactor;
    float m_fFogScale;
    float m_afLastFogColor[3];
    bool m_bMirrored;
    NiDX8MaterialCache m_kMaterials;
    unsigned int m_auiRenderDefaults[NiD3D::RENDER_STATE_COUNT];
    Entry m_akRender[NiD3D::RENDER_STATE_COUNT];
    Entry m_kPixelShader;
    Entry m_kVertexShader;
    Entry m_akStage[NiD3D::TEXTURE_STAGE_COUNT][NiD3D::STAGE_STATE_COUNT];
    NiDX8DeviceTexture* m_apkTextures[NiD3D::TEXTURE_STAGE_COUNT];
};

typedef NiPointer<NiDX8RenderState> NiDX8RenderStatePtr;
