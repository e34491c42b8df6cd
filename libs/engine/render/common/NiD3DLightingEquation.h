// The lighting equation both Direct3D renderers choose from an object's vertex-colour property:
// which material sources the vertex colour feeds, and whether the device lights the object
// with its lights or with the vertex colour alone.
#pragma once

#include "libs/engine/render/common/NiD3DRenderStateValue.h"

class NiTexturingProperty;

namespace NiD3DCommon
{
struct LightingChoice
{
    enum Lighting
    {
        LIGHTING_OFF,    // no device lighting at all
        LIGHTS_WANTED,   // lighting on with the effect state's lights
        LIGHTS_UNWANTED  // lighting on, no lights: emissive and ambient only
    };
    Lighting eLighting = LIGHTING_OFF;
    // The material sources to send, in order; only those that change.
    RenderStateValue akStates[3] = {};
    unsigned int uiStateCount = 0;
};

// The choice for a vertex-colour source and lighting mode (the property's defaults when there
// is none). iLastSource is the source whose material sources were last sent; it is updated.
LightingChoice ChooseLighting(int iSource, int iLighting, int& iLastSource);

// Whether a texturing property's base texture replaces the lit colour, so the object needs no
// lighting whatever its vertex colours ask.
bool BaseMapReplacesLighting(const NiTexturingProperty* pkTexturing);
} // namespace NiD3DCommon
