#include "libs/engine/render/dx8/NiDX8TextureStage.h"

#include "libs/engine/core/properties/NiTexturingProperty.h"
#include "libs/engine/render/dx8/NiDX8Device.h"
#include "libs/engine/render/dx8/NiDX8Float.h"
#include "libs/engine/render/dx8/NiDX8RenderState.h"
#include "libs/engine/render/dx8/NiDX8TextureData.h"

#include <cstring>

using namespace NiD3D;

namespace
{
const unsigned int g_aauiClamp[4][2] = {{TADDRESS_CLAMP, TADDRESS_CLAMP},
                                        {TADDRESS_CLAMP, TADDRESS_WRAP},
                                        {TADDRESS_WRAP, TADDRESS_CLAMP},
                                        {TADDRESS_WRAP, TADDRESS_WRAP}};
const unsigned int g_aauiFilter[6][3] = {
    {TEXF_POINT, TEXF_POINT, TEXF_NONE},     {TEXF_LINEAR, TEXF_LINEAR, TEXF_NONE},
    {TEXF_LINEAR, TEXF_LINEAR, TEXF_LINEAR}, {TEXF_POINT, TEXF_POINT, TEXF_POINT},
    {TEXF_POINT, TEXF_POINT, TEXF_LINEAR},   {TEXF_LINEAR, TEXF_LINEAR, TEXF_POINT}};

unsigned int Clip(int iIndex, unsigned int uiCount)
{
    if (iIndex < 0)
        return 0;
    return static_cast<unsigned int>(iIndex) < uiCount ? static_cast<unsigned int>(iIndex) : uiCount - 1;
}
} // namespace

NiDX8TextureStage::NiDX8TextureStage()
    : m_iStage(0)
    , m_uiColorOp(TOP_SELECTARG1)
    , m_uiColorArg1(TA_TEXTURE)
    , m_uiColorArg2(TA_DIFFUSE)
    , m_uiAlphaOp(TOP_SELECTARG1)
    , m_uiAlphaArg1(TA_TEXTURE)
    , m_uiAlphaArg2(TA_DIFFUSE)
    , m_uiTexCoordIndex(0)
    , m_uiAddressU(TADDRESS_CLAMP)
    , m_uiAddressV(TADDRESS_CLAMP)
    , m_uiAddressW(TADDRESS_CLAMP)
    , m_eFilter(0)
    , m_uiTransformFlags(TTFF_DISABLE)
    , m_uiTextureFactor(0xFFFFFFFF)
    , m_bModulate(true)
    , m_iKind(DEFAULT_KIND)
    , m_bBumpOn(false)
    , m_fLumaScale(1.0f)
    , m_fLumaOffset(0.0f)
    , m_pvSource(nullptr)
{
    FilterRow(0, m_uiMinFilter, m_uiMagFilter, m_uiMipFilter);
    std::memset(m_afMatrix, 0, sizeof(m_afMatrix));
    std::memset(m_afBumpMatrix, 0, sizeof(m_afBumpMatrix));
}

NiDX8TextureStage::~NiDX8TextureStage() = default;

void NiDX8TextureStage::ClampAddresses(int eClamp, unsigned int& uiU, unsigned int& uiV)
{
    const unsigned int* puiRow = g_aauiClamp[Clip(eClamp, 4)];
    uiU = puiRow[0];
    uiV = puiRow[1];
}

void NiDX8TextureStage::FilterRow(int eFilter, unsigned int& uiMin, unsigned int& uiMag, unsigned int& uiMip)
{
    const unsigned int* puiRow = g_aauiFilter[Clip(eFilter, 6)];
    uiMin = puiRow[0];
    uiMag = puiRow[1];
    uiMip = puiRow[2];
}

void NiDX8TextureStage::SetOperations(const unsigned int auiOps[6])
{
    m_uiColorOp = auiOps[0];
    m_uiColorArg1 = auiOps[1];
    m_uiColorArg2 = auiOps[2];
    m_uiAlphaOp = auiOps[3];
    m_uiAlphaArg1 = auiOps[4];
    m_uiAlphaArg2 = auiOps[5];
}

void NiDX8TextureStage::SetClamp(int eClamp)
{
    ClampAddresses(eClamp, m_uiAddressU, m_uiAddressV);
}

void NiDX8TextureStage::SetFilter(int eFilter)
{
    m_eFilter = eFilter;
    FilterRow(eFilter, m_uiMinFilter, m_uiMagFilter, m_uiMipFilter);
}

void NiDX8TextureStage::Apply(const NiDX8StageTarget& kTarget)
{
    NiDX8RenderState* pkState = kTarget.m_pkRenderState;
    const unsigned int uiStage = static_cast<unsigned int>(m_iStage);
    NiDX8DeviceTexture* pkDeviceTexture = nullptr;
    bool bMipmapped = false;
    if (m_spTexture && kTarget.m_pkTextureManager)
    {
        bool bCreated = false;
        pkDeviceTexture = kTarget.m_pkTextureManager->PrepareTexture(m_spTexture, bCreated, bMipmapped);
    }
    if (pkDeviceTexture != pkState->GetStageTexture(uiStage))
    {
        pkState->SetStageTexture(uiStage, pkDeviceTexture);
        kTarget.m_pkDevice->SetTexture(uiStage, pkDeviceTexture);
    }
    if (pkDeviceTexture)
    {
        if (m_uiTransformFlags != TTFF_DISABLE)
            kTarget.m_pkDevice->SetTransform(TS_TEXTURE0 + uiStage, m_afMatrix);
        pkState->SetTextureStageState(uiStage, TSS_TEXTURETRANSFORMFLAGS, m_uiTransformFlags);
        pkState->SetTextureStageState(uiStage, TSS_TEXCOORDINDEX, m_uiTexCoordIndex);
        ApplyFilter(kTarget, bMipmapped);
        ApplyAddress(kTarget);
    }

    pkState->SetTextureStageState(uiStage, TSS_COLOROP, m_uiColorOp);
    pkState->SetTextureStageState(uiStage, TSS_COLORARG1, m_uiColorArg1);
    pkState->SetTextureStageState(uiStage, TSS_COLORARG2, m_uiColorArg2);
    pkState->SetTextureStageState(uiStage, TSS_ALPHAOP, m_uiAlphaOp);
    pkState->SetTextureStageState(uiStage, TSS_ALPHAARG1, m_uiAlphaArg1);
    pkState->SetTextureStageState(uiStage, TSS_ALPHAARG2, m_uiAlphaArg2);
    pkState->SetRenderState(RS_TEXTUREFACTOR, m_uiTextureFactor);
    if (m_bBumpOn)
    {
        pkState->SetTextureStageState(uiStage, TSS_BUMPENVMAT00, NiDX8FloatBits(m_afBumpMatrix[0]));
        pkState->SetTextureStageState(uiStage, TSS_BUMPENVMAT01, NiDX8FloatBits(m_afBumpMatrix[1]));
        pkState->SetTextureStageState(uiStage, TSS_BUMPENVMAT10, NiDX8FloatBits(m_afBumpMatrix[2]));
        pkState->SetTextureStageState(uiStage, TSS_BUMPENVMAT11, NiDX8FloatBits(m_afBumpMatrix[3]));
        pkState->SetTextureStageState(uiStage, TSS_BUMPENVLSCALE, NiDX8FloatBits(m_fLumaScale));
        pkState->SetTextureStageState(uiStage, TSS_BUMPENVLOFFSET, NiDX8FloatBits(m_fLumaOffset));
    }
}

void NiDX8TextureStage::ApplyFilter(const NiDX8StageTarget& kTarget, bool bMipmapped)
{
    int eFilter = m_eFilter;
    if (!bMipmapped)
    {
        if (eFilter == NiTexturingProperty::FILTER_TRILERP ||
            eFilter == NiTexturingProperty::FILTER_BILERP_MIPNEAREST)
            eFilter = NiTexturingProperty::FILTER_BILERP;
        else if (eFilter == NiTexturingProperty::FILTER_NEAREST_MIPNEAREST ||
                 eFilter == NiTexturingProperty::FILTER_NEAREST_MIPLERP)
            eFilter = NiTexturingProperty::FILTER_NEAREST;
    }
    unsigned int uiMin, uiMag, uiMip;
    FilterRow(eFilter, uiMin, uiMag, uiMip);
    const unsigned int uiStage = static_cast<unsigned int>(m_iStage);
    kTarget.m_pkRenderState->SetTextureStageState(uiStage, TSS_MAGFILTER, uiMag);
    kTarget.m_pkRenderState->SetTextureStageState(uiStage, TSS_MINFILTER, uiMin);
    kTarget.m_pkRenderState->SetTextureStageState(uiStage, TSS_MIPFILTER, uiMip);
}

void NiDX8TextureStage::ApplyAddress(const NiDX8StageTarget& kTarget)
{
    const unsigned int uiStage = static_cast<unsigned int>(m_iStage);
    kTarget.m_pkRenderState->SetTextureStageState(uiStage, TSS_ADDRESSU, m_uiAddressU);
    kTarget.m_pkRenderState->SetTextureStageState(uiStage, TSS_ADDRESSV,
                                                  kTarget.m_bIndependentUV ? m_uiAddressV : m_uiAddressU);
}
