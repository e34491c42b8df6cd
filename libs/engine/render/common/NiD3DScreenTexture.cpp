/*
 * Prepares what a renderer needs to draw screen textures as ordinary triangles.
 * MakeScreenTextureState builds the fixed property state, and ScreenTextureQuads turns the pixel
 * rectangles into vertex and index arrays supplied by the caller. The two share no data. The
 * arrays must have room for every rectangle of the screen texture, because the fill loop has no
 * size to check against.
 */
#include "libs/engine/render/common/NiD3DScreenTexture.h"

#include "libs/engine/core/camera/NiScreenTexture.h"
#include "libs/engine/core/properties/NiAlphaProperty.h"
#include "libs/engine/core/properties/NiPropertyState.h"
#include "libs/engine/core/properties/NiVertexColorProperty.h"
#include "libs/engine/core/properties/NiZBufferProperty.h"

namespace
{
// Moves the edge into 0 .. size by whole sizes.
float WrapInto(float fEdge, float fSize)
{
    // A size of zero or less would keep the loops from ending, so the edge is then returned as it
    // came. Otherwise the result is at least 0 and below the size: with 640, -10 becomes 630, and
    // 640 itself becomes 0.
    if (fSize > 0.0f)
    {
        while (fEdge < 0.0f)
            fEdge += fSize;
        while (fEdge >= fSize)
            fEdge -= fSize;
    }
    return fEdge;
}
} // namespace

NiPropertyState* NiD3DCommon::MakeScreenTextureState()
{
    NiPropertyState* pkState = new NiPropertyState();
    NiVertexColorProperty* pkVertexColor = new NiVertexColorProperty();
    pkVertexColor->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    pkVertexColor->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    pkState->SetProperty(pkVertexColor);
    NiAlphaProperty* pkAlpha = new NiAlphaProperty();
    pkAlpha->SetAlphaBlending(true);
    pkAlpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCALPHA);
    pkAlpha->SetDestBlendMode(NiAlphaProperty::ALPHA_INVSRCALPHA);
    pkAlpha->SetAlphaTesting(false);
    pkState->SetProperty(pkAlpha);
    NiZBufferProperty* pkDepth = new NiZBufferProperty();
    // Test and write are switched separately: without the first, earlier geometry could hide the
    // rectangles, and without the second, they could hide what is drawn later.
    pkDepth->SetZBufferTest(false);
    pkDepth->SetZBufferWrite(false);
    pkDepth->SetTestFunction(NiProperty::TEST_LESSEQUAL);
    pkState->SetProperty(pkDepth);
    return pkState;
}

void NiD3DCommon::ScreenTextureQuads(const NiScreenTexture& kScreen, float fTargetWidth, float fTargetHeight,
                                     float* pfPositions, float* pfTextures, NiColorA* pkColors,
                                     unsigned short* pusIndices)
{
    NiTexture* pkTexture = kScreen.GetTexture();
    // A missing texture or a zero size counts as 1, which avoids a division by zero; texture
    // coordinates then equal plain pixel offsets.
    const float fTexWidth = pkTexture && pkTexture->GetWidth() ? static_cast<float>(pkTexture->GetWidth()) : 1.0f;
    const float fTexHeight = pkTexture && pkTexture->GetHeight() ? static_cast<float>(pkTexture->GetHeight()) : 1.0f;
    for (unsigned int i = 0; i < kScreen.GetNumScreenRects(); ++i)
    {
        const NiScreenTexture::ScreenRect& kRect = kScreen.GetScreenRect(i);
        // Only the left and top edges wrap. The width and height are added afterwards, so a quad
        // may still reach past the right or bottom of the target.
        const float fLeft = WrapInto(static_cast<float>(kRect.m_sPixLeft), fTargetWidth);
        const float fTop = WrapInto(static_cast<float>(kRect.m_sPixTop), fTargetHeight);
        const float fW = kRect.m_usPixWidth;
        const float fH = kRect.m_usPixHeight;
        const float fU = kRect.m_usTexLeft / fTexWidth;
        const float fV = kRect.m_usTexTop / fTexHeight;
        for (unsigned int j = 0; j < 4; ++j)
        {
            // The upper bit of j selects right and the lower one bottom, giving the corner order
            // the index pattern below depends on.
            const bool bRight = j >= 2;
            const bool bBottom = (j & 1) != 0;
            // The half pixel lines texels up with pixel centres in Direct3D 7 and 8. A rectangle
            // at left 10 with width 64 spans 9.5 to 73.5.
            pfPositions[8 * i + 2 * j] = fLeft - 0.5f + (bRight ? fW : 0.0f);
            pfPositions[8 * i + 2 * j + 1] = fTop - 0.5f + (bBottom ? fH : 0.0f);
            pfTextures[8 * i + 2 * j] = fU + (bRight ? fW / fTexWidth : 0.0f);
            pfTextures[8 * i + 2 * j + 1] = fV + (bBottom ? fH / fTexHeight : 0.0f);
            pkColors[4 * i + j] = kRect.m_kColor;
        }
        // Both triangles wind the same way, so culling treats them alike. Rectangle 1 yields 4, 5,
        // 6, 6, 5, 7. Indices are 16 bits wide, so at most 16384 rectangles can be addressed.
        static const unsigned short s_ausCorner[6] = {0, 1, 2, 2, 1, 3};
        for (unsigned int k = 0; k < 6; ++k)
            pusIndices[6 * i + k] = static_cast<unsigned short>(4 * i + s_ausCorner[k]);
    }
}
