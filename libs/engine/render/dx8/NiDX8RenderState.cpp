/*
 * Shadows the device's fixed-function state so that a call goes out only when a value differs from
 * the one last sent. Property states come in through ApplyProperties and ApplyFog, are translated
 * to Direct3D values and pass through SetRenderState, which compares, records and forwards.
 * Materials take a side path: SetMaterial picks and refreshes a record, and Commit sends it if
 * something changed. The shadow is right only while it matches the device, so ResetDeviceStates
 * first loads the device's start values and then sends the engine's differences. Code that changes
 * these states on the device directly would make later calls be skipped wrongly.
 */
#include "libs/engine/render/dx8/NiDX8RenderState.h"

#include "libs/engine/core/properties/NiAlphaProperty.h"
#include "libs/engine/core/properties/NiFogProperty.h"
#include "libs/engine/core/properties/NiMaterialProperty.h"
#include "libs/engine/core/properties/NiPropertyState.h"
#include "libs/engine/core/properties/NiStencilProperty.h"
#include "libs/engine/core/properties/NiZBufferProperty.h"
#include "libs/engine/render/common/NiD3DAlphaStates.h"
#include "libs/engine/render/common/NiD3DBaseStates.h"
#include "libs/engine/render/common/NiD3DPropertyTables.h"
#include "libs/engine/render/dx8/NiDX8Device.h"
#include "libs/engine/render/dx8/NiDX8Float.h"

#include <cstring>

using namespace NiD3D;

namespace
{
// One row of the default tables: a state number and the value the shadow takes for it. The number
// is used unchecked as an array index, so it must lie below the size of the table it fills.
struct StateValue
{
    unsigned int m_uiState;
    unsigned int m_uiValue;
};

// The values a new device is taken to have, loaded into the shadow without being sent. A wrong row
// here would make SetRenderState drop a call that the device needs. Float states are stored as
// their bit pattern because the device takes every render state as an unsigned integer: 1.0f is
// held as 0x3F800000.
const StateValue kRenderDefaults[] = {
    {RS_ZENABLE, ZB_FALSE},
    {RS_FILLMODE, FILL_SOLID},
    {RS_SHADEMODE, SHADE_GOURAUD},
    {RS_LINEPATTERN, 0},
    {RS_ZWRITEENABLE, 1},
    {RS_ALPHATESTENABLE, 0},
    {RS_LASTPIXEL, 1},
    {RS_SRCBLEND, BLEND_ONE},
    {RS_DESTBLEND, BLEND_ZERO},
    {RS_CULLMODE, CULL_CCW},
    {RS_ZFUNC, CMP_LESSEQUAL},
    {RS_ALPHAREF, 0},
    {RS_ALPHAFUNC, CMP_ALWAYS},
    {RS_DITHERENABLE, 0},
    {RS_ALPHABLENDENABLE, 0},
    {RS_FOGENABLE, 0},
    {RS_SPECULARENABLE, 0},
    {RS_FOGCOLOR, 0},
    {RS_FOGTABLEMODE, FOG_NONE},
    {RS_FOGSTART, NiDX8FloatBits(0.0f)},
    {RS_FOGEND, NiDX8FloatBits(1.0f)},
    {RS_FOGDENSITY, NiDX8FloatBits(1.0f)},
    {RS_EDGEANTIALIAS, 0},
    {RS_ZBIAS, 0},
    {RS_RANGEFOGENABLE, 0},
    {RS_STENCILENABLE, 0},
    {RS_STENCILFAIL, STENCILOP_KEEP},
    {RS_STENCILZFAIL, STENCILOP_KEEP},
    {RS_STENCILPASS, STENCILOP_KEEP},
    {RS_STENCILFUNC, CMP_ALWAYS},
    {RS_STENCILREF, 0},
    {RS_STENCILMASK, 0xFFFFFFFF},
    {RS_STENCILWRITEMASK, 0xFFFFFFFF},
    {RS_TEXTUREFACTOR, 0xFF000000},
    {RS_WRAP0 + 0, 0},
    {RS_WRAP0 + 1, 0},
    {RS_WRAP0 + 2, 0},
    {RS_WRAP0 + 3, 0},
    {RS_WRAP0 + 4, 0},
    {RS_WRAP0 + 5, 0},
    {RS_WRAP0 + 6, 0},
    {RS_WRAP7, 0},
    {RS_CLIPPING, 1},
    {RS_LIGHTING, 1},
    {RS_AMBIENT, 0},
    {RS_FOGVERTEXMODE, FOG_NONE},
    {RS_COLORVERTEX, 1},
    {RS_LOCALVIEWER, 1},
    {RS_NORMALIZENORMALS, 0},
    {RS_DIFFUSEMATERIALSOURCE, MCS_COLOR1},
    {RS_SPECULARMATERIALSOURCE, MCS_COLOR2},
    {RS_AMBIENTMATERIALSOURCE, MCS_COLOR2},
    {RS_EMISSIVEMATERIALSOURCE, MCS_MATERIAL},
    {RS_VERTEXBLEND, 0},
    {RS_CLIPPLANEENABLE, 0},
    {RS_SOFTWAREVERTEXPROCESSING, 1},
    {RS_POINTSIZE, NiDX8FloatBits(1.0f)},
    {RS_POINTSIZE_MIN, NiDX8FloatBits(0.0f)},
    {RS_POINTSPRITEENABLE, 0},
    {RS_POINTSCALEENABLE, 0},
    {RS_POINTSCALE_A, NiDX8FloatBits(1.0f)},
    {RS_POINTSCALE_B, NiDX8FloatBits(0.0f)},
    {RS_POINTSCALE_C, NiDX8FloatBits(0.0f)},
    {RS_MULTISAMPLEANTIALIAS, 1},
    {RS_MULTISAMPLEMASK, 0xFFFFFFFF},
    {RS_PATCHEDGESTYLE, 0},
    {RS_PATCHSEGMENTS, NiDX8FloatBits(1.0f)},
    {RS_DEBUGMONITORTOKEN, 0},
    {RS_POINTSIZE_MAX, NiDX8FloatBits(64.0f)},
    {RS_INDEXEDVERTEXBLENDENABLE, 0},
    {RS_COLORWRITEENABLE, 0xF},
    {RS_TWEENFACTOR, NiDX8FloatBits(0.0f)},
    {RS_BLENDOP, 1},
    {RS_POSITIONORDER, 3},
    {RS_NORMALORDER, 1},
};

// Texture-stage defaults of stage 0; the other stages differ as StageDefault says.
const StateValue kStageDefaults[] = {
    {TSS_COLOROP, TOP_MODULATE},
    {TSS_COLORARG1, TA_TEXTURE},
    {TSS_COLORARG2, TA_CURRENT},
    {TSS_ALPHAOP, TOP_SELECTARG1},
    {TSS_ALPHAARG1, TA_TEXTURE},
    {TSS_ALPHAARG2, TA_CURRENT},
    {TSS_BUMPENVMAT00, 0},
    {TSS_BUMPENVMAT01, 0},
    {TSS_BUMPENVMAT10, 0},
    {TSS_BUMPENVMAT11, 0},
    {TSS_TEXCOORDINDEX, 0},
    {TSS_ADDRESSU, 1},
    {TSS_ADDRESSV, 1},
    {TSS_BORDERCOLOR, 0},
    {TSS_MAGFILTER, 1},
    {TSS_MINFILTER, 1},
    {TSS_MIPFILTER, 0},
    {TSS_MIPMAPLODBIAS, 0},
    {TSS_MAXMIPLEVEL, 0},
    {TSS_MAXANISOTROPY, 1},
    {TSS_BUMPENVLSCALE, 0},
    {TSS_BUMPENVLOFFSET, 0},
    {TSS_TEXTURETRANSFORMFLAGS, 0},
    {TSS_ADDRESSW, 1},
    {TSS_COLORARG0, TA_CURRENT},
    {TSS_ALPHAARG0, TA_CURRENT},
    {TSS_RESULTARG, TA_CURRENT},
};

// Adapts a stage 0 default to another stage. Stage 2, for example, gets TOP_DISABLE for its colour
// and alpha operations and 2 as its texture coordinate index, while its address modes, filters and
// arguments equal those of stage 0.
unsigned int StageDefault(unsigned int uiStage, unsigned int uiType, unsigned int uiStage0Value)
{
    if (uiStage > 0 && (uiType == TSS_COLOROP || uiType == TSS_ALPHAOP))
        return TOP_DISABLE;
    if (uiType == TSS_TEXCOORDINDEX)
        return uiStage;
    return uiStage0Value;
}

// Packs a colour as opaque ARGB, cutting fractions off: 0.5 gives 127.5 and so 0x7F. Components
// are expected within 0 to 1, since the mask keeps the low byte and does not clamp; 2.0 gives 510,
// which is kept as 0xFE.
unsigned int PackColor(float fR, float fG, float fB)
{
    unsigned int uiR = static_cast<unsigned int>(static_cast<int>(fR * 255.0f)) & 0xFF;
    unsigned int uiG = static_cast<unsigned int>(static_cast<int>(fG * 255.0f)) & 0xFF;
    unsigned int uiB = static_cast<unsigned int>(static_cast<int>(fB * 255.0f)) & 0xFF;
    return 0xFF000000u | uiR << 16 | uiG << 8 | uiB;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Material cache

NiDX8MaterialCache::NiDX8MaterialCache()
    : m_pkCurrent(nullptr)
    , m_bDirty(false)
{
}

// Frees the record of the shared default material, which ResetToDefault may have created. Records
// of other properties stay in their slots until PurgeRecord is called for them.
NiDX8MaterialCache::~NiDX8MaterialCache()
{
    NiMaterialProperty* pkDefault =
        static_cast<NiMaterialProperty*>(NiPropertyState::GetDefault(NiProperty::MATERIAL));
    if (pkDefault && pkDefault->GetRendererData())
        PurgeRecord(pkDefault);
    m_pkCurrent = nullptr;
}

// Finds the property's record or creates it on first use. The property's slot holds the only
// lasting pointer to it, apart from m_pkCurrent, and PurgeRecord is what deletes it.
NiDX8MaterialRecord* NiDX8MaterialCache::GetRecord(NiMaterialProperty* pkMaterial)
{
    NiDX8MaterialRecord* pkRecord = static_cast<NiDX8MaterialRecord*>(pkMaterial->GetRendererData());
    if (!pkRecord)
    {
        pkRecord = new NiDX8MaterialRecord();
        // The zeroed revision makes the first FillMaterialRecord copy the property whenever its
        // own revision is not 0.
        std::memset(pkRecord, 0, sizeof(*pkRecord));
        pkMaterial->SetRendererData(pkRecord);
    }
    return pkRecord;
}

// Makes the default material current and marks it unsent, so the next Commit passes it to the
// device even if the same record was current before.
void NiDX8MaterialCache::ResetToDefault()
{
    NiMaterialProperty* pkDefault =
        static_cast<NiMaterialProperty*>(NiPropertyState::GetDefault(NiProperty::MATERIAL));
    if (pkDefault)
    {
        NiDX8MaterialRecord* pkRecord = GetRecord(pkDefault);
        FillMaterialRecord(*pkRecord, pkDefault);
        m_pkCurrent = pkRecord;
    }
    m_bDirty = true;
}

// The device material has to change in two cases: the property has a new revision, or another
// record was current. The dirty mark is only ever raised here, so a change that has not been
// committed survives a second call with the same property.
bool NiDX8MaterialCache::SetMaterial(NiMaterialProperty* pkMaterial)
{
    if (!pkMaterial)
        return false;
    NiDX8MaterialRecord* pkRecord = GetRecord(pkMaterial);
    if (FillMaterialRecord(*pkRecord, pkMaterial) || pkRecord != m_pkCurrent)
        m_bDirty = true;
    m_pkCurrent = pkRecord;
    return m_bDirty;
}

// Sends the current record once per change. With no current record the dirty mark stays set, and
// the next material chosen is still sent.
void NiDX8MaterialCache::Commit(NiDX8Device* pkDevice)
{
    if (!m_bDirty || !m_pkCurrent)
        return;
    m_bDirty = false;
    pkDevice->SetMaterial(m_pkCurrent->m_kMaterial);
}

// Drops the record when its property goes away or no longer needs it. The slot and m_pkCurrent are
// cleared before the delete, so neither Commit nor GetRecord can reach freed memory.
void NiDX8MaterialCache::PurgeRecord(NiMaterialProperty* pkMaterial)
{
    NiDX8MaterialRecord* pkRecord = static_cast<NiDX8MaterialRecord*>(pkMaterial->GetRendererData());
    if (!pkRecord)
        return;
    pkMaterial->SetRendererData(nullptr);
    if (pkRecord == m_pkCurrent)
        m_pkCurrent = nullptr;
    delete pkRecord;
}

bool NiDX8MaterialCache::FillMaterialRecord(NiDX8MaterialRecord& kRecord,
                                            const NiMaterialProperty* pkMaterial)
{
    // Equal revisions mean the copy is still good. A property edited without a new revision would
    // therefore keep its old device material.
    if (kRecord.m_uiRevision == pkMaterial->GetRevisionID())
        return false;
    kRecord.m_uiRevision = pkMaterial->GetRevisionID();
    NiD3DCommon::FillMaterial(kRecord.m_kMaterial, pkMaterial);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Render-state cache

NiDX8RenderState::NiDX8RenderState(NiDX8Device* pkDevice, const Caps& kCaps)
    : m_pkDevice(pkDevice)
    , m_kCaps(kCaps)
    , m_uiFlags(0)
    , m_bWantWBuffer(false)
    , m_pkLastAlpha(nullptr)
    , m_fCameraNear(0.0f)
    , m_fCameraFar(0.0f)
    , m_fCameraRange(0.0f)
    , m_fFogFactor(1.0f)
    , m_fFogScale(0.0f)
    , m_afLastFogColor{0.0f, 0.0f, 0.0f}
    , m_bMirrored(false)
    , m_kPixelShader{0, 0}
    , m_kVertexShader{0, 0}
    , m_apkTextures{}
{
    // This reference is given back in the destructor and keeps the device alive as long as the
    // state object.
    m_pkDevice->AddRef();
    // Indices that stand for no Direct3D state keep NO_STATE, so GetRenderState answers that for
    // them. The table then overwrites the real states.
    for (unsigned int& uiValue : m_auiRenderDefaults)
        uiValue = NO_STATE;
    for (const StateValue& kDefault : kRenderDefaults)
        m_auiRenderDefaults[kDefault.m_uiState] = kDefault.m_uiValue;
    LoadDefaults();
}

// Builds the state object in a fixed order: the constructor loads the general defaults, the
// capabilities correct some of them, and ResetDeviceStates then reloads the shadow from the
// corrected values and sends the differences. A default changed after that last call would not
// reach the shadow until the next reset.
NiDX8RenderState* NiDX8RenderState::Create(NiDX8Device* pkDevice, const Caps& kCaps, bool bSwitch1,
                                           bool bSwitch3, bool bWantWBuffer, bool bHasStencil)
{
    NiDX8RenderState* pkState = new NiDX8RenderState(pkDevice, kCaps);
    if (bSwitch1)
        pkState->m_uiFlags |= SWITCH_1;
    // Per-pixel fog needs both table fog and w-based fog; with only one of them fog stays with the
    // other path in ApplyFog.
    if ((kCaps.RasterCaps & PRASTERCAPS_FOGTABLE) && (kCaps.RasterCaps & PRASTERCAPS_WFOG))
        pkState->m_uiFlags |= PER_PIXEL_FOG;
    // On a device with hardware transform and lighting the start value is taken as 0, so the
    // shadow must say so too.
    if (kCaps.DevCaps & DEVCAPS_HWTRANSFORMANDLIGHT)
        pkState->m_auiRenderDefaults[RS_SOFTWAREVERTEXPROCESSING] = 0;
    if (kCaps.RasterCaps & PRASTERCAPS_WBUFFER)
        pkState->m_uiFlags |= WBUFFER_SUPPORTED;
    if (bHasStencil)
    {
        // The z-enable default follows the presence of the depth-stencil surface. With ZB_TRUE
        // already in the shadow, a later request for ZB_TRUE makes no call.
        pkState->m_uiFlags |= STENCIL_PRESENT;
        pkState->m_auiRenderDefaults[RS_ZENABLE] = ZB_TRUE;
    }
    if (bSwitch3)
        pkState->m_uiFlags |= SWITCH_3;
    pkState->m_bWantWBuffer = bWantWBuffer;
    pkState->ResetDeviceStates();
    return pkState;
}

// Resets the shadow and its texture pointers only; no state is sent to the device.
NiDX8RenderState::~NiDX8RenderState()
{
    LoadDefaults();
    m_pkDevice->Release();
}

// Sets current and saved values alike, from m_auiRenderDefaults and the stage table, and forgets
// the stage textures. Nothing is sent, so this is correct only when the device itself is in its
// start state.
void NiDX8RenderState::LoadDefaults()
{
    for (unsigned int i = 0; i < RENDER_STATE_COUNT; ++i)
        m_akRender[i] = {m_auiRenderDefaults[i], m_auiRenderDefaults[i]};
    m_kPixelShader = {0, 0};
    m_kVertexShader = {2, 2};
    for (unsigned int uiStage = 0; uiStage < TEXTURE_STAGE_COUNT; ++uiStage)
    {
        // Stage state numbers without a table row keep NO_STATE, as gaps among the render states
        // do.
        for (Entry& kEntry : m_akStage[uiStage])
            kEntry = {NO_STATE, NO_STATE};
        for (const StateValue& kDefault : kStageDefaults)
        {
            unsigned int uiValue = StageDefault(uiStage, kDefault.m_uiState, kDefault.m_uiValue);
            m_akStage[uiStage][kDefault.m_uiState] = {uiValue, uiValue};
        }
        m_apkTextures[uiStage] = nullptr;
    }
}

// Every render state change made by this class ends here. An unknown state number is ignored. An
// unchanged value returns before the save step, so bSave then leaves the earlier saved value
// alone; otherwise the outgoing value is kept in m_uiSaved before it is replaced.
void NiDX8RenderState::SetRenderState(unsigned int uiState, unsigned int uiValue, bool bSave)
{
    if (uiState >= RENDER_STATE_COUNT)
        return;
    Entry& kEntry = m_akRender[uiState];
    if (kEntry.m_uiCurrent == uiValue)
        return;
    if (bSave)
        kEntry.m_uiSaved = kEntry.m_uiCurrent;
    kEntry.m_uiCurrent = uiValue;
    m_pkDevice->SetRenderState(uiState, uiValue);
}

unsigned int NiDX8RenderState::GetRenderState(unsigned int uiState) const
{
    return uiState < RENDER_STATE_COUNT ? m_akRender[uiState].m_uiCurrent : NO_STATE;
}

// Works as SetRenderState does, with the stage as a second index; both indices are checked because
// they address a fixed array.
void NiDX8RenderState::SetTextureStageState(unsigned int uiStage, unsigned int uiType, unsigned int uiValue,
                                            bool bSave)
{
    if (uiStage >= TEXTURE_STAGE_COUNT || uiType >= STAGE_STATE_COUNT)
        return;
    Entry& kEntry = m_akStage[uiStage][uiType];
    if (kEntry.m_uiCurrent == uiValue)
        return;
    if (bSave)
        kEntry.m_uiSaved = kEntry.m_uiCurrent;
    kEntry.m_uiCurrent = uiValue;
    m_pkDevice->SetTextureStageState(uiStage, uiType, uiValue);
}

unsigned int NiDX8RenderState::GetTextureStageState(unsigned int uiStage, unsigned int uiType) const
{
    if (uiStage >= TEXTURE_STAGE_COUNT || uiType >= STAGE_STATE_COUNT)
        return NO_STATE;
    return m_akStage[uiStage][uiType].m_uiCurrent;
}

// This lookup and the four after it forward to the tables in NiD3DCommon and touch no state of the
// object.
unsigned int NiDX8RenderState::BlendFactor(unsigned int uiIndex, unsigned int uiFallback)
{
    return NiD3DCommon::BlendFactor(uiIndex, uiFallback);
}

unsigned int NiDX8RenderState::TestFunction(unsigned int uiIndex)
{
    return NiD3DCommon::TestFunction(uiIndex);
}

unsigned int NiDX8RenderState::StencilFunction(unsigned int uiIndex)
{
    return NiD3DCommon::StencilFunction(uiIndex);
}

unsigned int NiDX8RenderState::StencilOperation(unsigned int uiIndex)
{
    return NiD3DCommon::StencilOperation(uiIndex);
}

// Mirroring reverses the winding of triangles on screen, so the flag takes part in the choice of
// the culled side.
unsigned int NiDX8RenderState::CullMode(unsigned int uiDrawMode, bool bMirrored)
{
    return NiD3DCommon::CullMode(uiDrawMode, bMirrored);
}

// Brings shadow and device to the engine's start state, given a device that holds its own start
// values. The order matters: defaults first, then the sends that are compared with them. CULL_CW
// differs from the default CULL_CCW and goes out, while FILL_SOLID equals its default and costs no
// call.
void NiDX8RenderState::ResetDeviceStates()
{
    LoadDefaults();
    m_kMaterials.ResetToDefault();

    SetRenderState(RS_CULLMODE, CULL_CW);
    SetRenderState(RS_MULTISAMPLEANTIALIAS, 0);
    SetRenderState(RS_FILLMODE, FILL_SOLID);
    SetRenderState(RS_SHADEMODE, SHADE_GOURAUD);
    NiD3DCommon::RenderStateValue akStart[NiD3DCommon::START_STATE_COUNT];
    NiD3DCommon::StartStates((m_uiFlags & PER_PIXEL_FOG) != 0, akStart);
    NiD3DCommon::SendStates(*this, akStart);
    // The device's fog colour is now black whatever was sent before: the next fog property
    // sends its colour even when it equals the last one.
    m_afLastFogColor[0] = m_afLastFogColor[1] = m_afLastFogColor[2] = -1.0f;
    SetRenderState(RS_NORMALIZENORMALS, 1);
    SetRenderState(RS_ZENABLE, (m_bWantWBuffer && (m_uiFlags & WBUFFER_SUPPORTED)) ? ZB_USEW : ZB_TRUE);
    SetRenderState(RS_COLORVERTEX, 1);
}

// Translates a whole property state into render states. Alpha, z-buffer and stencil properties
// that are absent leave the device as the last object set it.
void NiDX8RenderState::ApplyProperties(const NiPropertyState* pkState)
{
    NiD3DCommon::RenderStateValue akStates[2];
    NiD3DCommon::SurfaceStates(pkState, akStates);
    NiD3DCommon::SendStates(*this, akStates);

    ApplyAlpha(static_cast<const NiAlphaProperty*>(pkState->GetProperty(NiProperty::ALPHA)));

    const NiZBufferProperty* pkZ =
        static_cast<const NiZBufferProperty*>(pkState->GetProperty(NiProperty::ZBUFFER));
    if (pkZ)
    {
        // Depth testing is switched off through CMP_ALWAYS and not through RS_ZENABLE, because
        // Direct3D stops depth writes too when z is disabled.
        SetRenderState(RS_ZWRITEENABLE, pkZ->GetZBufferWrite() ? 1 : 0);
        SetRenderState(RS_ZFUNC, pkZ->GetZBufferTest()
                                     ? TestFunction(static_cast<unsigned int>(pkZ->GetTestFunction()))
                                     : CMP_ALWAYS);
    }

    NiD3DCommon::DitherSpecularStates(pkState, akStates);
    NiD3DCommon::SendStates(*this, akStates);

    const NiStencilProperty* pkStencil =
        static_cast<const NiStencilProperty*>(pkState->GetProperty(NiProperty::STENCIL));
    if (pkStencil)
    {
        // With stencil off the detailed states are left alone, since the device ignores them then;
        // they are brought up to date the next time stencil is on.
        if (pkStencil->GetStencilOn())
        {
            SetRenderState(RS_STENCILFUNC,
                           StencilFunction(static_cast<unsigned int>(pkStencil->GetStencilFunction())));
            SetRenderState(RS_STENCILREF, pkStencil->GetStencilReference());
            SetRenderState(RS_STENCILMASK, pkStencil->GetStencilMask());
            SetRenderState(RS_STENCILFAIL,
                           StencilOperation(static_cast<unsigned int>(pkStencil->GetStencilFailAction())));
            SetRenderState(RS_STENCILZFAIL, StencilOperation(static_cast<unsigned int>(
                                                pkStencil->GetStencilPassZFailAction())));
            SetRenderState(RS_STENCILPASS,
                           StencilOperation(static_cast<unsigned int>(pkStencil->GetStencilPassAction())));
        }
        SetRenderState(RS_STENCILENABLE, pkStencil->GetStencilOn() ? 1 : 0);
        // The draw mode belongs to the stencil property, so culling is set even when the stencil
        // test is off. SetMirrored takes effect only when this line is reached again.
        SetRenderState(RS_CULLMODE,
                       CullMode(static_cast<unsigned int>(pkStencil->GetDrawMode()), m_bMirrored));
    }

    // A null material keeps the current record. Commit then still sends one that is waiting, such
    // as the default material after a reset.
    m_kMaterials.SetMaterial(static_cast<NiMaterialProperty*>(pkState->GetProperty(NiProperty::MATERIAL)));
    m_kMaterials.Commit(m_pkDevice);
}

// Skips the work when the same property object comes again. The test compares addresses, so an
// edit of that object is not noticed until another alpha property is applied or ForgetAlpha is
// called.
void NiDX8RenderState::ApplyAlpha(const NiAlphaProperty* pkAlpha)
{
    if (!pkAlpha || pkAlpha == m_pkLastAlpha)
        return;
    m_pkLastAlpha = pkAlpha;
    NiD3DCommon::RenderStateValue akStates[NiD3DCommon::ALPHA_STATE_MAX];
    // The number of filled entries varies with the property, so the count returned by
    // AlphaRenderStates limits what is sent.
    NiD3DCommon::SendStates(*this, akStates, NiD3DCommon::AlphaRenderStates(pkAlpha, akStates));
}

// Places linear fog relative to the far plane, so SetCameraNearAndFar and SetFogFactor must have
// run first. With far 101, range 100, depth 0.25 and factor 0.5, the scale is 1, fog starts at 76
// and ends at 126. At the far plane it is then 25/50 complete, which is the fog factor; factor 1
// puts the end on the far plane itself.
void NiDX8RenderState::ApplyFog(const NiFogProperty* pkFog)
{
    if (!pkFog || !pkFog->GetFog())
    {
        SetRenderState(RS_FOGENABLE, 0);
        return;
    }
    SetRenderState(RS_FOGENABLE, 1);
    const float fDepth = pkFog->GetDepth();
    SetRenderState(RS_FOGSTART, NiDX8FloatBits(m_fCameraFar - fDepth * m_fCameraRange));
    SetRenderState(RS_FOGEND, NiDX8FloatBits(m_fCameraFar + fDepth * m_fCameraRange * m_fFogScale));
    const bool bPerPixel = (m_uiFlags & PER_PIXEL_FOG) != 0;
    switch (pkFog->GetFogFunction())
    {
        case NiFogProperty::FOG_Z_LINEAR:
            if (bPerPixel)
            {
                // Direct3D takes its fog from either the table or the vertices, so one mode is set
                // to none as the other is chosen. Depth fog can use the table; range fog is
                // computed per vertex.
                SetRenderState(RS_FOGTABLEMODE, FOG_LINEAR);
                SetRenderState(RS_FOGVERTEXMODE, FOG_NONE);
            }
            SetRenderState(RS_RANGEFOGENABLE, 0);
            break;
        case NiFogProperty::FOG_RANGE_SQ:
            if (bPerPixel)
            {
                SetRenderState(RS_FOGTABLEMODE, FOG_NONE);
                SetRenderState(RS_FOGVERTEXMODE, FOG_LINEAR);
            }
            SetRenderState(RS_RANGEFOGENABLE, 1);
            break;
        // Any other fog function turns fog off again, after the enable above.
        default: SetRenderState(RS_FOGENABLE, 0); break;
    }
    const NiColor& kColor = pkFog->GetFogColor();
    // Compares the float colour, which saves the packing for an unchanged one. The -1 values set
    // by ResetDeviceStates match no colour in the 0 to 1 range.
    if (kColor.r != m_afLastFogColor[0] || kColor.g != m_afLastFogColor[1] || kColor.b != m_afLastFogColor[2])
    {
        SetRenderState(RS_FOGCOLOR, PackColor(kColor.r, kColor.g, kColor.b));
        m_afLastFogColor[0] = kColor.r;
        m_afLastFogColor[1] = kColor.g;
        m_afLastFogColor[2] = kColor.b;
    }
}

unsigned int NiDX8RenderState::SetWBuffer(bool bWanted)
{
    const unsigned int uiValue = (bWanted && (m_uiFlags & WBUFFER_SUPPORTED)) ? ZB_USEW : ZB_TRUE;
    SetRenderState(RS_ZENABLE, uiValue);
    return uiValue;
}

void NiDX8RenderState::SetMultisample(bool bOn)
{
    SetRenderState(RS_MULTISAMPLEANTIALIAS, bOn ? 1 : 0);
}

void NiDX8RenderState::PurgeMaterial(NiMaterialProperty* pkMaterial)
{
    m_kMaterials.PurgeRecord(pkMaterial);
}

void NiDX8RenderState::SetCameraNearAndFar(float fNear, float fFar, float fRange)
{
    m_fCameraNear = fNear;
    m_fCameraFar = fFar;
    m_fCameraRange = fRange;
}

// The lower bound prevents a division by zero in the scale. A factor of 0.25 gives scale 3, and 1
// gives scale 0.
void NiDX8RenderState::SetFogFactor(float fFactor)
{
    m_fFogFactor = fFactor <= 0.0f ? 0.00001f : fFactor;
    m_fFogScale = 1.0f / m_fFogFactor - 1.0f;
}
