// DirectDraw pixel formats and the engine's NiPixelFormat, both ways.
#pragma once

#include "libs/engine/core/texture/NiPixelFormat.h"
#include "libs/engine/render/dx7/NiDX7Api.h"

class NiDX7Surface;

namespace NiDX7PixelFormat
{
NiPixelFormat FromDDPF(const NiDD7::PixelFormat& kFormat);
// The surface's format (a failed description gives the default NiPixelFormat).
NiPixelFormat FromSurface(NiDX7Surface* pkSurface);
NiDD7::PixelFormat ToDDPF(const NiPixelFormat& kFormat);
// The number of bits set in a channel mask.
unsigned int MaskBits(unsigned int uiMask);
} // namespace NiDX7PixelFormat
