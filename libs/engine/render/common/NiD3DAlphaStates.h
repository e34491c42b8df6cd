// The render states of an alpha property, the same for both Direct3D renderers: blending with
// its source and destination factors, and the alpha test with its function and reference.
#pragma once

#include "libs/engine/render/common/NiD3DRenderStateValue.h"

class NiAlphaProperty;

namespace NiD3DCommon
{
constexpr unsigned int ALPHA_STATE_MAX = 6;

// Fills akStates in sending order and answers how many it filled.
unsigned int AlphaRenderStates(const NiAlphaProperty* pkAlpha, RenderStateValue (&akStates)[ALPHA_STATE_MAX]);
} // namespace NiD3DCommon
