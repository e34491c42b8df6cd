/*
 * Turns the base map of a texturing property into Direct3D 7 stage states for a single pass on
 * stage 0. Arrange records what the next draw needs without touching the device, and NextPass then
 * sends the texture, filters, addressing and blending. Most states go through SetStageState, which
 * drops a value equal to the cached one; the cache has to match the device, and ResetStages makes
 * the two agree again. The texture bound to stage 0 is tracked apart from that cache, in
 * m_spStageTexture.
 */
#include "engine/render/dx7/NiDX7TexturePipeline.h"

#include "engine/core/properties/NiPropertyState.h"
#include "engine/core/properties/NiTexturingProperty.h"
#include "engine/render/dx7/NiDX7Device.h"
#include "engine/render/dx7/NiDX7TextureManager.h"

#include <cstring>
#include <initializer_list>

using namespace NiDD7;

namespace
{
// (U, V) addressing by the map's clamp mode.
const std::uint32_t kAddress[4][2] = {{TADDRESS_CLAMP, TADDRESS_CLAMP},
                                      {TADDRESS_CLAMP, TADDRESS_WRAP},
                                      {TADDRESS_WRAP, TADDRESS_CLAMP},
                                      {TADDRESS_WRAP, TADDRESS_WRAP}};
} // namespace

NiDX7TexturePipeline::NiDX7TexturePipeline(NiDX7Device* pkDevice, const DeviceDesc& kCaps,
                                           NiDX7TextureManager* pkTextures)
    : m_pkDevice(pkDevice)
    , m_pkTextures(pkTextures)
    , m_bIndependentUV((kCaps.dwTextureAddressCaps & PTADDRESSCAPS_INDEPENDENTUV) != 0)
    , m_pkBase(nullptr)
    , m_uiBaseSet(0)
    , m_uiFilter(0)
    , m_uiClamp(NiTexturingProperty::WRAP_S_WRAP_T)
    , m_iApplyMode(NiTexturingProperty::APPLY_MODULATE)
    , m_bVertexColors(true)
{
    // The device is kept alive by a reference, while the texture manager is a bare pointer and
    // must live as long as passes are set up.
    m_pkDevice->AddRef();
    const std::uint32_t uiMag = (kCaps.dwTextureFilterCaps & PTFILTERCAPS_MAGFLINEAR) ? TFG_LINEAR : TFG_POINT;
    const std::uint32_t uiMin = (kCaps.dwTextureFilterCaps & PTFILTERCAPS_MINFLINEAR) ? TFN_LINEAR : TFN_POINT;
    const bool bMipLinear = (kCaps.dwTextureFilterCaps & PTFILTERCAPS_MIPFLINEAR) != 0;
    // Mip filtering falls back from linear to point to none, by what the device can do.
    const std::uint32_t uiMipPoint =
        (bMipLinear || (kCaps.dwTextureFilterCaps & PTFILTERCAPS_MIPFPOINT)) ? TFP_POINT : TFP_NONE;
    // Each row holds min, mag and mip. Mode 0 stays at point without mipmaps. Where the device
    // allows it, modes 1, 2 and 5 filter linearly within a level, 3 and 5 pick the nearest level,
    // and 2 and 4 blend two levels.
    for (auto& auiFilters : m_aauiFilters)
    {
        auiFilters[0] = TFN_POINT;
        auiFilters[1] = TFG_POINT;
        auiFilters[2] = TFP_NONE;
    }
    for (unsigned int uiMode : {1u, 2u, 5u})
    {
        m_aauiFilters[uiMode][0] = uiMin;
        m_aauiFilters[uiMode][1] = uiMag;
    }
    m_aauiFilters[3][2] = uiMipPoint;
    m_aauiFilters[5][2] = uiMipPoint;
    m_aauiFilters[2][2] = bMipLinear ? TFP_LINEAR : uiMipPoint;
    m_aauiFilters[4][2] = bMipLinear ? TFP_LINEAR : uiMipPoint;
    std::memset(m_aabKnown, 0, sizeof(m_aabKnown));
    std::memset(m_aauiStates, 0, sizeof(m_aauiStates));
    // Has to come after the filter table is filled, since row 0 gives the stages their starting
    // filters.
    ResetStages();
}

NiDX7TexturePipeline::~NiDX7TexturePipeline()
{
    // The textures are unbound while the reference still keeps the device alive.
    m_pkDevice->SetTexture(0, nullptr);
    m_pkDevice->SetTexture(1, nullptr);
    m_pkDevice->Release();
}

// Sends a state unless the cache shows that the device already has it. Stages or states beyond the
// cache's size go to the device each time.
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

std::uint32_t NiDX7TexturePipeline::GetStageState(unsigned int uiStage, unsigned int uiState) const
{
    return (uiStage < STAGE_COUNT && uiState < STATE_COUNT) ? m_aauiStates[uiStage][uiState] : 0;
}

void NiDX7TexturePipeline::ResetStages()
{
    // Forgetting what is known makes the calls below reach the device even for values equal to the
    // cached ones.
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
        if (uiStage == 2)
            continue;
        SetStageState(uiStage, TSS_TEXCOORDINDEX, aauiStages[uiStage][6]);
        SetStageState(uiStage, TSS_ADDRESS, TADDRESS_WRAP);
        SetStageState(uiStage, TSS_MINFILTER, m_aauiFilters[0][0]);
        SetStageState(uiStage, TSS_MAGFILTER, m_aauiFilters[0][1]);
        SetStageState(uiStage, TSS_MIPFILTER, m_aauiFilters[0][2]);
    }
    // Stage 3 lies outside the cache, so it is set on the device directly.
    m_pkDevice->SetTextureStageState(3, TSS_COLOROP, TOP_DISABLE);
    m_pkDevice->SetTextureStageState(3, TSS_ALPHAOP, TOP_DISABLE);
}

// Keeps the base texture as a bare pointer, so the property must keep the texture alive until
// NextPass. A missing property, map or texture leaves m_pkBase null, which makes the draw use the
// vertex colours alone.
void NiDX7TexturePipeline::Arrange(const NiPropertyState* pkProperties, const NiDynamicEffectState*, bool,
                                   unsigned int uiSets)
{
    m_pkBase = nullptr;
    m_iApplyMode = NiTexturingProperty::APPLY_MODULATE;
    const NiTexturingProperty* pkTexturing =
        pkProperties ? static_cast<const NiTexturingProperty*>(pkProperties->GetProperty(NiProperty::TEXTURING))
                     : nullptr;
    if (!pkTexturing)
        return;
    m_iApplyMode = pkTexturing->GetApplyMode();
    m_bVertexColors = m_iApplyMode != NiTexturingProperty::APPLY_REPLACE;
    const NiTexturingProperty::Map* pkMap = pkTexturing->GetMapCount() > 0 ? pkTexturing->GetMap(0) : nullptr;
    if (!pkMap || !pkMap->m_spTexture)
        return;
    m_pkBase = pkMap->m_spTexture;
    // The set index is held to the last one the geometry has: with 2 sets, index 5 becomes 1.
    const unsigned int uiLast = uiSets ? uiSets - 1 : 0;
    m_uiBaseSet = pkMap->m_uiTexCoord < uiLast ? pkMap->m_uiTexCoord : uiLast;
    m_uiFilter = static_cast<unsigned int>(pkMap->m_eFilter) < FILTER_MODES ? static_cast<unsigned int>(pkMap->m_eFilter) : 0;
    m_uiClamp = static_cast<unsigned int>(pkMap->m_eClamp) < 4 ? static_cast<unsigned int>(pkMap->m_eClamp)
                                                                : static_cast<unsigned int>(NiTexturingProperty::WRAP_S_WRAP_T);
}

bool NiDX7TexturePipeline::NextPass()
{
    SetStageState(1, TSS_COLOROP, TOP_DISABLE);
    SetStageState(1, TSS_ALPHAOP, TOP_DISABLE);
    SetStageState(2, TSS_COLOROP, TOP_DISABLE);
    SetStageState(2, TSS_ALPHAOP, TOP_DISABLE);

    bool bChanged = false;
    bool bMipmapped = false;
    // bChanged decides below whether the surface is bound again, so m_spStageTexture has to name
    // the texture that stage 0 really holds; the branch without a surface resets it for that
    // reason.
    NiDX7Surface* pkSurface =
        m_pkBase ? m_pkTextures->GetSurface(-1, m_pkBase, m_spStageTexture, bChanged, bMipmapped) : nullptr;
    if (!pkSurface)
    {
        // Diffuse alone.
        if (m_spStageTexture || !m_pkBase)
            m_pkDevice->SetTexture(0, nullptr);
        m_spStageTexture = nullptr;
        SetStageState(0, TSS_COLOROP, TOP_SELECTARG2);
        SetStageState(0, TSS_ALPHAOP, TOP_SELECTARG2);
        return false;
    }
    if (bChanged)
        m_pkDevice->SetTexture(0, pkSurface);
    SetStageState(0, TSS_TEXCOORDINDEX, m_uiBaseSet);
    unsigned int uiFilter = m_uiFilter;
    // Without mipmaps the mode drops to its counterpart with no mip filter: 2 and 5 become 1, 3
    // and 4 become 0.
    if (!bMipmapped)
        uiFilter = (uiFilter == 2 || uiFilter == 5) ? 1u : (uiFilter == 3 || uiFilter == 4) ? 0u : uiFilter;
    SetStageState(0, TSS_MINFILTER, m_aauiFilters[uiFilter][0]);
    SetStageState(0, TSS_MAGFILTER, m_aauiFilters[uiFilter][1]);
    SetStageState(0, TSS_MIPFILTER, m_aauiFilters[uiFilter][2]);
    if (m_bIndependentUV)
    {
        SetStageState(0, TSS_ADDRESSU, kAddress[m_uiClamp][0]);
        SetStageState(0, TSS_ADDRESSV, kAddress[m_uiClamp][1]);
    }
    else
    {
        // One mode has to serve both axes here, and the U mode is taken.
        SetStageState(0, TSS_ADDRESS, kAddress[m_uiClamp][0]);
    }
    const bool bModulate = m_bVertexColors && m_iApplyMode != NiTexturingProperty::APPLY_REPLACE;
    SetStageState(0, TSS_COLOROP, bModulate ? TOP_MODULATE : TOP_SELECTARG1);
    SetStageState(0, TSS_ALPHAOP, bModulate ? TOP_MODULATE : TOP_SELECTARG1);
    // One pass is enough, so the caller's loop ends after this draw.
    return false;
}
