/*
 * Turns the engine's property states into Direct3D 7 render states and materials while skipping
 * calls that would change nothing. Create records the device's abilities as flags and blend masks,
 * then sends the defaults. ApplyPropertyState works through the properties of one object; most
 * states pass through SetRenderState, which compares them with a cache of the last values sent.
 * Alpha and fog properties are also remembered by address, so ForgetLastProperties is needed
 * before the same property is worked out again. ValidateStates only reports what the device cannot
 * do.
 */
#include "libs/engine/render/dx7/NiDX7RenderStateManager.h"

#include "libs/engine/core/properties/NiAlphaProperty.h"
#include "libs/engine/core/properties/NiFogProperty.h"
#include "libs/engine/core/properties/NiMaterialProperty.h"
#include "libs/engine/core/properties/NiPropertyState.h"
#include "libs/engine/core/properties/NiStencilProperty.h"
#include "libs/engine/core/properties/NiTexturingProperty.h"
#include "libs/engine/core/properties/NiZBufferProperty.h"
#include "libs/engine/render/common/NiD3DAlphaStates.h"
#include "libs/engine/render/common/NiD3DBaseStates.h"
#include "libs/engine/render/common/NiD3DColor.h"
#include "libs/engine/render/common/NiD3DPropertyTables.h"
#include "libs/engine/render/dx7/NiDX7Device.h"
#include "libs/engine/render/dx7/NiDX7Messages.h"

#include <cmath>
#include <cstring>

using namespace NiDD7;
using namespace NiD3DCommon;

namespace
{
// The D3DPBLENDCAPS_ bit of a D3DBLEND value: bit (value - 1).
unsigned int BlendCapsBit(unsigned int uiBlend)
{
    // uiBlend must lie between 1 and 32, since 0 would wrap the shift count.
    return 1u << (uiBlend - 1);
}

// Render states are 32-bit words, so a float is passed by its bit pattern: 1.0f becomes
// 0x3F800000. Converting the value instead would send 1.
std::uint32_t FloatBits(float fValue)
{
    std::uint32_t uiBits;
    std::memcpy(&uiBits, &fValue, sizeof(uiBits));
    return uiBits;
}

} // namespace

NiDX7RenderStateManager* NiDX7RenderStateManager::Create(NiDX7Device* pkDevice, const DeviceDesc& kCaps,
                                                         bool bVideoMemory, bool bZBuffer, bool bStencil)
{
    NiDX7Messages::Info("(Creation): Attempting to create render state manager");
    NiDX7RenderStateManager* pkManager = new NiDX7RenderStateManager(pkDevice, kCaps);
    if ((kCaps.dwRasterCaps & PRASTERCAPS_FOGTABLE) && (kCaps.dwRasterCaps & PRASTERCAPS_WFOG))
    {
        pkManager->m_uiFlags |= PER_PIXEL_FOG;
        NiDX7Messages::Info("(Creation): Device supports per-pixel z-based fog");
    }
    // The masks are indexed by the engine's blend function number, not by the D3DBLEND value, so
    // ValidateStates can test a property's flag bits against them directly.
    for (unsigned int i = 0; i < BLEND_FUNCTION_COUNT; ++i)
    {
        const unsigned int uiBit = BlendCapsBit(BlendFactor(i, BLEND_ZERO));
        if (kCaps.dwSrcBlendCaps & uiBit)
            pkManager->m_uiSourceBlendMask |= 1u << i;
        if (kCaps.dwDestBlendCaps & uiBit)
            pkManager->m_uiDestBlendMask |= 1u << i;
    }
    if (kCaps.dwRasterCaps & PRASTERCAPS_WBUFFER)
        pkManager->m_uiFlags |= WBUFFER_POSSIBLE;
    if (bVideoMemory)
        pkManager->m_uiFlags |= VIDEO_MEMORY;
    if (bStencil)
        pkManager->m_uiFlags |= STENCIL_PRESENT;
    if (bZBuffer)
        pkManager->m_uiFlags |= ZBUFFER_PRESENT;
    // Has to follow the flags above, because the defaults depend on PER_PIXEL_FOG and
    // WBUFFER_POSSIBLE.
    pkManager->SendDefaults();
    NiDX7Messages::Info("(Creation): Render state manager creation succeeded");
    return pkManager;
}

NiDX7RenderStateManager::NiDX7RenderStateManager(NiDX7Device* pkDevice, const DeviceDesc& kCaps)
    : m_pkDevice(pkDevice)
    , m_kCaps(kCaps)
    , m_uiLastDepthFunction(CMP_ALWAYS)
{
    m_pkDevice->AddRef();
    // With no state marked as known, the first value for each one reaches the device even if it is
    // 0.
    std::memset(m_abKnown, 0, sizeof(m_abKnown));
    std::memset(m_auiStates, 0, sizeof(m_auiStates));
}

NiDX7RenderStateManager::~NiDX7RenderStateManager()
{
    m_pkDevice->Release();
}

// Sends a state only if its value is new or was never sent. States at or beyond RENDER_STATE_COUNT
// have no cache slot and go to the device every time.
void NiDX7RenderStateManager::SetRenderState(unsigned int uiState, std::uint32_t uiValue)
{
    if (uiState < RENDER_STATE_COUNT)
    {
        if (m_abKnown[uiState] && m_auiStates[uiState] == uiValue)
            return;
        m_abKnown[uiState] = true;
        m_auiStates[uiState] = uiValue;
    }
    m_pkDevice->SetRenderState(uiState, uiValue);
}

std::uint32_t NiDX7RenderStateManager::GetRenderState(unsigned int uiState) const
{
    // A result of 0 can also mean that the state was never sent or lies outside the cache.
    return uiState < RENDER_STATE_COUNT ? m_auiStates[uiState] : 0;
}

void NiDX7RenderStateManager::SendDefaults()
{
    SetRenderState(RS_CULLMODE, CULL_CW);
    SetRenderState(RS_MONOENABLE, 0);
    SetRenderState(RS_LASTPIXEL, 0);
    SetRenderState(RS_STIPPLEENABLE, 0);
    SetRenderState(RS_STIPPLEDALPHA, 0);
    SetRenderState(RS_ANTIALIAS, 0);
    SetRenderState(RS_FILLMODE, FILL_SOLID);
    SetRenderState(RS_TEXTUREPERSPECTIVE, 1);
    SetRenderState(RS_SHADEMODE, SHADE_GOURAUD);
    SetRenderState(RS_COLORKEYENABLE, 0);
    RenderStateValue akStart[START_STATE_COUNT];
    StartStates((m_uiFlags & PER_PIXEL_FOG) != 0, akStart);
    SendStates(*this, akStart);
    SetRenderState(RS_NORMALIZENORMALS, 0);
    SetRenderState(RS_ZENABLE, (m_uiFlags & WBUFFER_POSSIBLE) ? ZB_USEW : ZB_TRUE);
    m_uiLastDepthFunction = CMP_ALWAYS;
    // Forgetting the material makes the next ApplyMaterial send its record, even an unchanged one.
    m_pkCurrentMaterial = nullptr;
    m_bMaterialDirty = true;
}

// Applies one object's properties in a fixed order. Where a depth, fog, stencil, alpha or material
// property is absent, its states stay as the previous object left them.
void NiDX7RenderStateManager::ApplyPropertyState(const NiPropertyState* pkState)
{
    RenderStateValue akStates[2];
    SurfaceStates(pkState, akStates);
    SendStates(*this, akStates);

    ApplyAlpha(static_cast<const NiAlphaProperty*>(pkState->GetProperty(NiProperty::ALPHA)));

    if (const NiZBufferProperty* pkZ = static_cast<const NiZBufferProperty*>(pkState->GetProperty(NiProperty::ZBUFFER)))
    {
        SetRenderState(RS_ZWRITEENABLE, pkZ->GetZBufferWrite() ? 1 : 0);
        // A switched-off depth test is expressed by ALWAYS, never by the z-enable state.
        const unsigned int uiFunction =
            pkZ->GetZBufferTest() ? TestFunction(static_cast<unsigned int>(pkZ->GetTestFunction())) : CMP_ALWAYS;
        if (uiFunction != m_uiLastDepthFunction)
        {
            SetRenderState(RS_ZFUNC, uiFunction);
            m_uiLastDepthFunction = uiFunction;
        }
    }

    const NiFogProperty* pkFog = static_cast<const NiFogProperty*>(pkState->GetProperty(NiProperty::FOG));
    // Fog is recognised by address, so the start and end distances are not worked out again while
    // the same property keeps coming.
    if (pkFog && pkFog != m_pkLastFog)
        ApplyFog(pkFog);
    if (pkFog)
    {
        // The colour is compared by value on every call, so a new colour in the same property
        // still gets through.
        const std::uint32_t uiColor = NiD3DCommon::PackRGB(pkFog->GetFogColor());
        if (uiColor != m_uiFogColor)
        {
            m_uiFogColor = uiColor;
            SetRenderState(RS_FOGCOLOR, uiColor);
        }
    }

    DitherSpecularStates(pkState, akStates);
    SendStates(*this, akStates);

    if (const NiStencilProperty* pkStencil =
            static_cast<const NiStencilProperty*>(pkState->GetProperty(NiProperty::STENCIL)))
    {
        if (pkStencil->GetStencilOn())
        {
            // Sent every time, whatever the cache holds.
            const std::uint32_t auiStates[7][2] = {
                {RS_STENCILENABLE, 1},
                {RS_STENCILFUNC, StencilFunction(static_cast<unsigned int>(pkStencil->GetStencilFunction()))},
                {RS_STENCILREF, pkStencil->GetStencilReference()},
                {RS_STENCILMASK, pkStencil->GetStencilMask()},
                {RS_STENCILFAIL, StencilOperation(static_cast<unsigned int>(pkStencil->GetStencilFailAction()))},
                {RS_STENCILZFAIL,
                 StencilOperation(static_cast<unsigned int>(pkStencil->GetStencilPassZFailAction()))},
                {RS_STENCILPASS, StencilOperation(static_cast<unsigned int>(pkStencil->GetStencilPassAction()))}};
            for (const auto& kState : auiStates)
            {
                // These calls bypass SetRenderState, so the cache is updated by hand; otherwise a
                // later SetRenderState would compare with a stale value and could skip a needed
                // change.
                m_abKnown[kState[0]] = true;
                m_auiStates[kState[0]] = kState[1];
                m_pkDevice->SetRenderState(kState[0], kState[1]);
            }
            m_bStencilOn = true;
        }
        else if (m_bStencilOn)
        {
            m_abKnown[RS_STENCILENABLE] = true;
            m_auiStates[RS_STENCILENABLE] = 0;
            m_pkDevice->SetRenderState(RS_STENCILENABLE, 0);
            m_bStencilOn = false;
        }
        // The draw mode is kept in the stencil property, so culling is set here whether or not the
        // stencil test is on.
        SetRenderState(RS_CULLMODE, CullMode(static_cast<unsigned int>(pkStencil->GetDrawMode()), m_bMirrored));
    }

    ApplyMaterial(static_cast<NiMaterialProperty*>(pkState->GetProperty(NiProperty::MATERIAL)));
}

void NiDX7RenderStateManager::ApplyAlpha(const NiAlphaProperty* pkAlpha)
{
    if (!pkAlpha || pkAlpha == m_pkLastAlpha)
        return;
    m_pkLastAlpha = pkAlpha;
    RenderStateValue akStates[ALPHA_STATE_MAX];
    // AlphaRenderStates fills the array before SendStates runs, and its result tells how many
    // entries to send.
    SendStates(*this, akStates, AlphaRenderStates(pkAlpha, akStates));
}

void NiDX7RenderStateManager::ApplyFog(const NiFogProperty* pkFog)
{
    // Remembered before the on/off test, so a property with fog off is not processed again either.
    m_pkLastFog = pkFog;
    if (!pkFog->GetFog())
    {
        SetRenderState(RS_FOGENABLE, 0);
        return;
    }
    SetRenderState(RS_FOGENABLE, 1);
    // Far 1000, range 900, depth 0.5 and a fog factor of 1 give a start of 1000 - 450 = 550 and an
    // end of 1000 + 450 = 1450.
    const float fStart = m_fFar - pkFog->GetDepth() * m_fRange;
    const float fEnd = m_fFar + pkFog->GetDepth() * m_fRange * m_fFogFactor;
    if (fStart != m_fFogStart)
    {
        m_fFogStart = fStart;
        SetRenderState(RS_FOGSTART, FloatBits(fStart));
    }
    if (fEnd != m_fFogEnd)
    {
        m_fFogEnd = fEnd;
        SetRenderState(RS_FOGEND, FloatBits(fEnd));
    }
    const bool bPerPixel = (m_uiFlags & PER_PIXEL_FOG) != 0;
    switch (pkFog->GetFogFunction())
    {
        case NiFogProperty::FOG_Z_LINEAR:
            // The fog modes change only when coming back from range fog; otherwise the ones
            // already set are kept.
            if (m_bRangeFog)
            {
                if (bPerPixel)
                {
                    SetRenderState(RS_FOGTABLEMODE, FOG_LINEAR);
                    SetRenderState(RS_FOGVERTEXMODE, FOG_NONE);
                }
                else
                {
                    SetRenderState(RS_FOGVERTEXMODE, FOG_LINEAR);
                }
            }
            SetRenderState(RS_RANGEFOGENABLE, 0);
            m_bRangeFog = false;
            break;
        case NiFogProperty::FOG_RANGE_SQ:
            // Direct3D computes range fog per vertex, so table fog has to be turned off and vertex
            // fog take over.
            if (!m_bRangeFog && bPerPixel)
            {
                SetRenderState(RS_FOGTABLEMODE, FOG_NONE);
                SetRenderState(RS_FOGVERTEXMODE, FOG_LINEAR);
            }
            SetRenderState(RS_RANGEFOGENABLE, 1);
            m_bRangeFog = true;
            break;
        // Any other fog function undoes the enable sent at the top of this method.
        default: SetRenderState(RS_FOGENABLE, 0); break;
    }
}

// Keeps one record per material index and refills it when the revision differs. The device gets
// the material when the record was refilled, when another record was current, or when the dirty
// flag was left set.
void NiDX7RenderStateManager::ApplyMaterial(NiMaterialProperty* pkMaterial)
{
    if (!pkMaterial)
        return;
    auto kFound = m_kMaterials.find(pkMaterial->GetIndex());
    bool bFilled = false;
    if (kFound == m_kMaterials.end())
    {
        kFound = m_kMaterials.emplace(pkMaterial->GetIndex(), NiDX7MaterialRecord()).first;
        // A new record is always filled, since its initial revision might happen to equal the
        // material's.
        bFilled = true;
    }
    NiDX7MaterialRecord& kRecord = kFound->second;
    if (bFilled || kRecord.m_uiRevision != pkMaterial->GetRevisionID())
    {
        NiD3DCommon::FillMaterial(kRecord.m_kMaterial, pkMaterial);
        kRecord.m_uiRevision = pkMaterial->GetRevisionID();
        bFilled = true;
    }
    if (bFilled || &kRecord != m_pkCurrentMaterial)
    {
        // This is the address of a record inside the container, so records must not move when
        // others are added.
        m_pkCurrentMaterial = &kRecord;
        m_bMaterialDirty = true;
    }
    if (m_bMaterialDirty)
    {
        m_pkDevice->SetMaterial(kRecord.m_kMaterial);
        m_bMaterialDirty = false;
    }
}

void NiDX7RenderStateManager::PurgeMaterial(NiMaterialProperty* pkMaterial)
{
    auto kFound = m_kMaterials.find(pkMaterial->GetIndex());
    if (kFound == m_kMaterials.end())
        return;
    // The pointer is cleared before the record goes; a later record at the same address could
    // otherwise pass for the current one and not be sent.
    if (&kFound->second == m_pkCurrentMaterial)
    {
        m_pkCurrentMaterial = nullptr;
        m_bMaterialDirty = true;
    }
    m_kMaterials.erase(kFound);
}

void NiDX7RenderStateManager::SetNormalizeNormals(float fScale)
{
    // Scaling changes the length of normals and with it the lighting. Scales within about one
    // percent of 1 are left alone: 1.005 sends 0, 2.0 sends 1.
    SetRenderState(RS_NORMALIZENORMALS, (fScale < 0.99f || fScale > 1.01f) ? 1 : 0);
}

unsigned int NiDX7RenderStateManager::UseWBuffer(bool bUse)
{
    // Asking for a w-buffer the device lacks falls back to the z-buffer, and the return value
    // tells the caller which one was set.
    const unsigned int uiValue = (bUse && (m_uiFlags & WBUFFER_POSSIBLE)) ? ZB_USEW : ZB_TRUE;
    SetRenderState(RS_ZENABLE, uiValue);
    return uiValue;
}

// Only stores the values. They reach the device at the next ApplyFog, which for an unchanged fog
// property needs ForgetLastProperties first.
void NiDX7RenderStateManager::SetCameraRange(float fNear, float fFar, float fRange)
{
    m_fNear = fNear;
    m_fFar = fFar;
    m_fRange = fRange;
}

void NiDX7RenderStateManager::SetFogFactor(float fValue)
{
    // Keeps the division below from dividing by zero or turning negative.
    if (fValue <= 0.0f)
        fValue = 0.00001f;
    m_fFogScale = fValue;
    // fValue is the share of linear fog reached at the far distance. For 0.5 the factor is 1, so
    // fog runs as far beyond the far distance as it began before it; for 1 the factor is 0 and fog
    // ends exactly there.
    m_fFogFactor = 1.0f / fValue - 1.0f;
}

// Clears only the remembered addresses. The state cache stays, so reapplying the same properties
// sends just the values that differ.
void NiDX7RenderStateManager::ForgetLastProperties()
{
    m_pkLastAlpha = nullptr;
    m_pkLastFog = nullptr;
}

unsigned int NiDX7RenderStateManager::ValidateStates(const NiPropertyState* pkState) const
{
    unsigned int uiMask = 0;
    const NiAlphaProperty* pkAlpha = static_cast<const NiAlphaProperty*>(pkState->GetProperty(NiProperty::ALPHA));
    if (pkAlpha && (pkAlpha->GetFlags() & 0x0001))
    {
        // An index beyond the table is in neither mask.
        const unsigned int uiSource = (pkAlpha->GetFlags() >> 1) & 0xF;
        // Flags of 0x00ED have blending on, source index 6 in bits 1 to 4 and destination index 7
        // in bits 5 to 8.
        const unsigned int uiDest = (pkAlpha->GetFlags() >> 5) & 0xF;
        if (!(m_uiSourceBlendMask & (1u << uiSource)) || !(m_uiDestBlendMask & (1u << uiDest)))
            uiMask |= INVALID_BLEND;
    }
    const NiTexturingProperty* pkTexturing =
        static_cast<const NiTexturingProperty*>(pkState->GetProperty(NiProperty::TEXTURING));
    if (pkTexturing)
    {
        // Modulate depends on the device's capability bit, while modes 3 and 4 are reported on
        // every device.
        const int iApply = pkTexturing->GetApplyMode();
        if ((iApply == NiTexturingProperty::APPLY_MODULATE && !(m_kCaps.dwTextureBlendCaps & PTBLENDCAPS_MODULATEALPHA)) ||
            iApply == 3 || iApply == 4)
            uiMask |= INVALID_APPLY_MODE;
    }
    const NiStencilProperty* pkStencil =
        static_cast<const NiStencilProperty*>(pkState->GetProperty(NiProperty::STENCIL));
    // A stencil property that is switched off is accepted even without a stencil buffer.
    if (pkStencil && pkStencil->GetStencilOn() && !(m_uiFlags & STENCIL_PRESENT))
        uiMask |= INVALID_STENCIL;
    return uiMask;
}
