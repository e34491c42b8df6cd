/*
 * Stores per-bone transforms, bounds and vertex weights for a skin, along with an optional link to
 * its partitioned form, and checks that their indices fit the meshes and bones they name. Loading
 * runs in two stages: ReadFromStream fills the bone records, then ResolveLinks attaches the
 * partition. A geometry may state its vertex count before or after that link, so the smallest
 * count is remembered and applied to the partition when it arrives. Saving mirrors the read order,
 * and weights may be missing after they are freed.
 */
#include "libs/engine/core/geometry/NiSkinData.h"

#include "libs/engine/core/stream/NiStream.h"

NiImplementTypeRecord(NiSkinData, NiObject);

namespace
{
// These gates matter only when reading; WriteToStream always writes the partition link and the
// weight flag, and no trailing byte.
constexpr unsigned int kPartitionLinkSince = NiStream::PackVersion("4.0.0.1");
constexpr unsigned int kWeightFlagSince = NiStream::PackVersion("4.1.0.13");
constexpr unsigned int kTrailingByteIn = NiStream::PackVersion("4.1.0.9");
// A bone record without weights: transform, bound and weight count.
constexpr unsigned int kBoneRecordBytes = 52 + 16 + 2;
} // namespace

// The pending count 0x10000 is one above the largest unsigned short, so no real vertex count can
// be mistaken for "none required".
NiSkinData::NiSkinData()
    : m_uiBones(0)
    , m_uiPendingVertexCount(0x10000)
{
}

NiSkinData::NiSkinData(const NiTransform& kRootParentToSkin, unsigned int uiBones)
    : m_kRootParentToSkin(kRootParentToSkin)
    , m_uiBones(uiBones)
    , m_pkBoneData(uiBones ? new BoneData[uiBones] : nullptr)
    , m_uiPendingVertexCount(0x10000)
{
}

NiSkinData::~NiSkinData()
{
    m_spSkinPartition = nullptr;
}

NiObject* NiSkinData::CreateObject()
{
    return new NiSkinData;
}

// pkWeights must not point into this bone's own array, which reset frees before the copy. A count
// of zero still leaves a non-null array, so the bone counts as having weights.
void NiSkinData::SetBoneWeights(unsigned int uiBone, unsigned short usCount, const VertexWeight* pkWeights)
{
    if (uiBone >= m_uiBones)
        return;
    BoneData& kBone = m_pkBoneData[uiBone];
    kBone.m_usVerts = usCount;
    kBone.m_pkBoneVertData.reset(new VertexWeight[usCount]);
    for (unsigned short i = 0; i < usCount; ++i)
        kBone.m_pkBoneVertData[i] = pkWeights[i];
}

// m_usVerts is left alone, so the counts outlive the weights and are still saved and compared.
void NiSkinData::FreeVertexWeights()
{
    for (unsigned int i = 0; i < m_uiBones; ++i)
        m_pkBoneData[i].m_pkBoneVertData.reset();
}

// Bones whose weights are gone are passed over; after FreeVertexWeights only the partition's
// vertex maps can fail the test.
bool NiSkinData::FitsVertexCount(unsigned short usVertices) const
{
    for (unsigned int i = 0; i < m_uiBones; ++i)
    {
        const BoneData& kBone = m_pkBoneData[i];
        if (!kBone.m_pkBoneVertData)
            continue;
        for (unsigned short k = 0; k < kBone.m_usVerts; ++k)
            if (kBone.m_pkBoneVertData[k].m_usVert >= usVertices)
                return false;
    }
    return !m_spSkinPartition || m_spSkinPartition->FitsVertexCount(usVertices);
}

// --- Scene file ---

void NiSkinData::RequireVertexCount(NiStream& kStream, unsigned short usVertices)
{
    // The smallest count is the strictest: for meshes of 200 and 120 vertices, a partition that
    // fits 120 fits both.
    if (usVertices < m_uiPendingVertexCount)
        m_uiPendingVertexCount = usVertices;
    if (!FitsVertexCount(usVertices))
        kStream.SetLinkFailed();
}

bool NiSkinData::ReadFromStream(NiStream& kStream)
{
    if (!NiObject::ReadFromStream(kStream))
        return false;
    NiBoundedReader& kIn = kStream.GetInput();
    const unsigned int uiVersion = kStream.GetFileVersion();
    m_kRootParentToSkin.ReadFromStream(kStream);
    // The count is zeroed together with the array, so a return before the new records exist leaves
    // no count without storage.
    m_uiBones = 0;
    m_pkBoneData.reset();
    unsigned int uiBones = 0;
    if (!kIn.ReadUInt32(uiBones))
        return false;
    if (uiVersion >= kPartitionLinkSince)
        kStream.ReadLinkId();
    // Files older than the flag always carry weights, hence the default of 1.
    unsigned char ucWeights = 1;
    if (uiVersion >= kWeightFlagSince)
        kIn.ReadUInt8(ucWeights);
    // The count is checked against the bytes left before anything is allocated: three bones need
    // at least 3 * 70 = 210 bytes.
    if (kIn.Failed() || !kStream.CheckRemaining(uiBones, kBoneRecordBytes))
        return false;

    m_uiBones = uiBones;
    m_pkBoneData.reset(uiBones ? new BoneData[uiBones] : nullptr);
    for (unsigned int i = 0; i < uiBones; ++i)
    {
        BoneData& kBone = m_pkBoneData[i];
        kBone.m_kSkinToBone.ReadFromStream(kStream);
        kBone.m_kBound.ReadFromStream(kStream);
        if (!kIn.ReadUInt16(kBone.m_usVerts))
            return false;
        // The record keeps its vertex count even though no weights follow it.
        if (!ucWeights)
            continue;
        // A weight takes six bytes in the file, two for the index and four for the float. The
        // struct in memory may be padded, so the fields are read one by one.
        if (!kStream.CheckRemaining(kBone.m_usVerts, 6))
            return false;
        kBone.m_pkBoneVertData.reset(new VertexWeight[kBone.m_usVerts]);
        for (unsigned short k = 0; k < kBone.m_usVerts; ++k)
        {
            kIn.ReadUInt16(kBone.m_pkBoneVertData[k].m_usVert);
            kIn.ReadFloat(kBone.m_pkBoneVertData[k].m_fWeight);
        }
    }
    // The extra byte belongs to this one version, so the test is for equality rather than a
    // minimum.
    if (uiVersion == kTrailingByteIn)
        kIn.Skip(1);
    return !kIn.Failed();
}

void NiSkinData::ResolveLinks(NiStream& kStream)
{
    NiObject::ResolveLinks(kStream);
    // Older files recorded no link in ReadFromStream, and asking for one here would take a link
    // that belongs to something else.
    if (kStream.GetFileVersion() < kPartitionLinkSince)
        return;
    m_spSkinPartition =
        static_cast<NiSkinPartition*>(kStream.GetNextLinkedObject(&NiSkinPartition::ms_kTypeRecord));
    // The partitions' palettes must name this skin's bones, their vertices the mesh's.
    if (m_spSkinPartition &&
        (!m_spSkinPartition->FitsBoneCount(m_uiBones) ||
         (m_uiPendingVertexCount <= 0xFFFF &&
          !m_spSkinPartition->FitsVertexCount(static_cast<unsigned short>(m_uiPendingVertexCount)))))
        kStream.SetLinkFailed();
}

bool NiSkinData::RegisterForSave(NiStream& kStream)
{
    if (!NiObject::RegisterForSave(kStream))
        return false;
    if (m_spSkinPartition)
        m_spSkinPartition->RegisterForSave(kStream);
    return true;
}

void NiSkinData::WriteToStream(NiStream& kStream)
{
    NiObject::WriteToStream(kStream);
    NiBinaryWriter& kOut = kStream.GetOutput();
    m_kRootParentToSkin.WriteToStream(kStream);
    kOut.WriteUInt32(m_uiBones);
    kStream.WriteLinkId(m_spSkinPartition);
    // The first bone speaks for all: either every record carries its weights or none does.
    const bool bWeights = m_uiBones && m_pkBoneData[0].m_pkBoneVertData;
    kOut.WriteUInt8(bWeights ? 1 : 0);
    for (unsigned int i = 0; i < m_uiBones; ++i)
    {
        const BoneData& kBone = m_pkBoneData[i];
        kBone.m_kSkinToBone.WriteToStream(kStream);
        kBone.m_kBound.WriteToStream(kStream);
        if (!bWeights)
        {
            kOut.WriteUInt16(kBone.m_usVerts);
            continue;
        }
        // When bone 0 has weights but this bone has none, its count is written as 0, because the
        // reader expects six bytes for each counted vertex.
        const unsigned short usVerts = kBone.m_pkBoneVertData ? kBone.m_usVerts : 0;
        kOut.WriteUInt16(usVerts);
        for (unsigned short k = 0; k < usVerts; ++k)
        {
            kOut.WriteUInt16(kBone.m_pkBoneVertData[k].m_usVert);
            kOut.WriteFloat(kBone.m_pkBoneVertData[k].m_fWeight);
        }
    }
}

bool NiSkinData::EqualTo(const NiObject* pkObject) const
{
    if (!NiObject::EqualTo(pkObject))
        return false;
    const NiSkinData* pkOther = static_cast<const NiSkinData*>(pkObject);
    if (m_kRootParentToSkin != pkOther->m_kRootParentToSkin || m_uiBones != pkOther->m_uiBones)
        return false;
    if (m_spSkinPartition &&
        (!pkOther->m_spSkinPartition || !m_spSkinPartition->EqualTo(pkOther->m_spSkinPartition)))
        return false;
    for (unsigned int i = 0; i < m_uiBones; ++i)
    {
        const BoneData& kA = m_pkBoneData[i];
        const BoneData& kB = pkOther->m_pkBoneData[i];
        if (kA.m_kSkinToBone != kB.m_kSkinToBone || kA.m_kBound != kB.m_kBound ||
            kA.m_usVerts != kB.m_usVerts)
            return false;
        // Two bones without weights match on their counts alone; weights on only one side make the
        // skins unequal.
        if (!kA.m_pkBoneVertData || !kB.m_pkBoneVertData)
        {
            if (kA.m_pkBoneVertData || kB.m_pkBoneVertData)
                return false;
            continue;
        }
        for (unsigned short k = 0; k < kA.m_usVerts; ++k)
            if (kA.m_pkBoneVertData[k].m_usVert != kB.m_pkBoneVertData[k].m_usVert ||
                kA.m_pkBoneVertData[k].m_fWeight != kB.m_pkBoneVertData[k].m_fWeight)
                return false;
    }
    return true;
}
