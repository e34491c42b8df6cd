// The assist circle's description and the flat ring geometry built for it: a translucent ring
// lying in the ground plane around a footballer, its segments coloured in turn.
#pragma once

#include "libs/engine/core/geometry/NiTriangles.h"
#include "libs/engine/core/math/NiColor.h"

#include <cstdint>
#include <vector>

class NiTexture;

struct AssistCircleDesc
{
    float m_fInner = 0.0f; // metres
    float m_fOuter = 0.0f;
    int32_t m_iSegments = 0;
    uint8_t m_ucBlend = 0;    // alpha blending on
    uint8_t m_ucAdditive = 0; // destination factor one, else one minus source alpha
    std::vector<NiColorA> m_kColours;

    // The same ring within the tolerances that let nearby requests share one geometry: radii
    // closer than 0.2, colour components closer than 0.05, the rest equal.
    bool Matches(const AssistCircleDesc& kOther) const;
};

// The ring of the description: 6 vertices (two triangles) per segment, segment k spanning the
// angles k and k + 1 times 2 pi / N from +y toward +x; with exactly two colours the segments
// alternate between them, else vertex i takes colour i mod count. Unlit vertex colours, alpha
// as the description says (never sorted), depth tested but not written, the base texture when
// one is given. None for fewer than one segment or more than the 16-bit vertex count allows.
NiTriangles* BuildAssistCircleRing(const AssistCircleDesc& kDesc, NiTexture* pkBaseTexture);
