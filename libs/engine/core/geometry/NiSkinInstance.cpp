/*
 * Blends a mesh's vertices and bound from the current world transforms of the bones, and keeps the
 * pointers to those bones in step with the skin data's records. Entry k of the bone array always
 * belongs to bone record k, and the array's length is the data's bone count, so most loops rely on
 * that count alone. World transforms must be up to date before deformation or a bound update. When
 * loading, the links are read first and turned into pointers later, and vertex count requirements
 * wait until the skin data is known. Cloning makes a new instance only if the skeleton was cloned.
 */
#include "libs/engine/core/geometry/NiSkinInstance.h"

#include "libs/engine/core/object/NiViewerStrings.h"
#include "libs/engine/core/scene/NiAVObject.h"
#include "libs/engine/core/stream/NiStream.h"

NiImplementTypeRecord(NiSkinInstance, NiObject);

namespace
{
constexpr unsigned int kNoPendingCount = 0x10000;

// The stride counts bytes, not points: index 3 with stride 32 lies 96 bytes in, which lets
// positions sit inside larger vertex records.
NiPoint3& Strided(NiPoint3* pkArray, unsigned int uiIndex, unsigned int uiStride)
{
    return *reinterpret_cast<NiPoint3*>(reinterpret_cast<unsigned char*>(pkArray) + uiIndex * uiStride);
}
} // namespace

NiSkinInstance::NiSkinInstance()
    : m_pkRootParent(nullptr)
    , m_ppkBones(nullptr)
    , m_iLastDeformedFrame(-1)
    , m_uiPendingVertexCount(kNoPendingCount)
{
}

NiSkinInstance::NiSkinInstance(NiSkinData* pkSkinData, NiAVObject* pkRootParent)
    : NiSkinInstance()
{
    // The data must be set before GetBoneCount is asked, as the count comes from it. The trailing
    // parentheses on the allocation null every bone.
    m_spSkinData = pkSkinData;
    m_pkRootParent = pkRootParent;
    const unsigned int uiBones = GetBoneCount();
    if (uiBones)
        m_ppkBones = new NiAVObject*[uiBones]();
}

NiSkinInstance::~NiSkinInstance()
{
    delete[] m_ppkBones;
    m_spSkinData = nullptr;
}

NiObject* NiSkinInstance::CreateObject()
{
    return new NiSkinInstance;
}

void NiSkinInstance::SetBone(unsigned int uiBone, NiAVObject* pkBone)
{
    if (uiBone < GetBoneCount())
        m_ppkBones[uiBone] = pkBone;
}

// --- Deformation ---

NiTransform NiSkinInstance::GetWorldToSkin() const
{
    // Without a root parent this stays the identity, and skeleton space is taken to be world
    // space. Callers check the skin data first, since it is used below without a test.
    NiTransform kRootInverse;
    if (m_pkRootParent)
        m_pkRootParent->GetWorldTransform().Invert(kRootInverse);
    return m_spSkinData->GetRootParentToSkin() * kRootInverse;
}

void NiSkinInstance::DeformVertices(const NiPoint3* pkPositionsIn, const NiPoint3* pkNormalsIn,
                                    unsigned short usVertices, NiPoint3* pkPositionsOut,
                                    NiPoint3* pkNormalsOut, unsigned int uiStride) const
{
    if (!m_spSkinData || !pkPositionsIn || !pkPositionsOut)
        return;
    const bool bNormals = pkNormalsIn && pkNormalsOut;
    // Each bone adds its share to the outputs, so they must start at zero. They must not overlap
    // the inputs, which this loop would wipe. A vertex that no bone weights stays at the origin.
    for (unsigned int i = 0; i < usVertices; ++i)
    {
        Strided(pkPositionsOut, i, uiStride) = kZeroPoint;
        if (bNormals)
            Strided(pkNormalsOut, i, uiStride) = kZeroPoint;
    }

    const NiTransform kWorldToSkin = GetWorldToSkin();
    const NiSkinData::BoneData* pkBoneData = m_spSkinData->GetBoneData();
    for (unsigned int k = 0; k < m_spSkinData->GetBoneCount(); ++k)
    {
        const NiSkinData::BoneData& kBone = pkBoneData[k];
        // An unset bone or one with freed weights adds nothing, and the remaining weights are not
        // scaled up to make good its share.
        if (!m_ppkBones[k] || !kBone.m_pkBoneVertData)
            continue;
        // The rightmost transform applies first: model to bone space, bone to world where the bone
        // stands now, then world back to model space.
        const NiTransform kM = kWorldToSkin * m_ppkBones[k]->GetWorldTransform() * kBone.m_kSkinToBone;
        float afR[3][3];
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                afR[r][c] = kM.m_Rotate.GetEntry(r, c);
        const float fS = kM.m_fScale;
        const NiPoint3 kT = kM.m_Translate;
        for (unsigned short w = 0; w < kBone.m_usVerts; ++w)
        {
            const unsigned short i = kBone.m_pkBoneVertData[w].m_usVert;
            if (i >= usVertices)
                continue;
            const float fW = kBone.m_pkBoneVertData[w].m_fWeight;
            const NiPoint3& p = pkPositionsIn[i];
            NiPoint3& kOut = Strided(pkPositionsOut, i, uiStride);
            // The output is a weighted sum: if two bones put x at 4 and 8 with weights 0.75 and
            // 0.25, the result is 3 + 2 = 5.
            kOut.x += fW * ((afR[0][0] * p.x + afR[0][1] * p.y + afR[0][2] * p.z) * fS + kT.x);
            kOut.y += fW * ((afR[1][0] * p.x + afR[1][1] * p.y + afR[1][2] * p.z) * fS + kT.y);
            kOut.z += fW * ((afR[2][0] * p.x + afR[2][1] * p.y + afR[2][2] * p.z) * fS + kT.z);
            if (bNormals)
            {
                const NiPoint3& n = pkNormalsIn[i];
                NiPoint3& kNormal = Strided(pkNormalsOut, i, uiStride);
                // Normals are directions, so only the rotation applies; translation and scale are
                // left out.
                kNormal.x += fW * (afR[0][0] * n.x + afR[0][1] * n.y + afR[0][2] * n.z);
                kNormal.y += fW * (afR[1][0] * n.x + afR[1][1] * n.y + afR[1][2] * n.z);
                kNormal.z += fW * (afR[2][0] * n.x + afR[2][1] * n.y + afR[2][2] * n.z);
            }
        }
    }
    // Blended normals come out shorter than one: two perpendicular unit normals at half weight
    // each sum to a length of about 0.71.
    if (bNormals)
        NiPoint3::FastUnitizeArray(pkNormalsOut, usVertices, uiStride);
}

void NiSkinInstance::UpdateModelBound(NiBound& kBound) const
{
    if (!m_spSkinData)
        return;
    const NiSkinData::BoneData* pkBoneData = m_spSkinData->GetBoneData();
    // The bounds are merged in world space, and the union is brought to model space once at the
    // end. The first bone present seeds the union, so the default bound never widens it.
    NiBound kUnion;
    bool bAny = false;
    for (unsigned int k = 0; k < m_spSkinData->GetBoneCount(); ++k)
    {
        if (!m_ppkBones[k])
            continue;
        NiBound kBoneBound;
        kBoneBound.Transform(pkBoneData[k].m_kBound, m_ppkBones[k]->GetWorldTransform());
        if (bAny)
            kUnion.Merge(kBoneBound);
        else
            kUnion = kBoneBound;
        bAny = true;
    }
    // With no bone set, the caller's bound is left as it was.
    if (bAny)
        kBound.Transform(kUnion, GetWorldToSkin());
}

// --- Cloning ---

NiObject* NiSkinInstance::CopyForClone()
{
    // The decision rests on the clones already remembered, so the root and bones must be cloned
    // before this runs for the copy to follow them.
    const unsigned int uiBones = GetBoneCount();
    bool bCloned = NiObject::FindClone(m_pkRootParent) != nullptr;
    for (unsigned int k = 0; k < uiBones && !bCloned; ++k)
        bCloned = NiObject::FindClone(m_ppkBones[k]) != nullptr;
    if (!bCloned)
        return this;

    // A partly cloned skeleton gives a mixed instance: bones with a clone are replaced and the
    // others still point to the originals.
    auto ClonedOrSame = [](NiAVObject* pkObject) -> NiAVObject*
    {
        NiObject* pkCopy = NiObject::FindClone(pkObject);
        return pkCopy ? static_cast<NiAVObject*>(pkCopy) : pkObject;
    };
    // The copy shares the skin data and starts with a last deformed frame of -1, so it does not
    // inherit this instance's deformation.
    NiSkinInstance* pkCopy = new NiSkinInstance(m_spSkinData, ClonedOrSame(m_pkRootParent));
    for (unsigned int k = 0; k < uiBones; ++k)
        pkCopy->m_ppkBones[k] = ClonedOrSame(m_ppkBones[k]);
    NiObject::RememberClone(this, pkCopy);
    return pkCopy;
}

// --- Scene file ---

bool NiSkinInstance::ReadFromStream(NiStream& kStream)
{
    if (!NiObject::ReadFromStream(kStream))
        return false;
    // ResolveLinks takes the links back in this same order: data, root, then the bone list.
    kStream.ReadLinkId(); // skin data
    kStream.ReadLinkId(); // root parent
    kStream.ReadLinkIdList();
    return !kStream.GetInput().Failed();
}

void NiSkinInstance::GetUnheldLinks(std::vector<const NiObject*>& kLinks) const
{
    kLinks.push_back(m_pkRootParent);
    for (unsigned int b = 0; m_ppkBones && b < GetBoneCount(); ++b)
        kLinks.push_back(m_ppkBones[b]);
}

void NiSkinInstance::ResolveLinks(NiStream& kStream)
{
    NiObject::ResolveLinks(kStream);
    m_spSkinData = static_cast<NiSkinData*>(kStream.GetNextLinkedObject(&NiSkinData::ms_kTypeRecord));
    m_pkRootParent = static_cast<NiAVObject*>(kStream.GetNextLinkedObject(&NiAVObject::ms_kTypeRecord));
    // The list must name exactly one bone per bone record of the data.
    const unsigned int uiListed = kStream.GetNextLinkCount();
    delete[] m_ppkBones;
    m_ppkBones = nullptr;
    // Dropping the data makes GetBoneCount return 0, which agrees with the null array; otherwise
    // later loops would index it. Without skin data only an empty list passes.
    if (uiListed != GetBoneCount())
    {
        m_spSkinData = nullptr;
        kStream.SetLinkFailed();
        return;
    }
    if (uiListed)
        m_ppkBones = new NiAVObject*[uiListed]();
    for (unsigned int k = 0; k < uiListed; ++k)
        m_ppkBones[k] = static_cast<NiAVObject*>(kStream.GetNextLinkedObject(&NiAVObject::ms_kTypeRecord));
    // Counts that arrived before the data was linked are passed on now, reduced to the smallest
    // one.
    if (m_spSkinData && m_uiPendingVertexCount != kNoPendingCount)
        m_spSkinData->RequireVertexCount(kStream, static_cast<unsigned short>(m_uiPendingVertexCount));
}

void NiSkinInstance::RequireVertexCount(NiStream& kStream, unsigned short usVertices)
{
    // The count is kept even when the data is already present, and the check is then forwarded at
    // once.
    if (usVertices < m_uiPendingVertexCount)
        m_uiPendingVertexCount = usVertices;
    if (m_spSkinData)
        m_spSkinData->RequireVertexCount(kStream, usVertices);
}

bool NiSkinInstance::RegisterForSave(NiStream& kStream)
{
    if (!NiObject::RegisterForSave(kStream))
        return false;
    if (m_spSkinData)
        m_spSkinData->RegisterForSave(kStream);
    if (m_pkRootParent)
        m_pkRootParent->RegisterForSave(kStream);
    for (unsigned int k = 0; k < GetBoneCount(); ++k)
        if (m_ppkBones[k])
            m_ppkBones[k]->RegisterForSave(kStream);
    return true;
}

void NiSkinInstance::WriteToStream(NiStream& kStream)
{
    NiObject::WriteToStream(kStream);
    kStream.WriteLinkId(m_spSkinData);
    kStream.WriteLinkId(m_pkRootParent);
    const unsigned int uiBones = GetBoneCount();
    // The count comes from the data, so a reload meets the equality test in ResolveLinks.
    kStream.GetOutput().WriteUInt32(uiBones);
    for (unsigned int k = 0; k < uiBones; ++k)
        kStream.WriteLinkId(m_ppkBones[k]);
}

bool NiSkinInstance::EqualTo(const NiObject* pkObject) const
{
    if (!NiObject::EqualTo(pkObject))
        return false;
    const NiSkinInstance* pkOther = static_cast<const NiSkinInstance*>(pkObject);
    // Only the skin data is compared: instances on different skeletons can be equal, and two
    // without data are.
    if (!m_spSkinData || !pkOther->m_spSkinData)
        return !m_spSkinData && !pkOther->m_spSkinData;
    return m_spSkinData->EqualTo(pkOther->m_spSkinData);
}

void NiSkinInstance::DescribeFields(NiTArray<char*>& kLines) const
{
    NiObject::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
    if (m_pkRootParent)
        kLines.Add(DescribeString("Root Parent", m_pkRootParent->GetName()));
    if (m_spSkinData)
        kLines.Add(DescribeUnsigned("Bone Count", m_spSkinData->GetBoneCount()));
}
