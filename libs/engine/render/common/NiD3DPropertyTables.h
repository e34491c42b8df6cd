// How engine properties and lights become device values; Direct3D 7 and Direct3D 8 give these
// the same numbers (blend factors, comparison functions, stencil operations, cull modes, light
// kinds, material sources). Every lookup takes an index from a property's flag bits or
// fields and checks it against its table.
#pragma once

#include "libs/engine/render/common/NiD3DRecords.h"

class NiLight;
class NiMaterialProperty;

namespace NiD3DCommon
{
enum : unsigned int
{
    BLEND_ZERO = 1,
    BLEND_ONE = 2,
    BLEND_SRCCOLOR = 3,
    BLEND_INVSRCCOLOR = 4,
    BLEND_SRCALPHA = 5,
    BLEND_INVSRCALPHA = 6,
    BLEND_DESTALPHA = 7,
    BLEND_INVDESTALPHA = 8,
    BLEND_DESTCOLOR = 9,
    BLEND_INVDESTCOLOR = 10,
    BLEND_SRCALPHASAT = 11,

    CMP_NEVER = 1,
    CMP_LESS = 2,
    CMP_EQUAL = 3,
    CMP_LESSEQUAL = 4,
    CMP_GREATER = 5,
    CMP_NOTEQUAL = 6,
    CMP_GREATEREQUAL = 7,
    CMP_ALWAYS = 8,

    STENCILOP_KEEP = 1,
    STENCILOP_ZERO = 2,
    STENCILOP_REPLACE = 3,
    STENCILOP_INCRSAT = 4,
    STENCILOP_DECRSAT = 5,
    STENCILOP_INVERT = 6,

    CULL_NONE = 1,
    CULL_CW = 2,
    CULL_CCW = 3,

    LIGHT_POINT = 1,
    LIGHT_SPOT = 2,
    LIGHT_DIRECTIONAL = 3,

    MCS_MATERIAL = 0,
    MCS_COLOR1 = 1
};

// The number of blend functions of the alpha property (ALPHA_ONE .. ALPHA_SRCALPHASAT).
constexpr unsigned int BLEND_FUNCTION_COUNT = 11;

// Blend factor of an alpha property's blend-function index; indices 11-15 name no factor and
// answer the fallback.
unsigned int BlendFactor(unsigned int uiIndex, unsigned int uiFallback);
// The alpha and z-buffer properties' test-function index (TEST_ALWAYS .. TEST_NEVER).
unsigned int TestFunction(unsigned int uiIndex);
// The stencil property's test (TEST_NEVER .. TEST_ALWAYS) and action (ACTION_KEEP ..).
unsigned int StencilFunction(unsigned int uiIndex);
unsigned int StencilOperation(unsigned int uiIndex);
// Cull mode by the stencil property's draw mode, normal or mirrored.
unsigned int CullMode(unsigned int uiDrawMode, bool bMirrored);

// A material from a material property.
void FillMaterial(Material& kMaterial, const NiMaterialProperty* pkMaterial);
// A light from a directional, point or spot light, its colours scaled by the dimmer.
void FillLight(Light& kLight, const NiLight* pkLight);
} // namespace NiD3DCommon
