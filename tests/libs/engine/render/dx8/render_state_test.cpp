/*
 * Checks the cache that stands between the engine's properties and the Direct3D device. Each case
 * builds a cache over a fake device, which logs the calls it gets as text, then writes states
 * directly or applies property objects. The log shows what was really sent, while the cache's
 * getters show what it believes the device holds. The two are checked together because a skipped
 * call is right only if the cached value is already true. Clearing the log just before a step
 * limits the check to that step.
 */
#include "libs/engine/core/properties/NiAlphaProperty.h"
#include "libs/engine/core/properties/NiFogProperty.h"
#include "libs/engine/core/properties/NiMaterialProperty.h"
#include "libs/engine/core/properties/NiPropertyState.h"
#include "libs/engine/core/properties/NiStencilProperty.h"
#include "libs/engine/core/properties/NiZBufferProperty.h"
#include "libs/engine/render/dx8/NiDX8Float.h"
#include "libs/engine/render/dx8/NiDX8RenderState.h"
#include "tests/libs/engine/render/dx8/fake_dx8.h"

#include <doctest/doctest.h>

using namespace NiD3D;

namespace
{
// Builds the log line of one render-state call; RS(22, 2) is "SetRenderState 22 2". A changed log
// format in the fake device has to be matched here.
std::string RS(unsigned int uiState, unsigned int uiValue)
{
    return "SetRenderState " + std::to_string(uiState) + " " + std::to_string(uiValue);
}

// Owns one device and one cache over it. The log is left as creation filled it, since the first
// case checks those very calls; other cases clear it themselves when they compare it.
struct CacheFixture
{
    // With the default raster capabilities of 0 the cache finds neither table fog nor a w-buffer,
    // so cases about those must pass the bits.
    CacheFixture(bool bStencil = false, unsigned int uiRasterCaps = 0)
        : pkDevice(new FakeDevice(64, 64, FMT_X8R8G8B8, FMT_D24S8))
    {
        Caps kCaps = {};
        kCaps.DeviceType = DEVTYPE_HAL;
        kCaps.RasterCaps = uiRasterCaps;
        spState = NiDX8RenderState::Create(pkDevice, kCaps, true, true, false, bStencil);
    }
    ~CacheFixture()
    {
        // The cache has to go first, because the device reference is given back on the next line
        // while the member itself would be destroyed only later.
        spState = nullptr;
        pkDevice->Release();
    }
    FakeDevice* pkDevice;
    NiDX8RenderStatePtr spState;
};
} // namespace

TEST_CASE("render-state cache: creation sends only what differs from the defaults")
{
    // The comparison is exact, order included. The z-enable line must stay last, because the
    // stencil half below makes its own list by cutting off the final entry.
    const std::vector<std::string> kExpected = {
        RS(RS_CULLMODE, CULL_CW),         RS(RS_MULTISAMPLEANTIALIAS, 0),
        RS(RS_SRCBLEND, BLEND_SRCALPHA),  RS(RS_DESTBLEND, BLEND_INVSRCALPHA),
        RS(RS_ZFUNC, CMP_ALWAYS),         RS(RS_ZWRITEENABLE, 0),
        RS(RS_FOGVERTEXMODE, FOG_LINEAR), RS(RS_NORMALIZENORMALS, 1),
        RS(RS_ZENABLE, ZB_TRUE)};
    {
        CacheFixture kFixture;
        // Nothing was cleared before this, so the log holds the creation calls and no others.
        CHECK(kFixture.pkDevice->m_kLog == kExpected);
    }
    // With a stencil buffer the z-enable default is already on.
    CacheFixture kStencil(true);
    std::vector<std::string> kWithoutZ(kExpected.begin(), kExpected.end() - 1);
    CHECK(kStencil.pkDevice->m_kLog == kWithoutZ);
    CHECK((kStencil.spState->GetFlags() & NiDX8RenderState::STENCIL_PRESENT) != 0);
}

TEST_CASE("render-state cache: repeats are dropped and a reset restores the defaults")
{
    CacheFixture kFixture;
    FakeDevice& kDevice = *kFixture.pkDevice;
    NiDX8RenderState& kState = *kFixture.spState;
    kDevice.m_kLog.clear();

    kState.SetRenderState(RS_LIGHTING, 1); // the default
    kState.SetRenderState(RS_AMBIENT, 0x11223344);
    kState.SetRenderState(RS_AMBIENT, 0x11223344);
    // Stage 1 starts disabled, so this write is dropped. The next one changes it to modulate and
    // is sent as type 1, value 4; its repeat is dropped again.
    kState.SetTextureStageState(1, TSS_COLOROP, TOP_DISABLE); // the default of stages 1-7
    kState.SetTextureStageState(1, TSS_COLOROP, TOP_MODULATE);
    kState.SetTextureStageState(1, TSS_COLOROP, TOP_MODULATE);
    CHECK(kDevice.m_kLog ==
          std::vector<std::string>{RS(RS_AMBIENT, 0x11223344), "SetTextureStageState 1 1 4"});
    // The default coordinate index is the stage's own number, and only stage 0 starts with a
    // modulating colour operation.
    CHECK(kState.GetTextureStageState(3, TSS_TEXCOORDINDEX) == 3);
    CHECK(kState.GetTextureStageState(0, TSS_COLOROP) == TOP_MODULATE);
    // Number 6 has no entry in the cache, which answers with a marker instead of a value.
    CHECK(kState.GetRenderState(6) == NiDX8RenderState::NO_STATE);

    // After a reset the cache holds the defaults again: the reset's own states are sent anew
    // and a write of the old value reaches the device once more.
    kDevice.m_kLog.clear();
    kState.ResetDeviceStates();
    // Nine is the length of the creation list in the case above; a state added there changes this
    // number too.
    CHECK(kDevice.Lines("SetRenderState").size() == 9);
    CHECK(kState.GetRenderState(RS_AMBIENT) == 0);
    CHECK(kState.GetTextureStageState(1, TSS_COLOROP) == TOP_DISABLE);
    kDevice.m_kLog.clear();
    // This is the value sent before the reset. It gets through only because the cached ambient
    // colour went back to 0; a cache that kept the old value would drop it and leave the device
    // wrong.
    kState.SetRenderState(RS_AMBIENT, 0x11223344);
    CHECK(kDevice.m_kLog.size() == 1);
}

TEST_CASE("render-state cache: a property state applied twice reaches the device once")
{
    CacheFixture kFixture;
    FakeDevice& kDevice = *kFixture.pkDevice;
    NiPropertyStatePtr spProperties = new NiPropertyState();
    NiPointer<NiAlphaProperty> spAlpha = new NiAlphaProperty();
    spAlpha->SetAlphaBlending(true);
    // Creation set source alpha and inverse source alpha, so factor one differs on both sides and
    // each must cause a call.
    spAlpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_ONE);
    spAlpha->SetDestBlendMode(NiAlphaProperty::ALPHA_ONE);
    spAlpha->SetAlphaTesting(true);
    spAlpha->SetTestMode(NiProperty::TEST_GREATER);
    spAlpha->SetTestRef(128);
    spProperties->SetProperty(spAlpha);
    NiPointer<NiZBufferProperty> spZ = new NiZBufferProperty();
    // Testing off with writing on separates the two states: the compare function is already ALWAYS
    // and needs no call, while the write flag goes from 0 to 1.
    spZ->SetZBufferTest(false);
    spZ->SetZBufferWrite(true);
    spProperties->SetProperty(spZ);
    NiPointer<NiMaterialProperty> spMaterial = new NiMaterialProperty();
    spMaterial->SetDiffuseColor(NiColor(1.0f, 0.5f, 0.25f));
    spProperties->SetProperty(spMaterial);

    kDevice.m_kLog.clear();
    kFixture.spState->ApplyProperties(spProperties);
    CHECK(kDevice.Lines(RS(RS_ALPHABLENDENABLE, 1)).size() == 1);
    CHECK(kDevice.Lines(RS(RS_SRCBLEND, BLEND_ONE)).size() == 1);
    CHECK(kDevice.Lines(RS(RS_DESTBLEND, BLEND_ONE)).size() == 1);
    CHECK(kDevice.Lines(RS(RS_ALPHAFUNC, CMP_GREATER)).size() == 1);
    CHECK(kDevice.Lines(RS(RS_ALPHAREF, 128)).size() == 1);
    CHECK(kDevice.Lines(RS(RS_ZWRITEENABLE, 1)).size() == 1);
    // The test switched off is ALWAYS; z-enable stays as creation set it.
    CHECK(kFixture.spState->GetRenderState(RS_ZFUNC) == CMP_ALWAYS);
    CHECK(kDevice.Lines(RS(RS_ZENABLE, 0)).empty());
    CHECK(kDevice.Lines("SetMaterial").size() == 1);
    CHECK(kDevice.m_kMaterial.Diffuse.g == doctest::Approx(0.5f));

    kDevice.m_kLog.clear();
    kFixture.spState->ApplyProperties(spProperties);
    // An empty log covers the material as well, which is no render state and needs its own check
    // for being current.
    CHECK(kDevice.m_kLog.empty());

    // A new material revision is sent; another material in between makes the first one
    // current again with a call.
    spMaterial->SetAlpha(0.5f);
    kFixture.spState->ApplyProperties(spProperties);
    CHECK(kDevice.Lines("SetMaterial").size() == 1);
    NiPropertyStatePtr spOther = new NiPropertyState();
    // The empty property state displaces the material. The log is cleared after this, so the count
    // below covers only the return to the first one.
    kFixture.spState->ApplyProperties(spOther);
    kDevice.m_kLog.clear();
    kFixture.spState->ApplyProperties(spProperties);
    CHECK(kDevice.Lines("SetMaterial").size() == 1);
    kFixture.spState->PurgeMaterial(spMaterial);
    // Purging takes the renderer's record off the material, so the property keeps no pointer to
    // data that is gone.
    CHECK(spMaterial->GetRendererData() == nullptr);
}

TEST_CASE("render-state cache: the alpha property is skipped by identity until the frame forgets it")
{
    CacheFixture kFixture;
    FakeDevice& kDevice = *kFixture.pkDevice;
    NiPointer<NiAlphaProperty> spAlpha = new NiAlphaProperty();
    spAlpha->SetAlphaBlending(true);
    kFixture.spState->ApplyAlpha(spAlpha);
    // The same object is changed in place. The cache compares the pointer and not the contents, so
    // the next apply sends nothing although blending is now off.
    spAlpha->SetAlphaBlending(false);
    kDevice.m_kLog.clear();
    kFixture.spState->ApplyAlpha(spAlpha);
    CHECK(kDevice.m_kLog.empty());
    // Forgetting the pointer makes the next apply read the property again. Only the blend switch
    // then differs from the cached states, hence the single line.
    kFixture.spState->ForgetAlpha();
    kFixture.spState->ApplyAlpha(spAlpha);
    CHECK(kDevice.m_kLog == std::vector<std::string>{RS(RS_ALPHABLENDENABLE, 0)});
}

TEST_CASE("render-state cache: indices outside the tables map to defined states")
{
    struct Case
    {
        // Bit 0 switches blending on. The first case is 1 + 20 + 288 = 309: shifted right by 1 its
        // low four bits are 10, shifted right by 5 they are 9.
        unsigned short usAlphaFlags;
        // A source index without a factor becomes source alpha, and a destination index becomes
        // inverse source alpha, each side on its own: in the second case 11 falls back while 2 is
        // still honoured.
        unsigned int uiSrc;
        unsigned int uiDest;
    };
    // Blend bits 1-4 and 5-8 hold 0-15; 11-15 name no factor.
    const Case kCases[] = {
        {static_cast<unsigned short>(1 | 10 << 1 | 9 << 5), BLEND_SRCALPHASAT, BLEND_INVDESTALPHA},
        {static_cast<unsigned short>(1 | 11 << 1 | 2 << 5), BLEND_SRCALPHA, BLEND_SRCCOLOR},
        {static_cast<unsigned short>(1 | 15 << 1 | 15 << 5), BLEND_SRCALPHA, BLEND_INVSRCALPHA},
        {static_cast<unsigned short>(1 | 0 << 1 | 13 << 5), BLEND_ONE, BLEND_INVSRCALPHA},
    };
    for (const Case& kCase : kCases)
    {
        // A fresh cache per case keeps the factors of one case from standing in for those of the
        // next.
        CacheFixture kFixture;
        NiPointer<NiAlphaProperty> spAlpha = new NiAlphaProperty();
        spAlpha->SetFlags(kCase.usAlphaFlags);
        kFixture.spState->ApplyAlpha(spAlpha);
        CAPTURE(kCase.usAlphaFlags);
        CHECK(kFixture.spState->GetRenderState(RS_SRCBLEND) == kCase.uiSrc);
        CHECK(kFixture.spState->GetRenderState(RS_DESTBLEND) == kCase.uiDest);
    }

    // Stencil and z enumerations come from scene files as raw words.
    CacheFixture kFixture;
    NiPropertyStatePtr spProperties = new NiPropertyState();
    NiPointer<NiStencilProperty> spStencil = new NiStencilProperty();
    spStencil->SetStencilOn(true);
    // Values past the table's end and negative ones are both tried, since an index checked only
    // against its upper bound would read before the table at -1.
    spStencil->SetStencilFunction(99);
    spStencil->SetStencilFailAction(-1);
    spStencil->SetStencilPassZFailAction(6);
    // One valid action among the bad ones shows that each field is mapped by itself.
    spStencil->SetStencilPassAction(NiStencilProperty::ACTION_INVERT);
    spStencil->SetDrawMode(1234);
    spProperties->SetProperty(spStencil);
    NiPointer<NiZBufferProperty> spZ = new NiZBufferProperty();
    // The test must be on here. Switched off it would give ALWAYS anyway, and the bad function
    // number would not be looked at.
    spZ->SetZBufferTest(true);
    spZ->SetTestFunction(-5);
    spProperties->SetProperty(spZ);
    kFixture.spState->ApplyProperties(spProperties);
    CHECK(kFixture.spState->GetRenderState(RS_STENCILFUNC) == CMP_ALWAYS);
    CHECK(kFixture.spState->GetRenderState(RS_STENCILFAIL) == STENCILOP_KEEP);
    CHECK(kFixture.spState->GetRenderState(RS_STENCILZFAIL) == STENCILOP_KEEP);
    CHECK(kFixture.spState->GetRenderState(RS_STENCILPASS) == STENCILOP_INVERT);
    CHECK(kFixture.spState->GetRenderState(RS_CULLMODE) == CULL_CW);
    CHECK(kFixture.spState->GetRenderState(RS_ZFUNC) == CMP_ALWAYS);
}

TEST_CASE("render-state cache: culling follows the draw mode and mirroring")
{
    // Mirroring reverses the winding of triangles on screen, so it swaps the culled side:
    // counter-clockwise drawing culls clockwise faces normally and counter-clockwise ones when
    // mirrored. Drawing both sides culls nothing either way.
    struct Case
    {
        int iDrawMode;
        bool bMirrored;
        unsigned int uiCull;
    };
    const Case kCases[] = {{NiStencilProperty::DRAW_CCW_OR_BOTH, false, CULL_CW},
                           {NiStencilProperty::DRAW_CCW, true, CULL_CCW},
                           {NiStencilProperty::DRAW_CW, false, CULL_CCW},
                           {NiStencilProperty::DRAW_CW, true, CULL_CW},
                           {NiStencilProperty::DRAW_BOTH, true, CULL_NONE}};
    for (const Case& kCase : kCases)
    {
        CacheFixture kFixture;
        // Mirroring is set before the property is applied, so the draw mode is turned into a cull
        // mode with the flag already known.
        kFixture.spState->SetMirrored(kCase.bMirrored);
        NiPropertyStatePtr spProperties = new NiPropertyState();
        NiPointer<NiStencilProperty> spStencil = new NiStencilProperty();
        spStencil->SetDrawMode(kCase.iDrawMode);
        spProperties->SetProperty(spStencil);
        kFixture.spState->ApplyProperties(spProperties);
        CAPTURE(kCase.iDrawMode);
        CAPTURE(kCase.bMirrored);
        CHECK(kFixture.spState->GetRenderState(RS_CULLMODE) == kCase.uiCull);
        // The stencil property is not switched on here, yet its draw mode still decides the
        // culling.
        CHECK(kFixture.spState->GetRenderState(RS_STENCILENABLE) == 0);
    }
}

TEST_CASE("render-state cache: fog by function, per-pixel fog and colour")
{
    {
        // Without per-pixel fog the table and vertex modes stay as they are.
        CacheFixture kFixture;
        // Near is 1 and far is 101, with a range of 100. A fog depth of 0.5 then starts the fog at
        // 51, halfway between the planes.
        kFixture.spState->SetCameraNearAndFar(1.0f, 101.0f, 100.0f);
        NiPointer<NiFogProperty> spFog = new NiFogProperty();
        spFog->SetFog(true);
        spFog->SetFogFunction(NiFogProperty::FOG_RANGE_SQ);
        spFog->SetDepth(0.5f);
        spFog->SetFogColor(NiColor(1.0f, 0.5f, 0.0f));
        kFixture.pkDevice->m_kLog.clear();
        kFixture.spState->ApplyFog(spFog);
        CHECK(kFixture.spState->GetRenderState(RS_FOGENABLE) == 1);
        CHECK(kFixture.spState->GetRenderState(RS_RANGEFOGENABLE) == 1);
        CHECK(kFixture.spState->GetRenderState(RS_FOGTABLEMODE) == FOG_NONE);
        CHECK(kFixture.spState->GetRenderState(RS_FOGVERTEXMODE) == FOG_LINEAR);
        // Channels are cut, not rounded: 0.5 x 255 = 127.5 becomes 0x7F. The alpha byte is full.
        CHECK(kFixture.spState->GetRenderState(RS_FOGCOLOR) == 0xFFFF7F00);
        // Float states are kept as their raw bits in an unsigned word, so they are turned back
        // before comparing.
        CHECK(NiDX8BitsFloat(kFixture.spState->GetRenderState(RS_FOGSTART)) == doctest::Approx(51.0f));
        // Fog scale 0 at creation: the end is the far plane.
        CHECK(NiDX8BitsFloat(kFixture.spState->GetRenderState(RS_FOGEND)) == doctest::Approx(101.0f));
        kFixture.pkDevice->m_kLog.clear();
        kFixture.spState->ApplyFog(spFog);
        CHECK(kFixture.pkDevice->m_kLog.empty());
        // This function switches device fog off even though the property itself still has fog on.
        spFog->SetFogFunction(NiFogProperty::FOG_VERTEX_ALPHA);
        kFixture.spState->ApplyFog(spFog);
        CHECK(kFixture.spState->GetRenderState(RS_FOGENABLE) == 0);

        // A reset (a lost device) blackens the device's fog colour: the same fog colour
        // applied afterwards reaches the device again.
        spFog->SetFogFunction(NiFogProperty::FOG_RANGE_SQ);
        kFixture.spState->ResetDeviceStates();
        CHECK(kFixture.spState->GetRenderState(RS_FOGCOLOR) == 0);
        kFixture.pkDevice->m_kLog.clear();
        kFixture.spState->ApplyFog(spFog);
        CHECK(kFixture.pkDevice->Lines(RS(RS_FOGCOLOR, 0xFFFF7F00)).size() == 1);
        CHECK(kFixture.spState->GetRenderState(RS_FOGCOLOR) == 0xFFFF7F00);
    }
    // These two capabilities let the cache choose table fog at creation.
    CacheFixture kPerPixel(false, PRASTERCAPS_FOGTABLE | PRASTERCAPS_WFOG);
    CHECK(kPerPixel.spState->GetRenderState(RS_FOGTABLEMODE) == FOG_LINEAR);
    NiPointer<NiFogProperty> spFog = new NiFogProperty();
    spFog->SetFog(true);
    spFog->SetFogFunction(NiFogProperty::FOG_RANGE_SQ);
    // Range fog is worked out per vertex, so applying it takes the table mode away and leaves the
    // linear vertex mode in charge.
    kPerPixel.spState->ApplyFog(spFog);
    CHECK(kPerPixel.spState->GetRenderState(RS_FOGTABLEMODE) == FOG_NONE);
    CHECK(kPerPixel.spState->GetRenderState(RS_FOGVERTEXMODE) == FOG_LINEAR);
}

TEST_CASE("render-state cache: w-buffer only where supported, fog factor never 0")
{
    CacheFixture kPlain;
    // The return value is the mode really in force, so a caller can tell that its wish was not
    // met: without the capability it is the plain z-buffer.
    CHECK(kPlain.spState->SetWBuffer(true) == ZB_TRUE);
    CacheFixture kW(false, PRASTERCAPS_WBUFFER);
    CHECK(kW.spState->SetWBuffer(true) == ZB_USEW);
    CHECK(kW.spState->GetRenderState(RS_ZENABLE) == ZB_USEW);
    CHECK(kW.spState->SetWBuffer(false) == ZB_TRUE);

    kPlain.spState->SetFogFactor(0.0f);
    // Zero is raised to a small floor. The floor comes back unchanged, so an exact comparison
    // works.
    CHECK(kPlain.spState->GetFogFactor() == 0.00001f);
    kPlain.spState->SetFogFactor(0.5f);
    CHECK(kPlain.spState->GetFogScale() == doctest::Approx(1.0f));
}
