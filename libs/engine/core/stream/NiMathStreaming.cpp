// Reading and writing of the math types: the types sit below the stream, their stream
// forms here above both.
#include "libs/engine/core/math/NiBound.h"
#include "libs/engine/core/math/NiColor.h"
#include "libs/engine/core/math/NiMatrix3.h"
#include "libs/engine/core/math/NiPoint2.h"
#include "libs/engine/core/math/NiPoint3.h"
#include "libs/engine/core/math/NiQuaternion.h"
#include "libs/engine/core/math/NiTransform.h"
#include "libs/engine/core/stream/NiStream.h"

#include <cstring>

// Stores the centre, then the radius. All four floats are read into a local array first, so a
// short input leaves the bound as it was; the failure shows only in the reader's Failed.
void NiBound::ReadFromStream(NiStream& kStream)
{
    float af[4];
    if (kStream.GetInput().ReadFloats(af, 4))
    {
        m_kCenter = NiPoint3(af[0], af[1], af[2]);
        m_fRadius = af[3];
    }
}

void NiBound::WriteToStream(NiStream& kStream) const
{
    const float af[4] = {m_kCenter.x, m_kCenter.y, m_kCenter.z, m_fRadius};
    kStream.GetOutput().WriteFloats(af, 4);
}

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

// Nine floats in the order of m_pEntry, the same order in which WriteToStream sends them.
void NiMatrix3::ReadFromStream(NiStream& kStream)
{
    float af[9];
    if (kStream.GetInput().ReadFloats(af, 9))
        *this = NiMatrix3(af[0], af[1], af[2], af[3], af[4], af[5], af[6], af[7], af[8]);
}

void NiMatrix3::WriteToStream(NiStream& kStream) const
{
    // Passes the 3 by 3 entries as one run of nine floats, so m_pEntry must stay a plain
    // contiguous float array.
    kStream.GetOutput().WriteFloats(&m_pEntry[0][0], 9);
}

// Takes both values in a single read, so either x and y both change or neither does.
void NiPoint2::ReadPair32(NiStream& kStream)
{
    unsigned char aucBytes[8];
    if (!kStream.GetInput().Read(aucBytes, 8))
        return;
    unsigned int auiBits[2];
    // Builds each value low byte first: 00 00 80 3F becomes 0x3F800000, which is 1.0 as a float.
    for (int i = 0; i < 2; ++i)
        auiBits[i] = static_cast<unsigned int>(aucBytes[i * 4]) |
                     (static_cast<unsigned int>(aucBytes[i * 4 + 1]) << 8) |
                     (static_cast<unsigned int>(aucBytes[i * 4 + 2]) << 16) |
                     (static_cast<unsigned int>(aucBytes[i * 4 + 3]) << 24);
    // Copies the bit pattern; a cast would convert the integer's value instead.
    memcpy(&x, &auiBits[0], 4);
    memcpy(&y, &auiBits[1], 4);
}

void NiPoint2::WritePair32(NiStream& kStream) const
{
    kStream.GetOutput().WriteFloat(x);
    kStream.GetOutput().WriteFloat(y);
}

void NiPoint3::ReadFromStream(NiStream& kStream)
{
    float af[3];
    if (kStream.GetInput().ReadFloats(af, 3))
        *this = NiPoint3(af[0], af[1], af[2]);
}

void NiPoint3::WriteToStream(NiStream& kStream) const
{
    const float af[3] = {x, y, z};
    kStream.GetOutput().WriteFloats(af, 3);
}

// The scalar part w comes first, then x, y and z; WriteToStream must keep the same order.
void NiQuaternion::ReadFromStream(NiStream& kStream)
{
    float af[4];
    if (kStream.GetInput().ReadFloats(af, 4))
        *this = NiQuaternion(af[0], af[1], af[2], af[3]);
}

void NiQuaternion::WriteToStream(NiStream& kStream) const
{
    const float af[4] = {m_fW, m_fX, m_fY, m_fZ};
    kStream.GetOutput().WriteFloats(af, 4);
}

// Thirteen floats: nine of rotation, three of translation, one of scale. Each part is stored on
// its own, so an input that ends early can leave a new rotation beside the old translation and
// scale. Callers have to check the reader before using the result.
void NiTransform::ReadFromStream(NiStream& kStream)
{
    m_Rotate.ReadFromStream(kStream);
    m_Translate.ReadFromStream(kStream);
    kStream.GetInput().ReadFloat(m_fScale);
}

// The order must match ReadFromStream, as nothing in the data marks where a part begins.
void NiTransform::WriteToStream(NiStream& kStream) const
{
    m_Rotate.WriteToStream(kStream);
    m_Translate.WriteToStream(kStream);
    kStream.GetOutput().WriteFloat(m_fScale);
}
