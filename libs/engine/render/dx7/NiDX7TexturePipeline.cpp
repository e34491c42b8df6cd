// The texture pipeline's stage states, its entries and effects, their arrangement into passes
// and the passes themselves; the device probes at creation are in NiDX7TextureProbes.cpp.
#include "libs/engine/render/dx7/NiDX7TexturePipeline.h"

#include "libs/engine/core/scene/NiDynamicEffectState.h"
#include "libs/engine/core/effects/NiTextureEffect.h"
#include "libs/engine/core/properties/NiFogProperty.h"
#include "libs/engine/core/properties/NiPropertyState.h"
#include "libs/engine/core/properties/NiTexturingProperty.h"
#include "libs/engine/render/common/NiD3DTextureEffects.h"
#include "libs/engine/render/dx7/NiDX7Device.h"
#include "libs/engine/render/dx7/NiDX7Messages.h"
#include "libs/engine/render/dx7/NiDX7RenderStateManager.h"
#include "libs/engine/render/dx7/NiDX7Renderer.h"
#include "libs/engine/render/dx7/NiDX7TextureData.h"
#include "libs/engine/render/dx7/NiDX7TextureFormats.h"
#include "libs/engine/render/dx7/NiDX7TextureManager.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

using namespace NiDD7;
using NiDX7Messages::Error;
using NiDX7Messages::Info;
using NiDX7Messages::Warning;

namespace
{
// (U, V) addressing by the map's clamp mode.
const std::uint32_t kAddress[4][2] = {{TADDRESS_CLAMP, TADDRESS_CLAMP},
                                      {TADDRESS_CLAMP, TADDRESS_WRAP},
                                      {TADDRESS_WRAP, TADDRESS_CLAMP},
                                      {TADDRESS_WRAP, TADDRESS_WRAP}};
// The second stage's colour operation by combine operation.
const std::uint32_t kCombineOps[NiDX7TexturePipeline::COMBINES] = {TOP_ADD, TOP_BLENDTEXTUREALPHA, TOP_MODULATE,
                                                                    TOP_MODULATE2X};
const unsigned int NO_TEXTURE = NiDX7TextureFormats::NO_TEXTURE;

// A null property state gives null, which Arrange and ValidateStates treat as an object without
// maps. The static cast relies on the TEXTURING slot holding nothing but texturing properties.
const NiTexturingProperty* Texturing(const NiPropertyState* pkProperties)
{
    return pkProperties
               ? static_cast<const NiTexturingProperty*>(pkProperties->GetProperty(NiProperty::TEXTURING))
               : nullptr;
}

void Identity(float afMatrix[16])
{
    // All-zero bytes are 0.0f, so only the diagonal elements 0, 5, 10 and 15 still need a value.
    std::memset(afMatrix, 0, 16 * sizeof(float));
    afMatrix[0] = afMatrix[5] = afMatrix[10] = afMatrix[15] = 1.0f;
}
} // namespace

// The index is not checked. NextPass may pass a second entry's combine because CanShare has
// already refused combines at or above COMBINES.
std::uint32_t NiDX7TexturePipeline::CombineOp(unsigned int uiCombine)
{
    return kCombineOps[uiCombine];
}

NiDX7StageEntry::NiDX7StageEntry()
{
    Reset();
}

// Leaves an entry that draws vertex colour alone. m_kDefault depends on these values, and the fill
// methods call this first so that no transform or projection of an earlier use stays behind.
void NiDX7StageEntry::Reset()
{
    m_spTexture = nullptr;
    m_uiFormat = NO_TEXTURE;
    m_bRendered = false;
    m_eFilter = NiTexturingProperty::FILTER_NEAREST;
    m_uiAddressU = TADDRESS_WRAP;
    m_uiAddressV = TADDRESS_WRAP;
    // A small value is the index of a vertex coordinate set. Values from TCI_CAMERASPACEPOSITION
    // up ask the device to generate coordinates, and Bind then loads the entry's matrix too.
    m_uiSource = 0;
    Identity(m_afTransform);
    m_bProjected = false;
    m_uiCombine = NiDX7TexturePipeline::COMBINE_MODULATE;
    m_bVertex = true;
    m_pvSource = nullptr;
}

// Returns null when the multitexture set-up fails. The members are filled in steps: hardware flag,
// clip texture, filter table, then the multitexture set-up.
NiDX7TexturePipeline* NiDX7TexturePipeline::Create(NiDX7Renderer* pkRenderer, NiDX7Device* pkDevice,
                                                   const DeviceDesc& kCaps, NiDX7RenderStateManager* pkRenderState,
                                                   NiDX7TextureManager* pkTextures,
                                                   const NiPixelFormat& kDefaultFormat, bool bHardware)
{
    Info("(Creation): Attempting to create texture pipeline manager");
    NiDX7TexturePipeline* pkPipeline = new NiDX7TexturePipeline(pkRenderer, pkDevice, kCaps, pkRenderState, pkTextures);
    if (bHardware)
        pkPipeline->m_uiFlags |= FLAG_HARDWARE;
    pkPipeline->m_spClipTexture = NiD3DCommon::MakeClipTexture(kDefaultFormat);
    pkPipeline->SetUpFilters();
    if (!pkPipeline->SetUpMultitexture(false))
    {
        // The smart pointer takes the only reference, so leaving the scope deletes the half-built
        // pipeline, and its destructor gives back the device reference.
        NiDX7TexturePipelinePtr spDestroy = pkPipeline;
        return nullptr;
    }
    Info("(Creation): Texture pipeline manager creation succeeded");
    return pkPipeline;
}

NiDX7TexturePipeline::NiDX7TexturePipeline(NiDX7Renderer* pkRenderer, NiDX7Device* pkDevice, const DeviceDesc& kCaps,
                                           NiDX7RenderStateManager* pkRenderState, NiDX7TextureManager* pkTextures)
    : m_pkRenderer(pkRenderer)
    , m_pkDevice(pkDevice)
    , m_kCaps(kCaps)
    , m_spRenderState(pkRenderState)
    , m_pkTextures(pkTextures)
    , m_uiFlags(0)
    , m_iApplyMode(NiTexturingProperty::APPLY_MODULATE)
    , m_uiMaxEntries(MAX_ENTRIES)
    , m_uiEntries(0)
    , m_uiPasses(0)
    , m_uiNextEntry(0)
    , m_uiCurrentPass(0)
    , m_uiLights(0)
    , m_uiPlaneLights(0)
    , m_uiShadows(0)
    , m_uiPlaneShadows(0)
    , m_bEnvironment(false)
    , m_bFogMap(false)
    , m_uiEffects(0)
    , m_uiClipFormat(NO_TEXTURE)
    , m_kCamera(1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f)
    , m_kCameraLocation(0.0f, 0.0f, 0.0f)
    , m_pkLastEffects(nullptr)
    , m_bEffectsLoaded(false)
{
    // Paired with the Release in the destructor; the device has to outlive the pipeline.
    m_pkDevice->AddRef();
    // With nothing marked as known, the first write of each stage state reaches the device
    // whatever value the cleared cache holds.
    std::memset(m_aabKnown, 0, sizeof(m_aabKnown));
    std::memset(m_aauiStates, 0, sizeof(m_aauiStates));
    // A zero entry lacks CAPS_SINGLE_PASS, so CanShare refuses a format pair until its entry has
    // been filled in.
    std::memset(m_aaaucCaps, 0, sizeof(m_aaaucCaps));
    std::memset(m_apkEntries, 0, sizeof(m_apkEntries));
    std::memset(m_auiPassSizes, 0, sizeof(m_auiPassSizes));

    // Projected entries hand three coordinates to the device, which divides by the last. Without
    // that capability they fall back to two coordinates and no divide, which ValidateStates
    // reports as INVALID_PERSPECTIVE.
    m_uiProjectedFlags = (kCaps.dwTextureCaps & PTEXTURECAPS_PROJECTED) ? (TTFF_COUNT3 | TTFF_PROJECTED) : TTFF_COUNT2;
    const bool bDecalAlpha = (kCaps.dwTextureBlendCaps & PTBLENDCAPS_DECALALPHA) != 0;
    const bool bModulateAlpha = (kCaps.dwTextureBlendCaps & PTBLENDCAPS_MODULATEALPHA) != 0;
    // Rows follow m_iApplyMode; the columns are the colour and the alpha operation, with argument
    // 1 the texture and argument 2 the vertex colour on stage 0. Where the device lacks a blend,
    // the texture alone is taken: without decal alpha, row 1 becomes a plain texture select.
    const std::uint32_t aauiApply[APPLY_MODES][2] = {{TOP_SELECTARG1, TOP_SELECTARG1},
                                                     {bDecalAlpha ? TOP_BLENDTEXTUREALPHA : TOP_SELECTARG1,
                                                      TOP_SELECTARG1},
                                                     {TOP_MODULATE, bModulateAlpha ? TOP_MODULATE : TOP_SELECTARG1},
                                                     {TOP_MODULATE, TOP_SELECTARG1},
                                                     {TOP_MODULATE, TOP_SELECTARG1}};
    std::memcpy(m_aauiApplyOps, aauiApply, sizeof(aauiApply));

    NiD3DCommon::MakePassBlends(m_aspPassBlends);
    m_aspPassBlends[4] = NiD3DCommon::MakePassBlend(false, NiAlphaProperty::ALPHA_SRCALPHA,
                                                    NiAlphaProperty::ALPHA_INVSRCALPHA);
    m_kDefault.m_eFilter = NiTexturingProperty::FILTER_NEAREST;
}

NiDX7TexturePipeline::~NiDX7TexturePipeline()
{
    // The device holds a reference on a bound texture, so both stages are emptied before the
    // device itself is released.
    m_pkDevice->SetTexture(0, nullptr);
    m_pkDevice->SetTexture(1, nullptr);
    m_pkDevice->Release();
}

// Fills one row per filter mode with the minify, magnify and mip filters, in that order. Rows 1, 2
// and 5 filter linearly within a level, rows 0, 3 and 4 stay on points; rows 2 and 4 blend between
// levels, rows 3 and 5 pick one.
void NiDX7TexturePipeline::SetUpFilters()
{
    const std::uint32_t uiCaps = m_kCaps.dwTextureFilterCaps;
    // Point sampling without mip levels is the starting value of every mode, so a capability the
    // device does not report leaves a usable row.
    for (auto& auiFilters : m_aauiFilters)
    {
        auiFilters[0] = TFN_POINT;
        auiFilters[1] = TFG_POINT;
        auiFilters[2] = TFP_NONE;
    }
    bool bFiltering = true;
    // Such devices report minify, magnify and mip abilities as separate bits. The other branch has
    // only the combined bits to go by.
    if (uiCaps & PTFILTERCAPS_PERFILTER)
    {
        const bool bMag = (uiCaps & (PTFILTERCAPS_MAGFLINEAR | PTFILTERCAPS_MAGFPOINT)) != 0;
        const bool bMin = (uiCaps & (PTFILTERCAPS_MINFLINEAR | PTFILTERCAPS_MINFPOINT)) != 0;
        bFiltering = bMag && bMin;
        const std::uint32_t uiMag = (uiCaps & PTFILTERCAPS_MAGFLINEAR) ? TFG_LINEAR : TFG_POINT;
        const std::uint32_t uiMin = (uiCaps & PTFILTERCAPS_MINFLINEAR) ? TFN_LINEAR : TFN_POINT;
        // For example, with linear minify, magnify and mip bits mode 2 becomes linear, linear,
        // linear and mode 5 becomes linear, linear, point.
        for (unsigned int uiMode : {1u, 2u, 5u})
        {
            if (bMag)
                m_aauiFilters[uiMode][1] = uiMag;
            if (bMin)
                m_aauiFilters[uiMode][0] = uiMin;
        }
        // Linear mip filtering is taken to include picking the nearest level, so the point bit is
        // not asked for here.
        if (uiCaps & PTFILTERCAPS_MIPFLINEAR)
        {
            m_aauiFilters[3][2] = m_aauiFilters[5][2] = TFP_POINT;
            m_aauiFilters[2][2] = m_aauiFilters[4][2] = TFP_LINEAR;
        }
        else
        {
            // Without blending between levels the four mip modes share one setting, so mode 2 ends
            // up the same as mode 5, and mode 4 the same as mode 3.
            const std::uint32_t uiMip = (uiCaps & PTFILTERCAPS_MIPFPOINT) ? TFP_POINT : TFP_NONE;
            for (unsigned int uiMode : {2u, 3u, 4u, 5u})
                m_aauiFilters[uiMode][2] = uiMip;
        }
    }
    else
    {
        const bool bLinear = (uiCaps & PTFILTERCAPS_LINEAR) != 0;
        bFiltering = bLinear || (uiCaps & PTFILTERCAPS_NEAREST);
        for (unsigned int uiMode : {1u, 2u, 5u})
        {
            if (bFiltering)
            {
                m_aauiFilters[uiMode][0] = bLinear ? TFN_LINEAR : TFN_POINT;
                m_aauiFilters[uiMode][1] = bLinear ? TFG_LINEAR : TFG_POINT;
            }
        }
        m_aauiFilters[3][2] = (uiCaps & PTFILTERCAPS_MIPNEAREST) ? TFP_POINT : TFP_NONE;
        // Row 5 must be set before rows 4 and 2, which fall back to its mip filter when their own
        // combined bit is absent.
        m_aauiFilters[5][2] = (uiCaps & PTFILTERCAPS_MIPLINEAR) ? TFP_POINT : TFP_NONE;
        m_aauiFilters[4][2] = (uiCaps & PTFILTERCAPS_LINEARMIPNEAREST) ? TFP_LINEAR : m_aauiFilters[5][2];
        m_aauiFilters[2][2] = (uiCaps & PTFILTERCAPS_LINEARMIPLINEAR) ? TFP_LINEAR : m_aauiFilters[5][2];
    }
    if (!bFiltering)
        Warning("(Creation): Device does not support texture filtering");

    // Flags are or-ed in because Create has already stored FLAG_HARDWARE. This one decides whether
    // Bind may set U and V addressing apart.
    if (m_kCaps.dwTextureAddressCaps & PTADDRESSCAPS_INDEPENDENTUV)
        m_uiFlags |= FLAG_INDEPENDENT_UV;
    if (m_kCaps.dwTextureBlendCaps & PTBLENDCAPS_DECALALPHA)
        m_uiFlags |= FLAG_DECAL_ALPHA;
    if (m_kCaps.dwTextureCaps & PTEXTURECAPS_PROJECTED)
        m_uiFlags |= FLAG_PROJECTED;
}

// Sends a state to the device only when it differs from the last value sent. A cached state
// written past this method would leave the cache stale, and later writes of the old value would be
// skipped, until ResetStages forgets it all. Stages or states outside the cache go straight
// through.
void NiDX7TexturePipeline::SetStageState(unsigned int uiStage, unsigned int uiState, std::uint32_t uiValue)
{
    if (uiStage < STAGE_COUNT && uiState < STATE_COUNT)
    {
        if (m_aabKnown[uiStage][uiState] && m_aauiStates[uiStage][uiState] == uiValue)
            return;
        m_aabKnown[uiStage][uiState] = true;
        m_aauiStates[uiStage][uiState] = uiValue;
    }
    m_pkDevice->SetTextureStageState(uiStage, uiState, uiValue);
}

// Answers from the cache, not from the device. A state never set since construction reads 0, as
// does one out of range.
std::uint32_t NiDX7TexturePipeline::GetStageState(unsigned int uiStage, unsigned int uiState) const
{
    return (uiStage < STAGE_COUNT && uiState < STATE_COUNT) ? m_aauiStates[uiStage][uiState] : 0;
}

// The mode indexes the filter table unchecked; Bind brings it into range before calling.
void NiDX7TexturePipeline::SetStageFilters(unsigned int uiStage, unsigned int uiMode)
{
    SetStageState(uiStage, TSS_MINFILTER, m_aauiFilters[uiMode][0]);
    SetStageState(uiStage, TSS_MAGFILTER, m_aauiFilters[uiMode][1]);
    SetStageState(uiStage, TSS_MIPFILTER, m_aauiFilters[uiMode][2]);
}

// Puts the stages into a known state whatever the device holds: stage 0 shows its texture, the
// later stages are off. Arguments are set here and left alone by the passes, which change
// operations only, so the passes rely on this having run.
void NiDX7TexturePipeline::ResetStages()
{
    // Forgetting the cache first forces each write below through to the device, even where the
    // value matches the last one sent.
    std::memset(m_aabKnown, 0, sizeof(m_aabKnown));
    const std::uint32_t aauiStages[3][7] = {
        {TOP_SELECTARG1, TA_TEXTURE, TA_DIFFUSE, TOP_SELECTARG1, TA_TEXTURE, TA_DIFFUSE, 0},
        {TOP_DISABLE, TA_TEXTURE, TA_CURRENT, TOP_DISABLE, TA_TEXTURE, TA_CURRENT, 1},
        {TOP_DISABLE, TA_CURRENT, TA_DIFFUSE, TOP_DISABLE, TA_CURRENT, TA_DIFFUSE, 2}};
    const unsigned int auiStates[6] = {TSS_COLOROP,  TSS_COLORARG1, TSS_COLORARG2,
                                       TSS_ALPHAOP, TSS_ALPHAARG1, TSS_ALPHAARG2};
    for (unsigned int uiStage = 0; uiStage < STAGE_COUNT; ++uiStage)
    {
        for (unsigned int i = 0; i < 6; ++i)
            SetStageState(uiStage, auiStates[i], aauiStages[uiStage][i]);
        // Stage 2 takes no texture: its arguments are the result so far and the vertex colour. It
        // therefore needs no coordinates, addressing or filters.
        if (uiStage == 2)
            continue;
        SetStageState(uiStage, TSS_TEXCOORDINDEX, aauiStages[uiStage][6]);
        // On the device this sets U and V together. The separate U and V states stay unknown to
        // the cache, so the next Bind that uses them is not skipped.
        SetStageState(uiStage, TSS_ADDRESS, TADDRESS_WRAP);
        SetStageFilters(uiStage, 0);
    }
    // Stage 3 lies beyond the table above, so it is switched off directly on the device, which
    // ends the stage chain after stage 2.
    m_pkDevice->SetTextureStageState(3, TSS_COLOROP, TOP_DISABLE);
    m_pkDevice->SetTextureStageState(3, TSS_ALPHAOP, TOP_DISABLE);
    m_spRenderState->SetRenderState(RS_WRAP0, 0);
    m_spRenderState->SetRenderState(RS_WRAP1, 0);
}

// ---------------------------------------------------------------------------------------------
// Entries and effects.

void NiDX7TexturePipeline::SetAddressing(NiDX7StageEntry& kEntry, int eClamp)
{
    // An unknown clamp mode wraps both ways. Mode 1 gives clamped U and wrapped V, while -1 or 7
    // gives wrapping on both.
    const unsigned int uiClamp =
        (eClamp >= 0 && eClamp < 4) ? static_cast<unsigned int>(eClamp)
                                    : static_cast<unsigned int>(NiTexturingProperty::WRAP_S_WRAP_T);
    kEntry.m_uiAddressU = kAddress[uiClamp][0];
    kEntry.m_uiAddressV = kAddress[uiClamp][1];
}

// Describes one map for a stage. Vertex colour is off here; Arrange turns it on for the maps that
// should carry it, so that the colour is not multiplied in by each map in turn.
void NiDX7TexturePipeline::FillMapEntry(NiDX7StageEntry& kEntry, const void* pvMap, NiTexture* pkTexture,
                                        int eFilter, int eClamp, unsigned int uiSet, unsigned int uiCombine)
{
    kEntry.Reset();
    kEntry.m_spTexture = pkTexture;
    // Asking for the format may make the texture's source data. Without a texture manager the
    // format stays NO_TEXTURE.
    kEntry.m_uiFormat = m_pkTextures ? m_pkTextures->FormatIndex(pkTexture) : NO_TEXTURE;
    kEntry.m_bRendered = m_pkTextures && m_pkTextures->IsRendered(pkTexture);
    kEntry.m_eFilter = eFilter;
    SetAddressing(kEntry, eClamp);
    kEntry.m_uiSource = uiSet;
    kEntry.m_uiCombine = uiCombine;
    kEntry.m_bVertex = false;
    kEntry.m_pvSource = pvMap;
}

// Starts from a map entry with coordinate set 0, then replaces the set by generated coordinates.
// The matrix is worked out from the camera held now, so SetCamera has to come before the effects
// are loaded.
void NiDX7TexturePipeline::FillEffectEntry(NiDX7StageEntry& kEntry, const NiTextureEffect& kEffect,
                                           unsigned int uiCombine)
{
    FillMapEntry(kEntry, &kEffect, kEffect.GetEffectTexture(), kEffect.GetTextureFilter(), kEffect.GetTextureClamp(),
                 0, uiCombine);
    NiD3DCommon::EffectTextureTransform(kEffect, m_kCamera, m_kCameraLocation, kEntry.m_afTransform);
    switch (kEffect.GetTextureCoordGen())
    {
        case NiTextureEffect::SPHERE_MAP:
        case NiTextureEffect::SPECULAR_CUBE_MAP:
        case NiTextureEffect::DIFFUSE_CUBE_MAP:
            // Environment style maps look up by the reflected view direction, which needs vertex
            // normals; Arrange leaves the environment map out when there are none.
            kEntry.m_uiSource = TCI_CAMERASPACEREFLECTIONVECTOR;
            break;
        case NiTextureEffect::WORLD_PERSPECTIVE:
            kEntry.m_uiSource = TCI_CAMERASPACEPOSITION;
            // Makes Bind choose the projected transform flags, so that the image widens with
            // distance from the projector.
            kEntry.m_bProjected = true;
            break;
        default:
            kEntry.m_uiSource = TCI_CAMERASPACEPOSITION;
            break;
    }
}

void NiDX7TexturePipeline::FillPlaneEntry(NiDX7StageEntry& kEntry, const NiTextureEffect& kEffect, bool bShadow)
{
    // With clamped addressing the clip texture reads its black texel on one side of the plane
    // and its white texel on the other: a light's plane modulates, a shadow's adds.
    kEntry.Reset();
    kEntry.m_spTexture = m_spClipTexture;
    // The clip texture is shared by all planes, so its format is looked up once and kept; a failed
    // lookup is tried again for the next plane.
    if (m_uiClipFormat == NO_TEXTURE && m_pkTextures)
        m_uiClipFormat = m_pkTextures->FormatIndex(m_spClipTexture);
    kEntry.m_uiFormat = m_uiClipFormat;
    SetAddressing(kEntry, NiTexturingProperty::CLAMP_S_CLAMP_T);
    kEntry.m_uiSource = TCI_CAMERASPACEPOSITION;
    NiD3DCommon::ClipPlaneTransform(kEffect, bShadow, m_kCamera, m_kCameraLocation, kEntry.m_afTransform);
    // The plane is the second stage of its effect's pass. A light of 0.6 becomes 0.6 on the white
    // side and 0 on the black side, where it adds nothing. A shadow of 0.3 stays 0.3 on the black
    // side, and on the white side saturates at 1, which leaves the scene unchanged when multiplied
    // in.
    kEntry.m_uiCombine = bShadow ? COMBINE_ADD : COMBINE_MODULATE;
    kEntry.m_bVertex = false;
    kEntry.m_pvSource = &kEffect;
}

// Resets counts and flags only; the entries keep their textures until they are filled again. Call
// it when the camera or the contents of an effect list change, since Arrange compares nothing but
// the list's address.
void NiDX7TexturePipeline::ClearEffects()
{
    m_uiLights = m_uiPlaneLights = m_uiShadows = m_uiPlaneShadows = 0;
    m_bEnvironment = m_bFogMap = false;
    m_uiEffects = 0;
    m_pkLastEffects = nullptr;
    m_bEffectsLoaded = false;
}

void NiDX7TexturePipeline::LoadEffects(const NiDynamicEffectState* pkEffects)
{
    ClearEffects();
    m_pkLastEffects = pkEffects;
    // Kept apart from the pointer because a null list is a valid loaded state; with the pointer
    // alone it would look the same as nothing loaded.
    m_bEffectsLoaded = true;
    if (!pkEffects)
        return;
    // One limit covers all kinds of effect together, so each separate count stays within
    // MAX_EFFECTS as well. Effects that are switched off, have no texture or have no device format
    // are left out before they take an entry.
    auto Usable = [&](const NiTextureEffect* pkEffect)
    {
        return m_uiEffects < MAX_EFFECTS && pkEffect && pkEffect->GetSwitch() && pkEffect->GetEffectTexture() &&
               (!m_pkTextures || m_pkTextures->FormatIndex(pkEffect->GetEffectTexture()) != NO_TEXTURE);
    };
    for (int iList = 0; iList < 2; ++iList)
    {
        const bool bShadow = iList == 1;
        const NiDynamicEffectState::ListNode* pkNode =
            bShadow ? pkEffects->GetProjectedShadowList() : pkEffects->GetProjectedLightList();
        // Lights add to each other and shadows multiply. As first entry of a pass this also
        // selects the blend with the frame buffer.
        const unsigned int uiCombine = bShadow ? COMBINE_MODULATE : COMBINE_ADD;
        for (; pkNode; pkNode = pkNode->m_pkNext)
        {
            const NiTextureEffect* pkEffect = NiDynamicCast<NiTextureEffect>(pkNode->m_pkEffect);
            if (!Usable(pkEffect))
                continue;
            if (pkEffect->GetClippingPlaneEnable())
            {
                // The effect and its plane are stored at the same index in two arrays, and the
                // count goes up only after both are filled. Arrange and ValidateStates match them
                // by that index.
                unsigned int& uiCount = bShadow ? m_uiPlaneShadows : m_uiPlaneLights;
                FillEffectEntry((bShadow ? m_akPlaneShadows : m_akPlaneLights)[uiCount], *pkEffect, uiCombine);
                FillPlaneEntry((bShadow ? m_akShadowPlanes : m_akLightPlanes)[uiCount], *pkEffect, bShadow);
                ++uiCount;
            }
            else
            {
                unsigned int& uiCount = bShadow ? m_uiShadows : m_uiLights;
                FillEffectEntry((bShadow ? m_akShadows : m_akLights)[uiCount], *pkEffect, uiCombine);
                ++uiCount;
            }
            // Counts effects, not entries: one with a clipping plane counts once here but needs
            // two entries when arranged.
            ++m_uiEffects;
        }
    }
    // The environment and fog maps come after the lists, so a scene with MAX_EFFECTS usable lights
    // and shadows leaves no room for them.
    const NiTextureEffect* pkEnvironment = NiDynamicCast<NiTextureEffect>(pkEffects->GetEnvironmentMap());
    if (Usable(pkEnvironment))
    {
        FillEffectEntry(m_kEnvironment, *pkEnvironment, COMBINE_ADD);
        m_bEnvironment = true;
        ++m_uiEffects;
    }
    const NiTextureEffect* pkFog = NiDynamicCast<NiTextureEffect>(pkEffects->GetFogMap());
    if (Usable(pkFog))
    {
        FillEffectEntry(m_kFogMap, *pkFog, COMBINE_BLEND);
        m_bFogMap = true;
        ++m_uiEffects;
    }
}

// The columns are the camera's right, up and view directions in world space. Effect entries
// already filled keep the matrices of the former camera.
void NiDX7TexturePipeline::SetCamera(const NiPoint3& kDirection, const NiPoint3& kUp, const NiPoint3& kRight,
                                     const NiPoint3& kLocation)
{
    m_kCamera.SetColumns(kRight, kUp, kDirection);
    m_kCameraLocation = kLocation;
}

// ---------------------------------------------------------------------------------------------
// Arrangement.

void NiDX7TexturePipeline::AddPass(NiDX7StageEntry* pkFirst, NiDX7StageEntry* pkSecond)
{
    m_apkEntries[m_uiEntries++] = pkFirst;
    if (pkSecond)
        m_apkEntries[m_uiEntries++] = pkSecond;
    m_auiPassSizes[m_uiPasses++] = pkSecond ? 2u : 1u;
}

// Tells whether two entries can be drawn in one pass. The order matters, since the capability
// table is looked up by the second entry's combine, then the first and the second format.
bool NiDX7TexturePipeline::CanShare(const NiDX7StageEntry& kFirst, const NiDX7StageEntry& kSecond) const
{
    // Stages with separate memories cannot both read a rendered texture's surface.
    if ((m_uiFlags & FLAG_SEPARATE_MEMORIES) && (kFirst.m_bRendered || kSecond.m_bRendered))
        return false;
    const bool bSameAddressing =
        kFirst.m_uiAddressU == kSecond.m_uiAddressU && kFirst.m_uiAddressV == kSecond.m_uiAddressV;
    if (!bSameAddressing && !(m_uiFlags & FLAG_MIXED_ADDRESSING))
        return false;
    // Keeps the three indices of the table lookup below within bounds.
    if (kFirst.m_uiFormat >= FORMATS || kSecond.m_uiFormat >= FORMATS || kSecond.m_uiCombine >= COMBINES)
        return false;
    return (m_aaaucCaps[kSecond.m_uiCombine][kFirst.m_uiFormat][kSecond.m_uiFormat] & CAPS_SINGLE_PASS) != 0;
}

// Adds up to two entries, in one pass if the device can, otherwise in two passes in the same
// order. With bMustShare the second entry only makes sense on top of the first, so it is dropped
// when it cannot join it; the first is still drawn.
void NiDX7TexturePipeline::Pair(NiDX7StageEntry* pkFirst, NiDX7StageEntry* pkSecond, bool bMustShare)
{
    if (Room() == 0)
        return;
    if (!pkSecond)
    {
        if (pkFirst)
            AddPass(pkFirst, nullptr);
        return;
    }
    if (!pkFirst)
    {
        // A clip plane or detail map without its partner would alter the whole picture, so it is
        // not drawn alone.
        if (!bMustShare)
            AddPass(pkSecond, nullptr);
        return;
    }
    if (Room() >= 2 && CanShare(*pkFirst, *pkSecond))
    {
        AddPass(pkFirst, pkSecond);
        return;
    }
    // Reached when sharing is refused or a single entry is left; in the latter case the first
    // entry uses it up and the second is dropped.
    AddPass(pkFirst, nullptr);
    if (!bMustShare && Room() > 0)
        AddPass(pkSecond, nullptr);
}

// Walks the flat list by pass sizes. With sizes 1 and 2, entry 0 is in pass 0 and entries 1 and 2
// are in pass 1. A null entry or one that found no place gives -1.
int NiDX7TexturePipeline::PassOf(const NiDX7StageEntry* pkEntry) const
{
    unsigned int uiEntry = 0;
    for (unsigned int uiPass = 0; uiPass < m_uiPasses; ++uiPass)
    {
        for (unsigned int i = 0; i < m_auiPassSizes[uiPass]; ++i, ++uiEntry)
        {
            if (pkEntry && m_apkEntries[uiEntry] == pkEntry)
                return static_cast<int>(uiPass);
        }
    }
    return -1;
}

// Turns maps and effects into an ordered list of passes for NextPass: light sum, base, decals,
// shadows, glow and environment, then fog. The order matters because each pass blends with the
// result of those before it. When entries run out, later ones are dropped.
void NiDX7TexturePipeline::Arrange(const NiPropertyState* pkProperties, const NiDynamicEffectState* pkEffects,
                                   bool bNormals, unsigned int uiSets)
{
    // The same list address reuses the loaded entries together with the camera matrices in them.
    if (!m_bEffectsLoaded || pkEffects != m_pkLastEffects)
        LoadEffects(pkEffects);
    m_uiEntries = 0;
    m_uiPasses = 0;
    m_uiNextEntry = 0;
    m_uiCurrentPass = 0;
    m_uiMaxEntries = MAX_ENTRIES;

    const NiTexturingProperty* pkTexturing = Texturing(pkProperties);
    m_iApplyMode = pkTexturing ? pkTexturing->GetApplyMode() : NiTexturingProperty::APPLY_MODULATE;
    // The mode indexes m_aauiApplyOps later, so an unknown one is replaced here.
    if (m_iApplyMode < 0 || m_iApplyMode >= APPLY_MODES)
        m_iApplyMode = NiTexturingProperty::APPLY_MODULATE;
    const bool bVertex = m_iApplyMode != NiTexturingProperty::APPLY_REPLACE;
    // Maps asking for a coordinate set the geometry lacks use its last one: with 2 sets, a map on
    // set 5 reads set 1. Without any set the index is 0.
    const unsigned int uiLastSet = uiSets ? uiSets - 1 : 0;

    // A map's entry, or none without map or texture.
    auto MapEntry = [&](unsigned int uiSlot, unsigned int uiCombine) -> NiDX7StageEntry*
    {
        const NiTexturingProperty::Map* pkMap =
            (pkTexturing && uiSlot < pkTexturing->GetMapCount()) ? pkTexturing->GetMap(uiSlot) : nullptr;
        if (!pkMap || !pkMap->m_spTexture)
            return nullptr;
        // Each slot has its own entry, which ValidateStates looks up again by the same slot
        // number.
        NiDX7StageEntry& kEntry = m_akMaps[uiSlot < MAX_ENTRIES ? uiSlot : MAX_ENTRIES - 1];
        FillMapEntry(kEntry, pkMap, pkMap->m_spTexture, pkMap->m_eFilter, pkMap->m_eClamp,
                     pkMap->m_uiTexCoord < uiLastSet ? pkMap->m_uiTexCoord : uiLastSet, uiCombine);
        return &kEntry;
    };

    NiDX7StageEntry* pkBase = MapEntry(NiTexturingProperty::BASE_INDEX, COMBINE_MODULATE);
    if (pkBase)
        pkBase->m_bVertex = bVertex;
    const bool bMultiTexture = pkTexturing && pkTexturing->IsMultiTexture();
    // Short way for the common object with at most a base map: one pass, and the other maps are
    // not looked at.
    if (m_uiEffects == 0 && !bMultiTexture)
    {
        AddPass(pkBase ? pkBase : &m_kDefault, nullptr);
        return;
    }

    NiDX7StageEntry* pkDetail = nullptr;
    NiDX7StageEntry* pkGlow = nullptr;
    NiDX7StageEntry* pkDark = nullptr;
    NiDX7StageEntry* pkGloss = nullptr;
    // Without coordinate sets the extra maps could not be placed on the surface, so they stay
    // null, which Pair accepts.
    if (uiSets > 0)
    {
        pkDetail = MapEntry(NiTexturingProperty::DETAIL_INDEX, COMBINE_MODULATE2X);
        pkGlow = MapEntry(NiTexturingProperty::GLOW_INDEX, COMBINE_ADD);
        pkDark = MapEntry(NiTexturingProperty::DARK_INDEX, COMBINE_MODULATE);
        pkGloss = MapEntry(NiTexturingProperty::GLOSS_INDEX, COMBINE_MODULATE);
    }

    if (m_uiLights + m_uiPlaneLights > 0)
    {
        // The lights are summed first; the base pass then multiplies the sum in.
        m_uiMaxEntries = MAX_ENTRIES - 1;
        unsigned int uiLight = 0;
        if (pkDark)
        {
            // The dark map joins the sum as if it were a light. With dark 0.5, light 0.25 and base
            // 0.8 the result is (0.5 + 0.25) * 0.8 = 0.6.
            pkDark->m_uiCombine = COMBINE_ADD;
            // The dark map takes the first light as partner, and the loop goes on after it: with
            // four lights the pairs are dark and 0, 1 and 2, then 3 alone.
            Pair(pkDark, m_uiLights ? &m_akLights[uiLight++] : nullptr, false);
        }
        for (; uiLight < m_uiLights; uiLight += 2)
            Pair(&m_akLights[uiLight], uiLight + 1 < m_uiLights ? &m_akLights[uiLight + 1] : nullptr, false);
        // If the plane cannot share the pass, the light is drawn unclipped, and ValidateStates
        // reports INVALID_PLANE.
        for (unsigned int i = 0; i < m_uiPlaneLights; ++i)
            Pair(&m_akPlaneLights[i], &m_akLightPlanes[i], true);
        // Gives back the entry held in reserve during the lights, so the base finds room however
        // many lights there were.
        m_uiMaxEntries = MAX_ENTRIES;
        Pair(pkBase, pkDetail, true);
        // Without a base map the default entry multiplies the vertex colour into the light sum;
        // otherwise that colour would be lost.
        if (!Placed(pkBase))
            Pair(&m_kDefault, nullptr, false);
    }
    else if (pkDetail)
    {
        // Base and detail need both stages of one pass, so the dark map goes first on its own.
        // Multiplying gives the same result in either order.
        Pair(pkDark, nullptr, false);
        Pair(pkBase, pkDetail, true);
        if (!Placed(pkBase))
            Pair(&m_kDefault, nullptr, false);
    }
    else
    {
        Pair(pkBase, pkDark, false);
        // With no base map the dark map is the first thing drawn and has to bring in the vertex
        // colour itself.
        if (!Placed(pkBase) && Placed(pkDark))
            pkDark->m_bVertex = bVertex;
        if (m_uiPasses == 0)
            Pair(&m_kDefault, nullptr, false);
    }

    if (uiSets > 0 && pkTexturing)
    {
        for (unsigned int uiSlot = NiTexturingProperty::DECAL_BASE; uiSlot < pkTexturing->GetMapCount(); ++uiSlot)
        {
            // Slots from here on have no entry of their own and would overwrite the last one,
            // which may already be in a pass.
            if (uiSlot >= MAX_ENTRIES)
                break;
            NiDX7StageEntry* pkDecal = MapEntry(uiSlot, COMBINE_BLEND);
            if (pkDecal)
            {
                pkDecal->m_bVertex = bVertex;
                // Decals each get a pass of their own, because they blend over the finished result
                // by their alpha rather than with each other.
                Pair(pkDecal, nullptr, false);
            }
        }
    }

    // Two shadows may share a pass: their product is multiplied into the frame, the same as
    // multiplying them in one by one.
    for (unsigned int i = 0; i < m_uiShadows; i += 2)
        Pair(&m_akShadows[i], i + 1 < m_uiShadows ? &m_akShadows[i + 1] : nullptr, false);
    for (unsigned int i = 0; i < m_uiPlaneShadows; ++i)
        Pair(&m_akPlaneShadows[i], &m_akShadowPlanes[i], true);

    if (m_bEnvironment && bNormals)
    {
        if (pkGloss)
        {
            // The gloss map scales the reflection before it is added, which works only within the
            // same pass. If they cannot share, the reflection is added unscaled. Glow gets its own
            // pass, as both stages are taken.
            Pair(&m_kEnvironment, pkGloss, true);
            Pair(pkGlow, nullptr, false);
        }
        else
        {
            // Both are added to the frame, so they can share a pass or be drawn one after the
            // other with the same result.
            Pair(pkGlow, &m_kEnvironment, false);
        }
    }
    else
    {
        Pair(pkGlow, nullptr, false);
    }
    // Fog comes last so that it covers everything drawn before it.
    if (m_bFogMap)
        Pair(&m_kFogMap, nullptr, false);
    if (m_uiPasses == 0)
        Pair(&m_kDefault, nullptr, false);
}

// ---------------------------------------------------------------------------------------------
// Passes.

bool NiDX7TexturePipeline::Bind(unsigned int uiStage, const NiDX7StageEntry& kEntry, int iManagerStage,
                                bool bTwoStages, const NiDX7StageEntry& kFilterEntry)
{
    bool bChanged = false;
    bool bMipmapped = false;
    NiPointer<NiTexture>& spCached = m_aspStageTexture[uiStage];
    // The manager compares the texture with the stage's cached one and reports whether the stage
    // must be bound again.
    NiDX7Surface* pkSurface =
        kEntry.m_spTexture ? m_pkTextures->GetSurface(iManagerStage, kEntry.m_spTexture, spCached, bChanged, bMipmapped)
                           : nullptr;
    if (!pkSurface)
    {
        if (spCached || !kEntry.m_spTexture)
            m_pkDevice->SetTexture(uiStage, nullptr);
        // With the cache emptied, the next texture on this stage counts as a change and is bound.
        // The false result makes callers use vertex colour or pass the first stage through.
        spCached = nullptr;
        return false;
    }
    if (bChanged)
        m_pkDevice->SetTexture(uiStage, pkSurface);

    // Generated coordinates need the entry's matrix on this stage. Coordinate sets of the vertices
    // have smaller values and take the other branch, which turns the transform off so that an old
    // matrix does not move them.
    if (kEntry.m_uiSource >= TCI_CAMERASPACEPOSITION)
    {
        m_pkDevice->SetTransform(TS_TEXTURE0 + uiStage, kEntry.m_afTransform);
        SetStageState(uiStage, TSS_TEXTURETRANSFORMFLAGS, kEntry.m_bProjected ? m_uiProjectedFlags : TTFF_COUNT2);
    }
    else
    {
        SetStageState(uiStage, TSS_TEXTURETRANSFORMFLAGS, TTFF_DISABLE);
    }
    SetStageState(uiStage, TSS_TEXCOORDINDEX, kEntry.m_uiSource);

    int eFilter = kFilterEntry.m_eFilter;
    if (eFilter < 0 || eFilter >= FILTER_MODES)
        eFilter = NiTexturingProperty::FILTER_NEAREST;
    // A surface without mip levels keeps the filter within the level and drops the part between
    // levels.
    if (!bMipmapped)
    {
        if (eFilter == NiTexturingProperty::FILTER_TRILERP || eFilter == NiTexturingProperty::FILTER_BILERP_MIPNEAREST)
            eFilter = NiTexturingProperty::FILTER_BILERP;
        else if (eFilter == NiTexturingProperty::FILTER_NEAREST_MIPNEAREST ||
                 eFilter == NiTexturingProperty::FILTER_NEAREST_MIPLERP)
            eFilter = NiTexturingProperty::FILTER_NEAREST;
    }
    // Some devices cannot blend between mip levels on two stages at once. A trilinear map in a
    // pair then picks the nearest level but stays bilinear within it. This follows the step above,
    // so maps without levels are already plain bilinear here.
    if (bTwoStages && !(m_uiFlags & FLAG_TRILINEAR_PAIRS))
    {
        if (eFilter == NiTexturingProperty::FILTER_TRILERP)
            eFilter = NiTexturingProperty::FILTER_BILERP_MIPNEAREST;
        else if (eFilter == NiTexturingProperty::FILTER_NEAREST_MIPLERP)
            eFilter = NiTexturingProperty::FILTER_NEAREST_MIPNEAREST;
    }
    SetStageFilters(uiStage, static_cast<unsigned int>(eFilter));

    if (m_uiFlags & FLAG_INDEPENDENT_UV)
    {
        SetStageState(uiStage, TSS_ADDRESSU, kEntry.m_uiAddressU);
        SetStageState(uiStage, TSS_ADDRESSV, kEntry.m_uiAddressV);
    }
    else
    {
        // Such a device has one mode for both directions, so the U mode is used and V ignored;
        // ValidateStates reports INVALID_ADDRESS_UV when they differ.
        SetStageState(uiStage, TSS_ADDRESS, kEntry.m_uiAddressU);
    }
    return true;
}

// Sets how texture and vertex colour are mixed. Without a texture the vertex colour is selected
// whatever bVertex says, so a failed Bind still gives a picture.
void NiDX7TexturePipeline::SetApplyOps(unsigned int uiStage, bool bTexture, bool bVertex)
{
    if (bTexture && bVertex)
    {
        SetStageState(uiStage, TSS_COLOROP, m_aauiApplyOps[m_iApplyMode][0]);
        SetStageState(uiStage, TSS_ALPHAOP, m_aauiApplyOps[m_iApplyMode][1]);
    }
    else
    {
        SetStageState(uiStage, TSS_COLOROP, bTexture ? TOP_SELECTARG1 : TOP_SELECTARG2);
        SetStageState(uiStage, TSS_ALPHAOP, bTexture ? TOP_SELECTARG1 : TOP_SELECTARG2);
    }
}

// Sets up one pass and moves on; the geometry is drawn after each call. The result tells whether
// another pass follows: three passes give true, true, false. Arrange must have run for the object
// first.
bool NiDX7TexturePipeline::NextPass()
{
    if (m_uiCurrentPass >= m_uiPasses)
    {
        // Nothing arranged: diffuse alone.
        SetStageState(1, TSS_COLOROP, TOP_DISABLE);
        SetStageState(1, TSS_ALPHAOP, TOP_DISABLE);
        SetApplyOps(0, Bind(0, m_kDefault, -1, false, m_kDefault), true);
        return false;
    }
    const unsigned int uiSize = m_auiPassSizes[m_uiCurrentPass];
    const NiDX7StageEntry& kFirst = *m_apkEntries[m_uiNextEntry];
    // The first pass keeps the object's own alpha state. Later ones blend with the frame by the
    // first entry's combine; an index outside the table falls back to entry 2.
    if (m_uiCurrentPass > 0)
        m_spRenderState->ApplyAlpha(m_aspPassBlends[kFirst.m_uiCombine < 5 ? kFirst.m_uiCombine : 2]);
    if (uiSize == 2)
    {
        const NiDX7StageEntry& kSecond = *m_apkEntries[m_uiNextEntry + 1];
        const bool bVertex = kFirst.m_bVertex || kSecond.m_bVertex;
        // When stage 1 was off, its alpha operation is set to hand on the alpha of stage 0, since
        // argument 2 there is the current result.
        if (GetStageState(1, TSS_COLOROP) == TOP_DISABLE)
            SetStageState(1, TSS_ALPHAOP, TOP_SELECTARG2);
        const bool bFirst = Bind(0, kFirst, 0, true, kFirst);
        // The two stages may be served from different surface pools, hence the explicit stage
        // numbers. Devices without a filter of their own for stage 1 get the first entry's filter
        // on both.
        const bool bSecond =
            Bind(1, kSecond, 1, true, (m_uiFlags & FLAG_OWN_SECOND_FILTER) ? kSecond : kFirst);
        // If the second surface could not be had, stage 1 hands the first stage's colour through,
        // so the first map still shows.
        SetStageState(1, TSS_COLOROP, bSecond ? CombineOp(kSecond.m_uiCombine) : TOP_SELECTARG2);
        if (m_uiFlags & FLAG_VERTEX_LAST)
        {
            const int iApplyMode = m_iApplyMode;
            // Replace mode for a moment makes stage 0 give the bare texture. The real mode is
            // restored before stage 2 applies the vertex colour to the combined result.
            m_iApplyMode = NiTexturingProperty::APPLY_REPLACE;
            SetApplyOps(0, bFirst, true);
            m_iApplyMode = iApplyMode;
            if (bVertex)
            {
                SetStageState(2, TSS_COLOROP, m_aauiApplyOps[m_iApplyMode][0]);
                SetStageState(2, TSS_ALPHAOP, m_aauiApplyOps[m_iApplyMode][1]);
            }
            else
            {
                // Argument 1 of stage 2 is the current result, so this passes the two combined
                // textures on unchanged.
                SetStageState(2, TSS_COLOROP, TOP_SELECTARG1);
                SetStageState(2, TSS_ALPHAOP, TOP_SELECTARG1);
            }
        }
        else
        {
            SetApplyOps(0, bFirst, bVertex);
        }
    }
    else
    {
        SetStageState(1, TSS_COLOROP, TOP_DISABLE);
        SetStageState(1, TSS_ALPHAOP, TOP_DISABLE);
        SetStageState(2, TSS_COLOROP, TOP_DISABLE);
        SetStageState(2, TSS_ALPHAOP, TOP_DISABLE);
        if (m_aspStageTexture[1])
        {
            m_pkDevice->SetTexture(1, nullptr);
            // Emptied together with the device stage; otherwise the next pair with the same
            // texture would be taken as still bound.
            m_aspStageTexture[1] = nullptr;
        }
        // Trilinear filtering is always allowed on one stage.
        const unsigned int uiFlags = m_uiFlags;
        m_uiFlags |= FLAG_TRILINEAR_PAIRS;
        const bool bTexture = Bind(0, kFirst, -1, false, kFirst);
        m_uiFlags = uiFlags;
        SetApplyOps(0, bTexture, kFirst.m_bVertex);
    }
    // Entries are stored flat, so the next pass starts as many entries further on as this one
    // used.
    m_uiNextEntry += uiSize;
    ++m_uiCurrentPass;
    return m_uiCurrentPass < m_uiPasses;
}

// ---------------------------------------------------------------------------------------------
// Validation.

unsigned int NiDX7TexturePipeline::ValidateStates(const NiPropertyState* pkProperties,
                                                  const NiDynamicEffectState* pkEffects)
{
    Arrange(pkProperties, pkEffects, true, 16);
    unsigned int uiMask = 0;
    auto Dropped = [&](const NiDX7StageEntry* pkEntry) { return pkEntry && !Placed(pkEntry); };
    const NiTexturingProperty* pkTexturing = Texturing(pkProperties);
    auto MapDropped = [&](unsigned int uiSlot)
    {
        if (!pkTexturing || uiSlot >= pkTexturing->GetMapCount() || uiSlot >= MAX_ENTRIES)
            return false;
        const NiTexturingProperty::Map* pkMap = pkTexturing->GetMap(uiSlot);
        // The texture test matters: an entry is filled only for a map with a texture, so without
        // one it would wrongly count as dropped.
        return pkMap && pkMap->m_spTexture && Dropped(&m_akMaps[uiSlot]);
    };
    // Same condition as the short way in Arrange. There the extra maps were never tried, so they
    // are not reported.
    const bool bMaps = m_uiEffects > 0 || (pkTexturing && pkTexturing->IsMultiTexture());
    if (bMaps)
    {
        if (MapDropped(NiTexturingProperty::DARK_INDEX))
            uiMask |= INVALID_DARK;
        if (MapDropped(NiTexturingProperty::DETAIL_INDEX))
            uiMask |= INVALID_DETAIL;
        if (MapDropped(NiTexturingProperty::GLOSS_INDEX))
            uiMask |= INVALID_GLOSS;
        bool bGlowDecal = MapDropped(NiTexturingProperty::GLOW_INDEX);
        for (unsigned int uiSlot = NiTexturingProperty::DECAL_BASE; pkTexturing && uiSlot < pkTexturing->GetMapCount();
             ++uiSlot)
            bGlowDecal = bGlowDecal || MapDropped(uiSlot);
        if (bGlowDecal)
            uiMask |= INVALID_GLOW_DECAL;
    }
    if (m_bEnvironment && Dropped(&m_kEnvironment))
        uiMask |= INVALID_ENVIRONMENT;
    if (m_bFogMap && Dropped(&m_kFogMap))
        uiMask |= INVALID_FOG_MAP;
    for (unsigned int i = 0; i < m_uiLights; ++i)
        uiMask |= Dropped(&m_akLights[i]) ? static_cast<unsigned int>(INVALID_PROJECTED_LIGHT) : 0u;
    for (unsigned int i = 0; i < m_uiPlaneLights; ++i)
        uiMask |= Dropped(&m_akPlaneLights[i]) ? static_cast<unsigned int>(INVALID_PROJECTED_LIGHT) : 0u;
    for (unsigned int i = 0; i < m_uiShadows; ++i)
        uiMask |= Dropped(&m_akShadows[i]) ? static_cast<unsigned int>(INVALID_PROJECTED_SHADOW) : 0u;
    for (unsigned int i = 0; i < m_uiPlaneShadows; ++i)
        uiMask |= Dropped(&m_akPlaneShadows[i]) ? static_cast<unsigned int>(INVALID_PROJECTED_SHADOW) : 0u;
    // True when the effect is drawn but its plane is not in the same pass, or in none, where
    // PassOf gives -1. An effect that was dropped itself is reported by its own bit above.
    auto PlaneApart = [&](const NiDX7StageEntry& kEffect, const NiDX7StageEntry& kPlane)
    { return Placed(&kEffect) && PassOf(&kPlane) != PassOf(&kEffect); };
    for (unsigned int i = 0; i < m_uiPlaneLights; ++i)
        uiMask |= PlaneApart(m_akPlaneLights[i], m_akLightPlanes[i]) ? static_cast<unsigned int>(INVALID_PLANE) : 0u;
    for (unsigned int i = 0; i < m_uiPlaneShadows; ++i)
        uiMask |= PlaneApart(m_akPlaneShadows[i], m_akShadowPlanes[i]) ? static_cast<unsigned int>(INVALID_PLANE) : 0u;

    // Looks only at entries that found a place; dropped ones already have their bits.
    for (unsigned int i = 0; i < m_uiEntries; ++i)
    {
        const NiDX7StageEntry& kEntry = *m_apkEntries[i];
        if (kEntry.m_bProjected && !(m_uiFlags & FLAG_PROJECTED))
            uiMask |= INVALID_PERSPECTIVE;
        if (!(m_uiFlags & FLAG_INDEPENDENT_UV) && kEntry.m_uiAddressU != kEntry.m_uiAddressV)
            uiMask |= INVALID_ADDRESS_UV;
        if (!(m_uiFlags & FLAG_DECAL_ALPHA) &&
            (kEntry.m_uiAddressU == TADDRESS_CLAMP || kEntry.m_uiAddressV == TADDRESS_CLAMP))
            uiMask |= INVALID_CLAMP;
        if (&kEntry == &m_kDefault)
            uiMask |= INVALID_DEFAULT;
    }
    // Blending and fog are meant to act once on the finished colour, while several passes would
    // apply them repeatedly, so these combinations get bits of their own.
    if (m_uiPasses > 1)
    {
        uiMask |= INVALID_MULTIPASS;
        const NiAlphaProperty* pkAlpha =
            pkProperties ? static_cast<const NiAlphaProperty*>(pkProperties->GetProperty(NiProperty::ALPHA)) : nullptr;
        const NiFogProperty* pkFog =
            pkProperties ? static_cast<const NiFogProperty*>(pkProperties->GetProperty(NiProperty::FOG)) : nullptr;
        if (pkAlpha && pkAlpha->GetAlphaBlending())
            uiMask |= INVALID_MULTIPASS_BLEND;
        if (pkFog && pkFog->GetFog())
            uiMask |= INVALID_MULTIPASS_FOG;
    }
    // Separates running out of entries from a pair the device refused, which can drop a map while
    // entries are still free.
    if ((uiMask & INVALID_DROPPED) && m_uiEntries == MAX_ENTRIES)
        uiMask |= INVALID_ALL_ENTRIES;
    // Makes the next Arrange load its effects again; otherwise the same list address would reuse
    // the entries with the camera of this check.
    ClearEffects();
    return uiMask;
}
