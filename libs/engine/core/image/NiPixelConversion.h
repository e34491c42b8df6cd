// Pixel work of the extended image converter: per-level conversion between pixel formats,
// box-filtered mipmaps and bump maps made from a height image. Channels narrow from a byte v
// as ((v >> loss) << shift) & mask and widen as ((pixel & mask) >> shift) << loss; a channel
// the source lacks counts as 255.
#pragma once

#include "libs/engine/core/texture/NiPixelData.h"

namespace NiPixelConversion
{
// True when ConvertLevels has a routine from kSource to kDest.
bool HasRoutine(const NiPixelFormat& kSource, const NiPixelFormat& kDest);
// Both must have the same level-0 size. Level -1 fills every level of the destination (the
// source needs at least as many); otherwise only that level, which both must have.
bool ConvertLevels(NiPixelData& kDest, const NiPixelData& kSource, int iLevel);
// The full mipmap chain in RGB 24-bit (palettised or RGB 24-bit sources) or RGBA 32-bit
// (palettised with alpha or RGBA 32-bit); pkReuse is taken when it has that format and at
// least 2 levels. None for any other source.
NiPixelData* GenerateMipmaps(const NiPixelData& kSource, NiPixelData* pkReuse);
// A bump map from the red bytes of an RGB 24-bit or RGBA 32-bit source; none otherwise.
NiPixelData* GenerateBumpMap(const NiPixelData& kSource, const NiPixelFormat& kDest);
} // namespace NiPixelConversion
