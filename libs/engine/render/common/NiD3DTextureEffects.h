// What both Direct3D renderers do alike for texture effects and multi-pass drawing: the texture
// transform that turns generated camera-space coordinates into an effect's texture coordinates,
// the transform that measures the distance to an effect's clipping plane, the 2 x 1 clip texture
// read along that distance, and the frame-buffer blends of the passes that add, blend by alpha
// or modulate onto the earlier ones.
#pragma once

#include "libs/engine/core/object/NiPointer.h"
#include "libs/engine/core/properties/NiAlphaProperty.h"

class NiMatrix3;
class NiPixelFormat;
class NiPoint3;
class NiTexture;
class NiTextureEffect;

namespace NiD3DCommon
{
// Row-vector 4 x 4 (Direct3D order) taking camera-space points or vectors to the effect's
// texture coordinates. kCamera's columns are the camera's world right, up and direction;
// projections from world positions (parallel, perspective) add the camera's location.
void EffectTextureTransform(const NiTextureEffect& kEffect, const NiMatrix3& kCamera, const NiPoint3& kLocation,
                            float afMatrix[16]);

// Row-vector 4 x 4 whose first output is n . w - d + 0.5 for the world position w of a
// camera-space point and the effect's world clipping plane (n, d); a shadow's plane is turned
// round (-n, -d).
void ClipPlaneTransform(const NiTextureEffect& kEffect, bool bShadow, const NiMatrix3& kCamera,
                        const NiPoint3& kLocation, float afMatrix[16]);

// Texel 0 with every bit clear, texel 1 with every bit set, in the format given; made without
// asking a renderer for a device copy.
NiTexture* MakeClipTexture(const NiPixelFormat& kFormat);

// A pass blend: blending on or off with its source and destination factors.
NiAlphaProperty* MakePassBlend(bool bBlend, NiAlphaProperty::AlphaFunction eSource,
                               NiAlphaProperty::AlphaFunction eDest);

// How a later pass lies over the earlier ones, by what it does: 0 adds (one, one), 1 blends by
// its alpha (source alpha, inverse source alpha), 2 modulates (zero, source colour), 3 replaces
// (blending off). Fills the first PASS_BLEND_COUNT slots.
constexpr unsigned int PASS_BLEND_COUNT = 4;
void MakePassBlends(NiPointer<NiAlphaProperty>* aspBlends);
} // namespace NiD3DCommon
