/*
 * Moves a float pair between memory and a stream: one 8-byte block in, two float writes out.
 */
#include "libs/engine/core/math/NiPoint2.h"

#include "libs/engine/core/stream/NiStream.h"

#include <cstring>

void NiPoint2::ReadPair32(NiStream& kStream)
{
    // Shifting the bytes together makes the little-endian layout independent of the host: 00 00 80
    // 3F becomes 0x3F800000, which is 1.0.
    unsigned char aucBytes[8];
    if (!kStream.GetInput().Read(aucBytes, 8))
        return;
    unsigned int auiBits[2];
    for (int i = 0; i < 2; ++i)
        auiBits[i] = static_cast<unsigned int>(aucBytes[i * 4]) |
                     (static_cast<unsigned int>(aucBytes[i * 4 + 1]) << 8) |
                     (static_cast<unsigned int>(aucBytes[i * 4 + 2]) << 16) |
                     (static_cast<unsigned int>(aucBytes[i * 4 + 3]) << 24);
    memcpy(&x, &auiBits[0], 4);
    memcpy(&y, &auiBits[1], 4);
}

void NiPoint2::WritePair32(NiStream& kStream) const
{
    kStream.GetOutput().WriteFloat(x);
    kStream.GetOutput().WriteFloat(y);
}
