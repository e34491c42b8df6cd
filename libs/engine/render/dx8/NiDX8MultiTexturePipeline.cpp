/*
 * Turns an object's texture maps and the projected effects that reach it into a list of passes,
 * each a row of texture stages, and then applies them one by one. ConfigurePasses builds the list,
 * taking map stages from a fixed pool and effect stages from sets filled by GatherEffects;
 * PrepareFog must also have run before the first SetupPass, which is then called once per pass.
 * m_iCurrentPass is the write position while passes are built and the pass being applied during
 * setup, and m_iLastPass is the index of the final one. The single-texture variant at the end
 * places just the base map.
 */
#include "libs/engine/render/dx8/NiDX8MultiTexturePipeline.h"

#include "libs/engine/core/scene/NiDynamicEffectState.h"
#include "libs/engine/core/effects/NiTextureEffect.h"
#include "libs/engine/core/properties/NiPropertyState.h"
#include "libs/engine/core/texture/NiPixelData.h"
#include "libs/engine/core/texture/NiSourceTexture.h"
#include "libs/engine/render/common/NiD3DTextureEffects.h"
#include "libs/engine/render/dx8/NiDX8RenderState.h"
#include "libs/engine/render/dx8/NiDX8TextureData.h"
#include "libs/foundation/log/c_xni_log.h"

#include <cstring>

using namespace NiD3D;

namespace
{
// A stage's kind picks its operations through the manager, from one set for the first stage of a
// pass and another for chained stages. The kind of a pass's first stage also picks the blend with
// which that pass goes over the earlier ones.
enum
{
    KIND_ADD = 0,
    KIND_DECAL = 1,
    KIND_MODULATE = 2,
    KIND_DETAIL = 3,
    KIND_BASE_BEFORE_TESTED_SHADOW = 4,
    KIND_SHADOW_AFTER_TESTED_BASE = 5,
    KIND_BASE_BEFORE_BLENDED_SHADOW = 6,
    KIND_SHADOW_AFTER_BLENDED_BASE = 7,
    KIND_BUMP = 8
};

// The texture that clip stages read, in the renderer's default texture format (32-bit colour
// without a renderer).
NiTexture* MakeClipTexture(const NiDX8StageTarget& kTarget)
{
    const NiPixelFormat* pkFormat = &NiPixelFormat::RGBA32;
    if (kTarget.m_pkTextureManager && kTarget.m_pkTextureManager->GetRenderer())
    {
        const NiPixelFormat* pkDefault =
            kTarget.m_pkTextureManager->GetRenderer()->GetDefaultFormat(NiDX8Renderer::TABLE_TEXTURE);
        if (pkDefault)
            pkFormat = pkDefault;
    }
    return NiD3DCommon::MakeClipTexture(*pkFormat);
}

} // namespace

NiDX8MultiTexturePipeline::NiDX8MultiTexturePipeline(NiDX8TexturePipelineManager* pkManager)
    : m_pkManager(pkManager)
    , m_iLastPass(-1)
    , m_iCurrentPass(-1)
    , m_uiSetupIndex(0)
    , m_uiPoolUsed(0)
    , m_pkObjectFog(nullptr)
    , m_bFogPassNeeded(false)
    , m_pkLastEffects(nullptr)
    , m_uiLightPlanes(0)
    , m_uiLights(0)
    , m_uiShadowPlanes(0)
    , m_uiShadows(0)
    , m_bEnvMap(false)
    , m_bFogMap(false)
    , m_uiEffectStages(0)
    , m_pkTexturing(nullptr)
    , m_bOverflowed(false)
    , m_pkLastOverflow(nullptr)
{
    for (NiDX8TextureStagePtr& spStage : m_aspPool)
        spStage = new NiDX8TextureStage();

    static const unsigned int s_auiModulate[6] = {TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE,
                                                  TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE};
    // Stands in where there is no base map to draw. It carries no texture, a case that StageOps
    // handles separately.
    m_spDefaultStage = new NiDX8TextureStage();
    m_spDefaultStage->SetOperations(s_auiModulate);
    m_spDefaultStage->SetClamp(NiTexturingProperty::WRAP_S_WRAP_T);
    m_spDefaultStage->SetFilter(NiTexturingProperty::FILTER_NEAREST);
    m_spDefaultStage->m_uiTextureFactor = 0;
    m_spDefaultStage->m_iKind = KIND_MODULATE;

    static const unsigned int s_auiFactor[6] = {TOP_SELECTARG1, TA_TFACTOR, TA_CURRENT,
                                                TOP_SELECTARG1, TA_TFACTOR, TA_CURRENT};
    // Outputs the texture factor alone, which is 0, so a pass made of this stage is black before
    // fog and contributes only the fog colour. ChooseFog appends it when it is needed.
    m_spFogPassStage = new NiDX8TextureStage();
    m_spFogPassStage->SetOperations(s_auiFactor);
    m_spFogPassStage->m_uiTextureFactor = 0;
    m_spFogPassStage->m_iKind = KIND_ADD;

    m_spClipTexture = MakeClipTexture(pkManager->GetTarget());
    auto MakeClip = [&](int iKind)
    {
        NiDX8TextureStage* pkStage = new NiDX8TextureStage();
        pkStage->m_spTexture = m_spClipTexture;
        pkStage->m_uiTexCoordIndex = TCI_CAMERASPACEPOSITION;
        pkStage->m_uiTransformFlags = TTFF_COUNT2;
        // Clamping makes the clip two-sided: a coordinate of 2.5 stays at the last texel and one
        // of -0.5 at the first, where wrapping would repeat the texture across space.
        pkStage->SetClamp(NiTexturingProperty::CLAMP_S_CLAMP_T);
        pkStage->SetFilter(NiTexturingProperty::FILTER_NEAREST);
        pkStage->m_bModulate = false;
        pkStage->m_iKind = iKind;
        return pkStage;
    };
    auto MakeEffect = [](int iKind)
    {
        NiDX8TextureStage* pkStage = new NiDX8TextureStage();
        pkStage->m_iKind = iKind;
        return pkStage;
    };
    // A light's clip multiplies and a shadow's clip adds. Where the clip texel is black, the light
    // becomes 0 and adds nothing; where a shadow's clip texel is white, the shadow saturates to 1
    // and multiplying by it changes nothing.
    for (unsigned int i = 0; i < MAX_EFFECT_STAGES; ++i)
    {
        m_aspLightPlane[i] = MakeEffect(KIND_ADD);
        m_aspLight[i] = MakeEffect(KIND_ADD);
        m_aspLightClip[i] = MakeClip(KIND_MODULATE);
        m_aspShadowPlane[i] = MakeEffect(KIND_MODULATE);
        m_aspShadow[i] = MakeEffect(KIND_MODULATE);
        m_aspShadowClip[i] = MakeClip(KIND_ADD);
    }
    m_spEnvStage = MakeEffect(KIND_ADD);
    m_spFogMapStage = MakeEffect(KIND_DECAL);
}

NiDX8MultiTexturePipeline::~NiDX8MultiTexturePipeline() = default;

const NiTexturingProperty* NiDX8MultiTexturePipeline::Texturing(const NiPropertyState* pkState)
{
    return pkState ? static_cast<const NiTexturingProperty*>(pkState->GetProperty(NiProperty::TEXTURING))
                   : nullptr;
}

// Clears the passes used by the last build but keeps the pass objects in m_kPasses for reuse. With
// m_iLastPass at -1 there is nothing to clear.
void NiDX8MultiTexturePipeline::EmptyPasses()
{
    for (int i = 0; i <= m_iLastPass; ++i)
        m_kPasses[i]->Clear();
    m_iLastPass = -1;
    m_iCurrentPass = -1;
    m_bFogPassNeeded = false;
}

// Fills the next pool stage from a map, or returns null when the map is missing, has no texture,
// or cannot be drawn. The stages are recycled from object to object, so fields that an earlier use
// may have changed, such as the bump switch and the modulate flag, are written again here.
NiDX8TextureStage* NiDX8MultiTexturePipeline::MakeStage(const NiTexturingProperty::Map* pkMap, int iKind,
                                                        unsigned int uiTextureSets)
{
    if (!pkMap || !pkMap->m_spTexture)
        return nullptr;
    if (m_uiPoolUsed >= POOL_SIZE)
    {
        // More maps than stages to draw them with: the rest are left out of the draw.
        if (uiTextureSets > 0 && m_pkLastOverflow != m_pkTexturing)
            xni_error_msg(" %s(%d) : warning : a texturing property has more maps than the %u map stages: "
                          "a map is not drawn\n",
                          __FILE__, __LINE__, static_cast<unsigned int>(POOL_SIZE));
        m_bOverflowed = true;
        return nullptr;
    }
    // The slot is taken before the texture sets are tested, so a map on geometry without texture
    // coordinates still uses one up.
    NiDX8TextureStage* pkStage = m_aspPool[m_uiPoolUsed++];
    if (uiTextureSets == 0)
        return nullptr;
    pkStage->m_spTexture = pkMap->m_spTexture;
    pkStage->SetClamp(pkMap->m_eClamp);
    pkStage->SetFilter(pkMap->m_eFilter);
    pkStage->m_iKind = iKind;
    // A map that asks for a missing coordinate set gets the last one present: with 2 sets, a
    // request for set 3 becomes set 1.
    pkStage->m_uiTexCoordIndex =
        pkMap->m_uiTexCoord < uiTextureSets ? pkMap->m_uiTexCoord : uiTextureSets - 1;
    pkStage->m_uiTransformFlags = TTFF_DISABLE;
    pkStage->m_bModulate = false;
    pkStage->m_bBumpOn = false;
    pkStage->m_pvSource = pkMap;
    return pkStage;
}

// Sets the operations from the stage's kind, its position and its modulate flag. The stage must
// already be in a pass, since m_iStage is read here, and m_bModulate must be set beforehand.
// Operations written by hand have to come after this call, because it replaces them.
void NiDX8MultiTexturePipeline::StageOps(NiDX8TextureStage* pkStage) const
{
    if (pkStage->m_iStage != 0)
    {
        pkStage->SetOperations(m_pkManager->GetChainedStageOps(pkStage->m_iKind));
        return;
    }
    pkStage->SetOperations(m_pkManager->GetFirstStageOps(pkStage->m_iKind));
    // The first stage has no earlier stage to combine with. Without modulation it passes the
    // texture through alone; with modulation but no texture it passes the second argument through
    // instead.
    if (!pkStage->m_bModulate)
    {
        pkStage->m_uiColorOp = pkStage->m_uiAlphaOp = TOP_SELECTARG1;
        pkStage->m_uiColorArg1 = pkStage->m_uiAlphaArg1 = TA_TEXTURE;
    }
    else if (!pkStage->m_spTexture)
    {
        pkStage->m_uiColorOp = pkStage->m_uiAlphaOp = TOP_SELECTARG2;
    }
}

// Moves on to a fresh pass, unless there is no pass yet or the current one is still empty. Callers
// can therefore ask for a new pass freely without leaving empty ones in the list.
void NiDX8MultiTexturePipeline::NextPass()
{
    NiDX8Pass* pkCurrent = CurrentPass();
    if (!pkCurrent || pkCurrent->GetStageCount() == 0)
        return;
    ++m_iCurrentPass;
    if (m_iCurrentPass >= static_cast<int>(m_kPasses.size()))
    {
        // Pass objects are added two at a time and stay for later objects.
        m_kPasses.push_back(new NiDX8Pass());
        m_kPasses.push_back(new NiDX8Pass());
    }
    m_kPasses[m_iCurrentPass]->Clear();
    m_iLastPass = m_iCurrentPass;
}

// Returns the current pass, opening the first one if needed, or a fresh one when the current pass
// lacks the room. The room is not measured again after the move: a target with a single stage
// still gets a pass back for a request of 2. Callers must therefore look at what AddStage or
// AddStagePair reports.
NiDX8Pass* NiDX8MultiTexturePipeline::PassWithRoom(unsigned int uiTextures, unsigned int uiStages)
{
    if (m_iCurrentPass < 0)
    {
        if (m_kPasses.empty())
        {
            m_kPasses.push_back(new NiDX8Pass());
            m_kPasses.push_back(new NiDX8Pass());
        }
        m_iCurrentPass = m_iLastPass = 0;
        m_kPasses[0]->Clear();
    }
    unsigned int uiFreeStages, uiFreeTextures;
    CurrentPass()->FreeRoom(m_pkManager->GetTarget(), uiFreeStages, uiFreeTextures);
    if (uiFreeStages < uiStages || uiFreeTextures < uiTextures)
        NextPass();
    return CurrentPass();
}

// Tells whether a stage of this kind has to open a pass of its own. The first pass takes any kind
// as long as there is room. A later pass is blended by the kind of its first stage, so it is
// shared only with the same kind: an added stage does not join a pass that starts with a decal.
bool NiDX8MultiTexturePipeline::NeedsNewPass(int iKind, unsigned int uiStages, unsigned int uiTextures)
{
    if (m_iCurrentPass < 0)
    {
        PassWithRoom(0, 0);
        return false;
    }
    NiDX8Pass* pkPass = CurrentPass();
    unsigned int uiFreeStages, uiFreeTextures;
    pkPass->FreeRoom(m_pkManager->GetTarget(), uiFreeStages, uiFreeTextures);
    const bool bRoom = uiFreeStages >= uiStages && uiFreeTextures >= uiTextures;
    const bool bSameKind = pkPass->GetStageCount() > 0 && pkPass->GetStage(0)->m_iKind == iKind;
    return !((m_iCurrentPass == 0 || bSameKind) && bRoom);
}

// The first pass is left without a blend from here, and SetupPass applies no alpha for it. Must
// run after a stage has been added, as the blend comes from stage 0.
void NiDX8MultiTexturePipeline::SetPassBlend(NiDX8Pass* pkPass) const
{
    if (pkPass != m_kPasses[0] && pkPass->GetStageCount() > 0)
        pkPass->SetAlpha(m_pkManager->GetPassBlend(pkPass->GetStage(0)->m_iKind));
}

// Null is ignored, so optional maps can be passed without a test. A stage that the pass refuses is
// left out.
void NiDX8MultiTexturePipeline::AddToPass(NiDX8TextureStage* pkStage)
{
    if (!pkStage)
        return;
    NiDX8Pass* pkPass = PassWithRoom(1, 1);
    if (!pkPass->AddStage(pkStage))
        return;
    SetPassBlend(pkPass);
    StageOps(pkStage);
}

// Bit value 1 in the result means pkFirst was placed and bit value 2 means pkSecond was, so 3
// stands for both. Callers use this to fall back to another stage when a part is missing.
unsigned int NiDX8MultiTexturePipeline::AddPairToPass(NiDX8TextureStage* pkFirst, NiDX8TextureStage* pkSecond)
{
    NiDX8Pass* pkPass = PassWithRoom(2, 2);
    const unsigned int uiPair = pkPass->AddStagePair(m_pkManager->GetTarget(), pkFirst, pkSecond, true);
    SetPassBlend(pkPass);
    if (uiPair & 1)
        StageOps(pkFirst);
    if (uiPair & 2)
        StageOps(pkSecond);
    return uiPair;
}

unsigned int NiDX8MultiTexturePipeline::StageLimit() const
{
    const NiDX8StageTarget& kTarget = m_pkManager->GetTarget();
    return kTarget.m_uiMaxTextures > kTarget.m_uiMaxStages ? kTarget.m_uiMaxTextures : kTarget.m_uiMaxStages;
}

// Rejects null, so the result of a failed cast can be passed in directly. A format kind equal to
// the table size lies outside the format table and rules the texture out; without a texture
// manager the format is not tested.
bool NiDX8MultiTexturePipeline::UsableEffect(const NiTextureEffect* pkEffect) const
{
    if (!pkEffect || !pkEffect->GetSwitch() || !pkEffect->GetEffectTexture())
        return false;
    NiDX8TextureManager* pkTextures = m_pkManager->GetTarget().m_pkTextureManager;
    return !pkTextures || pkTextures->GetFormatKind(pkEffect->GetEffectTexture()) !=
                              static_cast<unsigned int>(NiDX8PixelFormat::TEX_TABLE_SIZE);
}

// Fills everything but the kind, which stays as the constructor or the shadow placement set it.
// The matrix depends on the camera at the time of the call, so a stage kept over a camera change
// would project from the old position.
void NiDX8MultiTexturePipeline::SetupEffectStage(NiDX8TextureStage& kStage,
                                                 const NiTextureEffect& kEffect) const
{
    kStage.m_spTexture = kEffect.GetEffectTexture();
    kStage.m_pvSource = &kEffect;
    kStage.m_bModulate = false;
    kStage.SetFilter(kEffect.GetTextureFilter());
    kStage.SetClamp(kEffect.GetTextureClamp());

    // Texture coordinates from camera-space positions, reflection vectors or normals, taken to
    // world space by the camera and projected by the effect.
    NiD3DCommon::EffectTextureTransform(kEffect, m_pkManager->GetCameraRotation(), m_pkManager->GetCameraLocation(),
                                        kStage.m_afMatrix);
    switch (kEffect.GetTextureCoordGen())
    {
        case NiTextureEffect::WORLD_PERSPECTIVE:
            kStage.m_uiTexCoordIndex = TCI_CAMERASPACEPOSITION;
            kStage.m_uiTransformFlags = m_pkManager->GetPerspectiveFlags();
            break;
        case NiTextureEffect::SPHERE_MAP:
            kStage.m_uiTexCoordIndex = TCI_CAMERASPACEREFLECTIONVECTOR;
            kStage.m_uiTransformFlags = TTFF_COUNT2;
            break;
        case NiTextureEffect::SPECULAR_CUBE_MAP:
            kStage.m_uiTexCoordIndex = TCI_CAMERASPACEREFLECTIONVECTOR;
            // Cube maps are looked up by a direction and need three coordinates; the flat maps use
            // two.
            kStage.m_uiTransformFlags = TTFF_COUNT3;
            break;
        case NiTextureEffect::DIFFUSE_CUBE_MAP:
            kStage.m_uiTexCoordIndex = TCI_CAMERASPACENORMAL;
            kStage.m_uiTransformFlags = TTFF_COUNT3;
            break;
        case NiTextureEffect::WORLD_PARALLEL:
        default:
            kStage.m_uiTexCoordIndex = TCI_CAMERASPACEPOSITION;
            kStage.m_uiTransformFlags = TTFF_COUNT2;
            break;
    }
}

void NiDX8MultiTexturePipeline::SetupClipStage(NiDX8TextureStage& kStage, const NiTextureEffect& kEffect,
                                               bool bShadow) const
{
    // u = n . (world position) - d + 0.5 picks the clip texture's white texel on the plane's
    // front side; a shadow's clip is turned round, so its white texel lies behind the plane.
    NiD3DCommon::ClipPlaneTransform(kEffect, bShadow, m_pkManager->GetCameraRotation(),
                                    m_pkManager->GetCameraLocation(), kStage.m_afMatrix);
}

// Sorts the effects into the stage sets while the shared budget lasts: lights first, then shadows,
// the environment map and the fog map, so the later ones are dropped first when there are too
// many. The counts must be 0 on entry, which ResetEffects sees to.
void NiDX8MultiTexturePipeline::GatherEffects(const NiDynamicEffectState* pkEffects)
{
    if (!pkEffects)
        return;
    auto Room = [&] { return m_uiEffectStages < MAX_EFFECT_STAGES; };
    for (int iList = 0; iList < 2; ++iList)
    {
        const bool bShadow = iList == 1;
        const NiDynamicEffectState::ListNode* pkNode =
            bShadow ? pkEffects->GetProjectedShadowList() : pkEffects->GetProjectedLightList();
        for (; pkNode; pkNode = pkNode->m_pkNext)
        {
            // Unusable effects are skipped without ending the walk and use up none of the budget.
            const NiTextureEffect* pkEffect = NiDynamicCast<NiTextureEffect>(pkNode->m_pkEffect);
            if (!Room() || !UsableEffect(pkEffect))
                continue;
            if (pkEffect->GetClippingPlaneEnable())
            {
                // The count is both the index of the next free stage and the number in use. It
                // stays below MAX_EFFECT_STAGES because every effect accepted before it took at
                // least one unit of the budget.
                unsigned int& uiCount = bShadow ? m_uiShadowPlanes : m_uiLightPlanes;
                NiDX8TextureStage* pkStage = bShadow ? m_aspShadowPlane[uiCount] : m_aspLightPlane[uiCount];
                SetupEffectStage(*pkStage, *pkEffect);
                SetupClipStage(bShadow ? *m_aspShadowClip[uiCount] : *m_aspLightClip[uiCount], *pkEffect,
                               bShadow);
                ++uiCount;
                // The clip stage counts too, though it was not tested for room.
                m_uiEffectStages += 2;
            }
            else
            {
                unsigned int& uiCount = bShadow ? m_uiShadows : m_uiLights;
                SetupEffectStage(bShadow ? *m_aspShadow[uiCount] : *m_aspLight[uiCount], *pkEffect);
                ++uiCount;
                ++m_uiEffectStages;
            }
        }
    }
    const NiTextureEffect* pkEnv = NiDynamicCast<NiTextureEffect>(pkEffects->GetEnvironmentMap());
    if (Room() && UsableEffect(pkEnv))
    {
        SetupEffectStage(*m_spEnvStage, *pkEnv);
        m_bEnvMap = true;
        ++m_uiEffectStages;
    }
    const NiTextureEffect* pkFog = NiDynamicCast<NiTextureEffect>(pkEffects->GetFogMap());
    if (Room() && UsableEffect(pkFog))
    {
        SetupEffectStage(*m_spFogMapStage, *pkFog);
        m_bFogMap = true;
        ++m_uiEffectStages;
    }
}

void NiDX8MultiTexturePipeline::PlaceProjectedLights(NiDX8TextureStage* pkBase, NiDX8TextureStage* pkDetail,
                                                     NiDX8TextureStage* pkDark, bool bModulate)
{
    // The lights are summed first (each later pass adds); the base map's pass then multiplies
    // the sum into the frame buffer.
    const unsigned int uiLimit = StageLimit();
    // Lights without a clipping plane are handed out from the last to the first; -1 means none are
    // left.
    int iNextLight = static_cast<int>(m_uiLights) - 1;
    bool bDarkPlaced = false;
    for (unsigned int i = 0; i < m_uiLightPlanes; ++i)
    {
        NextPass();
        AddPairToPass(m_aspLightPlane[i], m_aspLightClip[i]);
        // A clipped light and its clip fill a two-stage pass, so the dark map and the other lights
        // wait until after the loop.
        if (uiLimit == 2)
            continue;
        if (pkDark && !bDarkPlaced)
        {
            AddToPass(pkDark);
            bDarkPlaced = true;
        }
        // The pair has taken two places: with a limit of 4, up to two more lights follow it. A
        // limit of 1 is tested first because 1 - 2 would wrap to a huge unsigned number.
        for (unsigned int n = 0; iNextLight >= 0 && (uiLimit == 1 || n < uiLimit - 2); ++n)
            AddToPass(m_aspLight[iNextLight--]);
    }
    if (pkDark && !bDarkPlaced)
        AddToPass(pkDark);
    while (iNextLight >= 0)
        AddToPass(m_aspLight[iNextLight--]);

    // The base pass has to be separate from the sums above, since its blend multiplies the whole
    // frame buffer content.
    NextPass();
    if (pkBase)
        pkBase->m_bModulate = bModulate;
    // Without a base map the default stage takes its place, so the summed light is still
    // multiplied by a stage of the object itself.
    if ((AddPairToPass(pkBase, pkDetail) & 1) == 0)
        AddToPass(m_spDefaultStage);
}

void NiDX8MultiTexturePipeline::PlaceProjectedShadows(const NiPropertyState* pkState,
                                                      NiDX8TextureStage* pkBase, bool bModulate)
{
    // An alpha-tested or alpha-blended object repeats its base map before its shadows so that
    // the shadows keep to its visible texels. That takes a pass of at least two stages; with
    // fewer the shadows are laid on alone.
    const unsigned int uiLimit = StageLimit();
    const NiAlphaProperty* pkAlpha =
        pkState ? static_cast<const NiAlphaProperty*>(pkState->GetProperty(NiProperty::ALPHA)) : nullptr;
    int iBaseKind = -1;
    int iFirstShadowKind = KIND_MODULATE;
    // Testing is asked about before blending, so an object with both is treated as alpha-tested.
    if (pkAlpha && uiLimit >= 2 && pkAlpha->GetAlphaTesting())
    {
        iBaseKind = KIND_BASE_BEFORE_TESTED_SHADOW;
        iFirstShadowKind = KIND_SHADOW_AFTER_TESTED_BASE;
        // SetPassBlend later fetches the blend property of this same kind, so the threshold has to
        // be written into it before the passes are built.
        m_pkManager->GetPassBlend(KIND_BASE_BEFORE_TESTED_SHADOW)->SetTestRef(pkAlpha->GetTestRef());
    }
    else if (pkAlpha && uiLimit >= 2 && pkAlpha->GetAlphaBlending())
    {
        iBaseKind = KIND_BASE_BEFORE_BLENDED_SHADOW;
        iFirstShadowKind = KIND_SHADOW_AFTER_BLENDED_BASE;
    }
    const bool bRepeatBase = iBaseKind >= 0;
    // B repeated at the head of a new pass; true when it was placed.
    auto RepeatBase = [&]
    {
        if (!bRepeatBase || !pkBase)
            return false;
        // The one base stage sits in several passes at once. Changing its kind here does not alter
        // the blend of its earlier pass, which was stored when that pass was built. The callers
        // open the new pass first, so the base comes at its head.
        pkBase->m_iKind = iBaseKind;
        pkBase->m_bModulate = bModulate;
        NiDX8Pass* pkPass = PassWithRoom(1, 1);
        if (!pkPass->AddStage(pkBase))
            return false;
        SetPassBlend(pkPass);
        StageOps(pkBase);
        return true;
    };

    int iNextShadow = static_cast<int>(m_uiShadows) - 1;
    for (unsigned int i = 0; i < m_uiShadowPlanes; ++i)
    {
        NextPass();
        // The kind has to be settled before the stage is placed, as StageOps and SetPassBlend read
        // it.
        m_aspShadowPlane[i]->m_iKind = RepeatBase() ? iFirstShadowKind : KIND_MODULATE;
        NiDX8Pass* pkPass = PassWithRoom(1, 1);
        const unsigned int uiPair =
            pkPass->AddStagePair(m_pkManager->GetTarget(), m_aspShadowPlane[i], m_aspShadowClip[i], true);
        SetPassBlend(pkPass);
        if (uiPair & 1)
            StageOps(m_aspShadowPlane[i]);
        if (uiPair & 2)
            StageOps(m_aspShadowClip[i]);
        for (unsigned int n = 0; iNextShadow >= 0 && n < uiLimit; ++n)
        {
            m_aspShadow[iNextShadow]->m_iKind = KIND_MODULATE;
            AddToPass(m_aspShadow[iNextShadow--]);
        }
    }
    // With no clipped shadows the plain ones may share the current pass, if it is the first one or
    // already multiplies and has room.
    if (m_uiShadowPlanes == 0 && m_uiShadows > 0 && NeedsNewPass(KIND_MODULATE, 1, 1))
        NextPass();
    while (iNextShadow >= 0)
    {
        unsigned int uiGroup = uiLimit;
        int iKind = KIND_MODULATE;
        if (bRepeatBase)
        {
            NextPass();
            if (RepeatBase())
                iKind = iFirstShadowKind;
            // The repeated base takes one place. With a limit of 4, five shadows become a pass of
            // base and three shadows and another of base and two. The base is repeated only for a
            // limit of at least 2, so the group is never 0 and the loop always moves on.
            uiGroup = uiLimit - 1;
        }
        // Without a repeated base this loop places all remaining shadows in one go, and AddToPass
        // opens further passes as they fill up.
        for (unsigned int n = 0; iNextShadow >= 0 && (!bRepeatBase || n < uiGroup); ++n)
        {
            m_aspShadow[iNextShadow]->m_iKind = iKind;
            AddToPass(m_aspShadow[iNextShadow--]);
            // Only the shadow directly after the base needs the special kind; those behind it
            // multiply as usual.
            iKind = KIND_MODULATE;
        }
    }
}

// Adds the environment map, perturbed by a bump map and scaled by a gloss map where these exist
// and fit. The pass is chosen first, for the number of stages wanted, and the stages are placed
// afterwards; bEnvPlaced records whether a pair has already taken the environment stage along.
void NiDX8MultiTexturePipeline::PlaceEnvironmentMap(const NiTexturingProperty* pkTex,
                                                    unsigned int uiTextureSets, bool bModulate)
{
    typedef NiTexturingProperty T;
    const unsigned int uiMaps = pkTex ? pkTex->GetMapCount() : 0;
    const T::Map* pkBumpMap = T::BUMP_INDEX < uiMaps ? pkTex->GetMap(T::BUMP_INDEX) : nullptr;
    const T::Map* pkGlossMap = T::GLOSS_INDEX < uiMaps ? pkTex->GetMap(T::GLOSS_INDEX) : nullptr;
    NiDX8TextureStage* pkBump = pkBumpMap ? MakeStage(pkBumpMap, KIND_BUMP, uiTextureSets) : nullptr;
    NiDX8TextureStage* pkGloss = pkGlossMap ? MakeStage(pkGlossMap, KIND_MODULATE, uiTextureSets) : nullptr;
    const NiDX8StageTarget& kTarget = m_pkManager->GetTarget();
    if (pkBump && pkGloss && (kTarget.m_uiMaxStages < 3 || kTarget.m_uiMaxTextures < 3))
    {
        // Bump, environment and gloss do not fit in one pass: the gloss map is left out.
        pkGloss = nullptr;
        if (NeedsNewPass(KIND_ADD, 2, 2))
            NextPass();
    }
    else if (pkGloss)
    {
        // With a gloss map the group starts a pass of its own, so that the gloss does not act on
        // stages placed earlier in the current pass.
        NextPass();
    }
    else
    {
        const unsigned int uiNeeded = pkBump ? 2 : 1;
        if (NeedsNewPass(KIND_ADD, uiNeeded, uiNeeded))
            NextPass();
    }

    bool bEnvPlaced = false;
    // When the manager offers no bump operation the bump map is left out and the environment map
    // is placed as if there were none.
    if (pkBump && m_pkManager->GetBumpOperation() != 0)
    {
        // The map in the bump slot must really be a BumpMap, as the cast is not checked.
        const T::BumpMap* pkBumpData = static_cast<const T::BumpMap*>(pkBumpMap);
        pkBump->m_bBumpOn = true;
        pkBump->m_afBumpMatrix[0] = pkBumpData->m_fBumpMat00;
        pkBump->m_afBumpMatrix[1] = pkBumpData->m_fBumpMat01;
        pkBump->m_afBumpMatrix[2] = pkBumpData->m_fBumpMat10;
        pkBump->m_afBumpMatrix[3] = pkBumpData->m_fBumpMat11;
        pkBump->m_fLumaScale = pkBumpData->m_fLumaScale;
        pkBump->m_fLumaOffset = pkBumpData->m_fLumaOffset;
        pkBump->m_bModulate = true;
        bEnvPlaced = AddPairToPass(pkBump, m_spEnvStage) == 3;
        // Over earlier passes the perturbed environment is added as it is.
        if (bEnvPlaced && m_iCurrentPass > 0)
            m_spEnvStage->m_uiColorOp = TOP_SELECTARG1;
    }
    if (pkGloss)
    {
        pkGloss->m_bModulate = bModulate;
        if (!bEnvPlaced)
            bEnvPlaced = AddPairToPass(pkGloss, m_spEnvStage) == 3;
        else
            AddToPass(pkGloss);
    }
    // Reached with the environment stage still unplaced when there was neither bump nor gloss, or
    // when a pair did not fit as a whole.
    if (!bEnvPlaced)
        AddToPass(m_spEnvStage);
}

// Builds the passes in drawing order: base with detail and dark map, or the projected lights
// followed by the base; then decals, shadows, environment map, glow map and fog map. Shadows thus
// darken the base and the decals, but not the environment and glow that are added after them. The
// property and effect states may both be null, in which case the default stage alone is drawn.
unsigned int NiDX8MultiTexturePipeline::ConfigurePasses(const NiPropertyState* pkState,
                                                        const NiDynamicEffectState* pkEffects,
                                                        unsigned int uiTextureSets)
{
    typedef NiTexturingProperty T;
    m_pkTexturing = Texturing(pkState);
    m_bOverflowed = false;
    EmptyPasses();
    // Effect stages are reused as long as the same effect state comes in, judged by its pointer
    // alone. After a change of camera or of the effects inside that state, ResetEffects has to be
    // called to have them gathered again.
    if (pkEffects != m_pkLastEffects)
    {
        ResetEffects();
        GatherEffects(pkEffects);
        m_pkLastEffects = pkEffects;
    }
    // Hands all map stages back, which is possible because EmptyPasses has already cleared the
    // passes that used them.
    m_uiPoolUsed = 0;

    const T* pkTex = m_pkTexturing;
    const unsigned int uiMaps = pkTex ? pkTex->GetMapCount() : 0;
    auto Map = [&](unsigned int uiSlot) { return uiSlot < uiMaps ? pkTex->GetMap(uiSlot) : nullptr; };
    const bool bModulate = !pkTex || pkTex->GetApplyMode() != T::APPLY_REPLACE;
    // Keeps StageOps from selecting the texture argument for a stage that has no texture.
    m_spDefaultStage->m_bModulate = true;

    NiDX8TextureStage* pkBase = MakeStage(Map(T::BASE_INDEX), KIND_MODULATE, uiTextureSets);
    // The common case: no effects and at most a base map make a single stage in a single pass.
    if (m_uiEffectStages == 0 && (!pkTex || !pkTex->IsMultiTexture()))
    {
        if (pkBase)
            pkBase->m_bModulate = bModulate;
        NiDX8Pass* pkPass = PassWithRoom(1, 1);
        NiDX8TextureStage* pkPlaced = pkBase && pkPass->AddStage(pkBase) ? pkBase : nullptr;
        if (pkPlaced)
        {
            SetPassBlend(pkPass);
            StageOps(pkPlaced);
        }
        else
        {
            AddToPass(m_spDefaultStage);
        }
    }
    else
    {
        // The order of these calls decides which maps lose out when the pool runs short: base,
        // detail, glow and dark are served first, then the decals by slot, and bump and gloss
        // last.
        NiDX8TextureStage* pkDetail = MakeStage(Map(T::DETAIL_INDEX), KIND_DETAIL, uiTextureSets);
        NiDX8TextureStage* pkGlow = MakeStage(Map(T::GLOW_INDEX), KIND_ADD, uiTextureSets);
        NiDX8TextureStage* pkDark = MakeStage(Map(T::DARK_INDEX), KIND_MODULATE, uiTextureSets);

        if (m_uiLights + m_uiLightPlanes > 0)
        {
            PlaceProjectedLights(pkBase, pkDetail, pkDark, bModulate);
        }
        else
        {
            NiDX8Pass* pkPass = PassWithRoom(2, 2);
            const unsigned int uiPair =
                pkPass->AddStagePair(m_pkManager->GetTarget(), pkBase, pkDetail, true);
            SetPassBlend(pkPass);
            if (uiPair & 1)
            {
                // Set before StageOps, which reads it. A base with a detail map gives a pair value
                // of 3; the base alone gives 1.
                pkBase->m_bModulate = bModulate;
                StageOps(pkBase);
                if (uiPair == 3)
                    StageOps(pkDetail);
                AddToPass(pkDark);
            }
            else if (pkDark)
            {
                // Without a base the dark map heads the pass, so it takes over the apply mode that
                // the base would have had.
                pkDark->m_bModulate = bModulate;
                AddToPass(pkDark);
            }
            else
            {
                AddToPass(m_spDefaultStage);
            }
        }

        // Every decal is laid over the earlier passes in a pass of its own.
        for (unsigned int uiSlot = T::DECAL_BASE; uiSlot < uiMaps; ++uiSlot)
        {
            NiDX8TextureStage* pkDecal = MakeStage(Map(uiSlot), KIND_DECAL, uiTextureSets);
            if (!pkDecal)
                continue;
            pkDecal->m_bModulate = bModulate;
            NextPass();
            AddToPass(pkDecal);
        }

        if (m_uiShadows + m_uiShadowPlanes > 0)
            PlaceProjectedShadows(pkState, pkBase, bModulate);
        if (m_bEnvMap)
            PlaceEnvironmentMap(pkTex, uiTextureSets, bModulate);

        if (pkGlow)
        {
            // The glow joins the first pass or one that already adds, such as that of the
            // environment map, if a stage is free.
            if (NeedsNewPass(KIND_ADD, 1, 1))
                NextPass();
            AddToPass(pkGlow);
        }

        if (m_bFogMap)
        {
            // The fog map is laid over everything drawn before it: it shares only the first pass
            // (where it blends by its alpha just as a pass of its own would), else it opens one.
            unsigned int uiFreeStages = 0, uiFreeTextures = 0;
            if (NiDX8Pass* pkPass = CurrentPass())
                pkPass->FreeRoom(m_pkManager->GetTarget(), uiFreeStages, uiFreeTextures);
            if (m_iCurrentPass != 0 || uiFreeStages < 1 || uiFreeTextures < 1)
                NextPass();
            m_spFogMapStage->m_bModulate = false;
            AddToPass(m_spFogMapStage);
        }
    }

    // Remembered only at the end, so the warning appears when the property is first drawn and is
    // not repeated while the same property keeps overflowing.
    if (m_bOverflowed)
        m_pkLastOverflow = m_pkTexturing;
    m_uiSetupIndex = 0;
    const bool bClipped = m_uiLightPlanes + m_uiShadowPlanes > 0;
    // m_iLastPass is an index, so the flag needs at least three passes; clipped lights or shadows
    // suppress it.
    return m_iLastPass > 1 && !bClipped ? static_cast<unsigned int>(MANY_PASSES) : 0u;
}

// Spreads the object's fog over several passes so that the fog colour goes in once. With a fog
// factor of 0.75, black fog leaves 0.75 of an early pass, and a last adding pass under the
// object's fog brings 0.75 of its own colour plus 0.25 of the fog colour; the sum equals fogging
// both together. A missing or switched-off fog is returned unchanged.
const NiFogProperty* NiDX8MultiTexturePipeline::ChooseFog(unsigned int uiPass)
{
    if (!m_pkObjectFog || !m_pkObjectFog->GetFog())
        return m_pkObjectFog;
    const int iPass = static_cast<int>(uiPass);
    if (iPass == 0)
        return m_iLastPass == 0 ? m_pkObjectFog : m_pkManager->GetBlackFog();

    const NiAlphaProperty* pkBlend = m_kPasses[uiPass]->GetAlpha();
    const unsigned int uiSource = pkBlend ? static_cast<unsigned int>(pkBlend->GetSrcBlendMode()) : 0;
    const unsigned int uiDest = pkBlend ? static_cast<unsigned int>(pkBlend->GetDestBlendMode()) : 0;
    // Noted for any pass after the first and remembered until the last, where it decides whether a
    // separate fog pass is added.
    if (uiSource > NiAlphaProperty::ALPHA_ZERO || uiDest > NiAlphaProperty::ALPHA_ZERO)
        m_bFogPassNeeded = true;
    if (iPass == m_iLastPass)
    {
        if (!m_bFogPassNeeded)
            return m_pkObjectFog;
        // Blending that scales the frame buffer would scale the fog too: the fog colour is
        // added by a pass of its own after this one, which then draws as a middle pass.
        m_iCurrentPass = m_iLastPass;
        NextPass();
        NiDX8Pass* pkFogPass = CurrentPass();
        // Added directly rather than through AddToPass, whose StageOps call would replace the
        // operations that output the texture factor.
        pkFogPass->AddStage(m_spFogPassStage);
        pkFogPass->SetAlpha(m_pkManager->GetPassBlend(KIND_ADD));
        // Returns to the pass being set up. The fog pass is now the last one and has its turn in a
        // later SetupPass call; the cleared flag keeps the present request from adding yet another
        // pass there.
        m_iCurrentPass = iPass;
        m_bFogPassNeeded = false;
    }
    auto ColourFactor = [](unsigned int uiFactor) {
        return uiFactor >= NiAlphaProperty::ALPHA_SRCCOLOR && uiFactor <= NiAlphaProperty::ALPHA_INVDESTCOLOR;
    };
    // A pass that multiplies by colours goes without fog, since the frame buffer has already been
    // faded. At a factor of 0.5, black fog here would leave 0.25 of the product instead of 0.5.
    if (ColourFactor(uiSource) || ColourFactor(uiDest))
        return m_pkManager->GetNoFog();
    return m_pkManager->GetBlackFog();
}

// Applies the next pass and returns its flags combined with the number of passes still to come:
// for three passes the counts are 2, 1 and 0. Past the last pass, or with none built, it returns
// EMPTY_PASS and changes nothing.
unsigned int NiDX8MultiTexturePipeline::SetupPass()
{
    if (m_iLastPass < 0 || static_cast<int>(m_uiSetupIndex) > m_iLastPass)
        return NiDX8Pass::EMPTY_PASS;
    const unsigned int uiPass = m_uiSetupIndex;
    const NiDX8StageTarget& kTarget = m_pkManager->GetTarget();
    m_iCurrentPass = static_cast<int>(uiPass);
    // Comes before the pass is fetched and the remaining passes are counted, because ChooseFog may
    // append a pass and raise m_iLastPass.
    kTarget.m_pkRenderState->ApplyFog(ChooseFog(uiPass));
    NiDX8Pass* pkPass = m_kPasses[uiPass];
    if (uiPass > 0)
        kTarget.m_pkRenderState->ApplyAlpha(pkPass->GetAlpha());
    const unsigned int uiFlags = pkPass->ApplyStages(kTarget);
    ++m_uiSetupIndex;
    return uiFlags | static_cast<unsigned int>(m_iLastPass - static_cast<int>(uiPass));
}

// Keeps the object's fog for ChooseFog and gives the manager's black fog the same depth and
// function, so that both fade at the same rate. The black fog serves one object after another, so
// this has to run again for the next one. A negative depth becomes 0.
void NiDX8MultiTexturePipeline::PrepareFog(const NiPropertyState* pkState)
{
    m_pkObjectFog =
        pkState ? static_cast<const NiFogProperty*>(pkState->GetProperty(NiProperty::FOG)) : nullptr;
    if (!m_pkObjectFog)
        return;
    NiFogProperty* pkBlack = m_pkManager->GetBlackFog();
    const float fDepth = m_pkObjectFog->GetDepth();
    pkBlack->SetDepth(fDepth < 0.0f ? 0.0f : fDepth);
    pkBlack->SetFogFunction(m_pkObjectFog->GetFogFunction());
}

// Returns the pass that the last SetupPass applied, which is one behind m_uiSetupIndex, or null
// before the first.
NiDX8Pass* NiDX8MultiTexturePipeline::GetSetupPass() const
{
    if (m_uiSetupIndex == 0 || static_cast<int>(m_uiSetupIndex) > m_iLastPass + 1)
        return nullptr;
    return m_kPasses[m_uiSetupIndex - 1];
}

// Empties the effect sets without touching the stages. Clearing m_pkLastEffects makes the next
// ConfigurePasses gather again even for the same effect state; a null state then matches it and
// correctly finds all counts at 0.
void NiDX8MultiTexturePipeline::ResetEffects()
{
    m_uiLightPlanes = m_uiLights = m_uiShadowPlanes = m_uiShadows = 0;
    m_bEnvMap = m_bFogMap = false;
    m_uiEffectStages = 0;
    m_pkLastEffects = nullptr;
}

// Builds exactly one pass with one stage, the base map or the default stage in its place, and
// ignores the effects and the other maps.
unsigned int NiDX8SingleTexturePipeline::ConfigurePasses(const NiPropertyState* pkState,
                                                         const NiDynamicEffectState*,
                                                         unsigned int uiTextureSets)
{
    typedef NiTexturingProperty T;
    m_pkTexturing = Texturing(pkState);
    m_bOverflowed = false;
    EmptyPasses();
    m_uiPoolUsed = 0;
    const bool bModulate = !m_pkTexturing || m_pkTexturing->GetApplyMode() != T::APPLY_REPLACE;
    const T::Map* pkMap =
        m_pkTexturing && m_pkTexturing->GetMapCount() > 0 ? m_pkTexturing->GetMap(T::BASE_INDEX) : nullptr;
    NiDX8TextureStage* pkStage = MakeStage(pkMap, KIND_MODULATE, uiTextureSets);
    // Overrides the map's own choice of coordinate set with the first one.
    if (pkStage)
        pkStage->m_uiTexCoordIndex = 0;
    NiDX8Pass* pkPass = PassWithRoom(1, 1);
    if (!pkStage || !pkPass->AddStage(pkStage))
    {
        pkStage = m_spDefaultStage;
        pkPass->AddStage(pkStage);
    }
    // Set after the fallback, so it reaches whichever stage was placed, and before StageOps, which
    // reads it.
    pkStage->m_bModulate = bModulate;
    StageOps(pkStage);
    m_uiSetupIndex = 0;
    return SKIP_WORLD_TRANSFORM;
}
