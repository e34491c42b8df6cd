/*
 * Supplies the matrices, clip texture and blend properties for drawing texture effects in several
 * passes. The two transform functions overwrite a matrix owned by the caller and work on
 * camera-space input, so they need the current camera's axes and location. The output of
 * ClipPlaneTransform is meant as the coordinate into the texture from MakeClipTexture, whose two
 * texels stand for the two sides of the plane. MakePassBlends fills its slots through
 * MakePassBlend.
 */
#include "libs/engine/render/common/NiD3DTextureEffects.h"

#include "libs/engine/core/effects/NiTextureEffect.h"
#include "libs/engine/core/math/NiMatrix3.h"
#include "libs/engine/core/math/NiPoint3.h"
#include "libs/engine/core/texture/NiPixelData.h"
#include "libs/engine/core/texture/NiSourceTexture.h"

#include <cstring>

namespace NiD3DCommon
{
void EffectTextureTransform(const NiTextureEffect& kEffect, const NiMatrix3& kCamera, const NiPoint3& kLocation,
                            float afMatrix[16])
{
    // The upper 3 x 3 is the transpose of (projection x camera), the fourth row the offset.
    const NiMatrix3& kProjection = kEffect.GetWorldProjectionMatrix();
    const NiPoint3& kTranslation = kEffect.GetWorldProjectionTranslation();
    const NiMatrix3 kFromCamera = kProjection * kCamera;
    std::memset(afMatrix, 0, 16 * sizeof(float));
    for (int iRow = 0; iRow < 3; ++iRow)
    {
        // Row and column are swapped because the engine multiplies matrix by column vector, while
        // Direct3D multiplies row vector by matrix.
        for (int iCol = 0; iCol < 3; ++iCol)
            afMatrix[iRow * 4 + iCol] = kFromCamera.GetEntry(iCol, iRow);
    }
    NiPoint3 kOffset = kTranslation;
    switch (kEffect.GetTextureCoordGen())
    {
        // These kinds look up by a direction, which doesn't change with the camera's position, so
        // only the effect's own translation is kept.
        case NiTextureEffect::SPHERE_MAP:
        case NiTextureEffect::SPECULAR_CUBE_MAP:
        case NiTextureEffect::DIFFUSE_CUBE_MAP:
            break;
        default:
            // A camera-space point p lies at C * p + L in the world, so projecting it gives (P *
            // C) * p + (P * L + T). The bracket at the end is this offset.
            kOffset = kProjection * kLocation + kTranslation;
            break;
    }
    afMatrix[12] = kOffset.x;
    afMatrix[13] = kOffset.y;
    afMatrix[14] = kOffset.z;
}

void ClipPlaneTransform(const NiTextureEffect& kEffect, bool bShadow, const NiMatrix3& kCamera,
                        const NiPoint3& kLocation, float afMatrix[16])
{
    const NiPlane& kPlane = kEffect.GetWorldClippingPlane();
    // Normal and constant must be negated together: that reverses the sign of the distance while
    // the plane stays where it is.
    const NiPoint3 kNormal = bShadow ? -kPlane.GetNormal() : kPlane.GetNormal();
    const float fConstant = bShadow ? -kPlane.GetConstant() : kPlane.GetConstant();
    std::memset(afMatrix, 0, 16 * sizeof(float));
    // Fills only the first column, so the other outputs stay 0. Each dot product is one component
    // of the plane normal in camera space.
    for (int iRow = 0; iRow < 3; ++iRow)
        afMatrix[iRow * 4] = kNormal.Dot(kCamera.GetCol(iRow));
    // The 0.5 puts the plane itself on the border between the two clip texels. For normal (0, 1,
    // 0) and constant 5, a point at height 5.25 gives 0.75, or 0.25 for a shadow.
    afMatrix[12] = kNormal.Dot(kLocation) + 0.5f - fConstant;
}

NiTexture* MakeClipTexture(const NiPixelFormat& kFormat)
{
    NiPixelData* pkPixels = new NiPixelData(2, 1, kFormat);
    const unsigned int uiStride = pkPixels->GetPixelStride();
    // The stride is the size of one pixel in bytes, so the second texel begins right after the
    // first.
    std::memset(pkPixels->GetPixels(), 0, uiStride);
    std::memset(pkPixels->GetPixels() + uiStride, 0xFF, uiStride);
    // Made while a renderer may still be being built: no renderer is asked for a device copy now.
    const bool bPrepare = NiSourceTexture::GetPrepareAtCreation();
    NiSourceTexture::SetPrepareAtCreation(false);
    NiTexture* pkTexture = NiSourceTexture::CreateFromPixelData(pkPixels);
    // Puts back the saved value rather than true, because the setting is static and a caller may
    // have had it off already.
    NiSourceTexture::SetPrepareAtCreation(bPrepare);
    return pkTexture;
}

NiAlphaProperty* MakePassBlend(bool bBlend, NiAlphaProperty::AlphaFunction eSource,
                               NiAlphaProperty::AlphaFunction eDest)
{
    NiAlphaProperty* pkAlpha = new NiAlphaProperty();
    pkAlpha->SetAlphaBlending(bBlend);
    pkAlpha->SetSrcBlendMode(eSource);
    pkAlpha->SetDestBlendMode(eDest);
    return pkAlpha;
}

void MakePassBlends(NiPointer<NiAlphaProperty>* aspBlends)
{
    typedef NiAlphaProperty A;
    // The row order is the pass-blend index callers use, so rows must not be rearranged. In row 2,
    // a source of 0.5 over 0.8 gives 0.5 * 0 + 0.8 * 0.5 = 0.4.
    const struct
    {
        bool m_bBlend;
        A::AlphaFunction m_eSource;
        A::AlphaFunction m_eDest;
    } akBlends[PASS_BLEND_COUNT] = {{true, A::ALPHA_ONE, A::ALPHA_ONE},
                                    {true, A::ALPHA_SRCALPHA, A::ALPHA_INVSRCALPHA},
                                    {true, A::ALPHA_ZERO, A::ALPHA_SRCCOLOR},
                                    {false, A::ALPHA_SRCALPHA, A::ALPHA_INVSRCALPHA}};
    for (unsigned int i = 0; i < PASS_BLEND_COUNT; ++i)
        aspBlends[i] = MakePassBlend(akBlends[i].m_bBlend, akBlends[i].m_eSource, akBlends[i].m_eDest);
}
} // namespace NiD3DCommon
