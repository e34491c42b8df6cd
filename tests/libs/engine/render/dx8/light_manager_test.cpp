/*
 * Drives the DX8 light manager and checks what reaches a fake device, which logs calls as lines of
 * text. Apart from the spot light case, which fills a record directly, the tests share one
 * pattern: a fixture builds device, render state and manager, a test puts lights into an effect
 * state and applies it, then reads the log, the render states or the active count. The log keeps
 * growing until it is cleared, so a count covers the calls since the last clear. Some steps build
 * on the state left by earlier ones, so their order within a test matters.
 */
#include "libs/engine/core/effects/NiAmbientLight.h"
#include "libs/engine/core/effects/NiDirectionalLight.h"
#include "libs/engine/core/scene/NiDynamicEffectState.h"
#include "libs/engine/core/effects/NiPointLight.h"
#include "libs/engine/core/effects/NiSpotLight.h"
#include "libs/engine/core/math/NiMath.h"
#include "libs/engine/core/properties/NiTexturingProperty.h"
#include "libs/engine/core/properties/NiVertexColorProperty.h"
#include "libs/engine/core/texture/NiPixelData.h"
#include "libs/engine/core/texture/NiSourceTexture.h"
#include "libs/engine/render/dx8/NiDX8LightManager.h"
#include "libs/engine/render/dx8/NiDX8RenderState.h"
#include "tests/libs/engine/render/dx8/fake_dx8.h"

#include <doctest/doctest.h>

using namespace NiD3D;

namespace
{
struct LightFixture
{
    LightFixture()
        : pkDevice(new FakeDevice(64, 64, FMT_X8R8G8B8, FMT_D24S8))
    {
        Caps kCaps = {};
        kCaps.DeviceType = DEVTYPE_HAL;
        spState = NiDX8RenderState::Create(pkDevice, kCaps, true, true, false, true);
        spLights = new NiDX8LightManager(spState, pkDevice);
        spVertexColor = new NiVertexColorProperty();
        // Drops whatever setup logged, so that a test's first counts cover only its own calls.
        pkDevice->m_kLog.clear();
    }
    ~LightFixture()
    {
        // The manager goes first: lights tell only renderers that they die.
        spLights = nullptr;
        kLights.clear();
        spState = nullptr;
        // Released last, because the render state and the manager were both created with this
        // device.
        pkDevice->Release();
    }
    // Keeps the light alive until the manager is gone.
    template <class T>
    T* Keep(T* pkLight)
    {
        // A test's own pointers are declared after the fixture and so are destroyed before it.
        // This extra reference carries the light over to the fixture's destructor.
        kLights.push_back(pkLight);
        return pkLight;
    }
    void Apply(const NiDynamicEffectState* pkEffects)
    {
        // The null stands for no texturing property, so only the effects and the vertex colour
        // property decide the lighting.
        spLights->ApplyLighting(pkEffects, nullptr, spVertexColor);
    }

    FakeDevice* pkDevice;
    NiDX8RenderStatePtr spState;
    NiDX8LightManagerPtr spLights;
    NiPointer<NiVertexColorProperty> spVertexColor;
    std::vector<NiPointer<NiLight>> kLights;
};
} // namespace

TEST_CASE("light manager: lights are sent once and re-sent only when they change")
{
    LightFixture kFixture;
    FakeDevice& kDevice = *kFixture.pkDevice;
    NiPointer<NiPointLight> spPoint = kFixture.Keep(new NiPointLight());
    NiPointer<NiDirectionalLight> spDirectional = kFixture.Keep(new NiDirectionalLight());
    NiDynamicEffectStatePtr spEffects = new NiDynamicEffectState();
    spEffects->Add(spPoint);
    spEffects->Add(spDirectional);

    kFixture.Apply(spEffects);
    CHECK(kDevice.Lines("SetRenderState 137 1").size() == 1);
    CHECK(kDevice.Lines("SetLight").size() == 2);
    CHECK(kDevice.Lines("LightEnable").size() == 2);
    CHECK(kFixture.spLights->GetActiveCount() == 2);
    CHECK(kDevice.m_kLights[0].Range == 1.8446743e19f);

    // The same state and lighting choice again: nothing reaches the device.
    kDevice.m_kLog.clear();
    kFixture.Apply(spEffects);
    CHECK(kDevice.m_kLog.empty());

    // A frame start disables them; the next draw enables them without sending them again.
    kFixture.spLights->DisableActiveLights();
    // The log was still empty before the disable, so both lines come from switching the two lights
    // off.
    CHECK(kDevice.Lines("LightEnable").size() == 2);
    CHECK(kFixture.spLights->GetActiveCount() == 0);
    kDevice.m_kLog.clear();
    kFixture.Apply(spEffects);
    CHECK(kDevice.Lines("SetLight").empty());
    CHECK(kDevice.Lines("LightEnable").size() == 2);

    // A changed light is sent again.
    spPoint->SetDimmer(0.5f);
    // Applying an unchanged state sends nothing, as shown above, so this step goes through a
    // disable first, as a new frame would.
    kFixture.spLights->DisableActiveLights();
    kDevice.m_kLog.clear();
    kFixture.Apply(spEffects);
    // Only the point light changed; the directional light is enabled again from what the device
    // already holds.
    CHECK(kDevice.Lines("SetLight").size() == 1);
}

TEST_CASE("light manager: switched-off and dimmed-out lights are absent")
{
    LightFixture kFixture;
    NiPointer<NiPointLight> spOff = kFixture.Keep(new NiPointLight());
    spOff->SetSwitch(false);
    NiPointer<NiPointLight> spDim = kFixture.Keep(new NiPointLight());
    // This value and the 0.01 below pin the cut-off from both sides: 0.009 is dropped, while 0.01
    // itself still counts as lit.
    spDim->SetDimmer(0.009f);
    NiPointer<NiPointLight> spLit = kFixture.Keep(new NiPointLight());
    spLit->SetDimmer(0.01f);
    NiDynamicEffectStatePtr spEffects = new NiDynamicEffectState();
    spEffects->Add(spOff);
    spEffects->Add(spDim);
    spEffects->Add(spLit);
    kFixture.Apply(spEffects);
    CHECK(kFixture.spLights->GetActiveCount() == 1);
    CHECK(kFixture.spLights->IsActive(spLit));
    // A light that is switched off is skipped before any renderer data is attached to it.
    CHECK(spOff->GetRendererData() == nullptr);
}

TEST_CASE("light manager: ambient lights sum into one clamped colour")
{
    struct Case
    {
        std::vector<NiColor> kColors;
        unsigned int uiAmbient;
    };
    // The sum is clamped per channel: 0.6 + 0.6 = 1.2 becomes 1.0, or FF. Unclamped, 1.2 * 255 =
    // 306 would not fit in the red byte. In the second case 0.5 * 255 = 127.5 is cut to 127, or
    // 7F, not rounded up to 80. Alpha is FF in both.
    const Case kCases[] = {{{NiColor(0.6f, 0.0f, 0.0f), NiColor(0.6f, 0.0f, 0.0f)}, 0xFFFF0000u},
                           {{NiColor(0.5f, 0.5f, 0.5f)}, 0xFF7F7F7Fu}};
    for (const Case& kCase : kCases)
    {
        // A new fixture for each case keeps the ambient colour of the previous one out of the
        // result.
        LightFixture kFixture;
        NiDynamicEffectStatePtr spEffects = new NiDynamicEffectState();
        std::vector<NiPointer<NiAmbientLight>> kLights;
        for (const NiColor& kColor : kCase.kColors)
        {
            kLights.push_back(kFixture.Keep(new NiAmbientLight()));
            kLights.back()->SetAmbientColor(kColor);
            spEffects->Add(kLights.back());
        }
        kFixture.Apply(spEffects);
        CHECK(kFixture.spState->GetRenderState(RS_AMBIENT) == kCase.uiAmbient);
        // Ambient light travels as a render state and takes no device light, so the active count
        // stays at zero.
        CHECK(kFixture.spLights->GetActiveCount() == 0);
    }
}

TEST_CASE("light manager: a spot light's cone and the light records")
{
    NiPointer<NiSpotLight> spSpot = new NiSpotLight();
    spSpot->SetSpotAngle(45.0f);
    spSpot->SetSpotExponent(2.0f);
    spSpot->SetDiffuseColor(NiColor(1.0f, 0.5f, 0.0f));
    spSpot->SetDimmer(0.5f);
    NiDX8LightRecord kRecord = {};
    CHECK(NiDX8LightManager::FillLightRecord(kRecord, spSpot));
    CHECK(kRecord.m_kLight.Type == LIGHT_SPOT);
    // The spot angle is measured from the axis to the edge, while Theta spans the whole cone: 2 *
    // 45 degrees = 90 degrees, or half pi.
    CHECK(kRecord.m_kLight.Theta == doctest::Approx(kHalfPi));
    // Equal inner and outer cones leave no band between them in which the light fades.
    CHECK(kRecord.m_kLight.Phi == kRecord.m_kLight.Theta);
    CHECK(kRecord.m_kLight.Falloff == 2.0f);
    // The dimmer is multiplied into the colour: 1.0 * 0.5 = 0.5 for red and 0.5 * 0.5 = 0.25 for
    // green.
    CHECK(kRecord.m_kLight.Diffuse.r == doctest::Approx(0.5f));
    CHECK(kRecord.m_kLight.Diffuse.g == doctest::Approx(0.25f));
    CHECK(kRecord.m_kLight.Diffuse.a == 0.0f);
    // The same revision is not copied again.
    CHECK_FALSE(NiDX8LightManager::FillLightRecord(kRecord, spSpot));
}

TEST_CASE("light manager: a replacing base texture and the vertex-colour modes switch lighting")
{
    LightFixture kFixture;
    FakeDevice& kDevice = *kFixture.pkDevice;
    NiPointer<NiPointLight> spPoint = kFixture.Keep(new NiPointLight());
    NiDynamicEffectStatePtr spEffects = new NiDynamicEffectState();
    spEffects->Add(spPoint);
    kFixture.Apply(spEffects);
    // Stops the test if lighting is off here, since the switch to off checked next would then
    // prove nothing.
    REQUIRE(kFixture.spLights->IsLightingOn());

    NiPointer<NiTexturingProperty> spTexturing = new NiTexturingProperty();
    NiTexturingProperty::Map* pkBase = new NiTexturingProperty::Map();
    pkBase->m_spTexture = NiSourceTexture::CreateFromPixelData(new NiPixelData(4, 4, NiPixelFormat::RGBA32));
    spTexturing->SetMap(0, pkBase);
    spTexturing->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);
    kDevice.m_kLog.clear();
    kFixture.spLights->ApplyLighting(spEffects, spTexturing, kFixture.spVertexColor);
    // Comparing the whole log also shows that no light was disabled, as that would add a
    // LightEnable line.
    CHECK(kDevice.m_kLog == std::vector<std::string>{"SetRenderState 137 0"});
    CHECK_FALSE(kFixture.spLights->IsLightingOn());
    // The lights of the previous draw stay enabled.
    CHECK(kFixture.spLights->IsActive(spPoint));

    // Emissive vertex colours: the material's emissive source is the vertex colour.
    kFixture.spVertexColor->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    // Apply passes no texturing property, so the replacing texture no longer holds lighting off.
    kFixture.Apply(spEffects);
    CHECK(kFixture.spState->GetRenderState(RS_EMISSIVEMATERIALSOURCE) == MCS_COLOR1);
    CHECK(kFixture.spLights->IsLightingOn());
    // Emissive-only lighting with emissive vertex colours turns lighting off.
    kFixture.spVertexColor->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    // The property is changed in place, so the emissive source mode set in the previous step still
    // applies here.
    kFixture.Apply(spEffects);
    CHECK_FALSE(kFixture.spLights->IsLightingOn());
    // Emissive-only lighting without vertex colours lights with no lights.
    kFixture.spVertexColor->SetSourceMode(NiVertexColorProperty::SOURCE_IGNORE);
    kFixture.Apply(spEffects);
    CHECK(kFixture.spLights->IsLightingOn());
    // The point light is still in the effect state, but this lighting mode leaves it out.
    CHECK(kFixture.spLights->GetActiveCount() == 0);
    // The full equation with a source mode no property names turns lighting off.
    kFixture.spVertexColor->SetLightingMode(NiVertexColorProperty::LIGHTING_E_A_D);
    kFixture.spVertexColor->SetSourceMode(3);
    kFixture.Apply(spEffects);
    CHECK_FALSE(kFixture.spLights->IsLightingOn());
}

TEST_CASE("light manager: a purged light leaves the device and the active list")
{
    LightFixture kFixture;
    // Not handed to Keep, because this test has to destroy the light while the manager is still
    // alive.
    NiPointer<NiPointLight> spPoint = new NiPointLight();
    NiDynamicEffectStatePtr spEffects = new NiDynamicEffectState();
    spEffects->Add(spPoint);
    kFixture.Apply(spEffects);
    // Read before the purge, which strips the light of its renderer data.
    const unsigned int uiIndex = spPoint->GetIndex();
    kFixture.pkDevice->m_kLog.clear();
    kFixture.spLights->PurgeLight(spPoint);
    CHECK(kFixture.pkDevice->m_kLog ==
          std::vector<std::string>{"LightEnable " + std::to_string(uiIndex) + " 0"});
    CHECK_FALSE(kFixture.spLights->IsActive(spPoint));
    CHECK(spPoint->GetRendererData() == nullptr);

    // After a reset every record is gone; a light destroyed afterwards leaves nothing behind.
    kFixture.Apply(spEffects);
    kFixture.spLights->DisableActiveLights();
    // After the disable this apply enables the light anew, so the forget below starts with an
    // active light.
    kFixture.Apply(spEffects);
    kFixture.spLights->ForgetAllLights();
    CHECK(spPoint->GetRendererData() == nullptr);
    CHECK(kFixture.spLights->GetActiveCount() == 0);
    spEffects = nullptr;
    spPoint = nullptr;
    // No check follows: the call just has to get through without touching the destroyed light.
    kFixture.spLights->DisableActiveLights();
}
