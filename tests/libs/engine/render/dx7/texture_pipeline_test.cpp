#include "tests/libs/engine/render/dx7/fake_dx7.h"

#include "libs/engine/core/scene/NiDynamicEffectState.h"
#include "libs/engine/core/effects/NiTextureEffect.h"
#include "libs/engine/core/properties/NiAlphaProperty.h"
#include "libs/engine/core/properties/NiPropertyState.h"
#include "libs/engine/core/properties/NiTexturingProperty.h"
#include "libs/engine/core/texture/NiPixelData.h"
#include "libs/engine/core/texture/NiSourceTexture.h"
#include "libs/engine/render/dx7/NiDX7Messages.h"
#include "libs/engine/render/dx7/NiDX7Renderer.h"
#include "libs/engine/render/dx7/NiDX7TextureFormats.h"
#include "tests/libs/engine/core/scene_test_support.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace NiDD7;

namespace
{
typedef NiDX7TexturePipeline P;
typedef NiTexturingProperty T;
const unsigned int F565 = NiDX7TextureFormats::FORMAT_565;
const unsigned int F8888 = NiDX7TextureFormats::FORMAT_8888;
// The letter of each map slot in a layout: base, dark, detail, gloss, glow, bump, decal.
const char kSlotLetters[] = "bkdgwXc";

std::vector<std::string> g_kMessages;

void Collect(const char* pcLine)
{
    g_kMessages.push_back(pcLine);
}

bool Said(const std::string& kText)
{
    for (const std::string& kLine : g_kMessages)
    {
        if (kLine.find(kText) != std::string::npos)
            return true;
    }
    return false;
}

// A renderer over a device with the blend-stage and texture limits given.
struct PipelineFixture
{
    PipelineFixture(unsigned int uiStages, unsigned int uiTextures, std::function<bool(const FakeDevice7&)> kOnePass,
                    unsigned int uiFlags = 0)
    {
        NiEngineStartup();
        g_kMessages.clear();
        NiDX7Messages::SetObserver(Collect);
        DeviceDesc& kCaps = kScope.m_kWorld.m_kDeviceCaps;
        kCaps.wMaxTextureBlendStages = static_cast<std::uint16_t>(uiStages);
        kCaps.wMaxSimultaneousTextures = static_cast<std::uint16_t>(uiTextures);
        kCaps.dwTextureOpCaps = TEXOPCAPS_SELECTARG2;
        kCaps.dwTextureAddressCaps = PTADDRESSCAPS_INDEPENDENTUV;
        kCaps.dwTextureFilterCaps = PTFILTERCAPS_MINFLINEAR | PTFILTERCAPS_MAGFLINEAR | PTFILTERCAPS_MIPFLINEAR;
        kCaps.dwTextureCaps |= PTEXTURECAPS_PROJECTED;
        kScope.m_kSystem.m_kDrivers[0].m_kDevices[0].m_kDesc = kCaps;
        kScope.m_kWorld.m_kOnePass = kOnePass;
        spRenderer = NiDX7Renderer::Create(false, 0, 0, uiFlags, reinterpret_cast<void*>(0x100), nullptr, nullptr);
        REQUIRE(spRenderer);
        pkPipeline = spRenderer->GetTexturePipeline();
        pkDevice = static_cast<FakeDevice7*>(spRenderer->GetDevice());
        spProperties = new NiPropertyState();
        spTexturing = new NiTexturingProperty();
        spProperties->SetProperty(spTexturing);
    }
    ~PipelineFixture()
    {
        spRenderer = nullptr;
        NiDX7Messages::SetObserver(nullptr);
    }
    NiTexture* Texture(unsigned int uiFormat)
    {
        const NiPixelFormat kFormat = uiFormat == F565 ? NiPixelFormat(0xF800, 0x7E0, 0x1F, 0, 16)
                                                       : NiPixelFormat(0xFF0000, 0xFF00, 0xFF, 0xFF000000, 32);
        NiTexture* pkTexture = NiSourceTexture::CreateFromPixelData(new NiPixelData(8, 8, kFormat, 1));
        kHeld.push_back(pkTexture);
        return pkTexture;
    }
    void Map(unsigned int uiSlot, unsigned int uiFormat, int eClamp = T::WRAP_S_WRAP_T)
    {
        T::Map* pkMap = new T::Map();
        pkMap->m_spTexture = Texture(uiFormat);
        pkMap->m_eClamp = eClamp;
        spTexturing->SetMap(uiSlot, pkMap);
        bReload = true;
    }
    // The property as a scene file gives it (reading sets its multi-texture flag).
    void Reload()
    {
        bReload = false;
        NiPointer<NiObject> spLoaded = ReadBack(spTexturing);
        spTexturing = NiDynamicCast<NiTexturingProperty>(static_cast<NiObject*>(spLoaded));
        REQUIRE(spTexturing);
        spProperties->SetProperty(spTexturing);
    }
    NiTextureEffect* Effect(int eType, bool bPlane = false, int eCoord = NiTextureEffect::WORLD_PARALLEL)
    {
        NiTextureEffect* pkEffect = new NiTextureEffect();
        pkEffect->SetTextureType(eType);
        pkEffect->SetTextureCoordGen(eCoord);
        pkEffect->SetEffectTexture(Texture(F565));
        pkEffect->SetClippingPlaneEnable(bPlane);
        spEffects->Add(pkEffect);
        kEffects.push_back(pkEffect);
        return pkEffect;
    }
    // The arrangement as text: passes split by '|', entries by the slot letter of their map
    // (b k d g w for base, dark, detail, gloss, glow; c decal), L/S for lights and shadows,
    // p for a clip plane, E, F for the environment and fog maps, 0 for the default entry.
    std::string Layout(unsigned int uiSets = 1, bool bNormals = true)
    {
        if (bReload)
            Reload();
        pkPipeline->Arrange(spProperties, spEffects, bNormals, uiSets);
        std::string kText;
        unsigned int uiEntry = 0;
        for (unsigned int uiPass = 0; uiPass < pkPipeline->GetPassCount(); ++uiPass)
        {
            if (uiPass)
                kText += '|';
            for (unsigned int i = 0; i < pkPipeline->GetPassSize(uiPass); ++i)
                kText += Letter(pkPipeline->GetEntry(uiEntry++));
        }
        return kText;
    }
    char Letter(const NiDX7StageEntry* pkEntry) const
    {
        if (pkEntry == &pkPipeline->GetDefaultEntry())
            return '0';
        for (unsigned int uiSlot = 0; uiSlot < spTexturing->GetMapCount(); ++uiSlot)
        {
            if (spTexturing->GetMap(uiSlot) && pkEntry->m_pvSource == spTexturing->GetMap(uiSlot))
                return kSlotLetters[uiSlot < 6 ? uiSlot : 6];
        }
        if (pkEntry->m_spTexture == pkPipeline->GetClipTexture())
            return 'p';
        for (const NiPointer<NiTextureEffect>& spEffect : kEffects)
        {
            if (pkEntry->m_pvSource == spEffect)
                return "LSEF"[spEffect->GetTextureType()];
        }
        return '?';
    }

    FakeDX7Scope kScope;
    NiDX7RendererPtr spRenderer;
    NiDX7TexturePipeline* pkPipeline = nullptr;
    FakeDevice7* pkDevice = nullptr;
    NiPropertyStatePtr spProperties;
    NiPointer<NiTexturingProperty> spTexturing;
    NiDynamicEffectStatePtr spEffects = new NiDynamicEffectState();
    std::vector<NiPointer<NiTexture>> kHeld;
    std::vector<NiPointer<NiTextureEffect>> kEffects;
    bool bReload = false;
};

// One pass when the second stage modulates two 16-bit textures, whatever the vertex colour does.
bool ModulateSixteenBits(const FakeDevice7& kDevice)
{
    return kDevice.m_aauiStages[1][TSS_COLOROP] == TOP_MODULATE && kDevice.m_auiTextureBits[0] == 16 &&
           kDevice.m_auiTextureBits[1] == 16;
}

bool Always(const FakeDevice7&)
{
    return true;
}
} // namespace

TEST_CASE("texture pipeline: the device's answers fill the single-pass table")
{
    // Stage 1 cannot clamp while stage 0 wraps.
    PipelineFixture kFixture(2, 2, [](const FakeDevice7& kDevice)
                             { return ModulateSixteenBits(kDevice) && kDevice.m_aauiStages[1][TSS_ADDRESS] != TADDRESS_CLAMP; });
    const P& kPipeline = *kFixture.pkPipeline;
    // Modulate fits one pass for pairs of 16-bit formats (565, 4444); everything else takes two blended passes where the
    // blend exists (MODULATE2X has none).
    CHECK(kPipeline.GetCapability(P::COMBINE_MODULATE, F565, F565) == (P::CAPS_SINGLE_PASS | P::CAPS_TWO_PASS));
    CHECK(kPipeline.GetCapability(P::COMBINE_MODULATE, F565, F8888) == P::CAPS_TWO_PASS);
    CHECK(kPipeline.GetCapability(P::COMBINE_ADD, F565, F565) == P::CAPS_TWO_PASS);
    CHECK(kPipeline.GetCapability(P::COMBINE_MODULATE2X, F565, F565) == 0);
    // Formats the device lacks (555) have no test texture.
    CHECK(kPipeline.GetCapability(P::COMBINE_MODULATE, 0, 0) == 0);
    CHECK(Said("Device supports vertex-firstsingle pass multitexturing: 4 modes"));
    CHECK(Said("Number of available single-pass multitexture modes: 4"));
    // Four ops x three formats squared probed: 4 single, 23 multi (ops 0-2), 9 invalid (op 3).
    CHECK(Said("Number of available multi-pass multitexture modes: 23"));
    CHECK(Said("Number of available invalid multitexture modes: 9"));
    // Two stages, two textures: vertex-last is not tried.
    CHECK(!(kPipeline.GetFlags() & P::FLAG_VERTEX_LAST));
    CHECK(!Said("trying single-pass vertex-last"));
    CHECK((kPipeline.GetFlags() & P::FLAG_MIXED_ADDRESSING) == 0u);
    CHECK(Said("Device cannot do independent texture addressing inmultitexture mode"));
    CHECK((kPipeline.GetFlags() & P::FLAG_TRILINEAR_PAIRS) != 0u);
}

TEST_CASE("texture pipeline: vertex-last is chosen only when it fits more pairs in one pass")
{
    auto VertexLastOnly = [](const FakeDevice7& kDevice) { return kDevice.m_aauiStages[2][TSS_COLOROP] == TOP_MODULATE; };
    PipelineFixture kLast(3, 2, VertexLastOnly);
    CHECK((kLast.pkPipeline->GetFlags() & P::FLAG_VERTEX_LAST) != 0u);
    CHECK(Said("Device supports more single-pass vertex-last than vertex-first modes"));
    CHECK((kLast.pkPipeline->GetCapability(P::COMBINE_ADD, F8888, F565) & P::CAPS_SINGLE_PASS) != 0);

    PipelineFixture kEqual(3, 2, Always);
    CHECK(!(kEqual.pkPipeline->GetFlags() & P::FLAG_VERTEX_LAST));
    CHECK(Said("Device supports an equal number ofsingle-pass vertex-first and vertex-last modes"));

    // Switched off by the creation flag: no probes, every pair in two passes.
    PipelineFixture kOff(3, 2, Always, NiDX7Renderer::CREATE_NO_MULTITEXTURE);
    CHECK(kOff.pkPipeline->GetCapability(P::COMBINE_MODULATE, F565, F565) == P::CAPS_TWO_PASS);
    CHECK(kOff.kScope.m_kWorld.Count("DrawPrimitive ") == 0);
}

TEST_CASE("texture pipeline: maps are paired into passes by the table")
{
    struct Case
    {
        unsigned int uiStages;
        const char* pcMaps; // slot letters as in Layout, each a 565 texture
        unsigned int uiSets;
        const char* pcLayout;
    };
    const Case akCases[] = {
        // Multi-texture device (565 modulate pairs fit one pass).
        {2, "bk", 1, "bk"},     // base and dark share a pass
        {2, "bd", 1, "b"},      // detail (MODULATE2X) cannot share: dropped, the base kept
        {2, "bkd", 1, "k|b"},   // with detail, dark goes first alone
        {2, "bkw", 1, "bk|w"},  // glow alone at the end
        {2, "bkwc", 1, "bk|c|w"},
        {2, "bkdwc", 0, "b"},   // no texture sets: only the base
        {2, "k", 1, "k"},       // only the dark map
        // Single stage: everything in its own pass; pairs that must share lose their second.
        {1, "bk", 1, "b|k"},
        {1, "bd", 1, "b"},
    };
    for (const Case& kCase : akCases)
    {
        CAPTURE(kCase.uiStages);
        CAPTURE(kCase.pcMaps);
        PipelineFixture kFixture(kCase.uiStages, kCase.uiStages, ModulateSixteenBits);
        for (const char* pc = kCase.pcMaps; *pc; ++pc)
        {
            kFixture.Map(static_cast<unsigned int>(std::string(kSlotLetters).find(*pc)), F565);
        }
        CHECK(kFixture.Layout(kCase.uiSets) == kCase.pcLayout);
    }
}

TEST_CASE("texture pipeline: texture effects are paired into passes")
{
    struct Case
    {
        unsigned int uiStages;
        const char* pcMaps;
        const char* pcEffects; // L light, P light with plane, S shadow, W shadow with plane, E, F
        bool bNormals;
        const char* pcLayout;
    };
    const Case akCases[] = {
        {2, "b", "L", true, "L|b"},
        {2, "bk", "LL", true, "kL|L|b"},    // the dark map adds with the first light
        {2, "bk", "P", true, "k|Lp|b"},     // plane lights only: the dark map alone
        {1, "b", "P", true, "L|b"},         // a plane that cannot share its light's pass is dropped
        {2, "b", "SSS", true, "b|SS|S"},
        {2, "b", "W", true, "b|Sp"},
        {2, "bgw", "E", true, "b|Eg|w"},    // environment with the gloss map, then glow
        {2, "bw", "E", true, "b|wE"},       // without gloss, glow and environment together
        {2, "bgw", "E", false, "b|w"},      // no normals: no environment map
        {2, "b", "F", true, "b|F"},
        {2, "", "L", true, "L|0"},          // nothing to multiply the lights into: the default entry
        {2, "", "SSSSSSSSS", true, "0|SS|SS|SS|S"}, // eight loaded, seven fit beside the default
    };
    for (const Case& kCase : akCases)
    {
        CAPTURE(kCase.uiStages);
        CAPTURE(kCase.pcMaps);
        CAPTURE(kCase.pcEffects);
        PipelineFixture kFixture(kCase.uiStages, kCase.uiStages, Always);
        for (const char* pc = kCase.pcMaps; *pc; ++pc)
            kFixture.Map(static_cast<unsigned int>(std::string(kSlotLetters).find(*pc)), F565);
        for (const char* pc = kCase.pcEffects; *pc; ++pc)
        {
            switch (*pc)
            {
                case 'L': kFixture.Effect(NiTextureEffect::PROJECTED_LIGHT); break;
                case 'P': kFixture.Effect(NiTextureEffect::PROJECTED_LIGHT, true); break;
                case 'S': kFixture.Effect(NiTextureEffect::PROJECTED_SHADOW); break;
                case 'W': kFixture.Effect(NiTextureEffect::PROJECTED_SHADOW, true); break;
                case 'E':
                    kFixture.Effect(NiTextureEffect::ENVIRONMENT_MAP, false, NiTextureEffect::SPHERE_MAP);
                    break;
                case 'F': kFixture.Effect(NiTextureEffect::FOG_MAP); break;
            }
        }
        CHECK(kFixture.Layout(1, kCase.bNormals) == kCase.pcLayout);
        CHECK(kFixture.pkPipeline->GetEffectCount() == std::min<std::size_t>(kFixture.kEffects.size(), 8));
    }
}

TEST_CASE("texture pipeline: passes set up the stages and blend onto the earlier ones")
{
    SUBCASE("two maps in one pass")
    {
        PipelineFixture kFixture(2, 2, Always);
        kFixture.Map(T::BASE_INDEX, F565);
        kFixture.Map(T::DARK_INDEX, F8888);
        REQUIRE(kFixture.Layout() == "bk");
        CHECK(!kFixture.pkPipeline->NextPass());
        const FakeDevice7& kDevice = *kFixture.pkDevice;
        CHECK(kDevice.m_auiTextureBits[0] == 16);
        CHECK(kDevice.m_auiTextureBits[1] == 32);
        CHECK(kDevice.m_aauiStages[0][TSS_COLOROP] == TOP_MODULATE);
        CHECK(kDevice.m_aauiStages[1][TSS_COLOROP] == TOP_MODULATE);
        CHECK(kDevice.m_aauiStages[1][TSS_ALPHAOP] == TOP_SELECTARG2);
        CHECK(kDevice.m_aauiStages[1][TSS_TEXCOORDINDEX] == 0);
    }
    SUBCASE("a single stage: two passes, the second modulating the frame buffer")
    {
        PipelineFixture kFixture(1, 1, Always);
        FakeDX7World& kWorld = kFixture.kScope.m_kWorld;
        kFixture.Map(T::BASE_INDEX, F565);
        kFixture.Map(T::DARK_INDEX, F8888);
        REQUIRE(kFixture.Layout() == "b|k");
        CHECK(kFixture.pkPipeline->NextPass());
        CHECK(kFixture.pkDevice->m_auiTextureBits[0] == 16);
        CHECK(kFixture.pkDevice->m_aauiStages[1][TSS_COLOROP] == TOP_DISABLE);
        kWorld.m_kLog.clear();
        CHECK(!kFixture.pkPipeline->NextPass());
        CHECK(kFixture.pkDevice->m_auiTextureBits[0] == 32);
        CHECK(kWorld.Has("SetRenderState 27 1")); // blending on
        CHECK(kWorld.Has("SetRenderState 19 1")); // zero
        CHECK(kWorld.Has("SetRenderState 20 3")); // source colour
        // The dark map's pass does not mix in the vertex colour again.
        CHECK(kFixture.pkDevice->m_aauiStages[0][TSS_COLOROP] == TOP_SELECTARG1);
    }
    SUBCASE("effects generate coordinates from camera-space positions")
    {
        PipelineFixture kFixture(1, 1, Always);
        kFixture.Map(T::BASE_INDEX, F565);
        kFixture.Effect(NiTextureEffect::PROJECTED_LIGHT, false, NiTextureEffect::WORLD_PERSPECTIVE);
        REQUIRE(kFixture.Layout() == "L|b");
        kFixture.kScope.m_kWorld.m_kLog.clear();
        CHECK(kFixture.pkPipeline->NextPass());
        const FakeDevice7& kDevice = *kFixture.pkDevice;
        CHECK(kDevice.m_aauiStages[0][TSS_TEXCOORDINDEX] == TCI_CAMERASPACEPOSITION);
        CHECK(kDevice.m_aauiStages[0][TSS_TEXTURETRANSFORMFLAGS] == (TTFF_COUNT3 | TTFF_PROJECTED));
        CHECK(kFixture.kScope.m_kWorld.Has("SetTransform 16"));
        CHECK(!kFixture.pkPipeline->NextPass());
        CHECK(kDevice.m_aauiStages[0][TSS_TEXCOORDINDEX] == 0);
        CHECK(kDevice.m_aauiStages[0][TSS_TEXTURETRANSFORMFLAGS] == TTFF_DISABLE);
        CHECK(kFixture.kScope.m_kWorld.Has("SetRenderState 20 3"));
    }
}

TEST_CASE("texture pipeline: ValidateStates reports what cannot be drawn")
{
    struct Case
    {
        unsigned int uiStages;
        const char* pcMaps;
        const char* pcEffects;
        bool bBlend;
        unsigned int uiMask;
    };
    const Case akCases[] = {
        {2, "bk", "", true, 0},
        {1, "bd", "", false, P::INVALID_DETAIL},
        {1, "bk", "", true, P::INVALID_MULTIPASS | P::INVALID_MULTIPASS_BLEND},
        {1, "b", "P", false, P::INVALID_MULTIPASS | P::INVALID_PLANE},
        {2, "", "", false, P::INVALID_DEFAULT},
    };
    for (const Case& kCase : akCases)
    {
        CAPTURE(kCase.uiStages);
        CAPTURE(kCase.pcMaps);
        PipelineFixture kFixture(kCase.uiStages, kCase.uiStages, Always);
        for (const char* pc = kCase.pcMaps; *pc; ++pc)
            kFixture.Map(static_cast<unsigned int>(std::string(kSlotLetters).find(*pc)), F565);
        for (const char* pc = kCase.pcEffects; *pc; ++pc)
            kFixture.Effect(NiTextureEffect::PROJECTED_LIGHT, *pc == 'P');
        kFixture.Reload();
        NiPointer<NiAlphaProperty> spAlpha = new NiAlphaProperty();
        spAlpha->SetAlphaBlending(kCase.bBlend);
        kFixture.spProperties->SetProperty(spAlpha);
        CHECK(kFixture.spRenderer->ValidateStates(kFixture.spProperties, kFixture.spEffects) == kCase.uiMask);
    }
}
