#include "libs/engine/core/math/NiColor.h"

#include "libs/engine/core/stream/NiStream.h"

void NiColor::ReadFromStream(NiStream& kStream)
{
    float af[3];
    if (kStream.GetInput().ReadFloats(af, 3))
        *this = NiColor(af[0], af[1], af[2]);
}

void NiColor::WriteToStream(NiStream& kStream) const
{
    const float af[3] = {r, g, b};
    kStream.GetOutput().WriteFloats(af, 3);
}

void NiColorA::ReadFromStream(NiStream& kStream)
{
    float af[4];
    if (kStream.GetInput().ReadFloats(af, 4))
        *this = NiColorA(af[0], af[1], af[2], af[3]);
}

void NiColorA::WriteToStream(NiStream& kStream) const
{
    const float af[4] = {r, g, b, a};
    kStream.GetOutput().WriteFloats(af, 4);
}
