/*
 * Applies lights, texturing and vertex colour settings through the light manager and checks the
 * calls that a fake DirectX 7 device logs. LightFixture builds the device, the render state
 * manager and the light manager in that order, then clears the log so that creation calls are not
 * counted. A case adds lights to the shared effect state, and Apply passes that state on with the
 * vertex colour property. Later steps in a case build on the device state left by earlier ones.
 */
#include "tests/libs/engine/render/dx7/fake_dx7.h"

#include "libs/engine/core/effects/NiAmbientLight.h"
#include "libs/engine/core/scene/NiDynamicEffectState.h"
#include "libs/engine/core/effects/NiPointLight.h"
#include "libs/engine/core/effects/NiSpotLight.h"
#include "libs/engine/core/math/NiMath.h"
#include "libs/engine/core/properties/NiTexturingProperty.h"
#include "libs/engine/core/properties/NiVertexColorProperty.h"
#include "libs/engine/core/texture/NiPixelData.h"
#include "libs/engine/core/texture/NiSourceTexture.h"
#include "libs/engine/render/dx7/NiDX7LightManager.h"
#include "libs/engine/render/common/NiD3DPropertyTables.h"
#include "libs/engine/render/dx7/NiDX7RenderStateManager.h"

#include <doctest/doctest.h>

using namespace NiDD7;

namespace
{
struct LightFixture
{
    explicit LightFixture(unsigned int uiMaxLights = 0)
        : pkDevice(new FakeDevice7(kWorld))
    {
        DeviceDesc kCaps = FakeHardwareCaps(false);
        kCaps.dwMaxActiveLights = uiMaxLights;
        spState = NiDX7RenderStateManager::Create(pkDevice, kCaps, true, true, false);
        // Takes the render state manager, so it is created after it and dropped before it.
        spLights = new NiDX7LightManager(pkDevice, spState, kCaps);
        spVertexColor = new NiVertexColorProperty();
        spEffects = new NiDynamicEffectState();
        kWorld.m_kLog.clear();
    }
    // Both managers were made on the device, so they go before the fixture gives up its device
    // reference.
    ~LightFixture()
    {
        spLights = nullptr;
        spState = nullptr;
        pkDevice->Release();
    }
    // Returns the concrete type so that a caller can go on setting it up. The smart pointer in
    // kLights keeps the light alive for as long as the fixture.
    template <class T>
    T* Add(T* pkLight)
    {
        kLights.push_back(pkLight);
        spEffects->Add(pkLight);
        return pkLight;
    }
    void Apply(const NiTexturingProperty* pkTexturing = nullptr)
    {
        spLights->ApplyLighting(spEffects, pkTexturing, spVertexColor);
    }

    // Must stay ahead of pkDevice: members are built in declaration order, and the device's
    // initialiser already uses the world.
    FakeDX7World kWorld;
    FakeDevice7* pkDevice;
    NiDX7RenderStateManagerPtr spState;
    NiDX7LightManagerPtr spLights;
    NiPointer<NiVertexColorProperty> spVertexColor;
    NiDynamicEffectStatePtr spEffects;
    std::vector<NiPointer<NiLight>> kLights;
};
} // namespace

TEST_CASE("light manager: lights up to the device's limit, every record filled, refilled on change")
{
    LightFixture kFixture(2);
    FakeDX7World& kWorld = kFixture.kWorld;
    NiPointLight* apkPoints[3];
    // A reference to each array element, so that the loop stores the new lights in the array.
    for (NiPointLight*& pkPoint : apkPoints)
        pkPoint = kFixture.Add(new NiPointLight());
    kFixture.Apply();
    CHECK(kWorld.Count("SetRenderState 137 1") == 1);
    // Three lights against a limit of two: each gets its record filled, but only two are enabled.
    CHECK(kWorld.Count("SetLight") == 3);
    CHECK(kWorld.Count("LightEnable") == 2);
    CHECK(kFixture.spLights->GetActiveCount() == 2);
    for (NiPointLight* pkPoint : apkPoints)
        CHECK(kFixture.spLights->GetRecord(pkPoint->GetIndex()) != nullptr);
    // The largest light range Direct3D 7 allows, the square root of the largest float.
    CHECK(kFixture.pkDevice->m_kLights[0].Range == 1.8446743e19f);

    // The same effect state again: nothing reaches the device.
    kWorld.m_kLog.clear();
    kFixture.Apply();
    CHECK(kWorld.m_kLog.empty());

    // A new frame switches the lights off; only a changed light is sent again.
    kFixture.spLights->DisableActiveLights();
    // The log was cleared above, so these two calls are the two active lights being switched off.
    CHECK(kWorld.Count("LightEnable") == 2);
    // Changes one light of three. The next Apply must send that one alone, under its own index,
    // although the lights had all been switched off.
    apkPoints[1]->SetDimmer(0.5f);
    kWorld.m_kLog.clear();
    kFixture.Apply();
    CHECK(kWorld.Count("SetLight") == 1);
    CHECK(kWorld.Last("SetLight") == "SetLight " + std::to_string(apkPoints[1]->GetIndex()));

    // Purging a light that is in use also takes it out of the active set, from 2 down to 1.
    kFixture.spLights->PurgeLight(apkPoints[0]);
    CHECK(kFixture.spLights->GetRecord(apkPoints[0]->GetIndex()) == nullptr);
    CHECK(kFixture.spLights->GetActiveCount() == 1);
}

TEST_CASE("light manager: dim lights are skipped and ambient lights sum into the ambient state")
{
    LightFixture kFixture;
    NiPointLight* pkDim = kFixture.Add(new NiPointLight());
    // Too dim to count, so the light is neither sent nor enabled.
    pkDim->SetDimmer(0.005f);
    NiAmbientLight* pkAmbientA = kFixture.Add(new NiAmbientLight());
    pkAmbientA->SetAmbientColor(NiColor(0.75f, 0.5f, 0.0f));
    NiAmbientLight* pkAmbientB = kFixture.Add(new NiAmbientLight());
    pkAmbientB->SetAmbientColor(NiColor(0.75f, 0.0f, 0.0f));
    kFixture.Apply();
    CHECK(kFixture.kWorld.Count("SetLight") == 0);
    CHECK(kFixture.kWorld.Count("LightEnable") == 0);
    // Red is clamped at 1.
    CHECK(kFixture.kWorld.Last("SetRenderState 139 ") == "SetRenderState 139 " + std::to_string(0xFFFF8000u));
}

TEST_CASE("light manager: the lighting equation from the texturing and vertex colour properties")
{
    LightFixture kFixture;
    FakeDX7World& kWorld = kFixture.kWorld;
    NiSpotLight* pkSpot = kFixture.Add(new NiSpotLight());
    pkSpot->SetSpotAngle(45.0f);
    kFixture.spVertexColor->SetSourceMode(NiVertexColorProperty::SOURCE_AMB_DIFF);
    kFixture.Apply();
    // States 147 and 145 choose where the ambient and diffuse material colours come from: 1 is the
    // vertex diffuse colour, 0 the material.
    CHECK(kWorld.Has("SetRenderState 147 1"));
    CHECK(kWorld.Has("SetRenderState 145 1"));
    REQUIRE(!kFixture.pkDevice->m_kLights.empty());
    CHECK(kFixture.pkDevice->m_kLights[0].Type == NiD3DCommon::LIGHT_SPOT);
    // The property's angle runs from the axis to the edge, while Direct3D wants the whole cone: 2
    // * 45 degrees is pi / 2.
    CHECK(kFixture.pkDevice->m_kLights[0].Theta == doctest::Approx(kPi / 2.0f));

    // A base texture with the replace mode switches lighting off whatever the vertex colours ask.
    NiPointer<NiTexturingProperty> spTexturing = new NiTexturingProperty();
    NiTexturingProperty::Map* pkBase = new NiTexturingProperty::Map();
    pkBase->m_spTexture = NiSourceTexture::CreateFromPixelData(new NiPixelData(4, 4, NiPixelFormat::RGBA32));
    spTexturing->SetMap(0, pkBase);
    spTexturing->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);
    kFixture.Apply(spTexturing);
    // The space after the number keeps the prefix from matching a longer state number.
    CHECK(kWorld.Last("SetRenderState 137 ") == "SetRenderState 137 0");

    // Emissive only with emissive vertex colours: lighting off too.
    kFixture.spVertexColor->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    kFixture.spVertexColor->SetSourceMode(NiVertexColorProperty::SOURCE_IGNORE);
    // Lighting has to come back on first; otherwise the 0 checked below could be the one left by
    // the replace texture.
    kFixture.Apply();
    CHECK(kWorld.Last("SetRenderState 137 ") == "SetRenderState 137 1");
    kFixture.spVertexColor->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    kFixture.Apply();
    CHECK(kWorld.Last("SetRenderState 137 ") == "SetRenderState 137 0");

    // The full equation with a source mode no property names lights with the material alone.
    kFixture.spVertexColor->SetLightingMode(NiVertexColorProperty::LIGHTING_E_A_D);
    kFixture.spVertexColor->SetSourceMode(3);
    kFixture.Apply();
    CHECK(kWorld.Last("SetRenderState 137 ") == "SetRenderState 137 1");
    // Both sources were 1 after the first step, so a last value of 0 shows that they were sent
    // back to the material.
    CHECK(kWorld.Last("SetRenderState 147 ") == "SetRenderState 147 0");
    CHECK(kWorld.Last("SetRenderState 145 ") == "SetRenderState 145 0");
}
