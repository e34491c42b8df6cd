// NiDX8MultiTexturePipeline: the default texture pipeline. For each draw it lays the texturing
// property's maps (base, dark, detail, gloss, glow, bump and decal maps) and the texture effects
// that reach the object (projected lights and shadows, with or without clipping plane, the
// environment map and the fog map) out as passes of texture stages that fit the device's stage
// and texture limits, picks how each later pass is blended onto the earlier ones and which fog
// each pass gets. NiDX8SingleTexturePipeline draws the base map alone in one pass (screen
// textures).
#pragma once

#include "libs/engine/core/properties/NiTexturingProperty.h"
#include "libs/engine/render/dx8/NiDX8TexturePipelineManager.h"

#include <vector>

class NiTextureEffect;

class NiDX8MultiTexturePipeline : public NiDX8TexturePipeline
{
public:
    enum
    {
        POOL_SIZE = 8,
        MAX_EFFECT_STAGES = 8,
        // ConfigurePasses: three or more passes.
        MANY_PASSES = 0x80000000
    };

    explicit NiDX8MultiTexturePipeline(NiDX8TexturePipelineManager* pkManager);
    ~NiDX8MultiTexturePipeline() override;

    unsigned int ConfigurePasses(const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects,
                                 unsigned int uiTextureSets) override;
    unsigned int SetupPass() override;
    NiDX8Pass* GetSetupPass() const override;
    void PrepareFog(const NiPropertyState* pkState) override;
    void ResetEffects() override;

    // Effect stages gathered from the last effect state (clip stages included).
    unsigned int GetEffectStageCount() const { return m_uiEffectStages; }
    // The 2 x 1 texture (black, white) that clip stages cut along a clipping plane with.
    NiTexture* GetClipTexture() const { return m_spClipTexture; }

    // The passes of the last configuration (none when nothing was configured).
    unsigned int GetPassCount() const { return static_cast<unsigned int>(m_iLastPass + 1); }
    NiDX8Pass* GetPass(unsigned int uiIndex) const { return m_kPasses[uiIndex]; }
    unsigned int GetPoolUsed() const { return m_uiPoolUsed; }

protected:
    void EmptyPasses();
    static const NiTexturingProperty* Texturing(const NiPropertyState* pkState);
    // A pool stage for the map; none without map or texture, when the draw has no texture
    // sets (the pool slot is used up all the same) or when the pool is exhausted (logged).
    NiDX8TextureStage* MakeStage(const NiTexturingProperty::Map* pkMap, int iKind,
                                 unsigned int uiTextureSets);
    void StageOps(NiDX8TextureStage* pkStage) const;
    void NextPass();
    NiDX8Pass* PassWithRoom(unsigned int uiTextures, unsigned int uiStages);
    bool NeedsNewPass(int iKind, unsigned int uiStages, unsigned int uiTextures);
    void SetPassBlend(NiDX8Pass* pkPass) const;
    // PassWithRoom (1, 1), AddStage, SetPassBlend and the stage's operations.
    void AddToPass(NiDX8TextureStage* pkStage);
    NiDX8Pass* CurrentPass() const { return m_iCurrentPass < 0 ? nullptr : m_kPasses[m_iCurrentPass]; }
    const NiFogProperty* ChooseFog(unsigned int uiPass);
    // A pair of stages in a pass with room for both; the placed stages get their operations.
    unsigned int AddPairToPass(NiDX8TextureStage* pkFirst, NiDX8TextureStage* pkSecond);

    // Effect gathering: a stage for each usable effect while fewer than eight are in use.
    void GatherEffects(const NiDynamicEffectState* pkEffects);
    bool UsableEffect(const NiTextureEffect* pkEffect) const;
    void SetupEffectStage(NiDX8TextureStage& kStage, const NiTextureEffect& kEffect) const;
    void SetupClipStage(NiDX8TextureStage& kStage, const NiTextureEffect& kEffect, bool bShadow) const;
    void PlaceProjectedLights(NiDX8TextureStage* pkBase, NiDX8TextureStage* pkDetail,
                              NiDX8TextureStage* pkDark, bool bModulate);
    void PlaceProjectedShadows(const NiPropertyState* pkState, NiDX8TextureStage* pkBase, bool bModulate);
    void PlaceEnvironmentMap(const NiTexturingProperty* pkTex, unsigned int uiTextureSets, bool bModulate);
    unsigned int StageLimit() const;

    NiDX8TexturePipelineManager* m_pkManager;
    std::vector<NiDX8PassPtr> m_kPasses;
    int m_iLastPass;
    int m_iCurrentPass;
    unsigned int m_uiSetupIndex;
    NiDX8TextureStagePtr m_aspPool[POOL_SIZE];
    unsigned int m_uiPoolUsed;
    NiDX8TextureStagePtr m_spDefaultStage;
    NiDX8TextureStagePtr m_spFogPassStage;
    const NiFogProperty* m_pkObjectFog;
    bool m_bFogPassNeeded;
    const NiDynamicEffectState* m_pkLastEffects;

    NiDX8TextureStagePtr m_aspLightPlane[MAX_EFFECT_STAGES];
    NiDX8TextureStagePtr m_aspLightClip[MAX_EFFECT_STAGES];
    NiDX8TextureStagePtr m_aspLight[MAX_EFFECT_STAGES];
    NiDX8TextureStagePtr m_aspShadowPlane[MAX_EFFECT_STAGES];
    NiDX8TextureStagePtr m_aspShadowClip[MAX_EFFECT_STAGES];
    NiDX8TextureStagePtr m_aspShadow[MAX_EFFECT_STAGES];
    NiDX8TextureStagePtr m_spEnvStage;
    NiDX8TextureStagePtr m_spFogMapStage;
    unsigned int m_uiLightPlanes;
    unsigned int m_uiLights;
    unsigned int m_uiShadowPlanes;
    unsigned int m_uiShadows;
    bool m_bEnvMap;
    bool m_bFogMap;
    unsigned int m_uiEffectStages;
    NiPointer<NiTexture> m_spClipTexture;
    // The draw's texturing property and whether its maps overran the pool; the property whose
    // overrun was last reported (identity only: it is reported once, not in every frame).
    const NiTexturingProperty* m_pkTexturing;
    bool m_bOverflowed;
    const NiTexturingProperty* m_pkLastOverflow;
};

class NiDX8SingleTexturePipeline : public NiDX8MultiTexturePipeline
{
public:
    explicit NiDX8SingleTexturePipeline(NiDX8TexturePipelineManager* pkManager)
        : NiDX8MultiTexturePipeline(pkManager)
    {
    }

    unsigned int ConfigurePasses(const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects,
                                 unsigned int uiTextureSets) override;
};
