/*
 * Stores morph targets, each with a vertex array and a group of float weight keys, all sharing one
 * vertex count. SetTargets rebuilds the target array, and ReadFromStream uses it before filling in
 * weights and vertices target by target. A target may lack its vertex array while the shared count
 * is nonzero; writing and comparing then treat its vertices as zero points.
 */
#include "libs/engine/anim/data/NiMorphData.h"

#include "libs/engine/anim/keys/NiFloatKey.h"
#include "libs/engine/core/object/NiViewerStrings.h"
#include "libs/engine/core/stream/NiStream.h"

NiImplementTypeRecord(NiMorphData, NiObject);

namespace
{
// Three floats of 4 bytes each.
const unsigned int kVertexFileBytes = 12;
const unsigned int kTargetHeadFileBytes = 8; // weight key count and type
}

NiMorphData::MorphTarget::~MorphTarget()
{
    delete[] m_pkVertices;
    // The key group does not free itself, so each target must release its weights with the float
    // category.
    m_kWeights.Release(NiAnimationKey::FLOATKEY);
}

NiMorphData::NiMorphData()
    : m_uiNumTargets(0)
    , m_uiNumVertsPerTarget(0)
    , m_pkTargets(nullptr)
    , m_bRelativeTargets(false)
{
}

NiMorphData::~NiMorphData()
{
    // Runs the destructor of each target, which frees its vertices and weight keys.
    delete[] m_pkTargets;
}

NiObject* NiMorphData::CreateObject()
{
    return new NiMorphData;
}

void NiMorphData::SetTargets(unsigned int uiTargets, unsigned int uiVerts)
{
    // Discards all old targets together with their weight keys; nothing is carried over, even when
    // the counts are unchanged.
    delete[] m_pkTargets;
    m_pkTargets = uiTargets ? new MorphTarget[uiTargets] : nullptr;
    m_uiNumTargets = uiTargets;
    m_uiNumVertsPerTarget = uiVerts;
    for (unsigned int i = 0; i < uiTargets; ++i)
        m_pkTargets[i].m_pkVertices = uiVerts ? new NiPoint3[uiVerts] : nullptr;
}

void NiMorphData::EnsureKeysAtRange(float fBegin, float fEnd)
{
    for (unsigned int i = 0; i < m_uiNumTargets; ++i)
    {
        NiKeyGroup& kWeights = m_pkTargets[i].m_kWeights;
        // A target without weight keys gets a linear key of weight 0 at time 0, so that it too has
        // keys over the range.
        if (kWeights.m_uiNumKeys == 0)
        {
            // Created through the key table with a count of 1, to pair with the delete function
            // that Release later looks up for the same type.
            NiFloatKey* pkKey = static_cast<NiFloatKey*>(
                NiAnimationKey::GetCreate(NiAnimationKey::FLOATKEY, NiAnimationKey::KEY_LINEAR)(1));
            pkKey->m_fTime = 0.0f;
            pkKey->m_fValue = 0.0f;
            kWeights.Replace(NiAnimationKey::FLOATKEY, pkKey, 1, NiAnimationKey::KEY_LINEAR);
            // The new key alone does not span the range even when the range starts at 0: both
            // ends are inserted (each only where no key is yet).
            NiAnimationKey::InsertFunction pfnInsert =
                NiAnimationKey::GetInsert(NiAnimationKey::FLOATKEY, NiAnimationKey::KEY_LINEAR);
            // For a range of 1 to 3 the key times become 0, 1 and 3; for 0 to 2 they become 0 and
            // 2, as the first end already has its key. Insertion may replace the array, so pkKey
            // must not be used from here on.
            pfnInsert(fBegin, kWeights.m_pkKeys, kWeights.m_uiNumKeys);
            pfnInsert(fEnd, kWeights.m_pkKeys, kWeights.m_uiNumKeys);
        }
        else
        {
            kWeights.EnsureKeysAtRange(NiAnimationKey::FLOATKEY, fBegin, fEnd);
        }
        // Inserted keys shift the positions of the others, so an index from before no longer fits.
        m_pkTargets[i].m_uiLastIdx = 0;
    }
}

bool NiMorphData::ReadFromStream(NiStream& kStream)
{
    NiObject::ReadFromStream(kStream);
    NiBoundedReader& kIn = kStream.GetInput();
    unsigned int uiTargets = 0;
    unsigned int uiVerts = 0;
    unsigned char ucRelative = 0;
    if (!kIn.ReadUInt32(uiTargets) || !kIn.ReadUInt32(uiVerts) || !kIn.ReadUInt8(ucRelative))
        return false;
    // Every target holds at least its key count and type, and its vertices.
    if (!kStream.CheckRemaining(uiTargets, kTargetHeadFileBytes) ||
        (uiTargets && !kStream.CheckRemaining(uiVerts, kVertexFileBytes)))
        return false;
    // Passes 0 vertices so that no vertex arrays are allocated yet. 1000 targets of 10000 vertices
    // need only 8000 and 120000 bytes to satisfy the two checks above, yet their arrays would take
    // 120 million bytes at once.
    SetTargets(uiTargets, 0);
    // SetTargets has just set the count to 0, so the real one is stored here.
    m_uiNumVertsPerTarget = uiVerts;
    // Only the value 1 turns the flag on, which is also what WriteToStream writes for it.
    m_bRelativeTargets = ucRelative == 1;
    for (unsigned int i = 0; i < uiTargets; ++i)
    {
        MorphTarget& kTarget = m_pkTargets[i];
        unsigned int uiCount = 0;
        // Calls ReadTypeAndKeys and not Read, because in this record the type word follows even a
        // count of 0.
        if (!kIn.ReadUInt32(uiCount) ||
            !kTarget.m_kWeights.ReadTypeAndKeys(kStream, NiAnimationKey::FLOATKEY, uiCount))
            return false;
        kTarget.m_uiLastIdx = 0;
        // Checked again for every target, since the weight keys and earlier targets have used up
        // input since the first check.
        if (!kStream.CheckRemaining(uiVerts, kVertexFileBytes))
            return false;
        kTarget.m_pkVertices = uiVerts ? new NiPoint3[uiVerts] : nullptr;
        for (unsigned int v = 0; v < uiVerts; ++v)
        {
            float af[3] = {0.0f, 0.0f, 0.0f};
            // The result is not tested here; a failed read is caught by the Failed test at the
            // end.
            kIn.ReadFloats(af, 3);
            kTarget.m_pkVertices[v] = NiPoint3(af[0], af[1], af[2]);
        }
    }
    return !kIn.Failed();
}

void NiMorphData::WriteToStream(NiStream& kStream)
{
    NiObject::WriteToStream(kStream);
    NiBinaryWriter& kOut = kStream.GetOutput();
    kOut.WriteUInt32(m_uiNumTargets);
    kOut.WriteUInt32(m_uiNumVertsPerTarget);
    kOut.WriteUInt8(m_bRelativeTargets ? 1 : 0);
    for (unsigned int i = 0; i < m_uiNumTargets; ++i)
    {
        const MorphTarget& kTarget = m_pkTargets[i];
        kOut.WriteUInt32(kTarget.m_kWeights.m_uiNumKeys);
        // Writes the type word even for an empty group, matching the 8 head bytes per target that
        // reading counts on.
        kTarget.m_kWeights.WriteTypeAndKeys(kStream, NiAnimationKey::FLOATKEY);
        for (unsigned int v = 0; v < m_uiNumVertsPerTarget; ++v)
        {
            // A missing array is written as zero points, so each target always fills the space the
            // vertex count promises.
            const NiPoint3& kVertex = kTarget.m_pkVertices ? kTarget.m_pkVertices[v] : kZeroPoint;
            kOut.WriteFloat(kVertex.x);
            kOut.WriteFloat(kVertex.y);
            kOut.WriteFloat(kVertex.z);
        }
    }
}

bool NiMorphData::EqualTo(const NiObject* pkObject) const
{
    if (!NiObject::EqualTo(pkObject))
        return false;
    const NiMorphData* pkOther = static_cast<const NiMorphData*>(pkObject);
    // Equal counts are required first, as the loops below index both objects with this object's
    // counts.
    if (m_uiNumTargets != pkOther->m_uiNumTargets ||
        m_uiNumVertsPerTarget != pkOther->m_uiNumVertsPerTarget ||
        m_bRelativeTargets != pkOther->m_bRelativeTargets)
        return false;
    for (unsigned int i = 0; i < m_uiNumTargets; ++i)
    {
        const MorphTarget& kThis = m_pkTargets[i];
        const MorphTarget& kThat = pkOther->m_pkTargets[i];
        if (!kThis.m_kWeights.Equal(kThat.m_kWeights, NiAnimationKey::FLOATKEY))
            return false;
        for (unsigned int v = 0; v < m_uiNumVertsPerTarget; ++v)
        {
            // A target without a vertex array therefore equals one whose vertices are all zero.
            const NiPoint3& kA = kThis.m_pkVertices ? kThis.m_pkVertices[v] : kZeroPoint;
            const NiPoint3& kB = kThat.m_pkVertices ? kThat.m_pkVertices[v] : kZeroPoint;
            if (kA != kB)
                return false;
        }
    }
    return true;
}

void NiMorphData::DescribeFields(NiTArray<char*>& kLines) const
{
    NiObject::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
    kLines.Add(DescribeUnsigned("m_uiNumTargets", m_uiNumTargets));
    kLines.Add(DescribeUnsigned("m_uiNumVertsPerTarget", m_uiNumVertsPerTarget));
}
