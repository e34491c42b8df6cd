// The plain render states both Direct3D renderers send alike: the run of states they start
// from, and the fill, shade, dither and specular states of a property state.
#pragma once

#include "libs/engine/render/common/NiD3DRenderStateValue.h"

class NiPropertyState;

namespace NiD3DCommon
{
constexpr unsigned int START_STATE_COUNT = 15;

// Blending off with source alpha over inverse source alpha, no alpha test, depth test always
// without depth writes, dither, specular and fog off, linear vertex fog (and table fog when
// the device fogs per pixel), no range fog, black fog; in sending order.
void StartStates(bool bPerPixelFog, RenderStateValue (&akStates)[START_STATE_COUNT]);

// Fill mode (wireframe property) and shade mode (shade property; none is smooth).
void SurfaceStates(const NiPropertyState* pkState, RenderStateValue (&akStates)[2]);
// Dithering and specular highlights, each on only by its property.
void DitherSpecularStates(const NiPropertyState* pkState, RenderStateValue (&akStates)[2]);
} // namespace NiD3DCommon
