// NiDX8Pass: an ordered set of up to eight texture stages drawn together, and the alpha
// property that lays the pass over the earlier ones (none for the first pass).
#pragma once

#include "libs/engine/core/properties/NiAlphaProperty.h"
#include "libs/engine/render/dx8/NiDX8Shader.h"
#include "libs/engine/render/dx8/NiDX8TextureStage.h"

class NiDX8Pass : public NiRefObject
{
public:
    enum
    {
        MAX_STAGES = 8,
        // ApplyStages of an empty pass: nothing is drawn for it.
        EMPTY_PASS = 0x40000000
    };

    NiDX8Pass();
    ~NiDX8Pass() override;

    // Forgets every stage and the blending.
    void Clear();
    // Stores the stage at the index; the stage count and the stage's number stay.
    void SetStage(unsigned int uiIndex, NiDX8TextureStage* pkStage);
    void FreeRoom(const NiDX8StageTarget& kTarget, unsigned int& uiFreeStages,
                  unsigned int& uiFreeTextures) const;
    bool AddStage(NiDX8TextureStage* pkStage);
    // 0 nothing added, 1 the first only, 2 the second only, 3 both.
    unsigned int AddStagePair(const NiDX8StageTarget& kTarget, NiDX8TextureStage* pkFirst,
                              NiDX8TextureStage* pkSecond, bool bBothRequired);
    virtual unsigned int ApplyStages(const NiDX8StageTarget& kTarget);

    unsigned int GetStageCount() const { return m_uiStageCount; }
    int GetSlotsInUse() const { return m_iSlotsInUse; }
    unsigned int GetTexturedCount() const { return m_uiTexturedCount; }
    NiDX8TextureStage* GetStage(unsigned int uiIndex) const { return m_apkStages[uiIndex]; }
    NiAlphaProperty* GetAlpha() const { return m_spAlpha; }
    void SetAlpha(NiAlphaProperty* pkAlpha) { m_spAlpha = pkAlpha; }
    // Shaders the pass draws with; none uses the fixed-function pipeline.
    NiDX8Shader* GetPixelShader() const { return m_spPixelShader; }
    void SetPixelShader(NiDX8Shader* pkShader) { m_spPixelShader = pkShader; }
    NiDX8Shader* GetVertexShader() const { return m_spVertexShader; }
    void SetVertexShader(NiDX8Shader* pkShader) { m_spVertexShader = pkShader; }

private:
    void Place(NiDX8TextureStage* pkStage);

    unsigned int m_uiStageCount;
    int m_iSlotsInUse;
    unsigned int m_uiTexturedCount;
    NiDX8TextureStage* m_apkStages[MAX_STAGES];
    NiPointer<NiAlphaProperty> m_spAlpha;
    NiDX8ShaderPtr m_spPixelShader;
    NiDX8ShaderPtr m_spVertexShader;
};

typedef NiPointer<NiDX8Pass> NiDX8PassPtr;
