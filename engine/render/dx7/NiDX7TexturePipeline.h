// NiDX7TexturePipeline: drives the Direct3D 7 texture stages for each draw. This renderer places
// the texturing property's base map (or, without one, no texture) in a single pass on stage 0,
// mixed with the vertex colour by the apply mode; stage states are cached and sent on change.
#pragma once

#include "engine/core/object/NiPointer.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/core/scene/NiTexture.h"
#include "engine/render/dx7/NiDX7Api.h"

class NiDX7Device;
class NiDX7TextureManager;
class NiDynamicEffectState;
class NiPropertyState;

class NiDX7TexturePipeline : public NiRefObject
{
public:
    enum
    {
        STAGE_COUNT = 3,
        STATE_COUNT = 32,
        FILTER_MODES = 6
    };

    NiDX7TexturePipeline(NiDX7Device* pkDevice, const NiDD7::DeviceDesc& kCaps, NiDX7TextureManager* pkTextures);
    ~NiDX7TexturePipeline() override;

    // The passes of a draw: one, with the base map when it has a texture set to read.
    void Arrange(const NiPropertyState* pkProperties, const NiDynamicEffectState* pkEffects, bool bNormals,
                 unsigned int uiSets);
    // Sets up the next pass; true while more passes remain after it.
    bool NextPass();
    // Every stage state back to its start, sent again.
    void ResetStages();

    void SetStageState(unsigned int uiStage, unsigned int uiState, std::uint32_t uiValue);
    std::uint32_t GetStageState(unsigned int uiStage, unsigned int uiState) const;
    // The (min, mag, mip) filters of a filter mode.
    const std::uint32_t* GetFilters(unsigned int uiMode) const { return m_aauiFilters[uiMode]; }

private:
    NiDX7Device* m_pkDevice;
    NiDX7TextureManager* m_pkTextures;
    bool m_bIndependentUV;
    std::uint32_t m_aauiFilters[FILTER_MODES][3];
    bool m_aabKnown[STAGE_COUNT][STATE_COUNT];
    std::uint32_t m_aauiStates[STAGE_COUNT][STATE_COUNT];
    NiPointer<NiTexture> m_spStageTexture;
    NiTexture* m_pkBase;
    unsigned int m_uiBaseSet;
    unsigned int m_uiFilter;
    unsigned int m_uiClamp;
    int m_iApplyMode;
    bool m_bVertexColors;
};

typedef NiPointer<NiDX7TexturePipeline> NiDX7TexturePipelinePtr;
