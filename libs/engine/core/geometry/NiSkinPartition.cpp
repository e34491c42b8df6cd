/*
 * Loads, saves, compares and range-checks a skin that is cut into partitions, each with its own
 * small vertex list, bone palette, weights and triangles. Triangle indices refer to the
 * partition's vertices, and its vertex map leads from there to the mesh; bone indices likewise go
 * through the palette to the skin's bones. Reading verifies the inner indices at once, while the
 * vertex map and palette can only be judged later through FitsVertexCount and FitsBoneCount, once
 * the mesh and skin are known. The reader and writer must keep the same field order.
 */
#include "libs/engine/core/geometry/NiSkinPartition.h"

#include "libs/engine/core/render/NiRenderer.h"
#include "libs/engine/core/stream/NiStream.h"

#include <cstring>

NiImplementTypeRecord(NiSkinPartition, NiObject);

namespace
{

// Bytes are compared rather than values, so for floats a NaN equals the same NaN while 0.0 and
// -0.0 differ. The empty test keeps a possibly null data pointer away from memcmp.
template <class T>
bool SameBytes(const std::vector<T>& kA, const std::vector<T>& kB)
{
    return kA.size() == kB.size() && (kA.empty() || memcmp(kA.data(), kB.data(), kA.size() * sizeof(T)) == 0);
}

// Reads uiCount 16-bit values, each below uiLimit.
bool ReadIndices(NiStream& kStream, std::vector<unsigned short>& kValues, unsigned int uiCount,
                 unsigned int uiLimit)
{
    NiBoundedReader& kIn = kStream.GetInput();
    // The size is checked before the resize, so a false count cannot cause a large allocation.
    if (!kStream.CheckRemaining(uiCount, 2))
        return false;
    kValues.resize(uiCount);
    // A bad value marks the reader as failed and the loop goes on; the result is taken at the end.
    // A limit of 0x10000 accepts every 16-bit value.
    for (unsigned short& usValue : kValues)
        if (kIn.ReadUInt16(usValue) && usValue >= uiLimit)
            kIn.MarkFailed();
    return !kIn.Failed();
}

// The five counts come first because they size everything that follows. On false the partition may
// be partly filled.
bool ReadPartition(NiStream& kStream, NiSkinPartition::Partition& kPart)
{
    NiBoundedReader& kIn = kStream.GetInput();
    kIn.ReadUInt16(kPart.m_usVertices);
    kIn.ReadUInt16(kPart.m_usTriangles);
    kIn.ReadUInt16(kPart.m_usBones);
    kIn.ReadUInt16(kPart.m_usStrips);
    kIn.ReadUInt16(kPart.m_usBonesPerVertex);
    if (kIn.Failed())
        return false;
    // The cast makes the product unsigned: 65535 * 65535 still fits in 32 unsigned bits but would
    // overflow a signed int.
    const unsigned int uiWeights = unsigned(kPart.m_usVertices) * kPart.m_usBonesPerVertex;
    // Bone records are checked against the skin data once it links the partition.
    if (!ReadIndices(kStream, kPart.m_kBones, kPart.m_usBones, 0x10000) ||
        !ReadIndices(kStream, kPart.m_kVertexMap, kPart.m_usVertices, 0x10000) ||
        !kStream.CheckRemaining(uiWeights, 4))
        return false;
    kPart.m_kWeights.resize(uiWeights);
    if (uiWeights && !kIn.ReadFloats(kPart.m_kWeights.data(), uiWeights))
        return false;

    // Strips: each at least two indices, holding the triangle count between them.
    unsigned int uiIndices = 3u * kPart.m_usTriangles;
    // Without strips the list holds three indices per triangle; with strips the sum of their
    // lengths replaces that figure.
    if (kPart.m_usStrips)
    {
        if (!ReadIndices(kStream, kPart.m_kStripLengths, kPart.m_usStrips, 0x10000))
            return false;
        uiIndices = 0;
        for (unsigned short usLength : kPart.m_kStripLengths)
        {
            // A strip shorter than two would count as negative triangles, which a longer strip
            // could cancel out in the sum below.
            if (usLength < 2)
                kIn.MarkFailed();
            uiIndices += usLength;
        }
        // A strip of n indices makes n - 2 triangles: lengths 5 and 4 give 3 + 2 = 5 triangles,
        // and 9 = 5 + 2 * 2.
        if (uiIndices != kPart.m_usTriangles + 2u * kPart.m_usStrips)
            kIn.MarkFailed();
    }
    // The limit is the partition's own vertex count, as these indices point into its vertex map
    // and not into the mesh.
    if (kIn.Failed() || !ReadIndices(kStream, kPart.m_kTriList, uiIndices, kPart.m_usVertices))
        return false;

    unsigned char ucBoneIndices = 0;
    if (!kIn.ReadUInt8(ucBoneIndices))
        return false;
    if (ucBoneIndices)
    {
        // There is one byte per weight, and each names a slot in this partition's palette, not a
        // bone of the skin.
        if (!kStream.CheckRemaining(uiWeights, 1))
            return false;
        kPart.m_kBoneIndices.resize(uiWeights);
        for (unsigned char& ucSlot : kPart.m_kBoneIndices)
            if (kIn.ReadUInt8(ucSlot) && ucSlot >= kPart.m_usBones)
                kIn.MarkFailed();
    }
    else if (kPart.m_usBonesPerVertex > kPart.m_usBones)
    {
        // Without bone indices weight k belongs to bone k of the palette.
        kIn.MarkFailed();
    }
    return !kIn.Failed();
}

// Array lengths are not written on their own, so each vector must already agree with the counts
// above it or the file cannot be read back.
void WritePartition(NiBinaryWriter& kOut, const NiSkinPartition::Partition& kPart)
{
    kOut.WriteUInt16(kPart.m_usVertices);
    kOut.WriteUInt16(kPart.m_usTriangles);
    kOut.WriteUInt16(kPart.m_usBones);
    kOut.WriteUInt16(kPart.m_usStrips);
    kOut.WriteUInt16(kPart.m_usBonesPerVertex);
    for (unsigned short usBone : kPart.m_kBones)
        kOut.WriteUInt16(usBone);
    for (unsigned short usVertex : kPart.m_kVertexMap)
        kOut.WriteUInt16(usVertex);
    for (float fWeight : kPart.m_kWeights)
        kOut.WriteFloat(fWeight);
    for (unsigned short usLength : kPart.m_kStripLengths)
        kOut.WriteUInt16(usLength);
    for (unsigned short usIndex : kPart.m_kTriList)
        kOut.WriteUInt16(usIndex);
    // This byte tells the reader whether bone slots follow; an empty array is saved as none.
    kOut.WriteUInt8(kPart.m_kBoneIndices.empty() ? 0 : 1);
    for (unsigned char ucSlot : kPart.m_kBoneIndices)
        kOut.WriteUInt8(ucSlot);
}

} // namespace

bool NiSkinPartition::Partition::EqualTo(const Partition& kOther) const
{
    return m_usVertices == kOther.m_usVertices && m_usTriangles == kOther.m_usTriangles &&
           m_usBones == kOther.m_usBones && m_usStrips == kOther.m_usStrips &&
           m_usBonesPerVertex == kOther.m_usBonesPerVertex && m_kBones == kOther.m_kBones &&
           m_kVertexMap == kOther.m_kVertexMap && SameBytes(m_kWeights, kOther.m_kWeights) &&
           m_kStripLengths == kOther.m_kStripLengths && m_kTriList == kOther.m_kTriList &&
           m_kBoneIndices == kOther.m_kBoneIndices;
}

NiSkinPartition::NiSkinPartition() = default;

NiSkinPartition::~NiSkinPartition()
{
    // The renderer is told while the partitions still exist, since the members are destroyed only
    // after this body.
    NiRenderer::NotifySkinPartitionDestroyed(this);
}

NiObject* NiSkinPartition::CreateObject()
{
    return new NiSkinPartition;
}

bool NiSkinPartition::ReadFromStream(NiStream& kStream)
{
    if (!NiObject::ReadFromStream(kStream))
        return false;
    NiBoundedReader& kIn = kStream.GetInput();
    m_kPartitions.clear();
    unsigned int uiCount = 0;
    // A partition record takes at least eleven bytes.
    if (!kIn.ReadUInt32(uiCount) || !kStream.CheckRemaining(uiCount, 11))
        return false;
    m_kPartitions.resize(uiCount);
    // Reading stops at the first bad partition; the vector keeps its full size, with the rest left
    // as default records.
    for (Partition& kPart : m_kPartitions)
        if (!ReadPartition(kStream, kPart))
            return false;
    return true;
}

void NiSkinPartition::WriteToStream(NiStream& kStream)
{
    NiObject::WriteToStream(kStream);
    NiBinaryWriter& kOut = kStream.GetOutput();
    kOut.WriteUInt32(GetPartitionCount());
    for (const Partition& kPart : m_kPartitions)
        WritePartition(kOut, kPart);
}

bool NiSkinPartition::EqualTo(const NiObject* pkObject) const
{
    if (!NiObject::EqualTo(pkObject))
        return false;
    const NiSkinPartition* pkOther = static_cast<const NiSkinPartition*>(pkObject);
    if (m_kPartitions.size() != pkOther->m_kPartitions.size())
        return false;
    // Order matters: the same partitions in another sequence are not equal.
    for (size_t i = 0; i < m_kPartitions.size(); ++i)
        if (!m_kPartitions[i].EqualTo(pkOther->m_kPartitions[i]))
            return false;
    return true;
}

bool NiSkinPartition::FitsBoneCount(unsigned int uiBones) const
{
    // Bones are numbered from zero, so with 4 bones a palette entry of 4 already fails. No
    // partitions, or empty palettes, always fit.
    for (const Partition& kPart : m_kPartitions)
        for (unsigned short usBone : kPart.m_kBones)
            if (usBone >= uiBones)
                return false;
    return true;
}

bool NiSkinPartition::FitsVertexCount(unsigned short usVertices) const
{
    // Checking the map is enough to cover the triangles, whose indices were held below the
    // partition's vertex count when read.
    for (const Partition& kPart : m_kPartitions)
        for (unsigned short usVertex : kPart.m_kVertexMap)
            if (usVertex >= usVertices)
                return false;
    return true;
}
