// NiDXTDecompressor: turns DXT1, DXT3 and DXT5 pixel data (4 x 4 blocks of 8 or 16 bytes) into
// RGBA 32-bit pixel data of the same size and level count.
#pragma once

#include "libs/engine/core/texture/NiPixelData.h"

class NiDXTDecompressor
{
public:
    NiDXTDecompressor();

    // None for a source of another kind.
    NiPixelData* Decompress(const NiPixelData& kSource) const;

    // One block into a 4 x 4 RGBA array (16 x 4 bytes); pucBlock holds 8 or 16 bytes.
    void DecodeBlock(NiPixelFormat::Format eKind, const unsigned char* pucBlock,
                     unsigned char aucOut[64]) const;

private:
    // Each byte's low and high nibble, each times 17.
    unsigned char m_aaucNibbles[256][2];
};
