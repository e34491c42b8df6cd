/*
 * Puts properties into a NiPropertyState, applies it through the render state manager and checks
 * which states and materials reach a fake DirectX 7 device. It also checks the mask with which
 * ValidateStates reports what the device cannot draw. StateFixture creates the manager from chosen
 * capabilities, sets the camera range and clears the log, so the cases see only what Apply sends.
 * The manager skips most values the device already has, so a missing log line often means
 * "unchanged" rather than "not handled".
 */
#include "tests/libs/engine/render/dx7/fake_dx7.h"

#include "libs/engine/core/properties/NiAlphaProperty.h"
#include "libs/engine/core/properties/NiFogProperty.h"
#include "libs/engine/core/properties/NiMaterialProperty.h"
#include "libs/engine/core/properties/NiPropertyState.h"
#include "libs/engine/core/properties/NiStencilProperty.h"
#include "libs/engine/core/properties/NiTexturingProperty.h"
#include "libs/engine/core/properties/NiZBufferProperty.h"
#include "libs/engine/render/common/NiD3DPropertyTables.h"
#include "libs/engine/render/dx7/NiDX7RenderStateManager.h"

#include <doctest/doctest.h>

#include <cstring>

using namespace NiDD7;

namespace
{
// Builds the line the fake device logs, with both numbers in decimal. The checks compare text, so
// this must keep the fake's format.
std::string RS(unsigned int uiState, unsigned int uiValue)
{
    return "SetRenderState " + std::to_string(uiState) + " " + std::to_string(uiValue);
}

// Direct3D 7 takes float states as the raw bits of the float in a 32-bit word. A plain conversion
// would turn 6.0f into the integer 6, which is a different value.
unsigned int Bits(float fValue)
{
    unsigned int uiBits;
    std::memcpy(&uiBits, &fValue, sizeof(uiBits));
    return uiBits;
}

struct StateFixture
{
    // By default the device has no raster capabilities, so no table fog and no w-buffer, and no
    // stencil buffer.
    explicit StateFixture(unsigned int uiRasterCaps = 0, bool bStencil = false)
        : pkDevice(new FakeDevice7(kWorld))
    {
        DeviceDesc kCaps = FakeHardwareCaps(false);
        kCaps.dwRasterCaps = uiRasterCaps;
        // Everything but the saturated source alpha.
        kCaps.dwSrcBlendCaps = 0x3FF;
        spState = NiDX7RenderStateManager::Create(pkDevice, kCaps, true, true, bStencil);
        // Near 1 and far 11, 10 apart; the fog case works out its expected start and end from
        // these.
        spState->SetCameraRange(1.0f, 11.0f, 10.0f);
        spProperties = new NiPropertyState();
        // Creation sends the default states, which would otherwise be counted as sent by Apply.
        kWorld.m_kLog.clear();
    }
    ~StateFixture()
    {
        // The manager was made on the device, so it goes before the device reference is released.
        spState = nullptr;
        pkDevice->Release();
    }
    void Apply() { spState->ApplyPropertyState(spProperties); }

    // Must stay ahead of pkDevice, whose initialiser uses it.
    FakeDX7World kWorld;
    FakeDevice7* pkDevice;
    NiDX7RenderStateManagerPtr spState;
    NiPropertyStatePtr spProperties;
};
} // namespace

TEST_CASE("render states: creation defaults, and applying the same state twice sends nothing")
{
    // These capabilities decide three of the values below: table fog becomes linear, the w-buffer
    // is marked as possible, and the depth state selects it.
    StateFixture kFixture(PRASTERCAPS_FOGTABLE | PRASTERCAPS_WFOG | PRASTERCAPS_WBUFFER);
    CHECK(kFixture.spState->GetFlags() == (NiDX7RenderStateManager::PER_PIXEL_FOG |
                                           NiDX7RenderStateManager::VIDEO_MEMORY |
                                           NiDX7RenderStateManager::ZBUFFER_PRESENT |
                                           NiDX7RenderStateManager::WBUFFER_POSSIBLE));
    CHECK(kFixture.spState->GetRenderState(RS_FOGTABLEMODE) == FOG_LINEAR);
    CHECK(kFixture.spState->GetRenderState(RS_ZENABLE) == ZB_USEW);
    CHECK(kFixture.spState->GetRenderState(RS_CULLMODE) == NiD3DCommon::CULL_CW);
    CHECK(kFixture.spState->GetSourceBlendMask() == 0x3FF);
    CHECK(kFixture.spState->GetDestBlendMask() == 0x7FF);

    kFixture.Apply();
    // The log is not cleared from here on, so an equal size later proves that no call at all was
    // added.
    const size_t uiFirst = kFixture.kWorld.m_kLog.size();
    CHECK(kFixture.kWorld.Count("SetMaterial") == 1);
    kFixture.Apply();
    CHECK(kFixture.kWorld.m_kLog.size() == uiFirst);

    // A new frame sends the alpha and fog properties again, but only what changed reaches the
    // device.
    kFixture.spState->ForgetLastProperties();
    kFixture.Apply();
    CHECK(kFixture.kWorld.m_kLog.size() == uiFirst);
}

TEST_CASE("render states: alpha blending with the blend index checked against the table")
{
    // Flags given to the alpha property, the two factors the device should end up with, and the
    // mask ValidateStates should return.
    struct Case
    {
        unsigned short usFlags;
        unsigned int uiSource;
        unsigned int uiDest;
        unsigned int uiMask;
    };
    // Bit 0 switches blending on, the source index starts at bit 1 and the destination index at
    // bit 5. The shifts bind tighter than the |, so 0x0001 | 10 << 1 is blending on, source 10,
    // destination 0. Index 0 is ONE.
    const Case akCases[] = {
        // ONE, ONE
        {0x0001, NiD3DCommon::BLEND_ONE, NiD3DCommon::BLEND_ONE, 0},
        // SRCALPHASAT as source: a factor the device lacks
        {0x0001 | 10 << 1, NiD3DCommon::BLEND_SRCALPHASAT, NiD3DCommon::BLEND_ONE, 0x2},
        // 15 and 12 name no factor: the property's defaults, reported as not drawable
        {0x0001 | 15 << 1 | 12 << 5, NiD3DCommon::BLEND_SRCALPHA, NiD3DCommon::BLEND_INVSRCALPHA, 0x2},
    };
    for (const Case& kCase : akCases)
    {
        CAPTURE(kCase.usFlags);
        // A new manager for each row, so that no value kept from the row before can satisfy a
        // check.
        StateFixture kFixture;
        NiPointer<NiAlphaProperty> spAlpha = new NiAlphaProperty();
        spAlpha->SetFlags(kCase.usFlags);
        kFixture.spProperties->SetProperty(spAlpha);
        kFixture.Apply();
        CHECK(kFixture.spState->GetRenderState(RS_ALPHABLENDENABLE) == 1);
        // A factor the device lacks is still sent as asked and only reported through the mask. An
        // index that names no factor is replaced by the default, and reported as well.
        CHECK(kFixture.spState->GetRenderState(RS_SRCBLEND) == kCase.uiSource);
        CHECK(kFixture.spState->GetRenderState(RS_DESTBLEND) == kCase.uiDest);
        CHECK(kFixture.spState->ValidateStates(kFixture.spProperties) == kCase.uiMask);
    }

    StateFixture kFixture;
    NiPointer<NiAlphaProperty> spAlpha = new NiAlphaProperty();
    spAlpha->SetAlphaTesting(true);
    spAlpha->SetTestMode(NiProperty::TEST_GREATER);
    spAlpha->SetTestRef(128);
    kFixture.spProperties->SetProperty(spAlpha);
    kFixture.Apply();
    CHECK(kFixture.kWorld.Has(RS(RS_ALPHATESTENABLE, 1)));
    CHECK(kFixture.kWorld.Has(RS(RS_ALPHAFUNC, NiD3DCommon::CMP_GREATER)));
    CHECK(kFixture.kWorld.Has(RS(RS_ALPHAREF, 128)));
}

TEST_CASE("render states: depth test, stencil, culling and the other mask bits")
{
    StateFixture kFixture;
    FakeDX7World& kWorld = kFixture.kWorld;
    NiPointer<NiZBufferProperty> spZ = new NiZBufferProperty();
    spZ->SetZBufferTest(false);
    spZ->SetTestFunction(NiProperty::TEST_GREATER);
    kFixture.spProperties->SetProperty(spZ);
    kFixture.Apply();
    // A test switched off is ALWAYS (the value already sent at creation), never the z-enable.
    CHECK(kWorld.Count(RS(RS_ZFUNC, 0).substr(0, 18)) == 0);
    CHECK(kWorld.Count(RS(RS_ZENABLE, 0).substr(0, 17)) == 0);
    NiPointer<NiZBufferProperty> spTested = new NiZBufferProperty();
    spTested->SetZBufferTest(true);
    spTested->SetTestFunction(NiProperty::TEST_GREATER);
    // Replaces the first property instead of editing it, so the manager sees a different object as
    // well as a different test.
    kFixture.spProperties->SetProperty(spTested);
    kFixture.Apply();
    CHECK(kWorld.Last("SetRenderState 23 ") == RS(RS_ZFUNC, NiD3DCommon::CMP_GREATER));

    NiPointer<NiStencilProperty> spStencil = new NiStencilProperty();
    spStencil->SetStencilOn(true);
    spStencil->SetStencilReference(5);
    // Drawing the clockwise faces means culling the counter-clockwise ones, hence CULL_CCW below.
    spStencil->SetDrawMode(NiStencilProperty::DRAW_CW);
    kFixture.spProperties->SetProperty(spStencil);
    kWorld.m_kLog.clear();
    // Applied twice on purpose: the counts tell states sent on each Apply (2) from states sent on
    // change (1).
    kFixture.Apply();
    kFixture.Apply();
    // The stencil states go out every time; culling only on change.
    CHECK(kWorld.Count(RS(RS_STENCILREF, 5)) == 2);
    CHECK(kWorld.Count(RS(RS_CULLMODE, NiD3DCommon::CULL_CCW)) == 1);
    // No stencil buffer on this device.
    CHECK(kFixture.spState->ValidateStates(kFixture.spProperties) == NiDX7RenderStateManager::INVALID_STENCIL);
    // Mirrored, the clockwise faces are culled.
    kFixture.spState->SetMirrored(true);
    kFixture.Apply();
    CHECK(kWorld.Last("SetRenderState 22 ") == RS(RS_CULLMODE, NiD3DCommon::CULL_CW));
    spStencil->SetStencilOn(false);
    kWorld.m_kLog.clear();
    kFixture.Apply();
    // With stencil off, the second Apply sends nothing more, unlike the enabled case above.
    kFixture.Apply();
    CHECK(kWorld.Count(RS(RS_STENCILENABLE, 0)) == 1);

    NiPointer<NiTexturingProperty> spTexturing = new NiTexturingProperty();
    // Apply modes 3 and 4 have no Direct3D 7 form.
    spTexturing->SetApplyMode(3);
    kFixture.spProperties->SetProperty(spTexturing);
    // Tests one bit and leaves the rest of the mask open.
    CHECK((kFixture.spState->ValidateStates(kFixture.spProperties) & NiDX7RenderStateManager::INVALID_APPLY_MODE) != 0);
}

TEST_CASE("render states: fog range from the camera and the fog scale")
{
    struct Case
    {
        float fScale;
        float fEnd;
    };
    // Near 1, far 11, depth 0.5: start 6; the end moves with 1 / scale - 1.
    const Case akCases[] = {{1.0f, 11.0f}, {0.5f, 16.0f}, {0.25f, 26.0f}};
    for (const Case& kCase : akCases)
    {
        CAPTURE(kCase.fScale);
        StateFixture kFixture;
        kFixture.spState->SetFogFactor(kCase.fScale);
        NiPointer<NiFogProperty> spFog = new NiFogProperty();
        spFog->SetFog(true);
        spFog->SetDepth(0.5f);
        spFog->SetFogColor(NiColor(1.0f, 0.5f, 0.0f));
        kFixture.spProperties->SetProperty(spFog);
        kFixture.Apply();
        CHECK(kFixture.kWorld.Has(RS(RS_FOGENABLE, 1)));
        CHECK(kFixture.kWorld.Has(RS(RS_FOGSTART, Bits(6.0f))));
        CHECK(kFixture.kWorld.Has(RS(RS_FOGEND, Bits(kCase.fEnd))));
        // Red 1, green 0.5 and blue 0 pack to FF, 80 and 00, with no alpha byte set.
        CHECK(kFixture.kWorld.Has(RS(RS_FOGCOLOR, 0xFF8000)));
    }

    // This device has table fog. The range function has to switch it off and turn on range-based
    // fog instead; since the log was cleared after creation, the FOG_NONE found below was sent by
    // Apply.
    StateFixture kFixture(PRASTERCAPS_FOGTABLE | PRASTERCAPS_WFOG);
    NiPointer<NiFogProperty> spRange = new NiFogProperty();
    spRange->SetFog(true);
    spRange->SetFogFunction(NiFogProperty::FOG_RANGE_SQ);
    kFixture.spProperties->SetProperty(spRange);
    kFixture.Apply();
    CHECK(kFixture.kWorld.Has(RS(RS_FOGTABLEMODE, FOG_NONE)));
    CHECK(kFixture.kWorld.Has(RS(RS_RANGEFOGENABLE, 1)));
    NiPointer<NiFogProperty> spVertexAlpha = new NiFogProperty();
    spVertexAlpha->SetFog(true);
    spVertexAlpha->SetFogFunction(NiFogProperty::FOG_VERTEX_ALPHA);
    kFixture.spProperties->SetProperty(spVertexAlpha);
    kFixture.Apply();
    // Fog by vertex alpha leaves the device's own fog off, even though the property has fog on.
    // Last is used because the property before it had switched fog on.
    CHECK(kFixture.kWorld.Last("SetRenderState 28 ") == RS(RS_FOGENABLE, 0));
}

TEST_CASE("render states: materials are kept by index and re-sent when they change")
{
    StateFixture kFixture;
    FakeDX7World& kWorld = kFixture.kWorld;
    NiPointer<NiMaterialProperty> spRed = new NiMaterialProperty();
    spRed->SetDiffuseColor(NiColor(1.0f, 0.0f, 0.0f));
    NiPointer<NiMaterialProperty> spBlue = new NiMaterialProperty();
    spBlue->SetDiffuseColor(NiColor(0.0f, 0.0f, 1.0f));
    kFixture.spProperties->SetProperty(spRed);
    kFixture.Apply();
    // The same material again must not be sent a second time.
    kFixture.Apply();
    CHECK(kWorld.Count("SetMaterial") == 1);
    CHECK(kFixture.pkDevice->m_kMaterial.Diffuse.r == 1.0f);
    kFixture.spProperties->SetProperty(spBlue);
    kFixture.Apply();
    CHECK(kWorld.Count("SetMaterial") == 2);
    CHECK(kFixture.pkDevice->m_kMaterial.Diffuse.b == 1.0f);
    spBlue->SetAlpha(0.5f);
    // The property object is the same one as in the last Apply, so the raised revision ID is what
    // marks its record as out of date.
    spBlue->IncRevisionID();
    kFixture.Apply();
    CHECK(kWorld.Count("SetMaterial") == 3);
    CHECK(kFixture.pkDevice->m_kMaterial.Diffuse.a == 0.5f);
    // Purged: the next use fills a new record.
    kFixture.spState->PurgeMaterial(spBlue);
    kFixture.Apply();
    CHECK(kWorld.Count("SetMaterial") == 4);
}
