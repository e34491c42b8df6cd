/*
 * Checks how a property state becomes rendering passes and what then reaches the device. The usual
 * path is to fill a NiPropertyState, select a pipeline through the manager, configure passes and
 * set them up one by one; some cases drive a pass or the pipeline directly. Results are read back
 * as layout strings, pass and stage objects, or lines in the fake device's call log. The order
 * matters: a pass supplies shaders after SetupPass has reached it, and the state cache drops
 * repeated calls, so log checks depend on what was sent earlier.
 */
#include "libs/engine/core/scene/NiDynamicEffectState.h"
#include "libs/engine/core/effects/NiTextureEffect.h"
#include "libs/engine/core/properties/NiFogProperty.h"
#include "libs/engine/render/dx8/NiDX8RendererSpecificData.h"
#include "tests/libs/engine/render/dx8/pipeline_test_support.h"

#include <doctest/doctest.h>

#include <algorithm>

using namespace NiD3D;

// In a layout string a bar separates passes, a space separates the stages of a pass, and the
// number after the colon is the stage's colour operation. A result of MANY_PASSES goes with the
// layouts that need more than one pass.
TEST_CASE("texturing properties are laid out as passes of stages within the device limits")
{
    enum
    {
        B = NiTexturingProperty::BASE_INDEX,
        K = NiTexturingProperty::DARK_INDEX,
        D = NiTexturingProperty::DETAIL_INDEX,
        G = NiTexturingProperty::GLOW_INDEX,
        E = NiTexturingProperty::DECAL_BASE
    };
    const unsigned int MANY = NiDX8MultiTexturePipeline::MANY_PASSES;
    struct Case
    {
        const char* pcName;
        // Slot order here does not decide stage order: the rows listing dark before detail still
        // expect detail's stage directly after base.
        std::vector<unsigned int> kSlots;
        int eApply;
        unsigned int uiStages;
        // Passed to ConfigurePasses as the number of texture sets. With 0 there are no coordinates
        // to sample with, so even a base and a detail map collapse into a single default stage.
        unsigned int uiSets;
        const char* pcLayout;
        unsigned int uiResult;
    };
    // Colour operations: 2 SELECTARG1, 3 SELECTARG2, 4 MODULATE, 5 MODULATE2X, 7 ADD.
    const Case akCases[] = {
        {"base replaces", {B}, 0, 8, 1, "2:2", 0},
        {"base modulates", {B}, 2, 8, 1, "2:4", 0},
        {"no texture sets: default stage", {B, D}, 2, 8, 0, "2:3", 0},
        {"base and detail share a pass", {B, D}, 2, 2, 1, "2:4 3:5", 0},
        {"base, detail, dark, glow on 8 stages", {B, K, D, G}, 2, 8, 2, "2:4 3:5 2:4 0:7", 0},
        {"base, detail, dark, glow on 2 stages", {B, K, D, G}, 2, 2, 2, "2:4 3:5|2:2|0:2", MANY},
        {"base, detail, dark, glow on one stage", {B, K, D, G}, 2, 1, 2, "2:4|2:2|0:2", MANY},
        {"dark map alone", {K, G}, 2, 8, 1, "2:4 0:7", 0},
        {"decals open passes", {B, D, E, E + 1}, 2, 8, 1, "2:4 3:5|1:4|1:4", MANY},
    };
    // On two stages, base and detail fill the first pass. Dark then opens a pass with operation 2
    // instead of 4, because the multiplication moves to frame blending. Glow cannot join it
    // although a stage is free: frame * dark + glow is not the same as frame * (dark + glow), so
    // it opens a third pass, also with 2 instead of 7.
    for (const Case& kCase : akCases)
    {
        CAPTURE(kCase.pcName);
        PipelineFixture kFixture(kCase.uiStages, kCase.uiStages);
        NiPointer<NiPropertyState> spState = new NiPropertyState();
        spState->SetProperty(MakeTexturing(kCase.kSlots, kCase.eApply));
        NiDX8MultiTexturePipeline& kPipeline = kFixture.Pipeline();
        CHECK(kPipeline.ConfigurePasses(spState, nullptr, kCase.uiSets) == kCase.uiResult);
        CHECK(Layout(kPipeline) == kCase.pcLayout);
    }
}

// Select, configure, then set up is the order the manager needs here; the layout is checked before
// the passes are fetched by index.
TEST_CASE("later passes blend by their first stage and a pass with colour blending gets a fog pass")
{
    PipelineFixture kFixture(2, 2);
    NiPointer<NiPropertyState> spState = new NiPropertyState();
    spState->SetProperty(MakeTexturing({NiTexturingProperty::BASE_INDEX, NiTexturingProperty::DARK_INDEX,
                                        NiTexturingProperty::DETAIL_INDEX, NiTexturingProperty::DECAL_BASE}));
    NiPointer<NiFogProperty> spFog = new NiFogProperty();
    spFog->SetFog(true);
    spState->SetProperty(spFog);
    NiDX8MultiTexturePipeline& kPipeline = kFixture.Pipeline();
    kFixture.spManager->SelectPipeline(nullptr, spState);
    kFixture.spManager->ConfigurePasses(spState, nullptr, 1);
    // A REQUIRE, since the indices below count on dark being pass 1 and the decal pass 2.
    REQUIRE(Layout(kPipeline) == "2:4 3:5|2:2|1:4");
    CHECK(kPipeline.GetPass(0)->GetAlpha() == nullptr);
    const NiAlphaProperty* pkDark = kPipeline.GetPass(1)->GetAlpha();
    REQUIRE(pkDark);
    // Zero times the source plus the frame times the source colour multiplies the dark map in: a
    // frame value of 0.8 under a dark value of 0.5 becomes 0.4, as a modulating stage would give.
    CHECK(pkDark->GetSrcBlendMode() == NiAlphaProperty::ALPHA_ZERO);
    CHECK(pkDark->GetDestBlendMode() == NiAlphaProperty::ALPHA_SRCCOLOR);
    const NiAlphaProperty* pkDecal = kPipeline.GetPass(2)->GetAlpha();
    REQUIRE(pkDecal);
    // Ordinary alpha blending: a decal alpha of 0.25 keeps a quarter of the decal and three
    // quarters of the frame.
    CHECK(pkDecal->GetSrcBlendMode() == NiAlphaProperty::ALPHA_SRCALPHA);
    CHECK(pkDecal->GetDestBlendMode() == NiAlphaProperty::ALPHA_INVSRCALPHA);

    // Three passes, then a fourth that adds the object's fog colour over the blended ones.
    CHECK(kFixture.spManager->SetupPass() == 2);
    CHECK(kFixture.pkDevice->Lines("SetRenderState 28 1").size() == 1); // black fog
    CHECK(kFixture.spManager->SetupPass() == 1);
    CHECK(kFixture.spManager->SetupPass() == 1);
    // The fog pass is not in the layout checked above; it has been appended by the time the third
    // pass is set up.
    CHECK(kPipeline.GetPassCount() == 4);
    const NiDX8Pass* pkFogPass = kPipeline.GetPass(3);
    REQUIRE(pkFogPass->GetStageCount() == 1);
    // The colour comes from the device's constant texture factor, so this pass needs no map.
    CHECK(pkFogPass->GetStage(0)->m_uiColorArg1 == TA_TFACTOR);
    CHECK(pkFogPass->GetAlpha()->GetSrcBlendMode() == NiAlphaProperty::ALPHA_ONE);
    // Four calls match four passes: the result is nonzero for the first three and zero for the
    // fourth.
    CHECK(kFixture.spManager->SetupPass() == 0);
}

TEST_CASE("maps beyond the stage pool are left out and reported once")
{
    PipelineFixture kFixture;
    // Four plain maps and five decals make nine maps for a pool of eight stages.
    std::vector<unsigned int> kSlots = {0, 1, 2, 4};
    for (unsigned int i = 0; i < 5; ++i)
        kSlots.push_back(NiTexturingProperty::DECAL_BASE + i);
    NiPointer<NiPropertyState> spState = new NiPropertyState();
    spState->SetProperty(MakeTexturing(kSlots));
    NiDX8MultiTexturePipeline& kPipeline = kFixture.Pipeline();
    kPipeline.ConfigurePasses(spState, nullptr, 1);
    CHECK(kPipeline.GetPoolUsed() == NiDX8MultiTexturePipeline::POOL_SIZE);
    // Base, detail and dark, four decals and the glow map: the fifth decal has no stage.
    CHECK(Layout(kPipeline) == "2:4 3:5 2:4|1:4|1:4|1:4|1:4|0:2");
    const std::string kLine = "more maps than the 8 map stages";
    // Reads the log afresh at each call and counts the occurrences, so a repeated report would
    // show as 2.
    auto Reports = [&]
    {
        std::string kLog = ErrorLogText();
        size_t uiCount = 0;
        for (size_t uiAt = kLog.find(kLine); uiAt != std::string::npos; uiAt = kLog.find(kLine, uiAt + 1))
            ++uiCount;
        return uiCount;
    };
    CHECK(Reports() == 1);
    // The same overflow happens again on this second configuration, yet the count must stay at 1.
    kPipeline.ConfigurePasses(spState, nullptr, 1);
    CHECK(Reports() == 1);
}

// The six values are two triples of operation, first argument and second argument. The second
// argument is the diffuse colour because a stage that opens a pass has no earlier stage whose
// result it could take.
TEST_CASE("stage kinds that only follow other stages modulate when they open a pass")
{
    PipelineFixture kFixture;
    for (int iKind : {3, 5, 7, 9})
    {
        CAPTURE(iKind);
        const unsigned int* puiOps = kFixture.spManager->GetFirstStageOps(iKind);
        const unsigned int auiExpected[6] = {TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE,
                                             TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE};
        CHECK(std::equal(puiOps, puiOps + 6, auiExpected));
    }
}

TEST_CASE("a pass sends its stages to the device and disables the stage after them")
{
    // The zero goes with the addressing checks at the end, which expect a device unable to address
    // U and V independently.
    PipelineFixture kFixture(8, 8, 0);
    NiDX8TextureStagePtr spFirst = new NiDX8TextureStage();
    NiDX8TextureStagePtr spSecond = new NiDX8TextureStage();
    spSecond->m_uiColorOp = TOP_MODULATE;
    spSecond->SetClamp(NiTexturingProperty::CLAMP_S_WRAP_T);
    NiDX8Pass kPass;
    CHECK(kPass.ApplyStages(kFixture.spManager->GetTarget()) == NiDX8Pass::EMPTY_PASS);
    CHECK(kPass.AddStage(spFirst));
    CHECK(kPass.AddStage(spSecond));
    // The pass numbers its stages as they are added, and this index is the device stage the later
    // state calls write to.
    CHECK(spSecond->m_iStage == 1);
    CHECK(spSecond->m_uiColorArg1 == TA_DIFFUSE); // no texture
    CHECK(spSecond->m_uiColorArg2 == TA_CURRENT);

    // Drops what setup logged, so the checks below see the calls of this one ApplyStages.
    kFixture.pkDevice->m_kLog.clear();
    CHECK(kPass.ApplyStages(kFixture.spManager->GetTarget()) == 0);
    // Must be a reference: the log is cleared and read again through it further down.
    const std::vector<std::string>& kLog = kFixture.pkDevice->m_kLog;
    auto Has = [&](const std::string& kLine)
    { return std::find(kLog.begin(), kLog.end(), kLine) != kLog.end(); };
    CHECK(Has(TSS(1, TSS_COLOROP, TOP_MODULATE)));
    CHECK(Has(TSS(1, TSS_COLORARG1, TA_DIFFUSE)));
    CHECK(Has(TSS(2, TSS_COLOROP, TOP_DISABLE)) == false); // already disabled by the reset
    // The six stages the pass leaves unused get their own number back as coordinate index, so a
    // mapping from an earlier pass cannot linger.
    for (unsigned int uiStage = 2; uiStage < 8; ++uiStage)
        CHECK(Has(TSS(uiStage, TSS_TEXCOORDINDEX, uiStage)));
    kFixture.pkDevice->m_kLog.clear();
    // Applying an unchanged pass sends nothing, because the cached device state already holds
    // these values.
    kPass.ApplyStages(kFixture.spManager->GetTarget());
    CHECK(kLog.empty());

    // Addresses: without independent U and V addressing, V takes U's value.
    spSecond->SetClamp(NiTexturingProperty::WRAP_S_CLAMP_T);
    spSecond->ApplyAddress(kFixture.spManager->GetTarget());
    CHECK(kFixture.spState->GetTextureStageState(1, TSS_ADDRESSU) == TADDRESS_WRAP);
    CHECK(kFixture.spState->GetTextureStageState(1, TSS_ADDRESSV) == TADDRESS_WRAP);
    // Mipmap filters fall back to their plain form on a texture without mipmaps.
    spSecond->SetFilter(NiTexturingProperty::FILTER_TRILERP);
    // False says the texture has no mipmaps. Trilinear filtering then keeps its linear part for
    // minifying and magnifying and loses the step between levels.
    spSecond->ApplyFilter(kFixture.spManager->GetTarget(), false);
    CHECK(kFixture.spState->GetTextureStageState(1, TSS_MINFILTER) == TEXF_LINEAR);
    CHECK(kFixture.spState->GetTextureStageState(1, TSS_MAGFILTER) == TEXF_LINEAR);
    CHECK(kFixture.spState->GetTextureStageState(1, TSS_MIPFILTER) == TEXF_NONE);
}

// AddStagePair returns a bit mask: 1 when the first stage went in, 2 when the second did, 3 for
// both. The last argument ties the second stage to the first, so that it is not added alone.
TEST_CASE("stage pairs fill the texture slots a pass has left")
{
    NiDX8StageTarget kTarget;
    kTarget.m_uiMaxTextures = 2;
    NiPointer<NiTexture> spTexture = MakeTexture();
    // The stages carry a texture because the limit of two counts textured stages.
    auto Textured = [&]
    {
        NiDX8TextureStage* pkStage = new NiDX8TextureStage();
        pkStage->m_spTexture = spTexture;
        return NiDX8TextureStagePtr(pkStage);
    };
    NiDX8TextureStagePtr aspStages[5] = {Textured(), Textured(), Textured(), Textured(), Textured()};
    NiDX8Pass kEmpty;
    CHECK(kEmpty.AddStagePair(kTarget, aspStages[0], aspStages[1], true) == 3);
    NiDX8Pass kOne;
    kOne.AddStage(aspStages[2]);
    // One slot is taken and the limit is two, so the first of the pair fits and the second is left
    // for the caller to place elsewhere.
    CHECK(kOne.AddStagePair(kTarget, aspStages[3], aspStages[4], true) == 1);
    CHECK(kOne.GetTexturedCount() == 2);
    CHECK(kOne.AddStagePair(kTarget, aspStages[4], nullptr, false) == 0);
    NiDX8Pass kSecondOnly;
    // The same pair twice, with just the tie changed: tied, the missing first stage blocks the
    // second; untied, the second goes in and gives 2.
    CHECK(kSecondOnly.AddStagePair(kTarget, nullptr, aspStages[0], true) == 0);
    CHECK(kSecondOnly.AddStagePair(kTarget, nullptr, aspStages[0], false) == 2);
    CHECK(kSecondOnly.GetSlotsInUse() == 1);
}

namespace
{
// Returns a handle chosen by the test, so a log line or return value shows which shader was bound.
class TestShader : public NiDX8Shader
{
public:
    explicit TestShader(unsigned int uiHandle)
        : m_uiHandle(uiHandle)
    {
    }
    unsigned int GetShaderHandle() const override { return m_uiHandle; }
    unsigned int m_uiHandle;
};

// Stands for data that belongs to another renderer: its ID 3 differs from the 7 of the DX8 data,
// which must make pipeline selection pass over it.
class ForeignData : public NiRendererSpecificData
{
public:
    int GetRendererID() const override { return 3; }
    NiRendererSpecificData* Duplicate() const override { return new ForeignData(); }
};
} // namespace

TEST_CASE("renderer-specific data of this renderer chooses the draw's pipeline")
{
    PipelineFixture kFixture;
    NiDX8TexturePipelineManager& kManager = *kFixture.spManager;
    NiPointer<NiDX8TexturePipeline> spSingle = new NiDX8SingleTexturePipeline(&kManager);
    NiPointer<NiRefObject> spArgument = new TestShader(0);
    NiDX8ShaderPtr spShader = new TestShader(11);

    NiDX8RendererSpecificData* pkData = new NiDX8RendererSpecificData();
    CHECK(pkData->GetRendererID() == 7);
    CHECK(pkData->GetPipeline() == nullptr);
    CHECK(pkData->GetVertexShader() == nullptr);
    pkData->SetPipeline(spSingle);
    pkData->SetConverterArgument(spArgument);
    pkData->SetVertexShader(spShader);
    NiPointer<NiRendererSpecificProperty> spProperty = new NiRendererSpecificProperty();
    // The property has charge of the data from here on; the test deletes just the duplicate, which
    // is never given to a property.
    spProperty->SetData(pkData);

    // Duplicates share the three objects.
    const unsigned int uiRefs = spSingle->GetRefCount();
    NiRendererSpecificData* pkCopy = pkData->Duplicate();
    NiDX8RendererSpecificData* pkDX8Copy = static_cast<NiDX8RendererSpecificData*>(pkCopy);
    CHECK(pkDX8Copy->GetPipeline() == spSingle);
    CHECK(pkDX8Copy->GetConverterArgument() == spArgument);
    CHECK(pkDX8Copy->GetVertexShader() == spShader);
    // One more reference means the copy holds its own and does not clone the pipeline; deleting
    // the copy gives it back.
    CHECK(spSingle->GetRefCount() == uiRefs + 1);
    delete pkCopy;
    CHECK(spSingle->GetRefCount() == uiRefs);

    NiPointer<NiPropertyState> spState = new NiPropertyState();
    spState->SetProperty(MakeTexturing({NiTexturingProperty::BASE_INDEX}));
    // No renderer-specific property is in the state yet, so the default pipeline is chosen.
    kManager.SelectPipeline(spState);
    CHECK(kManager.GetCurrentPipeline() == kManager.GetDefaultPipeline());

    // The default pipeline gathers an effect; switching away and back forgets it.
    NiPointer<NiTextureEffect> spLight = new NiTextureEffect();
    spLight->SetEffectTexture(MakeTexture());
    NiDynamicEffectStatePtr spEffects = new NiDynamicEffectState();
    spEffects->Add(spLight);
    kManager.ConfigurePasses(spState, spEffects, 1);
    CHECK(kFixture.Pipeline().GetEffectStageCount() == 1);

    spState->SetProperty(spProperty);
    kManager.SelectPipeline(spState);
    CHECK(kManager.GetCurrentPipeline() == spSingle);
    CHECK(kManager.ConfigurePasses(spState, spEffects, 1) == NiDX8TexturePipeline::SKIP_WORLD_TRANSFORM);

    // Replaces the data inside the property that is already in the state, so the next selection
    // sees the change without another SetProperty.
    spProperty->SetData(new ForeignData());
    kManager.SelectPipeline(spState);
    CHECK(kManager.GetCurrentPipeline() == kManager.GetDefaultPipeline());
    // ConfigurePasses has not run since the switch back, so it is the switching that dropped the
    // effect stage.
    CHECK(kFixture.Pipeline().GetEffectStageCount() == 0);
}

TEST_CASE("passes bind their shaders through the cache and the vertex format stands in for a vertex shader")
{
    PipelineFixture kFixture;
    NiDX8TexturePipelineManager& kManager = *kFixture.spManager;
    NiPointer<NiPropertyState> spState = new NiPropertyState();
    spState->SetProperty(MakeTexturing({NiTexturingProperty::BASE_INDEX}));
    kManager.SelectPipeline(spState);
    kManager.ConfigurePasses(spState, nullptr, 1);
    NiDX8Pass* pkPass = kFixture.Pipeline().GetPass(0);
    // The shader is attached after configuring, on the pass object itself; configuring again could
    // rebuild the pass.
    pkPass->SetPixelShader(new TestShader(5));

    // Nothing set up yet: no pass supplies a shader.
    kManager.ApplyPixelShader();
    CHECK(kFixture.pkDevice->Lines("SetPixelShader").empty());

    kManager.SetupPass();
    CHECK(kFixture.Pipeline().GetSetupPass() == pkPass);
    kManager.ApplyPixelShader();
    // Repeated on purpose: the second bind must stop at the cache and leave a single log line.
    kManager.ApplyPixelShader();
    CHECK(kFixture.pkDevice->Lines("SetPixelShader") == std::vector<std::string>{"SetPixelShader 5"});

    // A DX8 device takes either a vertex format code or a shader handle in the same call, so the
    // format can stand in when the pass has no vertex shader. The return value is what is now in
    // use.
    CHECK(kManager.ApplyVertexShader(0x112) == 0x112);
    CHECK(kManager.ApplyVertexShader(0x112) == 0x112);
    // Format 0 with no shader gives nothing to bind, and the log check below shows no line for it.
    CHECK(kManager.ApplyVertexShader(0) == 0);
    pkPass->SetVertexShader(new TestShader(9));
    CHECK(kManager.ApplyVertexShader(0x112) == 9);
    // Four calls leave two lines: 0x112, which is 274 in decimal, once, and then the pass's own
    // shader 9, which takes precedence over the format.
    CHECK(kFixture.pkDevice->Lines("SetVertexShader") ==
          std::vector<std::string>{"SetVertexShader 274", "SetVertexShader 9"});
    CHECK(kFixture.spState->GetVertexShader() == 9);
}
