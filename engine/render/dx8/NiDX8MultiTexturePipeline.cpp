/*
 * Sorts the maps of a texturing property into stages and the stages into passes, then feeds the
 * passes to the device one at a time. ConfigurePasses takes stages from a fixed pool, places them
 * and picks their operations and blending; each SetupPass call then applies the fog, blending and
 * stages of the next pass. PrepareFog has to run before an object's first SetupPass, which reads
 * the fog it stores. Pass and stage objects are kept and refilled from draw to draw. The
 * single-texture variant runs the same steps for the base map alone.
 */
#include "engine/render/dx8/NiDX8MultiTexturePipeline.h"

#include "engine/core/properties/NiPropertyState.h"
#include "engine/render/dx8/NiDX8RenderState.h"
#include "foundation/log/c_xni_log.h"

using namespace NiD3D;

namespace
{
// The manager is given these numbers to look up stage operations and pass blending, so a change
// here has to be matched there.
enum
{
    KIND_ADD = 0,
    KIND_DECAL = 1,
    KIND_MODULATE = 2,
    KIND_DETAIL = 3
};
} // namespace

NiDX8MultiTexturePipeline::NiDX8MultiTexturePipeline(NiDX8TexturePipelineManager* pkManager)
    : m_pkManager(pkManager)
    , m_iLastPass(-1)
    , m_iCurrentPass(-1)
    , m_uiSetupIndex(0)
    , m_uiPoolUsed(0)
    , m_pkObjectFog(nullptr)
    , m_bFogPassNeeded(false)
    , m_pvLastEffects(nullptr)
    , m_pkTexturing(nullptr)
    , m_bOverflowed(false)
    , m_pkLastOverflow(nullptr)
{
    for (NiDX8TextureStagePtr& spStage : m_aspPool)
        spStage = new NiDX8TextureStage();

    static const unsigned int s_auiModulate[6] = {TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE,
                                                  TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE};
    // Used when no map can be drawn. It has no texture, so while it modulates StageOps reduces it
    // to its second argument.
    m_spDefaultStage = new NiDX8TextureStage();
    m_spDefaultStage->SetOperations(s_auiModulate);
    m_spDefaultStage->SetClamp(NiTexturingProperty::WRAP_S_WRAP_T);
    m_spDefaultStage->SetFilter(NiTexturingProperty::FILTER_NEAREST);
    m_spDefaultStage->m_uiTextureFactor = 0;
    m_spDefaultStage->m_iKind = KIND_MODULATE;

    static const unsigned int s_auiFactor[6] = {TOP_SELECTARG1, TA_TFACTOR, TA_CURRENT,
                                                TOP_SELECTARG1, TA_TFACTOR, TA_CURRENT};
    // Draws a texture factor of 0, which is black, so that fogging it leaves nothing but the fog
    // colour's share.
    m_spFogPassStage = new NiDX8TextureStage();
    m_spFogPassStage->SetOperations(s_auiFactor);
    m_spFogPassStage->m_uiTextureFactor = 0;
    m_spFogPassStage->m_iKind = KIND_ADD;
}

NiDX8MultiTexturePipeline::~NiDX8MultiTexturePipeline() = default;

const NiTexturingProperty* NiDX8MultiTexturePipeline::Texturing(const NiPropertyState* pkState)
{
    return pkState ? static_cast<const NiTexturingProperty*>(pkState->GetProperty(NiProperty::TEXTURING))
                   : nullptr;
}

// Passes beyond m_iLastPass were cleared by an earlier call and not filled since, so clearing up
// to it is enough. The objects stay in the vector for reuse.
void NiDX8MultiTexturePipeline::EmptyPasses()
{
    for (int i = 0; i <= m_iLastPass; ++i)
        m_kPasses[i]->Clear();
    m_iLastPass = -1;
    m_iCurrentPass = -1;
    m_bFogPassNeeded = false;
}

// Fills the next pool stage from a map. Returns null when there is no texture, no stage left or no
// set of texture coordinates, and callers have to allow for that.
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
        // The property is remembered in m_pkLastOverflow only at the end of ConfigurePasses, so
        // the first draw reports each map left out and repeated draws of the same property stay
        // quiet.
        m_bOverflowed = true;
        return nullptr;
    }
    NiDX8TextureStage* pkStage = m_aspPool[m_uiPoolUsed++];
    if (uiTextureSets == 0)
        return nullptr;
    pkStage->m_spTexture = pkMap->m_spTexture;
    pkStage->SetClamp(pkMap->m_eClamp);
    pkStage->SetFilter(pkMap->m_eFilter);
    pkStage->m_iKind = iKind;
    pkStage->m_uiTexCoordIndex =
        pkMap->m_uiTexCoord < uiTextureSets ? pkMap->m_uiTexCoord : uiTextureSets - 1;
    pkStage->m_uiTransformFlags = TTFF_DISABLE;
    // A pool stage still holds values from an earlier draw, so they are set again here. Callers
    // turn m_bModulate on where the vertex colour belongs.
    pkStage->m_bModulate = false;
    pkStage->m_bBumpOn = false;
    pkStage->m_pvSource = pkMap;
    return pkStage;
}

// Picks the operations by the stage's place in its pass, so it has to run after the stage was
// added. A first stage that does not modulate shows its texture alone, and one that modulates
// without a texture takes its second argument alone. Later stages ignore m_bModulate.
void NiDX8MultiTexturePipeline::StageOps(NiDX8TextureStage* pkStage) const
{
    if (pkStage->m_iStage != 0)
    {
        pkStage->SetOperations(m_pkManager->GetChainedStageOps(pkStage->m_iKind));
        return;
    }
    pkStage->SetOperations(m_pkManager->GetFirstStageOps(pkStage->m_iKind));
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

void NiDX8MultiTexturePipeline::NextPass()
{
    NiDX8Pass* pkCurrent = CurrentPass();
    if (!pkCurrent || pkCurrent->GetStageCount() == 0)
        return;
    ++m_iCurrentPass;
    if (m_iCurrentPass >= static_cast<int>(m_kPasses.size()))
    {
        m_kPasses.push_back(new NiDX8Pass());
        m_kPasses.push_back(new NiDX8Pass());
    }
    m_kPasses[m_iCurrentPass]->Clear();
    m_iLastPass = m_iCurrentPass;
}

// Returns the current pass, or a new one if room is short; the first call after EmptyPasses opens
// pass 0. An empty pass comes back even when it lacks the room, because NextPass does not move on
// from it, so callers must check what was placed.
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
    // A later pass has one blend, chosen by the kind of its first stage, so a stage may join it
    // only if the kinds match. Pass 0 takes a stage of another kind as long as there is room.
    const bool bSameKind = pkPass->GetStageCount() > 0 && pkPass->GetStage(0)->m_iKind == iKind;
    return !((m_iCurrentPass == 0 || bSameKind) && bRoom);
}

void NiDX8MultiTexturePipeline::SetPassBlend(NiDX8Pass* pkPass) const
{
    // Pass 0 is drawn with the blending already set for the object, so it gets none here.
    if (pkPass != m_kPasses[0] && pkPass->GetStageCount() > 0)
        pkPass->SetAlpha(m_pkManager->GetPassBlend(pkPass->GetStage(0)->m_iKind));
}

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

unsigned int NiDX8MultiTexturePipeline::ConfigurePasses(const NiPropertyState* pkState, const void* pvEffects,
                                                        unsigned int uiTextureSets)
{
    typedef NiTexturingProperty T;
    m_pkTexturing = Texturing(pkState);
    m_bOverflowed = false;
    EmptyPasses();
    if (pvEffects != m_pvLastEffects)
    {
        ResetEffects();
        m_pvLastEffects = pvEffects;
    }
    m_uiPoolUsed = 0;

    const T* pkTex = m_pkTexturing;
    const unsigned int uiMaps = pkTex ? pkTex->GetMapCount() : 0;
    auto Map = [&](unsigned int uiSlot) { return uiSlot < uiMaps ? pkTex->GetMap(uiSlot) : nullptr; };
    const bool bModulate = !pkTex || pkTex->GetApplyMode() != T::APPLY_REPLACE;
    m_spDefaultStage->m_bModulate = true;

    NiDX8TextureStage* pkBase = MakeStage(Map(T::BASE_INDEX), KIND_MODULATE, uiTextureSets);
    if (!pkTex || !pkTex->IsMultiTexture())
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
        NiDX8TextureStage* pkDetail = MakeStage(Map(T::DETAIL_INDEX), KIND_DETAIL, uiTextureSets);
        NiDX8TextureStage* pkGlow = MakeStage(Map(T::GLOW_INDEX), KIND_ADD, uiTextureSets);
        NiDX8TextureStage* pkDark = MakeStage(Map(T::DARK_INDEX), KIND_MODULATE, uiTextureSets);

        // Asks for two of each so that base and detail can share pass 0. If the device has less,
        // the empty pass is returned all the same and AddStagePair reports what was placed: bit 0
        // for the base map, 3 for both.
        NiDX8Pass* pkPass = PassWithRoom(2, 2);
        const unsigned int uiPair = pkPass->AddStagePair(m_pkManager->GetTarget(), pkBase, pkDetail, true);
        SetPassBlend(pkPass);
        if (uiPair & 1)
        {
            pkBase->m_bModulate = bModulate;
            StageOps(pkBase);
            if (uiPair == 3)
                StageOps(pkDetail);
            // The dark map keeps m_bModulate false here. The base map has already dealt with the
            // vertex colour, which must not be multiplied in again if the dark map starts a new
            // pass.
            AddToPass(pkDark);
        }
        else if (pkDark)
        {
            pkDark->m_bModulate = bModulate;
            AddToPass(pkDark);
        }
        else
        {
            AddToPass(m_spDefaultStage);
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

        if (pkGlow)
        {
            // The glow map may share pass 0 when there is room, but not a decal's pass, whose
            // blend is of another kind.
            if (NeedsNewPass(KIND_ADD, 1, 1))
                NextPass();
            AddToPass(pkGlow);
        }
    }

    if (m_bOverflowed)
        m_pkLastOverflow = m_pkTexturing;
    m_uiSetupIndex = 0;
    // An index above 1 means three passes or more. A fog pass that ChooseFog adds later is not
    // counted here.
    return m_iLastPass > 1 ? static_cast<unsigned int>(MANY_PASSES) : 0u;
}

// Picks the fog of a pass so that the fog colour enters the picture once. A sole pass gets the
// object's fog; with several, the earlier ones fade to black or are not fogged, and the last one
// brings in the colour, itself or through an added fog pass.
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
        // Added directly, since AddToPass would have StageOps replace the operations set in the
        // constructor.
        pkFogPass->AddStage(m_spFogPassStage);
        pkFogPass->SetAlpha(m_pkManager->GetPassBlend(KIND_ADD));
        m_iCurrentPass = iPass;
        // The fog pass comes through here later as the last pass and must then get the object's
        // fog. The blend for KIND_ADD must therefore use no factor above ALPHA_ZERO, or fog passes
        // would be added without end.
        m_bFogPassNeeded = false;
    }
    auto ColourFactor = [](unsigned int uiFactor) {
        return uiFactor >= NiAlphaProperty::ALPHA_SRCCOLOR && uiFactor <= NiAlphaProperty::ALPHA_INVDESTCOLOR;
    };
    // A colour factor multiplies the pass with a frame that is already faded. At half fog the
    // frame stands at 0.5, and fading the pass as well would leave 0.25.
    if (ColourFactor(uiSource) || ColourFactor(uiDest))
        return m_pkManager->GetNoFog();
    return m_pkManager->GetBlackFog();
}

unsigned int NiDX8MultiTexturePipeline::SetupPass()
{
    if (m_iLastPass < 0 || static_cast<int>(m_uiSetupIndex) > m_iLastPass)
        return NiDX8Pass::EMPTY_PASS;
    const unsigned int uiPass = m_uiSetupIndex;
    const NiDX8StageTarget& kTarget = m_pkManager->GetTarget();
    m_iCurrentPass = static_cast<int>(uiPass);
    kTarget.m_pkRenderState->ApplyFog(ChooseFog(uiPass));
    NiDX8Pass* pkPass = m_kPasses[uiPass];
    if (uiPass > 0)
        kTarget.m_pkRenderState->ApplyAlpha(pkPass->GetAlpha());
    const unsigned int uiFlags = pkPass->ApplyStages(kTarget);
    ++m_uiSetupIndex;
    // The passes still to come are merged into the flags, so three passes count 2, 1 and 0. This
    // is worked out after ChooseFog, which may have raised m_iLastPass.
    return uiFlags | static_cast<unsigned int>(m_iLastPass - static_cast<int>(uiPass));
}

void NiDX8MultiTexturePipeline::PrepareFog(const NiPropertyState* pkState)
{
    m_pkObjectFog =
        pkState ? static_cast<const NiFogProperty*>(pkState->GetProperty(NiProperty::FOG)) : nullptr;
    if (!m_pkObjectFog)
        return;
    // The manager's black fog takes on the depth and function of the object's fog, so that passes
    // using either fade at the same rate. A negative depth becomes 0.
    NiFogProperty* pkBlack = m_pkManager->GetBlackFog();
    const float fDepth = m_pkObjectFog->GetDepth();
    pkBlack->SetDepth(fDepth < 0.0f ? 0.0f : fDepth);
    pkBlack->SetFogFunction(m_pkObjectFog->GetFogFunction());
}

void NiDX8MultiTexturePipeline::ResetEffects()
{
    m_pvLastEffects = nullptr;
}

// Places the base map, or the default stage without one, in pass 0 and reads texture set 0
// whatever set the map asks for. Pass 0 needs no pass blend, so only the stage's operations are
// set.
unsigned int NiDX8SingleTexturePipeline::ConfigurePasses(const NiPropertyState* pkState, const void*,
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
    if (pkStage)
        pkStage->m_uiTexCoordIndex = 0;
    NiDX8Pass* pkPass = PassWithRoom(1, 1);
    if (!pkStage || !pkPass->AddStage(pkStage))
    {
        pkStage = m_spDefaultStage;
        pkPass->AddStage(pkStage);
    }
    pkStage->m_bModulate = bModulate;
    StageOps(pkStage);
    m_uiSetupIndex = 0;
    return SKIP_WORLD_TRANSFORM;
}
