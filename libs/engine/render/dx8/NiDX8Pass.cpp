/*
 * Collects the texture stages of one draw pass and sends them to the device. Stages are placed one
 * after another, with textured ones also counted apart, so a caller can ask for the free room
 * before adding more. ApplyStages then applies the slots in order and ends the chain behind the
 * last one. The pass holds plain stage pointers, so the stages must stay alive until it is cleared
 * or done with.
 */
#include "libs/engine/render/dx8/NiDX8Pass.h"

#include "libs/engine/render/dx8/NiDX8Device.h"
#include "libs/engine/render/dx8/NiDX8RenderState.h"

using namespace NiD3D;

NiDX8Pass::NiDX8Pass()
{
    Clear();
}

NiDX8Pass::~NiDX8Pass() = default;

void NiDX8Pass::Clear()
{
    m_uiStageCount = 0;
    // -1 marks a pass without slots; FreeRoom and ApplyStages treat it like zero.
    m_iSlotsInUse = -1;
    m_uiTexturedCount = 0;
    for (NiDX8TextureStage*& pkStage : m_apkStages)
        pkStage = nullptr;
    m_spAlpha = nullptr;
}

void NiDX8Pass::SetStage(unsigned int uiIndex, NiDX8TextureStage* pkStage)
{
    if (uiIndex >= MAX_STAGES)
        return;
    m_apkStages[uiIndex] = pkStage;
    // The mark only rises, so storing at index 3 makes it 4 even when slots 0 to 2 are empty;
    // ApplyStages skips such gaps.
    if (m_iSlotsInUse < static_cast<int>(uiIndex) + 1)
        m_iSlotsInUse = static_cast<int>(uiIndex) + 1;
}

void NiDX8Pass::FreeRoom(const NiDX8StageTarget& kTarget, unsigned int& uiFreeStages,
                         unsigned int& uiFreeTextures) const
{
    const unsigned int uiUsed = m_iSlotsInUse < 0 ? 0u : static_cast<unsigned int>(m_iSlotsInUse);
    // Comparing first keeps the unsigned subtraction from wrapping: 3 used of 4 leaves 1, 5 used
    // of 4 leaves 0.
    uiFreeStages = kTarget.m_uiMaxStages > uiUsed ? kTarget.m_uiMaxStages - uiUsed : 0;
    uiFreeTextures =
        kTarget.m_uiMaxTextures > m_uiTexturedCount ? kTarget.m_uiMaxTextures - m_uiTexturedCount : 0;
}

void NiDX8Pass::Place(NiDX8TextureStage* pkStage)
{
    pkStage->m_iStage = static_cast<int>(m_uiStageCount);
    m_apkStages[m_uiStageCount] = pkStage;
    ++m_uiStageCount;
    if (m_iSlotsInUse < static_cast<int>(m_uiStageCount))
        m_iSlotsInUse = static_cast<int>(m_uiStageCount);
    if (pkStage->m_spTexture)
        ++m_uiTexturedCount;
}

bool NiDX8Pass::AddStage(NiDX8TextureStage* pkStage)
{
    if (!pkStage || m_uiStageCount >= MAX_STAGES)
        return false;
    if (m_uiStageCount > 0)
    {
        // A later stage builds on the result of the stage before it, and without a texture it
        // brings in the diffuse colour. The first stage keeps its own arguments.
        pkStage->m_uiColorArg2 = TA_CURRENT;
        pkStage->m_uiColorArg1 = pkStage->m_spTexture ? TA_TEXTURE : TA_DIFFUSE;
    }
    Place(pkStage);
    return true;
}

unsigned int NiDX8Pass::AddStagePair(const NiDX8StageTarget& kTarget, NiDX8TextureStage* pkFirst,
                                     NiDX8TextureStage* pkSecond, bool bBothRequired)
{
    if (m_uiTexturedCount >= kTarget.m_uiMaxTextures)
        return 0;
    const unsigned int uiRoom = MAX_STAGES - m_uiStageCount;
    if (!pkFirst)
    {
        if (!pkSecond || bBothRequired || uiRoom < 1)
            return 0;
        Place(pkSecond);
        return 2;
    }
    if (uiRoom < 1)
        return 0;
    const unsigned int uiTexturedBefore = m_uiTexturedCount;
    Place(pkFirst);
    // The second stage is counted as if it needed a texture: with a limit of 2 and one textured
    // stage already placed, 1 + 1 is not below 2, so only the first goes in.
    if (pkSecond && uiTexturedBefore + 1 < kTarget.m_uiMaxTextures && uiRoom >= 2)
    {
        Place(pkSecond);
        return 3;
    }
    return 1;
}

unsigned int NiDX8Pass::ApplyStages(const NiDX8StageTarget& kTarget)
{
    if (m_iSlotsInUse <= 0)
        return EMPTY_PASS;
    const unsigned int uiUsed = static_cast<unsigned int>(m_iSlotsInUse);
    for (unsigned int i = 0; i < uiUsed; ++i)
    {
        if (m_apkStages[i])
            m_apkStages[i]->Apply(kTarget);
    }
    const unsigned int uiMax =
        kTarget.m_uiMaxStages < MAX_STAGES ? kTarget.m_uiMaxStages : static_cast<unsigned int>(MAX_STAGES);
    // Stages left over from an earlier draw would still take effect. With 2 slots used of 4, stage
    // 2 is disabled, which ends the chain, and stages 2 and 3 get their own coordinate sets back.
    if (uiUsed < uiMax)
    {
        NiDX8RenderState* pkState = kTarget.m_pkRenderState;
        if (pkState->GetStageTexture(uiUsed))
        {
            pkState->SetStageTexture(uiUsed, nullptr);
            kTarget.m_pkDevice->SetTexture(uiUsed, nullptr);
        }
        pkState->SetTextureStageState(uiUsed, TSS_COLOROP, TOP_DISABLE);
        pkState->SetTextureStageState(uiUsed, TSS_ALPHAOP, TOP_DISABLE);
        for (unsigned int uiStage = uiUsed; uiStage < uiMax; ++uiStage)
            pkState->SetTextureStageState(uiStage, TSS_TEXCOORDINDEX, uiStage);
    }
    return 0;
}
