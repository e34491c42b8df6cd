// Small engine utilities: the ray-versus-sphere test and the channel accessors of the packed
// pixel-format words.
#pragma once

#include "libs/engine/core/math/NiBound.h"
#include "libs/engine/core/math/NiPoint3.h"

// True when the ray from kOrigin along kDir hits the sphere (or starts inside it).
bool RayHitsSphere(const NiPoint3& kOrigin, const NiPoint3& kDir, const NiBound& kSphere);

// Width of channel 0-3 of a pixel-format descriptor word: bits 8-13, 14-19, 20-25 or 26-31.
inline unsigned int NiPixelFormatChannelWidth(unsigned int uiDescriptor, unsigned int uiChannel)
{
    return uiChannel < 4 ? (uiDescriptor >> (8 + 6 * uiChannel)) & 0x3Fu : 0;
}

// Shift of channel 0-3 of a pixel-format shifts word: bits 0-4, 5-9, 10-14 or 15-19.
inline unsigned int NiPixelFormatChannelShift(unsigned int uiShifts, unsigned int uiChannel)
{
    return uiChannel < 4 ? (uiShifts >> (5 * uiChannel)) & 0x1Fu : 0;
}
