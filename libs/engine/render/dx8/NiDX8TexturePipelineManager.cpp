/*
 * Keeps the state shared by the texture pipelines of a Direct3D 8 device and passes each draw on
 * to the one in use. The constructor turns the device's capabilities into limits, tables of stage
 * operations, blend properties and fog properties, which a pipeline looks up by stage kind.
 * ResetDeviceStages brings the device and its render-state record to a known start and makes the
 * default pipeline current. For a draw, SelectPipeline comes first, since the calls after it go to
 * m_spCurrent. ConfigurePasses and SetupPass then work through the passes, and the two shader
 * methods read the pass that SetupPass last set up.
 */
#include "libs/engine/render/dx8/NiDX8TexturePipelineManager.h"

#include "libs/engine/render/common/NiD3DTextureEffects.h"
#include "libs/engine/render/dx8/NiDX8Device.h"
#include "libs/engine/render/dx8/NiDX8Float.h"
#include "libs/engine/render/dx8/NiDX8MultiTexturePipeline.h"
#include "libs/engine/render/dx8/NiDX8RenderState.h"
#include "libs/engine/render/dx8/NiDX8RendererSpecificData.h"

#include <cstring>

using namespace NiD3D;

namespace
{
// Fills one table row in the order colour operation, its two arguments, alpha operation, its two
// arguments. The default stages' table in ResetDeviceStages uses the same order.
void SetRow(unsigned int auiRow[6], unsigned int uiColorOp, unsigned int uiColorArg1,
            unsigned int uiColorArg2, unsigned int uiAlphaOp, unsigned int uiAlphaArg1,
            unsigned int uiAlphaArg2)
{
    const unsigned int auiValues[6] = {uiColorOp, uiColorArg1, uiColorArg2,
                                       uiAlphaOp, uiAlphaArg1, uiAlphaArg2};
    // The size is taken from the local array because auiRow, as a parameter, is only a pointer.
    std::memcpy(auiRow, auiValues, sizeof(auiValues));
}
} // namespace

// Returns null without building anything when the device or the render state is missing. The reset
// must follow construction: it is what gives m_spCurrent its first value.
NiDX8TexturePipelineManager* NiDX8TexturePipelineManager::Create(const NiDX8StageTarget& kTarget,
                                                                 const NiD3D::Caps& kCaps)
{
    if (!kTarget.m_pkDevice || !kTarget.m_pkRenderState)
        return nullptr;
    NiDX8TexturePipelineManager* pkManager = new NiDX8TexturePipelineManager(kTarget, kCaps);
    pkManager->ResetDeviceStages();
    for (unsigned int i = 0; i < TEXTURE_STAGE_COUNT; ++i)
        kTarget.m_pkRenderState->SetStageTexture(i, nullptr);
    return pkManager;
}

NiDX8TexturePipelineManager::NiDX8TexturePipelineManager(const NiDX8StageTarget& kTarget,
                                                         const NiD3D::Caps& kCaps)
    : m_kTarget(kTarget)
{
    m_kTarget.m_bIndependentUV = (kCaps.TextureAddressCaps & PTADDRESSCAPS_INDEPENDENTUV) != 0;
    // Caps the stage count at 8: a device reporting 3 gives 3, one reporting 16 gives 8.
    m_kTarget.m_uiMaxStages = kCaps.MaxTextureBlendStages < 8 ? kCaps.MaxTextureBlendStages : 8;
    m_kTarget.m_uiMaxTextures = kCaps.MaxSimultaneousTextures;
    m_kCameraRotation.MakeIdentity();
    // With projected textures the device divides by the third coordinate; otherwise two
    // coordinates are passed on without a divide.
    m_uiPerspectiveFlags =
        (kCaps.TextureCaps & PTEXTURECAPS_PROJECTED) ? (TTFF_COUNT3 | TTFF_PROJECTED) : TTFF_COUNT2;
    // Prefers the bump operation with luminance, then the plain one; 0 means the device has
    // neither. This has to be settled before the tables are filled, because row 8 of both copies
    // the value.
    if (kCaps.TextureOpCaps & TOPCAPS_BUMPENVMAPLUMINANCE)
        m_uiBumpOp = TOP_BUMPENVMAPLUMINANCE;
    else if (kCaps.TextureOpCaps & TOPCAPS_BUMPENVMAP)
        m_uiBumpOp = TOP_BUMPENVMAP;
    else
        m_uiBumpOp = 0;

    // Kinds: 0 additive maps and lights, 1 decals and the fog map, 2 base, dark and gloss maps
    // and shadows, 3 detail map, 4-7 a base map repeated under shadows and the shadow after it,
    // 8 bump map, 9 a stage of no particular use. Kinds 3, 5, 7 and 9 only ever follow another
    // stage; should one open a pass it modulates like kind 2 rather than send stale operations.
    SetRow(m_aauiFirstOps[0], TOP_SELECTARG1, TA_TEXTURE, TA_DIFFUSE, TOP_SELECTARG1, TA_TEXTURE, TA_DIFFUSE);
    SetRow(m_aauiFirstOps[1], TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE, TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE);
    SetRow(m_aauiFirstOps[2], TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE, TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE);
    SetRow(m_aauiFirstOps[4], TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE, TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE);
    SetRow(m_aauiFirstOps[6], TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE, TOP_SELECTARG1, TA_TEXTURE, TA_DIFFUSE);
    SetRow(m_aauiFirstOps[8], m_uiBumpOp, TA_TEXTURE, TA_CURRENT, TOP_SELECTARG2, TA_TEXTURE, TA_CURRENT);
    // Copies row 2, so that row must already be filled.
    for (int iKind : {3, 5, 7, 9})
        std::memcpy(m_aauiFirstOps[iKind], m_aauiFirstOps[2], sizeof(m_aauiFirstOps[2]));

    // The chained rows combine a texture with the result of the stage before it (TA_CURRENT). Here
    // colours add up, while TOP_SELECTARG2 carries the earlier alpha through unchanged.
    SetRow(m_aauiChainedOps[0], TOP_ADD, TA_TEXTURE, TA_CURRENT, TOP_SELECTARG2, TA_TEXTURE, TA_CURRENT);
    // The texture's own alpha weighs the two colours: texture 0.8 with alpha 0.25 over a current
    // 0.4 gives 0.2 + 0.3 = 0.5.
    SetRow(m_aauiChainedOps[1], TOP_BLENDTEXTUREALPHA, TA_TEXTURE, TA_CURRENT, TOP_SELECTARG2, TA_TEXTURE,
           TA_CURRENT);
    SetRow(m_aauiChainedOps[2], TOP_MODULATE, TA_TEXTURE, TA_CURRENT, TOP_MODULATE, TA_TEXTURE, TA_CURRENT);
    // Doubling the product makes 0.5 the neutral texture value: 0.6 * 0.5 * 2 = 0.6. Darker texels
    // darken the result and brighter ones lighten it.
    SetRow(m_aauiChainedOps[3], TOP_MODULATE2X, TA_TEXTURE, TA_CURRENT, TOP_SELECTARG2, TA_TEXTURE,
           TA_CURRENT);
    // Kinds 4 and 5 both replace the current colour with the texture's. Kind 4 takes the texture's
    // alpha too, while kind 5 keeps the current alpha.
    SetRow(m_aauiChainedOps[4], TOP_SELECTARG1, TA_TEXTURE, TA_CURRENT, TOP_SELECTARG1, TA_TEXTURE,
           TA_CURRENT);
    SetRow(m_aauiChainedOps[5], TOP_SELECTARG1, TA_TEXTURE, TA_CURRENT, TOP_SELECTARG2, TA_TEXTURE,
           TA_CURRENT);
    // Kinds 6 and 7 both multiply the colours. Kind 6 then hands on the texture's alpha, kind 7
    // the alpha it received.
    SetRow(m_aauiChainedOps[6], TOP_MODULATE, TA_TEXTURE, TA_CURRENT, TOP_SELECTARG1, TA_TEXTURE, TA_CURRENT);
    SetRow(m_aauiChainedOps[7], TOP_MODULATE, TA_TEXTURE, TA_CURRENT, TOP_SELECTARG2, TA_TEXTURE, TA_CURRENT);
    SetRow(m_aauiChainedOps[8], m_uiBumpOp, TA_TEXTURE, TA_CURRENT, TOP_SELECTARG2, TA_TEXTURE, TA_CURRENT);
    SetRow(m_aauiChainedOps[9], TOP_MODULATE, TA_TEXTURE, TA_CURRENT, TOP_MODULATE, TA_TEXTURE, TA_CURRENT);

    typedef NiAlphaProperty A;
    NiD3DCommon::MakePassBlends(m_aspPassBlend);
    // Entries 4 to 9 are assigned after the shared helper has run, so these settings are the ones
    // that stay. Factors zero and source colour multiply the frame buffer by the pass: 0.8 there
    // and 0.5 drawn leave 0.4.
    m_aspPassBlend[4] = NiD3DCommon::MakePassBlend(true, A::ALPHA_ZERO, A::ALPHA_SRCCOLOR);
    m_aspPassBlend[4]->SetAlphaTesting(true);
    m_aspPassBlend[4]->SetTestMode(NiProperty::TEST_GREATER);
    // The test is strictly greater, so alpha 128 is rejected and 129 passes.
    m_aspPassBlend[4]->SetTestRef(128);
    m_aspPassBlend[5] = NiD3DCommon::MakePassBlend(false, A::ALPHA_SRCALPHA, A::ALPHA_INVSRCALPHA);
    m_aspPassBlend[6] = NiD3DCommon::MakePassBlend(true, A::ALPHA_SRCALPHA, A::ALPHA_INVSRCALPHA);
    m_aspPassBlend[7] = NiD3DCommon::MakePassBlend(false, A::ALPHA_SRCALPHA, A::ALPHA_INVSRCALPHA);
    // Factors one and one add the pass to what is already in the frame buffer.
    m_aspPassBlend[8] = NiD3DCommon::MakePassBlend(true, A::ALPHA_ONE, A::ALPHA_ONE);
    m_aspPassBlend[9] = NiD3DCommon::MakePassBlend(false, A::ALPHA_SRCALPHA, A::ALPHA_INVSRCALPHA);

    m_spBlackFog = new NiFogProperty();
    m_spBlackFog->SetFog(true);
    // Black fog fades a fragment towards zero, so under an additive blend a fully fogged fragment
    // adds nothing.
    m_spBlackFog->SetFogColor(NiColor(0.0f, 0.0f, 0.0f));
    m_spNoFog = new NiFogProperty();
    m_spNoFog->SetFog(false);

    // Made last, so that the tables, blends and fog properties exist by the time the pipeline is
    // given this manager.
    m_spDefault = new NiDX8MultiTexturePipeline(this);
}

// Empties the render state's texture entry for every stage, so the render state must still be
// alive when the manager is destroyed.
NiDX8TexturePipelineManager::~NiDX8TexturePipelineManager()
{
    for (unsigned int i = 0; i < TEXTURE_STAGE_COUNT; ++i)
        m_kTarget.m_pkRenderState->SetStageTexture(i, nullptr);
}

void NiDX8TexturePipelineManager::ResetDeviceStages()
{
    NiDX8RenderState* pkState = m_kTarget.m_pkRenderState;
    for (unsigned int i = 0; i < TEXTURE_STAGE_COUNT; ++i)
    {
        // Stages 0 and 1 start by selecting the texture and later ones are disabled. The default
        // stages applied further down carry TOP_DISABLE for stages 1 and 2.
        const unsigned int uiOp = i == 0 || i == 1 ? TOP_SELECTARG1 : TOP_DISABLE;
        const unsigned int uiArg2 = i == 0 ? TA_DIFFUSE : TA_CURRENT;
        pkState->SetTextureStageState(i, TSS_COLOROP, uiOp);
        pkState->SetTextureStageState(i, TSS_COLORARG1, TA_TEXTURE);
        pkState->SetTextureStageState(i, TSS_COLORARG2, uiArg2);
        pkState->SetTextureStageState(i, TSS_ALPHAOP, uiOp);
        pkState->SetTextureStageState(i, TSS_ALPHAARG1, TA_TEXTURE);
        pkState->SetTextureStageState(i, TSS_ALPHAARG2, uiArg2);
    }
    for (unsigned int i = 0; i < TEXTURE_STAGE_COUNT; ++i)
    {
        // The device call is made only for a stage whose recorded texture is set, and record and
        // device are cleared together so that they agree.
        if (pkState->GetStageTexture(i))
        {
            pkState->SetStageTexture(i, nullptr);
            m_kTarget.m_pkDevice->SetTexture(i, nullptr);
        }
        // Stage states are integers, so floats are passed as their bit patterns. The matrix halves
        // a bump offset: (0.2, 0.4) becomes (0.1, 0.2). Scale 1 and offset 0 leave luminance as it
        // is.
        pkState->SetTextureStageState(i, TSS_BUMPENVMAT00, NiDX8FloatBits(0.5f));
        pkState->SetTextureStageState(i, TSS_BUMPENVMAT01, NiDX8FloatBits(0.0f));
        pkState->SetTextureStageState(i, TSS_BUMPENVMAT10, NiDX8FloatBits(0.0f));
        pkState->SetTextureStageState(i, TSS_BUMPENVMAT11, NiDX8FloatBits(0.5f));
        pkState->SetTextureStageState(i, TSS_BUMPENVLSCALE, NiDX8FloatBits(1.0f));
        pkState->SetTextureStageState(i, TSS_BUMPENVLOFFSET, NiDX8FloatBits(0.0f));
        pkState->SetTextureStageState(i, TSS_TEXCOORDINDEX, 0);
        pkState->SetTextureStageState(i, TSS_ADDRESSU, TADDRESS_WRAP);
        pkState->SetTextureStageState(i, TSS_ADDRESSV, TADDRESS_WRAP);
        pkState->SetTextureStageState(i, TSS_MAGFILTER, TEXF_POINT);
        pkState->SetTextureStageState(i, TSS_MINFILTER, TEXF_POINT);
        pkState->SetTextureStageState(i, TSS_MIPFILTER, TEXF_NONE);
        pkState->SetTextureStageState(i, TSS_TEXTURETRANSFORMFLAGS, TTFF_DISABLE);
    }

    // The default pass and its stages are built on the first reset only; later resets apply the
    // same objects again.
    if (!m_spDefaultPass)
    {
        static const unsigned int s_aauiOps[3][6] = {
            {TOP_SELECTARG1, TA_TEXTURE, TA_DIFFUSE, TOP_SELECTARG1, TA_TEXTURE, TA_DIFFUSE},
            {TOP_DISABLE, TA_TEXTURE, TA_CURRENT, TOP_DISABLE, TA_TEXTURE, TA_CURRENT},
            {TOP_DISABLE, TA_CURRENT, TA_DIFFUSE, TOP_DISABLE, TA_CURRENT, TA_DIFFUSE}};
        m_spDefaultPass = new NiDX8Pass();
        for (unsigned int i = 0; i < 3; ++i)
        {
            m_aspDefaultStages[i] = new NiDX8TextureStage();
            m_aspDefaultStages[i]->SetOperations(s_aauiOps[i]);
            m_aspDefaultStages[i]->m_iStage = static_cast<int>(i);
            m_spDefaultPass->SetStage(i, m_aspDefaultStages[i]);
        }
    }
    for (const NiDX8TextureStagePtr& spStage : m_aspDefaultStages)
    {
        spStage->Apply(m_kTarget);
        spStage->ApplyFilter(m_kTarget, true);
        spStage->ApplyAddress(m_kTarget);
    }

    // Turns off coordinate wrapping for texture coordinate sets 0 and 1.
    pkState->SetRenderState(RS_WRAP0, 0);
    pkState->SetRenderState(RS_WRAP0 + 1, 0);
    // The constructor leaves m_spCurrent unset, and apart from EndDraw the forwarding methods use
    // it without a check.
    m_spCurrent = m_spDefault;
}

// Uses the pipeline attached to the property state's renderer data; without such data a null
// pointer leads to the default pipeline.
void NiDX8TexturePipelineManager::SelectPipeline(const NiPropertyState* pkState)
{
    const NiDX8RendererSpecificData* pkData = NiDX8RendererSpecificData::Find(pkState);
    SelectPipeline(pkData ? pkData->GetPipeline() : nullptr, pkState);
}

void NiDX8TexturePipelineManager::SelectPipeline(NiDX8TexturePipeline* pkPipeline,
                                                 const NiPropertyState* pkState)
{
    NiDX8TexturePipeline* pkChosen =
        pkPipeline ? pkPipeline : static_cast<NiDX8TexturePipeline*>(m_spDefault);
    // A pipeline gathers effects again only when the effect state is a different object from last
    // time. One that comes back after another was in use therefore has its effects reset first.
    // Fog, by contrast, is prepared on every selection, as it depends on the property state.
    if (pkChosen != m_spCurrent)
    {
        m_spCurrent = pkChosen;
        m_spCurrent->ResetEffects();
    }
    m_spCurrent->PrepareFog(pkState);
}

unsigned int NiDX8TexturePipelineManager::ConfigurePasses(const NiPropertyState* pkState,
                                                          const NiDynamicEffectState* pkEffects,
                                                          unsigned int uiTextureSets)
{
    return m_spCurrent->ConfigurePasses(pkState, pkEffects, uiTextureSets);
}

unsigned int NiDX8TexturePipelineManager::SetupPass()
{
    return m_spCurrent->SetupPass();
}

// Call after SetupPass. A pass without a pixel shader, or no pass at all, yields handle 0, which
// switches off a shader left by an earlier pass. An unchanged handle costs no device call.
void NiDX8TexturePipelineManager::ApplyPixelShader()
{
    const NiDX8Pass* pkPass = m_spCurrent->GetSetupPass();
    const NiDX8Shader* pkShader = pkPass ? pkPass->GetPixelShader() : nullptr;
    const unsigned int uiHandle = pkShader ? pkShader->GetShaderHandle() : 0;
    if (uiHandle == m_kTarget.m_pkRenderState->GetPixelShader())
        return;
    m_kTarget.m_pkRenderState->SetPixelShader(uiHandle);
    m_kTarget.m_pkDevice->SetPixelShader(uiHandle);
}

// Direct3D 8 takes a vertex format code or a shader handle through the same call, so uiFVF stands
// in when the pass has no shader. The chosen value is returned even if nothing was sent; 0 leaves
// the device untouched.
unsigned int NiDX8TexturePipelineManager::ApplyVertexShader(unsigned int uiFVF)
{
    const NiDX8Pass* pkPass = m_spCurrent->GetSetupPass();
    const NiDX8Shader* pkShader = pkPass ? pkPass->GetVertexShader() : nullptr;
    const unsigned int uiHandle = pkShader ? pkShader->GetShaderHandle() : uiFVF;
    if (uiHandle == 0 || uiHandle == m_kTarget.m_pkRenderState->GetVertexShader())
        return uiHandle;
    m_kTarget.m_pkRenderState->SetVertexShader(uiHandle);
    m_kTarget.m_pkDevice->SetVertexShader(uiHandle);
    return uiHandle;
}

void NiDX8TexturePipelineManager::SetEffectCamera(const NiPoint3& kDirection, const NiPoint3& kUp,
                                                  const NiPoint3& kRight, const NiPoint3& kLocation)
{
    // The columns are right, up and direction in that order, so the matrix turns camera axes x, y
    // and z into those world directions.
    m_kCameraRotation.SetColumns(kRight, kUp, kDirection);
    m_kCameraLocation = kLocation;
}

unsigned int NiDX8TexturePipelineManager::ApplyExtraStates()
{
    return m_spCurrent->ApplyExtraStates();
}

unsigned int NiDX8TexturePipelineManager::EndDraw()
{
    // Falls back to the default pipeline, so this call works even before a current one has been
    // set.
    return (m_spCurrent ? m_spCurrent : m_spDefault)->EndDraw();
}

void NiDX8TexturePipelineManager::ResetForFrame()
{
    // Resetting the current pipeline is enough here, because SelectPipeline resets any other one
    // when it switches to it.
    m_spCurrent->ResetEffects();
}

// An index outside the table falls back to kind 2, plain modulation, so the returned row is always
// a valid one of six values. The chained operations and pass blends use the same fallback.
const unsigned int* NiDX8TexturePipelineManager::GetFirstStageOps(int iKind) const
{
    return m_aauiFirstOps[iKind >= 0 && iKind < NiDX8TextureStage::KIND_COUNT ? iKind : 2];
}

const unsigned int* NiDX8TexturePipelineManager::GetChainedStageOps(int iKind) const
{
    return m_aauiChainedOps[iKind >= 0 && iKind < NiDX8TextureStage::KIND_COUNT ? iKind : 2];
}

NiAlphaProperty* NiDX8TexturePipelineManager::GetPassBlend(int iKind) const
{
    return m_aspPassBlend[iKind >= 0 && iKind < NiDX8TextureStage::KIND_COUNT ? iKind : 2];
}
