// NiDX7TexturePipeline: drives the Direct3D 7 texture stages for each draw. It lays the
// texturing property's maps (base, dark, detail, gloss, glow and decal maps) and the texture
// effects that reach the object (projected lights and shadows, with a clip entry along their
// clipping plane, the environment map and the fog map) out as passes of one or two textures,
// pairing two only where the device showed, at creation, that the pair fits in one pass. Stage
// states are cached and sent on change.
#pragma once

#include "libs/engine/core/math/NiMatrix3.h"
#include "libs/engine/core/math/NiPoint3.h"
#include "libs/engine/core/object/NiPointer.h"
#include "libs/engine/core/object/NiRefObject.h"
#include "libs/engine/core/properties/NiAlphaProperty.h"
#include "libs/engine/core/render/NiTexture.h"
#include "libs/engine/render/dx7/NiDX7Api.h"

class NiDX7Device;
class NiDX7Surface;
class NiDX7Renderer;
class NiDX7RenderStateManager;
class NiDX7TextureManager;
class NiDynamicEffectState;
class NiPixelFormat;
class NiPropertyState;
class NiTextureEffect;

// One texture use in a pass.
struct NiDX7StageEntry
{
    NiDX7StageEntry();
    void Reset();

    NiPointer<NiTexture> m_spTexture;
    // The texture's table format index; NO_TEXTURE without one.
    unsigned int m_uiFormat;
    bool m_bRendered;
    int m_eFilter;
    std::uint32_t m_uiAddressU;
    std::uint32_t m_uiAddressV;
    // A texture set index or a generated source (TCI_*).
    std::uint32_t m_uiSource;
    float m_afTransform[16];
    bool m_bProjected;
    // NiDX7TexturePipeline::COMBINE_*.
    unsigned int m_uiCombine;
    // The stage mixes in the vertex colour by the apply mode.
    bool m_bVertex;
    // The map or effect it came from, none for the default entry (identity only).
    const void* m_pvSource;
};

class NiDX7TexturePipeline : public NiRefObject
{
public:
    enum
    {
        STAGE_COUNT = 3,
        STATE_COUNT = 32,
        FILTER_MODES = 6,
        APPLY_MODES = 5,
        MAX_ENTRIES = 8,
        MAX_EFFECTS = 8,
        FORMATS = 11
    };
    // What an entry's texture does to what lies under it.
    enum
    {
        COMBINE_ADD = 0,
        COMBINE_BLEND = 1,
        COMBINE_MODULATE = 2,
        COMBINE_MODULATE2X = 3,
        COMBINES = 4
    };
    // Flags.
    enum
    {
        FLAG_INDEPENDENT_UV = 0x1,
        FLAG_TRILINEAR_PAIRS = 0x2,
        FLAG_SEPARATE_MEMORIES = 0x4,
        FLAG_VERTEX_LAST = 0x8,
        FLAG_OWN_SECOND_FILTER = 0x10,
        FLAG_MIXED_ADDRESSING = 0x20,
        FLAG_HARDWARE = 0x40,
        FLAG_DECAL_ALPHA = 0x80,
        FLAG_PROJECTED = 0x100
    };
    // Capability bytes: both textures in one pass; the pair drawn in two blended passes.
    enum
    {
        CAPS_SINGLE_PASS = 0x80,
        CAPS_TWO_PASS = 2
    };
    // The mask bits of ValidateStates.
    enum
    {
        INVALID_MULTIPASS = 0x1,
        INVALID_MULTIPASS_BLEND = 0x8,
        INVALID_CLAMP = 0x10,
        INVALID_ADDRESS_UV = 0x20,
        INVALID_MULTIPASS_FOG = 0x40,
        INVALID_DEFAULT = 0x80,
        INVALID_ALL_ENTRIES = 0x100,
        INVALID_PROJECTED_LIGHT = 0x200,
        INVALID_PROJECTED_SHADOW = 0x400,
        INVALID_ENVIRONMENT = 0x800,
        INVALID_FOG_MAP = 0x1000,
        INVALID_DARK = 0x2000,
        INVALID_DETAIL = 0x4000,
        INVALID_GLOSS = 0x8000,
        INVALID_GLOW_DECAL = 0x10000,
        INVALID_PERSPECTIVE = 0x80000,
        INVALID_PLANE = 0x100000,
        INVALID_DROPPED = 0x77600
    };

    // A pipeline with its filters and a capability table measured without device tests, or
    // none. The clip texture takes the default texture format.
    static NiDX7TexturePipeline* Create(NiDX7Renderer* pkRenderer, NiDX7Device* pkDevice,
                                        const NiDD7::DeviceDesc& kCaps, NiDX7RenderStateManager* pkRenderState,
                                        NiDX7TextureManager* pkTextures, const NiPixelFormat& kDefaultFormat,
                                        bool bHardware);
    ~NiDX7TexturePipeline() override;

    // Fills the capability table, with device tests when asked; false when the device cannot
    // select the vertex colour alone.
    bool SetUpMultitexture(bool bDeviceTests);

    // The passes of a draw.
    void Arrange(const NiPropertyState* pkProperties, const NiDynamicEffectState* pkEffects, bool bNormals,
                 unsigned int uiSets);
    // Sets up the next pass; true while more passes remain after it.
    bool NextPass();
    unsigned int GetPassCount() const { return m_uiPasses; }

    void LoadEffects(const NiDynamicEffectState* pkEffects);
    // Empties the effect lists; the next arrangement loads its effects again.
    void ClearEffects();
    void SetCamera(const NiPoint3& kDirection, const NiPoint3& kUp, const NiPoint3& kRight, const NiPoint3& kLocation);
    unsigned int ValidateStates(const NiPropertyState* pkProperties, const NiDynamicEffectState* pkEffects);

    // Every stage state back to its start, sent again.
    void ResetStages();
    void SetStageState(unsigned int uiStage, unsigned int uiState, std::uint32_t uiValue);
    std::uint32_t GetStageState(unsigned int uiStage, unsigned int uiState) const;
    // The (min, mag, mip) filters of a filter mode.
    const std::uint32_t* GetFilters(unsigned int uiMode) const { return m_aauiFilters[uiMode]; }
    unsigned int GetFlags() const { return m_uiFlags; }
    unsigned char GetCapability(unsigned int uiCombine, unsigned int uiFirst, unsigned int uiSecond) const
    {
        return m_aaaucCaps[uiCombine][uiFirst][uiSecond];
    }
    // The entries of the current arrangement, in pass order, and the size of each pass.
    unsigned int GetEntryCount() const { return m_uiEntries; }
    const NiDX7StageEntry* GetEntry(unsigned int uiIndex) const { return m_apkEntries[uiIndex]; }
    unsigned int GetPassSize(unsigned int uiPass) const { return m_auiPassSizes[uiPass]; }
    const NiDX7StageEntry& GetDefaultEntry() const { return m_kDefault; }
    NiTexture* GetClipTexture() const { return m_spClipTexture; }
    unsigned int GetEffectCount() const { return m_uiEffects; }

private:
    NiDX7TexturePipeline(NiDX7Renderer* pkRenderer, NiDX7Device* pkDevice, const NiDD7::DeviceDesc& kCaps,
                         NiDX7RenderStateManager* pkRenderState, NiDX7TextureManager* pkTextures);
    void SetUpFilters();
    // The second stage's colour operation for a combine operation.
    static std::uint32_t CombineOp(unsigned int uiCombine);
    void FillTwoPassTable();
    unsigned char TwoPassValue(unsigned int uiCombine) const;
    // One arrangement's probes into aaaucTable; answers the single-pass count.
    unsigned int Probe(bool bVertexLast, NiDX7Surface* const (&apkTextures)[2][FORMATS],
                       unsigned char (&aaaucTable)[COMBINES][FORMATS][FORMATS], unsigned int& uiMulti,
                       unsigned int& uiInvalid);
    bool ProbeOnePass();
    void DrawProbe();
    void ProbeSecondStage(NiDX7Surface* pkFirst, NiDX7Surface* pkSecond);
    void SetStageFilters(unsigned int uiStage, unsigned int uiMode);

    void FillMapEntry(NiDX7StageEntry& kEntry, const void* pvMap, NiTexture* pkTexture, int eFilter, int eClamp,
                      unsigned int uiSet, unsigned int uiCombine);
    void FillEffectEntry(NiDX7StageEntry& kEntry, const NiTextureEffect& kEffect, unsigned int uiCombine);
    void FillPlaneEntry(NiDX7StageEntry& kEntry, const NiTextureEffect& kEffect, bool bShadow);
    static void SetAddressing(NiDX7StageEntry& kEntry, int eClamp);

    unsigned int Room() const { return m_uiMaxEntries - m_uiEntries; }
    void AddPass(NiDX7StageEntry* pkFirst, NiDX7StageEntry* pkSecond);
    bool CanShare(const NiDX7StageEntry& kFirst, const NiDX7StageEntry& kSecond) const;
    void Pair(NiDX7StageEntry* pkFirst, NiDX7StageEntry* pkSecond, bool bMustShare);
    int PassOf(const NiDX7StageEntry* pkEntry) const;
    bool Placed(const NiDX7StageEntry* pkEntry) const { return PassOf(pkEntry) >= 0; }

    // Binds the entry's texture to the stage with its coordinates, filters and addressing;
    // false when it has no surface (the stage is unbound).
    bool Bind(unsigned int uiStage, const NiDX7StageEntry& kEntry, int iManagerStage, bool bTwoStages,
              const NiDX7StageEntry& kFilterEntry);
    void SetApplyOps(unsigned int uiStage, bool bTexture, bool bVertex);

    NiDX7Renderer* m_pkRenderer;
    NiDX7Device* m_pkDevice;
    NiDD7::DeviceDesc m_kCaps;
    NiPointer<NiDX7RenderStateManager> m_spRenderState;
    NiDX7TextureManager* m_pkTextures;
    unsigned int m_uiFlags;
    int m_iApplyMode;
    std::uint32_t m_aauiFilters[FILTER_MODES][3];
    std::uint32_t m_aauiApplyOps[APPLY_MODES][2];
    std::uint32_t m_uiProjectedFlags;
    bool m_aabKnown[STAGE_COUNT][STATE_COUNT];
    std::uint32_t m_aauiStates[STAGE_COUNT][STATE_COUNT];
    NiPointer<NiTexture> m_aspStageTexture[2];
    NiPointer<NiAlphaProperty> m_aspPassBlends[5];
    unsigned char m_aaaucCaps[COMBINES][FORMATS][FORMATS];

    unsigned int m_uiMaxEntries;
    NiDX7StageEntry* m_apkEntries[MAX_ENTRIES];
    unsigned int m_uiEntries;
    unsigned int m_auiPassSizes[MAX_ENTRIES];
    unsigned int m_uiPasses;
    unsigned int m_uiNextEntry;
    unsigned int m_uiCurrentPass;

    NiDX7StageEntry m_akMaps[MAX_ENTRIES];
    NiDX7StageEntry m_akLights[MAX_EFFECTS];
    NiDX7StageEntry m_akPlaneLights[MAX_EFFECTS];
    NiDX7StageEntry m_akLightPlanes[MAX_EFFECTS];
    NiDX7StageEntry m_akShadows[MAX_EFFECTS];
    NiDX7StageEntry m_akPlaneShadows[MAX_EFFECTS];
    NiDX7StageEntry m_akShadowPlanes[MAX_EFFECTS];
    NiDX7StageEntry m_kEnvironment;
    NiDX7StageEntry m_kFogMap;
    unsigned int m_uiLights;
    unsigned int m_uiPlaneLights;
    unsigned int m_uiShadows;
    unsigned int m_uiPlaneShadows;
    bool m_bEnvironment;
    bool m_bFogMap;
    unsigned int m_uiEffects;
    NiDX7StageEntry m_kDefault;
    NiPointer<NiTexture> m_spClipTexture;
    unsigned int m_uiClipFormat;

    NiMatrix3 m_kCamera;
    NiPoint3 m_kCameraLocation;
    const NiDynamicEffectState* m_pkLastEffects;
    bool m_bEffectsLoaded;
};

typedef NiPointer<NiDX7TexturePipeline> NiDX7TexturePipelinePtr;
