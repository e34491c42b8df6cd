// The texture pipeline's probes at creation: which pairs of texture formats and combine
// operations the device draws in one pass (the capability table the arrangement pairs by),
// and whether mixed addressing and trilinear pairs hold in the second stage.
#include "libs/engine/render/dx7/NiDX7TexturePipeline.h"

#include "libs/engine/core/properties/NiTexturingProperty.h"
#include "libs/engine/render/dx7/NiDX7Device.h"
#include "libs/engine/render/dx7/NiDX7Messages.h"
#include "libs/engine/render/dx7/NiDX7RenderStateManager.h"
#include "libs/engine/render/dx7/NiDX7Renderer.h"
#include "libs/engine/render/dx7/NiDX7TextureData.h"
#include "libs/engine/render/dx7/NiDX7TextureFormats.h"
#include "libs/engine/render/dx7/NiDX7TextureManager.h"

#include <cstdio>
#include <cstring>

using namespace NiDD7;
using NiDX7Messages::Error;
using NiDX7Messages::Info;
using NiDX7Messages::Warning;

namespace
{
// The format must hold exactly one %u. A line longer than 159 characters is cut short, not
// overrun.
void InfoCount(const char* pcFormat, unsigned int uiCount)
{
    char acLine[160];
    std::snprintf(acLine, sizeof(acLine), pcFormat, uiCount);
    Info(acLine);
}
} // namespace

// Two-pass drawing replaces the second stage's operation with a frame buffer blend, so the device
// must offer both the source and the destination factor; each mask has one bit per alpha function.
// Modulate, for example, uses zero and source colour, which leaves destination times source.
// COMBINE_MODULATE2X has no blend here and takes the default, 0.
unsigned char NiDX7TexturePipeline::TwoPassValue(unsigned int uiCombine) const
{
    typedef NiAlphaProperty A;
    const unsigned int uiSource = m_spRenderState->GetSourceBlendMask();
    const unsigned int uiDest = m_spRenderState->GetDestBlendMask();
    auto Has = [&](A::AlphaFunction eSource, A::AlphaFunction eDest)
    { return (uiSource & (1u << eSource)) && (uiDest & (1u << eDest)); };
    switch (uiCombine)
    {
        case COMBINE_ADD:
            return Has(A::ALPHA_ONE, A::ALPHA_ONE) ? CAPS_TWO_PASS : 0;
        case COMBINE_BLEND:
            return Has(A::ALPHA_SRCALPHA, A::ALPHA_INVSRCALPHA) ? CAPS_TWO_PASS : 0;
        case COMBINE_MODULATE:
            return Has(A::ALPHA_ZERO, A::ALPHA_SRCCOLOR) ? CAPS_TWO_PASS : 0;
        default:
            return 0;
    }
}

// The value depends on the combine operation alone, so each 11 x 11 format table is filled with
// one byte. No entry gets CAPS_SINGLE_PASS, so the table never offers a pair for one pass.
void NiDX7TexturePipeline::FillTwoPassTable()
{
    for (unsigned int uiCombine = 0; uiCombine < COMBINES; ++uiCombine)
        std::memset(m_aaaucCaps[uiCombine], TwoPassValue(uiCombine), sizeof(m_aaaucCaps[uiCombine]));
}

// Judges the textures and stage states set at the moment of the call. Success alone is not enough:
// a device may accept the setup but report two passes, and that counts as a failure here.
bool NiDX7TexturePipeline::ProbeOnePass()
{
    unsigned int uiPasses = 0;
    return !Failed(m_pkDevice->ValidateDevice(uiPasses)) && uiPasses == 1;
}

// Opens and closes its own scene, so it must not be called between another BeginScene and
// EndScene. Its results are not checked; the verdict comes from ProbeOnePass afterwards.
void NiDX7TexturePipeline::DrawProbe()
{
    // Two pre-transformed triangles over the 2 x 2 pixels at the target's top-left.
    struct Vertex
    {
        // The member order must follow the vertex format flags in the draw call: position with
        // rhw, colour, then two texture sets, 36 bytes in all.
        float x, y, z, rhw;
        std::uint32_t uiColor;
        float u0, v0, u1, v1;
    };
    const Vertex akQuad[4] = {{0.0f, 0.0f, 0.5f, 0.5f, 0xFFFFFFFFu, 0.0f, 0.0f, 0.0f, 0.0f},
                              {2.0f, 0.0f, 0.5f, 0.5f, 0xFFFFFFFFu, 1.0f, 0.0f, 1.0f, 0.0f},
                              {0.0f, 2.0f, 0.5f, 0.5f, 0xFFFFFFFFu, 0.0f, 1.0f, 0.0f, 1.0f},
                              {2.0f, 2.0f, 0.5f, 0.5f, 0xFFFFFFFFu, 1.0f, 1.0f, 1.0f, 1.0f}};
    m_pkDevice->BeginScene();
    m_pkDevice->DrawPrimitive(PT_TRIANGLESTRIP, FVF_XYZRHW | FVF_DIFFUSE | FVF_TEX2, akQuad, 4, 0);
    m_pkDevice->EndScene();
}

// Tries the 4 x 11 x 11 = 484 cases of combine operation, first format and second format. The
// return value counts those that fit in one pass, uiMulti those left to two blended passes, and
// uiInvalid those with neither. The stage states stay as the last case left them, so the caller
// has to reset them.
unsigned int NiDX7TexturePipeline::Probe(bool bVertexLast, NiDX7Surface* const (&apkTextures)[2][FORMATS],
                                         unsigned char (&aaaucTable)[COMBINES][FORMATS][FORMATS],
                                         unsigned int& uiMulti, unsigned int& uiInvalid)
{
    unsigned int uiSingle = 0;
    uiMulti = 0;
    uiInvalid = 0;
    if (bVertexLast)
    {
        // Stage 0 selects the texture; stage 2 mixes in the vertex colour.
        SetStageState(0, TSS_COLOROP, TOP_SELECTARG1);
        SetStageState(0, TSS_ALPHAOP, TOP_SELECTARG1);
        SetStageState(2, TSS_COLOROP, TOP_MODULATE);
        SetStageState(2, TSS_ALPHAOP, TOP_MODULATE);
    }
    else
    {
        SetStageState(0, TSS_COLOROP, TOP_MODULATE);
        SetStageState(0, TSS_ALPHAOP, TOP_MODULATE);
    }
    // The second stage hands on its second alpha argument in every case, so only its colour
    // operation changes between combines.
    SetStageState(1, TSS_ALPHAOP, TOP_SELECTARG2);
    for (unsigned int uiCombine = 0; uiCombine < COMBINES; ++uiCombine)
    {
        SetStageState(1, TSS_COLOROP, CombineOp(uiCombine));
        for (unsigned int uiFirst = 0; uiFirst < FORMATS; ++uiFirst)
        {
            for (unsigned int uiSecond = 0; uiSecond < FORMATS; ++uiSecond)
            {
                unsigned char& ucByte = aaaucTable[uiCombine][uiFirst][uiSecond];
                // A format whose test texture could not be made gets 0, meaning neither way of
                // drawing, and is left out of all three counts, so they can add up to less than
                // 484.
                if (!apkTextures[0][uiFirst] || !apkTextures[1][uiSecond])
                {
                    ucByte = 0;
                    continue;
                }
                // These calls bypass m_aspStageTexture, which is why SetUpMultitexture empties
                // that record first and unbinds both stages at the end.
                m_pkDevice->SetTexture(0, apkTextures[0][uiFirst]);
                m_pkDevice->SetTexture(1, apkTextures[1][uiSecond]);
                DrawProbe();
                if (ProbeOnePass())
                {
                    // With a usable blend this gives 0x80 | 2 = 0x82, so the arrangement can still
                    // fall back to two passes; COMBINE_MODULATE2X gives plain 0x80.
                    ucByte = static_cast<unsigned char>(CAPS_SINGLE_PASS | TwoPassValue(uiCombine));
                    // Runs once per call, on the first pair that passes. Only the filter changes
                    // from a setup known to work, so a failure here can be put down to the filter.
                    if (uiSingle++ == 0)
                    {
                        // Can the second stage filter on its own?
                        SetStageFilters(1, NiTexturingProperty::FILTER_TRILERP);
                        DrawProbe();
                        if (!ProbeOnePass())
                            m_uiFlags &= ~FLAG_OWN_SECOND_FILTER;
                        // The pairs still to come must be judged with plain filtering, not with
                        // the trilinear setting just tried.
                        SetStageFilters(1, NiTexturingProperty::FILTER_NEAREST);
                    }
                }
                else
                {
                    ucByte = TwoPassValue(uiCombine);
                    // The conditional picks which counter to raise: uiMulti when a blend exists
                    // (byte 2), uiInvalid when the byte is 0.
                    ++(ucByte ? uiMulti : uiInvalid);
                }
            }
        }
    }
    return uiSingle;
}

// Returns false only when selecting the second argument is unsupported. A device limited to one
// texture, or a call without device tests, still succeeds, but with a table of two-pass entries
// only. Otherwise both arrangements are probed and the better one is kept.
bool NiDX7TexturePipeline::SetUpMultitexture(bool bDeviceTests)
{
    ResetStages();
    m_uiFlags &= ~(FLAG_SEPARATE_MEMORIES | FLAG_VERTEX_LAST);
    // These abilities are assumed at first and cleared by a failing probe. Nothing sets them again
    // later, so they must be set before any probe runs.
    m_uiFlags |= FLAG_TRILINEAR_PAIRS | FLAG_OWN_SECOND_FILTER | FLAG_MIXED_ADDRESSING;
    m_pkDevice->SetTexture(0, nullptr);
    m_pkDevice->SetTexture(1, nullptr);
    m_aspStageTexture[0] = m_aspStageTexture[1] = nullptr;
    SetStageState(0, TSS_COLOROP, TOP_SELECTARG2);
    SetStageState(0, TSS_ALPHAOP, TOP_SELECTARG2);
    // A missing capability bit is not final: the device is asked to validate the two SELECTARG2
    // operations set just above, and only its refusal ends the setup.
    if (!(m_kCaps.dwTextureOpCaps & TEXOPCAPS_SELECTARG2))
    {
        unsigned int uiPasses = 0;
        if (Failed(m_pkDevice->ValidateDevice(uiPasses)))
        {
            Warning("(Creation): Device cannot support required SELECTARG2 mode");
            Error("Creation failed: 3D Device cannot support required capabilities");
            return false;
        }
    }
    if (m_kCaps.wMaxTextureBlendStages <= 1 || m_kCaps.wMaxSimultaneousTextures <= 1)
    {
        FillTwoPassTable();
        return true;
    }
    // Recorded before the return below, so the flag is right even when no device tests are run.
    if (m_kCaps.dwDevCaps & DEVCAPS_SEPARATETEXTUREMEMORIES)
        m_uiFlags |= FLAG_SEPARATE_MEMORIES;
    if (!bDeviceTests || !m_pkRenderer)
    {
        FillTwoPassTable();
        return true;
    }

    NiDX7Surface* apkTextures[2][FORMATS] = {};
    const bool bSeparate = (m_uiFlags & FLAG_SEPARATE_MEMORIES) != 0;
    // TABLE_SIZE must not exceed FORMATS, the width of the arrays. Each stage gets its own texture
    // of every format; with separate memories the stage number is passed along, otherwise -1.
    for (unsigned int uiFormat = 0; uiFormat < NiDX7TextureFormats::TABLE_SIZE; ++uiFormat)
    {
        for (int iStage = 0; iStage < 2; ++iStage)
            apkTextures[iStage][uiFormat] =
                NiDX7SourceTextureData::MakeTestTexture(m_pkRenderer, uiFormat, bSeparate ? iStage : -1);
    }

    unsigned char aaaaucTables[2][COMBINES][FORMATS][FORMATS] = {};
    unsigned int auiSingle[2] = {0, 0};
    unsigned int auiMulti[2] = {0, 0};
    unsigned int auiInvalid[2] = {0, 0};
    auiSingle[0] = Probe(false, apkTextures, aaaaucTables[0], auiMulti[0], auiInvalid[0]);
    if (auiSingle[0])
        InfoCount("(Creation): Device supports vertex-firstsingle pass multitexturing: %u modes", auiSingle[0]);
    // Mixing in the vertex colour last takes a blend stage that has no texture of its own, for
    // example three stages with two textures. If this is not tried, the second table and its
    // counts stay zero.
    if (m_kCaps.wMaxTextureBlendStages > m_kCaps.wMaxSimultaneousTextures)
    {
        Info("(Creation): - trying single-pass vertex-last");
        m_uiFlags |= FLAG_VERTEX_LAST;
        auiSingle[1] = Probe(true, apkTextures, aaaaucTables[1], auiMulti[1], auiInvalid[1]);
        if (auiSingle[1])
            InfoCount("(Creation): Device supports vertex-lastsingle pass multitexturing: %u modes", auiSingle[1]);
        // Stage 2 must be off again, as the later second-stage checks are about two stages only.
        SetStageState(2, TSS_COLOROP, TOP_DISABLE);
        SetStageState(2, TSS_ALPHAOP, TOP_DISABLE);
    }
    unsigned int uiChosen = 0;
    // The comparison is strict, so a tie goes to vertex-first. The flag, the table and the logged
    // counts must all come from the same arrangement.
    if (auiSingle[1] > auiSingle[0])
    {
        Info("(Creation): Device supports more single-pass vertex-last than vertex-first modes");
        m_uiFlags |= FLAG_VERTEX_LAST;
        uiChosen = 1;
    }
    else
    {
        m_uiFlags &= ~FLAG_VERTEX_LAST;
        Info(auiSingle[1] == auiSingle[0]
                 ? "(Creation): Device supports an equal number ofsingle-pass vertex-first and vertex-last modes"
                 : "(Creation): Device supports more single-pass vertex-first than vertex-last modes");
    }
    std::memcpy(m_aaaucCaps, aaaaucTables[uiChosen], sizeof(m_aaaucCaps));
    InfoCount("(Creation): Number of available single-pass multitexture modes: %u", auiSingle[uiChosen]);
    InfoCount("(Creation): Number of available multi-pass multitexture modes: %u", auiMulti[uiChosen]);
    InfoCount("(Creation): Number of available invalid multitexture modes: %u", auiInvalid[uiChosen]);

    // Has to follow the copy above, since it reads m_aaaucCaps, and come before the test textures
    // are released.
    ProbeSecondStage(apkTextures[0][NiDX7TextureFormats::FORMAT_565],
                     apkTextures[1][NiDX7TextureFormats::FORMAT_565]);

    for (auto& apkStage : apkTextures)
    {
        for (NiDX7Surface*& pkSurface : apkStage)
        {
            if (pkSurface)
                pkSurface->Release();
        }
    }
    m_pkDevice->SetTexture(0, nullptr);
    m_pkDevice->SetTexture(1, nullptr);
    ResetStages();
    return true;
}

// Tests mixed addressing first, then trilinear filtering in both stages, with one 565 pair
// standing for all formats. If either surface is null, no test runs and both flags keep their
// values.
void NiDX7TexturePipeline::ProbeSecondStage(NiDX7Surface* pkFirst, NiDX7Surface* pkSecond)
{
    if (pkFirst && pkSecond)
    {
        m_pkDevice->SetTexture(0, pkFirst);
        m_pkDevice->SetTexture(1, pkSecond);
        const unsigned int uiFormat = NiDX7TextureFormats::FORMAT_565;
        const bool bMipLinear = (m_kCaps.dwTextureFilterCaps & PTFILTERCAPS_MIPFLINEAR) != 0;
        // The trilinear test runs only if the device lists linear filtering between mip levels;
        // otherwise its flag is left alone.
        for (int iTest = 0; iTest < (bMipLinear ? 2 : 1); ++iTest)
        {
            const unsigned int uiFlag = iTest == 0 ? FLAG_MIXED_ADDRESSING : FLAG_TRILINEAR_PAIRS;
            // The flag is part of the loop condition, so the first failing combine ends the test.
            for (unsigned int uiCombine = 0; uiCombine < COMBINES && (m_uiFlags & uiFlag); ++uiCombine)
            {
                // Combines that already need two passes say nothing about the feature: 0x82 is
                // tested, 0x02 is skipped.
                if (!(m_aaaucCaps[uiCombine][uiFormat][uiFormat] & CAPS_SINGLE_PASS))
                    continue;
                SetStageState(1, TSS_COLOROP, CombineOp(uiCombine));
                SetStageState(1, TSS_ALPHAOP, TOP_SELECTARG2);
                if (iTest == 0)
                {
                    SetStageState(0, TSS_ADDRESS, TADDRESS_WRAP);
                    SetStageState(1, TSS_ADDRESS, TADDRESS_CLAMP);
                }
                else
                {
                    // Ends the mixed addressing of the first test, so that this one depends on the
                    // filters alone.
                    SetStageState(1, TSS_ADDRESS, TADDRESS_WRAP);
                    SetStageFilters(0, NiTexturingProperty::FILTER_TRILERP);
                    SetStageFilters(1, NiTexturingProperty::FILTER_TRILERP);
                }
                if (!ProbeOnePass())
                    m_uiFlags &= ~uiFlag;
            }
        }
    }
    if (!(m_uiFlags & FLAG_TRILINEAR_PAIRS))
        Info("(Creation): Device cannot do trilerp in multitexture mode");
    if (!(m_uiFlags & FLAG_MIXED_ADDRESSING))
    {
        Info("(Creation): Device cannot do independent texture addressing inmultitexture mode");
        Info("(Creation): NI D3D Renderer will multipass these cases");
    }
}
