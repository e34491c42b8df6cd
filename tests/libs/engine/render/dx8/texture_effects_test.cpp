/*
 * Checks how texture effects such as projected lights, shadows, environment and fog maps become
 * passes and stages of the multi-texture pipeline. A case puts a texturing property in a property
 * state and effects in an effect state, gives both to ConfigurePasses, and reads the result
 * through Layout or the passes and stages themselves; the last case also runs SetupPass and reads
 * the device's log. The pipeline keeps the stages it gathered for an effect state until the frame
 * is reset, so cases that reuse a pipeline with changed effects call ResetForFrame in between.
 */
#include "libs/engine/core/scene/NiDynamicEffectState.h"
#include "libs/engine/core/effects/NiTextureEffect.h"
#include "libs/engine/core/image/NiExtendedImageConverter.h"
#include "libs/engine/core/properties/NiAlphaProperty.h"
#include "libs/engine/render/dx8/NiDX8Float.h"
#include "libs/engine/render/dx8/NiDX8Renderer.h"
#include "tests/libs/engine/render/dx8/pipeline_test_support.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cmath>

using namespace NiD3D;

namespace
{
enum
{
    B = NiTexturingProperty::BASE_INDEX,
    K = NiTexturingProperty::DARK_INDEX,
    Gl = NiTexturingProperty::GLOSS_INDEX,
    U = NiTexturingProperty::BUMP_INDEX
};

// Returns a new effect that nothing holds a reference to yet, so the caller must store it in a
// smart pointer. The plane argument only enables clipping; a test that needs a certain plane sets
// it itself.
NiTextureEffect* MakeEffect(int eType, bool bPlane = false, int eCoord = NiTextureEffect::WORLD_PARALLEL)
{
    NiTextureEffect* pkEffect = new NiTextureEffect();
    pkEffect->SetTextureType(eType);
    pkEffect->SetTextureCoordGen(eCoord);
    pkEffect->SetEffectTexture(MakeTexture());
    pkEffect->SetClippingPlaneEnable(bPlane);
    return pkEffect;
}

// The effects of a draw from letters: L plain projected light, P light with clipping plane,
// S plain projected shadow, W shadow with clipping plane, E environment map, F fog map, o a
// light that is switched off.
struct Effects
{
    // Effects are added in the order of the letters, and kHeld uses the same order, so a test can
    // reach one by position. Only the listed letters have a case; another would hand a null
    // pointer to Add.
    explicit Effects(const char* pcLetters)
        : spState(new NiDynamicEffectState())
    {
        for (const char* pc = pcLetters; *pc; ++pc)
        {
            NiTextureEffect* pkEffect = nullptr;
            switch (*pc)
            {
                case 'L': pkEffect = MakeEffect(NiTextureEffect::PROJECTED_LIGHT); break;
                case 'P': pkEffect = MakeEffect(NiTextureEffect::PROJECTED_LIGHT, true); break;
                case 'S': pkEffect = MakeEffect(NiTextureEffect::PROJECTED_SHADOW); break;
                case 'W': pkEffect = MakeEffect(NiTextureEffect::PROJECTED_SHADOW, true); break;
                case 'E':
                    pkEffect =
                        MakeEffect(NiTextureEffect::ENVIRONMENT_MAP, false, NiTextureEffect::SPHERE_MAP);
                    break;
                case 'F': pkEffect = MakeEffect(NiTextureEffect::FOG_MAP); break;
                case 'o':
                    pkEffect = MakeEffect(NiTextureEffect::PROJECTED_LIGHT);
                    pkEffect->SetSwitch(false);
                    break;
            }
            kHeld.push_back(pkEffect);
            spState->Add(pkEffect);
        }
    }
    std::vector<NiPointer<NiTextureEffect>> kHeld;
    NiDynamicEffectStatePtr spState;
};

// The camera-space point's texture coordinates through the stage's transform (row vector
// (x, y, z, 1) times the matrix).
NiPoint3 Transform(const NiDX8TextureStage& kStage, const NiPoint3& kPoint)
{
    // Sixteen floats, row by row: m[4 * r + c] is row r, column c, and m[12] to m[14] hold the
    // translation. The fourth column is not used, so no projective divide is made.
    const float* m = kStage.m_afMatrix;
    float afOut[3];
    for (int c = 0; c < 3; ++c)
        afOut[c] = kPoint.x * m[c] + kPoint.y * m[4 + c] + kPoint.z * m[8 + c] + m[12 + c];
    return NiPoint3(afOut[0], afOut[1], afOut[2]);
}

bool Near(const NiPoint3& kA, const NiPoint3& kB)
{
    return std::fabs(kA.x - kB.x) < 1e-4f && std::fabs(kA.y - kB.y) < 1e-4f && std::fabs(kA.z - kB.z) < 1e-4f;
}
} // namespace

TEST_CASE("texture effects are laid out as passes within the device limits")
{
    enum
    {
        NONE,
        TESTED,
        BLENDED
    };
    const unsigned int BUMP = TOPCAPS_BUMPENVMAPLUMINANCE;
    const unsigned int MANY = NiDX8MultiTexturePipeline::MANY_PASSES;
    struct Case
    {
        const char* pcName;
        const char* pcEffects;
        std::vector<unsigned int> kSlots;
        // Decides where passes split: with eight stages a fog map shares the base pass (2:4 1:13),
        // with one it gets a pass of its own (2:4|1:2).
        unsigned int uiStages;
        // Alpha changes how shadows are laid out. SSS blended on two stages gives one base pass
        // and then three passes that each hold the base again and one shadow; opaque SS on eight
        // stages fits into one pass of three stages.
        int iAlpha;
        // With BUMP, an environment map under a bump map gives 2:4 8:23 0:7; with 0 the bump stage
        // goes and 2:4 0:7 remains.
        unsigned int uiOpCaps;
        // Bars divide passes and spaces divide stages; the number after the colon is the colour
        // operation listed below. In 0:2|2:4 the first pass takes the light's texture as it is,
        // and the second holds the base that multiplies it.
        const char* pcLayout;
        // MANY_PASSES does not follow from the number of passes alone: the two alpha-blended rows
        // expect it, while LLP on two stages makes four passes and expects 0.
        unsigned int uiResult;
    };
    // Colour operations: 2 SELECTARG1, 4 MODULATE, 7 ADD, 13 BLENDTEXTUREALPHA, 23 bump.
    const Case akCases[] = {
        {"a plain light is summed before the base multiplies it", "L", {B}, 8, NONE, 0, "0:2|2:4", 0},
        {"a light with plane shares its pass with its clip stage", "P", {B}, 8, NONE, 0, "0:2 2:4|2:4", 0},
        {"lights and dark map on two stages", "LLP", {B, K}, 2, NONE, 0, "0:2 2:4|2:2 0:7|0:2|2:4", 0},
        {"lights on one stage lose the clip", "LP", {B}, 1, NONE, 0, "0:2|0:2|2:4", 0},
        {"nine lights: the ninth has no stage",
         "LLLLLLLLL",
         {B},
         8,
         NONE,
         0,
         "0:2 0:7 0:7 0:7 0:7 0:7 0:7 0:7|2:4",
         0},
        {"a switched-off light gets no stage", "o", {B}, 8, NONE, 0, "2:4", 0},
        {"shadows modulate in the base pass", "SS", {B}, 8, NONE, 0, "2:4 2:4 2:4", 0},
        {"an alpha-blended base is repeated before each shadow",
         "SSS",
         {B},
         2,
         BLENDED,
         0,
         "6:4|6:4 7:4|6:4 7:4|6:4 7:4",
         MANY},
        {"an alpha-tested base before a clipped shadow", "W", {B}, 8, TESTED, 0, "4:4|4:4 5:2 0:7", 0},
        {"the base repeat needs two stages", "SS", {B}, 1, BLENDED, 0, "2:4|2:2|2:2", MANY},
        {"an environment map is added in the base pass", "E", {B}, 8, NONE, 0, "2:4 0:7", 0},
        {"a bump map perturbs the environment", "E", {B, U}, 8, NONE, BUMP, "2:4 8:23 0:7", 0},
        {"without a bump operation the bump map is left out", "E", {B, U}, 8, NONE, 0, "2:4 0:7", 0},
        {"bump, environment and gloss on two stages drop the gloss",
         "E",
         {B, U, Gl},
         2,
         NONE,
         BUMP,
         "2:4|8:23 0:2",
         0},
        {"a gloss map opens the environment's pass", "E", {B, Gl}, 8, NONE, 0, "2:4|2:4 0:7", 0},
        {"a fog map blends in the first pass", "F", {B}, 8, NONE, 0, "2:4 1:13", 0},
        {"a fog map on one stage has a pass of its own", "F", {B}, 1, NONE, 0, "2:4|1:2", 0},
    };
    for (const Case& kCase : akCases)
    {
        CAPTURE(kCase.pcName);
        PipelineFixture kFixture(kCase.uiStages, kCase.uiStages, 0x10, kCase.uiOpCaps);
        NiPointer<NiPropertyState> spState = new NiPropertyState();
        spState->SetProperty(MakeTexturing(kCase.kSlots));
        NiPointer<NiAlphaProperty> spAlpha = new NiAlphaProperty();
        spAlpha->SetAlphaTesting(kCase.iAlpha == TESTED);
        spAlpha->SetAlphaBlending(kCase.iAlpha == BLENDED);
        spAlpha->SetTestRef(77);
        spState->SetProperty(spAlpha);
        Effects kEffects(kCase.pcEffects);
        NiDX8MultiTexturePipeline& kPipeline = kFixture.Pipeline();
        CHECK(kPipeline.ConfigurePasses(spState, kEffects.spState, 1) == kCase.uiResult);
        CHECK(Layout(kPipeline) == kCase.pcLayout);
        // The layout here is 4:4|4:4 5:2 0:7, so pass 1 is the clipped shadow after the base. It
        // repeats the base with the same alpha test and reference so that the same pixels are
        // rejected, and the destination factor of source colour multiplies the frame by the
        // shadow.
        if (kCase.iAlpha == TESTED)
        {
            const NiAlphaProperty* pkBlend = kPipeline.GetPass(1)->GetAlpha();
            REQUIRE(pkBlend);
            CHECK(pkBlend->GetAlphaTesting());
            CHECK(pkBlend->GetTestRef() == 77);
            CHECK(pkBlend->GetDestBlendMode() == NiAlphaProperty::ALPHA_SRCCOLOR);
        }
    }
}

TEST_CASE("effect stages are gathered once per effect state and at most eight")
{
    PipelineFixture kFixture;
    NiPointer<NiPropertyState> spState = new NiPropertyState();
    spState->SetProperty(MakeTexturing({B}));
    NiDX8MultiTexturePipeline& kPipeline = kFixture.Pipeline();

    // Seven plain lights, then a light with plane as the eighth: its clip stage makes nine.
    Effects kEffects("LLLLLLLPLE");
    kPipeline.ConfigurePasses(spState, kEffects.spState, 1);
    // Seven lights fill seven stages, and the eighth light is still let in because seven is below
    // eight. Its clip stage comes along, giving 7 + 2 = 9; the L and E after it then find the
    // limit reached.
    CHECK(kPipeline.GetEffectStageCount() == 9);

    // The same state again keeps the gathered stages; a frame start forgets them.
    kEffects.kHeld[0]->SetSwitch(false);
    kPipeline.ConfigurePasses(spState, kEffects.spState, 1);
    // The first light is off by now, but the switch is not looked at again for a state already
    // gathered in this frame.
    CHECK(kPipeline.GetEffectStageCount() == 9);
    kFixture.spManager->ResetForFrame();
    kPipeline.ConfigurePasses(spState, kEffects.spState, 1);
    CHECK(kPipeline.GetEffectStageCount() == 8); // six plain lights and the plane pair

    // A null effect state is allowed: the earlier stages are dropped and only the base pass
    // remains.
    kPipeline.ConfigurePasses(spState, nullptr, 1);
    CHECK(kPipeline.GetEffectStageCount() == 0);
    CHECK(Layout(kPipeline) == "2:4");
}

TEST_CASE("projected coordinates follow the camera and the effect's projection")
{
    PipelineFixture kFixture;
    // A camera looking along world x, with up along z, standing at (5, -2, 3).
    const NiPoint3 kRight(0.0f, 1.0f, 0.0f), kUp(0.0f, 0.0f, 1.0f), kDir(1.0f, 0.0f, 0.0f);
    const NiPoint3 kLocation(5.0f, -2.0f, 3.0f);
    // The arguments are direction, up, right and location, which is not the order of the
    // declarations above.
    kFixture.spManager->SetEffectCamera(kDir, kUp, kRight, kLocation);
    NiPointer<NiPropertyState> spState = new NiPropertyState();
    spState->SetProperty(MakeTexturing({B}));
    NiDX8MultiTexturePipeline& kPipeline = kFixture.Pipeline();

    struct Case
    {
        int eCoord;
        unsigned int uiIndex;
        unsigned int uiFlags;
        bool bPosition; // positions are translated by the camera, directions are not
    };
    const Case akCases[] = {
        {NiTextureEffect::WORLD_PARALLEL, TCI_CAMERASPACEPOSITION, TTFF_COUNT2, true},
        {NiTextureEffect::WORLD_PERSPECTIVE, TCI_CAMERASPACEPOSITION,
         kFixture.spManager->GetPerspectiveFlags(), true},
        {NiTextureEffect::SPHERE_MAP, TCI_CAMERASPACEREFLECTIONVECTOR, TTFF_COUNT2, false},
        {NiTextureEffect::SPECULAR_CUBE_MAP, TCI_CAMERASPACEREFLECTIONVECTOR, TTFF_COUNT3, false},
        {NiTextureEffect::DIFFUSE_CUBE_MAP, TCI_CAMERASPACENORMAL, TTFF_COUNT3, false},
    };
    for (const Case& kCase : akCases)
    {
        CAPTURE(kCase.eCoord);
        NiPointer<NiTextureEffect> spEffect =
            MakeEffect(NiTextureEffect::ENVIRONMENT_MAP, false, kCase.eCoord);
        // An unsymmetric matrix and three different offsets, so that a transposed matrix or
        // swapped components would show up in the comparison.
        spEffect->SetModelProjectionMatrix(NiMatrix3(1.0f, 2.0f, 0.0f, 0.0f, 1.0f, 3.0f, 2.0f, 0.0f, 1.0f));
        spEffect->SetModelProjectionTranslation(NiPoint3(0.25f, 0.5f, 0.75f));
        // Must follow the setters: the expected value below is read from the world projection,
        // which has to reflect the model values just set.
        spEffect->UpdateProjection();
        NiDynamicEffectStatePtr spEffects = new NiDynamicEffectState();
        spEffects->Add(spEffect);
        // Each case is a frame of its own: the pipeline knows effect states by address within a
        // frame, and the last case's freed state may come back at the same address.
        kFixture.spManager->ResetForFrame();
        kPipeline.ConfigurePasses(spState, spEffects, 1);
        REQUIRE(kPipeline.GetPass(0)->GetStageCount() == 2);
        const NiDX8TextureStage& kStage = *kPipeline.GetPass(0)->GetStage(1);
        CHECK(kStage.m_uiTexCoordIndex == kCase.uiIndex);
        CHECK(kStage.m_uiTransformFlags == kCase.uiFlags);

        // A camera-space point p is the world point right * x + up * y + dir * z (+ location).
        const NiPoint3 kCameraPoint(1.0f, 2.0f, 3.0f);
        // (1, 2, 3) becomes (0, 1, 0) + (0, 0, 2) + (3, 0, 0) = (3, 1, 2); for a position the
        // location is then added, which gives (8, -1, 5).
        NiPoint3 kWorld = kRight * kCameraPoint.x + kUp * kCameraPoint.y + kDir * kCameraPoint.z;
        if (kCase.bPosition)
            kWorld = kWorld + kLocation;
        // The effect's own translation applies to directions as well; only the camera's location
        // is left out for them.
        const NiPoint3 kExpected =
            spEffect->GetWorldProjectionMatrix() * kWorld + spEffect->GetWorldProjectionTranslation();
        CHECK(Near(Transform(kStage, kCameraPoint), kExpected));
    }
}

TEST_CASE("clip stages keep lights in front of their plane and shadows behind theirs")
{
    PipelineFixture kFixture;
    const NiPoint3 kRight(0.0f, 1.0f, 0.0f), kUp(0.0f, 0.0f, 1.0f), kDir(1.0f, 0.0f, 0.0f);
    const NiPoint3 kLocation(5.0f, -2.0f, 3.0f);
    kFixture.spManager->SetEffectCamera(kDir, kUp, kRight, kLocation);
    NiPointer<NiPropertyState> spState = new NiPropertyState();
    spState->SetProperty(MakeTexturing({B}));
    NiDX8MultiTexturePipeline& kPipeline = kFixture.Pipeline();

    for (int eType : {NiTextureEffect::PROJECTED_LIGHT, NiTextureEffect::PROJECTED_SHADOW})
    {
        CAPTURE(eType);
        NiPointer<NiTextureEffect> spEffect = MakeEffect(eType, true);
        spEffect->SetModelClippingPlane(NiPlane(NiPoint3(0.0f, 0.0f, 1.0f), 1.0f)); // z = 1
        spEffect->UpdateProjection();
        NiDynamicEffectStatePtr spEffects = new NiDynamicEffectState();
        spEffects->Add(spEffect);
        kFixture.spManager->ResetForFrame(); // a frame per case, as above
        kPipeline.ConfigurePasses(spState, spEffects, 1);
        // A light is summed before the base and so sits in pass 0; a clipped shadow comes after
        // the base, in pass 1. In both, the clip stage is the last of its pass.
        const NiDX8Pass* pkPass = kPipeline.GetPass(eType == NiTextureEffect::PROJECTED_LIGHT ? 0 : 1);
        const NiDX8TextureStage* pkClip = pkPass->GetStage(pkPass->GetStageCount() - 1);
        REQUIRE(pkClip->m_spTexture == kPipeline.GetClipTexture());
        CHECK(pkClip->m_uiTexCoordIndex == TCI_CAMERASPACEPOSITION);
        CHECK(pkClip->m_uiTransformFlags == TTFF_COUNT2);
        // Point filtering and clamping make the two-texel texture a hard step: below u = 0.5 the
        // black texel is read, above it the white one, however far out u lies.
        CHECK(pkClip->m_uiMinFilter == TEXF_POINT);
        CHECK(pkClip->m_uiAddressU == TADDRESS_CLAMP);

        // World points at z = 3 (in front) and z = -1 (behind), in camera space.
        const NiPoint3 kFront(1.0f, 3.0f - kLocation.z, 0.0f), kBack(1.0f, -1.0f - kLocation.z, 0.0f);
        // The camera's up axis is world z, so the second component is world z minus 3: 0 for the
        // front point and -4 for the back one.
        const float fFront = Transform(*pkClip, kFront).x;
        const float fBack = Transform(*pkClip, kBack).x;
        const bool bLight = eType == NiTextureEffect::PROJECTED_LIGHT;
        // The signed distances to the plane z = 1 are 3 - 1 = 2 and -1 - 1 = -2. A light's u is
        // the distance plus 0.5, giving 2.5 and -1.5; a shadow's is 0.5 minus the distance, giving
        // the same two values swapped. The 0.5 puts the plane on the border between the two
        // texels.
        CHECK(fFront == doctest::Approx(bLight ? 2.5f : -1.5f));
        CHECK(fBack == doctest::Approx(bLight ? -1.5f : 2.5f));
    }

    // The clip texture: a black texel, then a white one.
    NiSourceTexture* pkClip = static_cast<NiSourceTexture*>(kPipeline.GetClipTexture());
    const NiPixelData* pkPixels = pkClip->GetSourcePixelData();
    REQUIRE(pkPixels);
    CHECK(pkPixels->GetWidth() == 2);
    CHECK(pkPixels->GetHeight() == 1);
    // Whole texels are compared, whatever their format: the first takes bytes 0 to stride - 1, and
    // the second follows directly.
    const unsigned int uiStride = pkPixels->GetPixelStride();
    for (unsigned int i = 0; i < uiStride; ++i)
    {
        CHECK(pkPixels->GetPixels()[i] == 0x00);
        CHECK(pkPixels->GetPixels()[uiStride + i] == 0xFF);
    }
}

TEST_CASE("effect and bump stages send their texture transforms and bump settings to the device")
{
    NiImageConverter::SetCurrent(new NiExtendedImageConverter());
    {
        // The inner block destroys the manager, the renderer and the fake before the converter is
        // replaced after it.
        FakeDirect3DScope kD3D;
        // Added before the renderer and the manager are created, since the manager is given these
        // caps and leaves out the bump stage without this one.
        kD3D->m_kHalCaps.TextureOpCaps |= TOPCAPS_BUMPENVMAPLUMINANCE;
        NiDX8Renderer::CreateParams kParams;
        kParams.m_pvDeviceWindow = reinterpret_cast<void*>(0x1234);
        NiDX8RendererPtr spRenderer = NiDX8Renderer::Create(kParams);
        REQUIRE(spRenderer);
        FakeDevice& kDevice = *kD3D->m_pkLastDevice;
        NiDX8StageTarget kTarget;
        kTarget.m_pkDevice = spRenderer->GetDevice();
        kTarget.m_pkRenderState = spRenderer->GetRenderState();
        kTarget.m_pkTextureManager = spRenderer->GetTextureManager();
        NiDX8TexturePipelineManagerPtr spManager =
            NiDX8TexturePipelineManager::Create(kTarget, kD3D->m_kHalCaps);
        REQUIRE(spManager);

        NiPointer<NiPropertyState> spState = new NiPropertyState();
        NiPointer<NiTexturingProperty> spTexturing = MakeTexturing({B, U});
        NiTexturingProperty::BumpMap* pkBump =
            static_cast<NiTexturingProperty::BumpMap*>(spTexturing->GetMap(U));
        pkBump->m_fBumpMat00 = 0.25f;
        pkBump->m_fLumaScale = 2.0f;
        spState->SetProperty(spTexturing);
        Effects kEffects("E");
        spManager->SelectPipeline(spState);
        spManager->ConfigurePasses(spState, kEffects.spState, 1);
        NiDX8MultiTexturePipeline& kPipeline =
            *static_cast<NiDX8MultiTexturePipeline*>(spManager->GetDefaultPipeline());
        // The stage numbers used below depend on this layout: base 0, bump 1, environment 2.
        REQUIRE(Layout(kPipeline) == "2:4 8:23 0:7");

        // Drops the calls logged during creation, so that the checks see only what SetupPass
        // sends.
        kDevice.m_kLog.clear();
        CHECK(spManager->SetupPass() == 0);
        auto Has = [&](const std::string& kLine)
        { return std::find(kDevice.m_kLog.begin(), kDevice.m_kLog.end(), kLine) != kDevice.m_kLog.end(); };
        // Only the environment stage (stage 2) has a transform.
        CHECK(kDevice.Lines("SetTransform") ==
              std::vector<std::string>{"SetTransform " + std::to_string(TS_TEXTURE0 + 2)});
        CHECK(std::equal(kDevice.m_aafTransforms[1], kDevice.m_aafTransforms[1] + 16,
                         kPipeline.GetPass(0)->GetStage(2)->m_afMatrix));
        CHECK(Has(TSS(2, TSS_TEXCOORDINDEX, TCI_CAMERASPACEREFLECTIONVECTOR)));
        CHECK(Has(TSS(2, TSS_TEXTURETRANSFORMFLAGS, TTFF_COUNT2)));
        CHECK(Has(TSS(1, TSS_COLOROP, TOP_BUMPENVMAPLUMINANCE)));
        // Texture stage states are 32-bit integers, so a float travels as its bit pattern: 0.25 as
        // 0x3E800000 and 2.0 as 0x40000000.
        CHECK(Has(TSS(1, TSS_BUMPENVMAT00, NiDX8FloatBits(0.25f))));
        CHECK(Has(TSS(1, TSS_BUMPENVLSCALE, NiDX8FloatBits(2.0f))));
        CHECK(kDevice.Lines("SetTexture 1") == std::vector<std::string>{"SetTexture 1 texture"});
    }
    NiImageConverter::SetCurrent(new NiImageConverter());
}
