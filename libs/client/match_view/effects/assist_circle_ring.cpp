/*
 * Compares ring descriptions and builds the flat ring geometry they describe. The builder lays out
 * two separate triangles per segment, colours them, and attaches the properties that make the ring
 * glow over the ground without writing depth. The caller receives a new object with its properties
 * and transforms already refreshed. Matching is deliberately loose on radii and colours but exact
 * on counts and blend settings.
 */
#include "libs/client/match_view/effects/assist_circle_ring.h"

#include "libs/engine/core/math/NiMath.h"
#include "libs/engine/core/properties/NiAlphaProperty.h"
#include "libs/engine/core/properties/NiTexturingProperty.h"
#include "libs/engine/core/properties/NiVertexColorProperty.h"
#include "libs/engine/core/properties/NiZBufferProperty.h"

#include <cmath>

namespace
{
const unsigned short kNoSortingBit = 1u << 13;
// 6 vertices a segment in a 16-bit vertex count.
const int kMostSegments = 65535 / 6;
const float kRadiusTolerance = 0.2f;
const float kColourTolerance = 0.05f;

bool Near(float a, float b, float tolerance)
{
    // The limit itself does not match, and neither does a NaN.
    return std::fabs(a - b) < tolerance;
}

NiPoint3 OnRing(float radius, float angle)
{
    // Angle 0 points along +y and grows towards +x, which is clockwise seen from above.
    return NiPoint3(radius * NiSin(angle), radius * NiCos(angle), 0.0f);
}
} // namespace

bool AssistCircleDesc::Matches(const AssistCircleDesc& kOther) const
{
    // Closeness does not carry over: an inner radius of 1.15 matches both 1.0 and 1.3, but those
    // two do not match each other. The order of stored entries can therefore decide which one is
    // found.
    if (!Near(m_fInner, kOther.m_fInner, kRadiusTolerance) ||
        !Near(m_fOuter, kOther.m_fOuter, kRadiusTolerance) || m_iSegments != kOther.m_iSegments ||
        m_ucBlend != kOther.m_ucBlend || m_ucAdditive != kOther.m_ucAdditive ||
        m_kColours.size() != kOther.m_kColours.size())
        return false;
    for (size_t i = 0; i < m_kColours.size(); ++i)
    {
        const NiColorA& a = m_kColours[i];
        const NiColorA& b = kOther.m_kColours[i];
        if (!Near(a.r, b.r, kColourTolerance) || !Near(a.g, b.g, kColourTolerance) ||
            !Near(a.b, b.b, kColourTolerance) || !Near(a.a, b.a, kColourTolerance))
            return false;
    }
    return true;
}

NiTriangles* BuildAssistCircleRing(const AssistCircleDesc& kDesc, NiTexture* pkBaseTexture)
{
    const int iSegments = kDesc.m_iSegments;
    // At least one segment is needed, and 10922 is the most: 6 times that is 65532, which still
    // fits a 16-bit vertex count.
    if (iSegments < 1 || iSegments > kMostSegments)
        return nullptr;
    const unsigned int uiVertices = 6u * static_cast<unsigned int>(iSegments);
    NiPoint3* pkVertices = new NiPoint3[uiVertices];
    NiColorA* pkColours = new NiColorA[uiVertices];
    NiPoint2* pkTexture = new NiPoint2[uiVertices];
    const float r0 = kDesc.m_fInner;
    const float r1 = kDesc.m_fOuter;
    for (int k = 0; k < iSegments; ++k)
    {
        // With 32 segments each spans 11.25 degrees, from a to b.
        const float a = static_cast<float>(k) * kTwoPi / static_cast<float>(iSegments);
        const float b = a + kTwoPi / static_cast<float>(iSegments);
        NiPoint3* pkSegment = pkVertices + 6 * k;
        // The segment is cut along the line from the outer point at a to the inner point at b, so
        // those two points appear in both triangles. Both triangles run counterclockwise seen from
        // above; changing the order of one would turn it face down.
        pkSegment[0] = OnRing(r0, b);
        pkSegment[1] = OnRing(r1, a);
        pkSegment[2] = OnRing(r0, a);
        pkSegment[3] = OnRing(r1, b);
        pkSegment[4] = OnRing(r1, a);
        pkSegment[5] = OnRing(r0, b);
    }
    const size_t uiColours = kDesc.m_kColours.size();
    for (unsigned int i = 0; i < uiVertices; ++i)
    {
        pkTexture[i] = NiPoint2(0.0f, 0.0f);
        // Two colours alternate by whole segment: vertices 0 to 5 take the first and 6 to 11 the
        // second. Any other number is dealt out vertex by vertex, which blends the colours inside
        // the triangles.
        if (uiColours == 2)
            pkColours[i] = kDesc.m_kColours[(i / 6) % 2];
        else if (uiColours > 0)
            pkColours[i] = kDesc.m_kColours[i % uiColours];
        else
            pkColours[i] = NiColorA(1.0f, 1.0f, 1.0f, 1.0f);
    }
    // The geometry takes over the arrays, so they are not freed here. It gets no normals, as the
    // ring is not lit.
    NiTriangles* pkRing = new NiTriangles(pkVertices, nullptr, pkColours, pkTexture,
                                          static_cast<unsigned short>(2 * iSegments));

    NiVertexColorProperty* pkVertexColour = new NiVertexColorProperty;
    pkVertexColour->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    // Vertex colours act as emitted light alone, so the ring looks the same whatever the scene's
    // lights.
    pkVertexColour->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    pkRing->AddProperty(pkVertexColour);
    NiAlphaProperty* pkAlpha = new NiAlphaProperty;
    pkAlpha->SetAlphaBlending(kDesc.m_ucBlend != 0);
    pkAlpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCALPHA);
    // Additive blending adds the colour times its alpha to the ground: green 0.9 at alpha 0.2 adds
    // 0.18. Otherwise the ring covers the ground in proportion to its alpha.
    pkAlpha->SetDestBlendMode(kDesc.m_ucAdditive ? NiAlphaProperty::ALPHA_ONE
                                                 : NiAlphaProperty::ALPHA_INVSRCALPHA);
    pkAlpha->SetAlphaTesting(false);
    pkAlpha->SetFlags(static_cast<unsigned short>(pkAlpha->GetFlags() | kNoSortingBit));
    pkRing->AddProperty(pkAlpha);
    NiZBufferProperty* pkDepth = new NiZBufferProperty;
    pkDepth->SetZBufferTest(true);
    // Without depth writes, overlapping rings do not cut pieces out of each other.
    pkDepth->SetZBufferWrite(false);
    pkDepth->SetTestFunction(NiProperty::TEST_LESSEQUAL);
    pkRing->AddProperty(pkDepth);
    // All texture coordinates are (0, 0), so a texture contributes one texel's colour to the whole
    // ring and not a picture.
    if (pkBaseTexture)
    {
        NiTexturingProperty* pkTexturing = new NiTexturingProperty;
        NiTexturingProperty::Map* pkBase = new NiTexturingProperty::Map;
        pkBase->m_spTexture = pkBaseTexture;
        pkTexturing->SetMap(NiTexturingProperty::BASE_INDEX, pkBase);
        pkRing->AddProperty(pkTexturing);
    }
    // Done after the last property is attached, so that the new ring's state includes all of them.
    pkRing->RefreshPropertyState();
    pkRing->Update(0.0f);
    return pkRing;
}
