/*
 * Reads, writes, transforms, compares and describes the six kinds of bounding volume.
 * RegisterBoundingVolumeKinds puts one reader per kind into the global registry, and a union's
 * reader goes back through ReadBoundingVolume for each member, so volumes can nest. Each
 * WriteToStream puts out the kind and then the fields in the order its reader takes them, so the
 * two must change together. UpdateWorldData fills a world volume from a model volume of the same
 * kind. Bad input marks the stream failed and yields null.
 */
#include "libs/engine/anim/collision/BoundingVolumeKinds.h"

#include "libs/engine/core/math/NiTransform.h"
#include "libs/engine/core/object/NiViewerStrings.h"
#include "libs/engine/core/stream/NiStream.h"

#include <cmath>

namespace
{

// Reads uiCount floats; false (and the stream failed) when short or not finite.
bool ReadFinite(NiStream& kStream, float* pfValues, unsigned int uiCount)
{
    NiBoundedReader& kIn = kStream.GetInput();
    if (!kIn.ReadFloats(pfValues, uiCount))
        return false;
    for (unsigned int i = 0; i < uiCount; ++i)
    {
        if (!std::isfinite(pfValues[i]))
        {
            // The bytes were there, so the read itself succeeded; marking the stream makes a NaN
            // or infinity count as a failure for every later check too.
            kIn.MarkFailed();
            return false;
        }
    }
    return true;
}

bool ReadPoint(NiStream& kStream, NiPoint3& kPoint)
{
    // Read into a local array first, so the caller's point is untouched when the read fails.
    float af[3];
    if (!ReadFinite(kStream, af, 3))
        return false;
    kPoint = NiPoint3(af[0], af[1], af[2]);
    return true;
}

// A length, radius or extent: finite and not negative.
bool ReadSize(NiStream& kStream, float& fValue)
{
    if (!ReadFinite(kStream, &fValue, 1))
        return false;
    if (fValue < 0.0f)
    {
        kStream.GetInput().MarkFailed();
        return false;
    }
    return true;
}

// A direction: finite and with a length.
bool ReadAxis(NiStream& kStream, NiPoint3& kAxis)
{
    if (!ReadPoint(kStream, kAxis))
        return false;
    // Written as "not greater" so that a NaN length would be refused as well. Unit length is not
    // required: (0, 0, 2) passes, (0, 0, 0) does not.
    if (!(kAxis.SqrLength() > 0.0f))
    {
        kStream.GetInput().MarkFailed();
        return false;
    }
    return true;
}

void WritePoint(NiStream& kStream, const NiPoint3& kPoint)
{
    const float af[3] = {kPoint.x, kPoint.y, kPoint.z};
    kStream.GetOutput().WriteFloats(af, 3);
}

void WriteKind(NiStream& kStream, int iKind)
{
    // The readers below start after this number, because it has already been used to pick the
    // reader.
    kStream.GetOutput().WriteInt32(iKind);
}

template <class T>
const T& Same(const BoundingVolume& kVolume)
{
    // The cast is unchecked. Differs compares the types before using it; UpdateWorldData relies on
    // its caller to pass a volume of the same kind.
    return static_cast<const T&>(kVolume);
}

BoundingVolume* ReadSphere(NiStream& kStream)
{
    // As in the other readers, the new volume passes to the caller on success and is deleted here
    // on failure. The && stops at the first field that fails.
    SphereVolume* pkVolume = new SphereVolume;
    if (ReadPoint(kStream, pkVolume->m_kCenter) && ReadSize(kStream, pkVolume->m_fRadius))
        return pkVolume;
    delete pkVolume;
    return nullptr;
}

BoundingVolume* ReadBox(NiStream& kStream)
{
    BoxVolume* pkVolume = new BoxVolume;
    bool bRead = ReadPoint(kStream, pkVolume->m_kCenter);
    // bRead in the loop conditions ends both loops at the first failure. The stream holds the
    // centre, all three axes and then all three extents: 3 + 9 + 3 = 15 floats.
    for (int k = 0; k < 3 && bRead; ++k)
        bRead = ReadAxis(kStream, pkVolume->m_akAxis[k]);
    for (int k = 0; k < 3 && bRead; ++k)
        bRead = ReadSize(kStream, pkVolume->m_afExtent[k]);
    if (bRead)
        return pkVolume;
    delete pkVolume;
    return nullptr;
}

BoundingVolume* ReadCapsule(NiStream& kStream)
{
    CapsuleVolume* pkVolume = new CapsuleVolume;
    // Eight floats: centre, axis, extent, radius.
    if (ReadPoint(kStream, pkVolume->m_kCenter) && ReadAxis(kStream, pkVolume->m_kAxis) &&
        ReadSize(kStream, pkVolume->m_fExtent) && ReadSize(kStream, pkVolume->m_fRadius))
        return pkVolume;
    delete pkVolume;
    return nullptr;
}

BoundingVolume* ReadLozenge(NiStream& kStream)
{
    LozengeVolume* pkVolume = new LozengeVolume;
    // Both axes come before both extents, twelve floats with the centre and the radius.
    if (ReadPoint(kStream, pkVolume->m_kCenter) && ReadAxis(kStream, pkVolume->m_akAxis[0]) &&
        ReadAxis(kStream, pkVolume->m_akAxis[1]) && ReadSize(kStream, pkVolume->m_afExtent[0]) &&
        ReadSize(kStream, pkVolume->m_afExtent[1]) && ReadSize(kStream, pkVolume->m_fRadius))
        return pkVolume;
    delete pkVolume;
    return nullptr;
}

BoundingVolume* ReadHalfSpace(NiStream& kStream)
{
    HalfSpaceVolume* pkVolume = new HalfSpaceVolume;
    // The constant may be negative, so it is checked only for being finite, not with ReadSize.
    if (ReadAxis(kStream, pkVolume->m_kNormal) && ReadFinite(kStream, &pkVolume->m_fConstant, 1))
        return pkVolume;
    delete pkVolume;
    return nullptr;
}

// Number of unions being read at this moment. It lives outside ReadUnion because the nested calls
// come through the registry, whose readers receive only the stream.
int s_iUnionDepth = 0;

BoundingVolume* ReadUnion(NiStream& kStream)
{
    NiBoundedReader& kIn = kStream.GetInput();
    unsigned int uiCount = 0;
    // A member takes at least its kind and four more bytes.
    if (!kIn.ReadUInt32(uiCount) || uiCount == 0 || !kIn.CanRead(uiCount, 8) ||
        s_iUnionDepth >= kMaxVolumeNesting)
    {
        // Reached for a missing or zero count, for more members than the remaining bytes can hold
        // (100 members need at least 800 bytes) and for too deep a nesting. Checking the count
        // first keeps a damaged one from driving the loop. The outermost union sees depth 0, so at
        // most kMaxVolumeNesting unions can lie inside one another.
        kIn.MarkFailed();
        return nullptr;
    }
    UnionVolume* pkVolume = new UnionVolume;
    ++s_iUnionDepth;
    for (unsigned int i = 0; i < uiCount; ++i)
    {
        // May come back into ReadUnion when the member is itself a union; the depth raised above
        // is what bounds that recursion.
        BoundingVolume* pkMember = ReadBoundingVolume(kStream);
        if (!pkMember)
        {
            // A member kind outside the six is no volume: the union is refused.
            kIn.MarkFailed();
            // Leaves the loop rather than the function, so that the depth is lowered again and the
            // partly filled union is deleted below.
            break;
        }
        pkVolume->Add(pkMember);
    }
    --s_iUnionDepth;
    if (!kIn.Failed())
        return pkVolume;
    // The destructor also deletes the members added so far.
    delete pkVolume;
    return nullptr;
}

} // namespace

// --- Sphere ---

void SphereVolume::WriteToStream(NiStream& kStream) const
{
    WriteKind(kStream, BV_SPHERE);
    WritePoint(kStream, m_kCenter);
    kStream.GetOutput().WriteFloat(m_fRadius);
}

void SphereVolume::UpdateWorldData(const BoundingVolume& kModel, const NiTransform& kWorld)
{
    const SphereVolume& kFrom = Same<SphereVolume>(kModel);
    // The centre takes the whole transform, the radius only the scale: radius 3 under scale 2
    // becomes 6.
    m_kCenter = kWorld * kFrom.m_kCenter;
    m_fRadius = kWorld.m_fScale * kFrom.m_fRadius;
}

bool SphereVolume::Differs(const BoundingVolume& kOther) const
{
    // The kind is compared first because the cast below is valid only for equal kinds. The fields
    // are then compared exactly, without a tolerance, so the smallest change counts.
    if (kOther.Type() != Type())
        return true;
    const SphereVolume& k = Same<SphereVolume>(kOther);
    return m_kCenter != k.m_kCenter || m_fRadius != k.m_fRadius;
}

void SphereVolume::DescribeFields(const char* pcLabel, NiTArray<char*>& kLines) const
{
    kLines.Add(DescribeString(pcLabel, "Sphere"));
    kLines.Add(DescribePoint3("m_kCenter", m_kCenter));
    kLines.Add(DescribeFloat("m_fRadius", m_fRadius));
}

// --- Box ---

BoxVolume::BoxVolume()
    : m_akAxis{NiPoint3(1, 0, 0), NiPoint3(0, 1, 0), NiPoint3(0, 0, 1)}
{
}

void BoxVolume::WriteToStream(NiStream& kStream) const
{
    WriteKind(kStream, BV_BOX);
    WritePoint(kStream, m_kCenter);
    for (const NiPoint3& kAxis : m_akAxis)
        WritePoint(kStream, kAxis);
    kStream.GetOutput().WriteFloats(m_afExtent, 3);
}

void BoxVolume::UpdateWorldData(const BoundingVolume& kModel, const NiTransform& kWorld)
{
    const BoxVolume& kFrom = Same<BoxVolume>(kModel);
    m_kCenter = kWorld * kFrom.m_kCenter;
    for (int k = 0; k < 3; ++k)
    {
        // The axes are only rotated and so keep their length; the scale goes into the extents
        // alone. Scaling both would apply it twice.
        m_akAxis[k] = kWorld.m_Rotate * kFrom.m_akAxis[k];
        m_afExtent[k] = kWorld.m_fScale * kFrom.m_afExtent[k];
    }
}

bool BoxVolume::Differs(const BoundingVolume& kOther) const
{
    if (kOther.Type() != Type())
        return true;
    const BoxVolume& k = Same<BoxVolume>(kOther);
    if (m_kCenter != k.m_kCenter)
        return true;
    for (int i = 0; i < 3; ++i)
    {
        if (m_akAxis[i] != k.m_akAxis[i] || m_afExtent[i] != k.m_afExtent[i])
            return true;
    }
    return false;
}

void BoxVolume::DescribeFields(const char* pcLabel, NiTArray<char*>& kLines) const
{
    kLines.Add(DescribeString(pcLabel, "Box"));
    kLines.Add(DescribePoint3("m_kCenter", m_kCenter));
    kLines.Add(DescribePoint3("m_akAxis[0]", m_akAxis[0]));
    kLines.Add(DescribePoint3("m_akAxis[1]", m_akAxis[1]));
    kLines.Add(DescribePoint3("m_akAxis[2]", m_akAxis[2]));
    // The three extents are not a point; they are packed into one so that they share a line.
    kLines.Add(DescribePoint3("m_afExtent", NiPoint3(m_afExtent[0], m_afExtent[1], m_afExtent[2])));
}

// --- Capsule ---

void CapsuleVolume::WriteToStream(NiStream& kStream) const
{
    WriteKind(kStream, BV_CAPSULE);
    WritePoint(kStream, m_kCenter);
    WritePoint(kStream, m_kAxis);
    kStream.GetOutput().WriteFloat(m_fExtent);
    kStream.GetOutput().WriteFloat(m_fRadius);
}

void CapsuleVolume::UpdateWorldData(const BoundingVolume& kModel, const NiTransform& kWorld)
{
    const CapsuleVolume& kFrom = Same<CapsuleVolume>(kModel);
    m_kCenter = kWorld * kFrom.m_kCenter;
    // As with the box, the direction only turns, while extent and radius take the scale.
    m_kAxis = kWorld.m_Rotate * kFrom.m_kAxis;
    m_fExtent = kWorld.m_fScale * kFrom.m_fExtent;
    m_fRadius = kWorld.m_fScale * kFrom.m_fRadius;
}

bool CapsuleVolume::Differs(const BoundingVolume& kOther) const
{
    if (kOther.Type() != Type())
        return true;
    const CapsuleVolume& k = Same<CapsuleVolume>(kOther);
    return m_kCenter != k.m_kCenter || m_kAxis != k.m_kAxis || m_fExtent != k.m_fExtent ||
           m_fRadius != k.m_fRadius;
}

void CapsuleVolume::DescribeFields(const char* pcLabel, NiTArray<char*>& kLines) const
{
    kLines.Add(DescribeString(pcLabel, "Capsule"));
    kLines.Add(DescribePoint3("m_kCenter", m_kCenter));
    kLines.Add(DescribePoint3("m_kAxis", m_kAxis));
    kLines.Add(DescribeFloat("m_fExtent", m_fExtent));
    kLines.Add(DescribeFloat("m_fRadius", m_fRadius));
}

// --- Lozenge ---

LozengeVolume::LozengeVolume()
    : m_akAxis{NiPoint3(1, 0, 0), NiPoint3(0, 1, 0)}
{
}

void LozengeVolume::WriteToStream(NiStream& kStream) const
{
    WriteKind(kStream, BV_LOZENGE);
    WritePoint(kStream, m_kCenter);
    WritePoint(kStream, m_akAxis[0]);
    WritePoint(kStream, m_akAxis[1]);
    kStream.GetOutput().WriteFloats(m_afExtent, 2);
    kStream.GetOutput().WriteFloat(m_fRadius);
}

void LozengeVolume::UpdateWorldData(const BoundingVolume& kModel, const NiTransform& kWorld)
{
    const LozengeVolume& kFrom = Same<LozengeVolume>(kModel);
    m_kCenter = kWorld * kFrom.m_kCenter;
    for (int k = 0; k < 2; ++k)
    {
        m_akAxis[k] = kWorld.m_Rotate * kFrom.m_akAxis[k];
        m_afExtent[k] = kWorld.m_fScale * kFrom.m_afExtent[k];
    }
    // The radius scales with the two extents, so the shape keeps its proportions.
    m_fRadius = kWorld.m_fScale * kFrom.m_fRadius;
}

bool LozengeVolume::Differs(const BoundingVolume& kOther) const
{
    if (kOther.Type() != Type())
        return true;
    const LozengeVolume& k = Same<LozengeVolume>(kOther);
    return m_kCenter != k.m_kCenter || m_akAxis[0] != k.m_akAxis[0] || m_akAxis[1] != k.m_akAxis[1] ||
           m_afExtent[0] != k.m_afExtent[0] || m_afExtent[1] != k.m_afExtent[1] || m_fRadius != k.m_fRadius;
}

void LozengeVolume::DescribeFields(const char* pcLabel, NiTArray<char*>& kLines) const
{
    kLines.Add(DescribeString(pcLabel, "Lozenge"));
    kLines.Add(DescribePoint3("m_kCenter", m_kCenter));
    kLines.Add(DescribePoint3("m_akAxis[0]", m_akAxis[0]));
    kLines.Add(DescribePoint3("m_akAxis[1]", m_akAxis[1]));
    kLines.Add(DescribeFloat("m_afExtent[0]", m_afExtent[0]));
    kLines.Add(DescribeFloat("m_afExtent[1]", m_afExtent[1]));
    kLines.Add(DescribeFloat("m_fRadius", m_fRadius));
}

// --- Union ---

UnionVolume::UnionVolume(const UnionVolume& kOther)
    : BoundingVolume(kOther)
{
    // Clones each member, since every union deletes its own members; sharing the pointers would
    // delete them twice.
    for (const BoundingVolume* pkMember : kOther.m_kMembers)
        m_kMembers.push_back(pkMember->Clone());
}

UnionVolume::~UnionVolume()
{
    for (BoundingVolume* pkMember : m_kMembers)
        delete pkMember;
}

void UnionVolume::WriteToStream(NiStream& kStream) const
{
    WriteKind(kStream, BV_UNION);
    // The count lets the reader know where the union ends, and each member then writes its own
    // kind. A union of one sphere takes 4 + 4 + 4 + 16 = 28 bytes.
    kStream.GetOutput().WriteUInt32(GetCount());
    for (const BoundingVolume* pkMember : m_kMembers)
        pkMember->WriteToStream(kStream);
}

void UnionVolume::UpdateWorldData(const BoundingVolume& kModel, const NiTransform& kWorld)
{
    const UnionVolume& kFrom = Same<UnionVolume>(kModel);
    // Members are paired by index, and the smaller count keeps both lists in range. Each pair must
    // be of the same kind, because the member's update casts without a check. World members beyond
    // the count keep their old values.
    const unsigned int uiCount = GetCount() < kFrom.GetCount() ? GetCount() : kFrom.GetCount();
    for (unsigned int i = 0; i < uiCount; ++i)
        m_kMembers[i]->UpdateWorldData(*kFrom.m_kMembers[i], kWorld);
}

BoundingVolume* UnionVolume::CreateWorldCounterpart() const
{
    UnionVolume* pkWorld = new UnionVolume;
    // Builds the members in the same order, which gives UpdateWorldData its pairing by index. The
    // caller owns the new union.
    for (const BoundingVolume* pkMember : m_kMembers)
        pkWorld->Add(pkMember->CreateWorldCounterpart());
    return pkWorld;
}

bool UnionVolume::Differs(const BoundingVolume& kOther) const
{
    if (kOther.Type() != Type())
        return true;
    const UnionVolume& k = Same<UnionVolume>(kOther);
    // Equal counts make the shared index below valid for both unions. Members are compared place
    // by place, so the same members in another order can count as a difference.
    if (GetCount() != k.GetCount())
        return true;
    for (unsigned int i = 0; i < GetCount(); ++i)
    {
        if (m_kMembers[i]->Differs(*k.m_kMembers[i]))
            return true;
    }
    return false;
}

void UnionVolume::DescribeFields(const char* pcLabel, NiTArray<char*>& kLines) const
{
    kLines.Add(DescribeString(pcLabel, "Union"));
    kLines.Add(DescribeUnsigned("m_uiCount", GetCount()));
    // Members append to the same list under the union's own label, so nested unions come out as
    // one flat run of lines.
    for (const BoundingVolume* pkMember : m_kMembers)
        pkMember->DescribeFields(pcLabel, kLines);
}

// --- Half-space ---

void HalfSpaceVolume::WriteToStream(NiStream& kStream) const
{
    WriteKind(kStream, BV_HALF_SPACE);
    WritePoint(kStream, m_kNormal);
    kStream.GetOutput().WriteFloat(m_fConstant);
}

void HalfSpaceVolume::UpdateWorldData(const BoundingVolume& kModel, const NiTransform& kWorld)
{
    // The plane's point nearest the origin moves with the transform; the normal turns.
    const HalfSpaceVolume& kFrom = Same<HalfSpaceVolume>(kModel);
    m_kNormal = kWorld.m_Rotate * kFrom.m_kNormal;
    // Dividing by the squared length allows for a normal that is not of unit length: normal (0, 0,
    // 2) with constant 6 gives the point (0, 0, 2) * 6/4 = (0, 0, 3), and 2 * 3 is 6 again. A zero
    // normal would divide by zero, so the origin is used instead.
    const float fSqr = kFrom.m_kNormal.SqrLength();
    const NiPoint3 kOnPlane = fSqr > 0.0f ? kFrom.m_kNormal * (kFrom.m_fConstant / fSqr) : kZeroPoint;
    // With normal (0, 0, 1), constant 5, no rotation, scale 2 and a move of (0, 0, 1), the point
    // (0, 0, 5) goes to (0, 0, 11) and the new constant is 11.
    m_fConstant = m_kNormal.Dot(kWorld * kOnPlane);
}

bool HalfSpaceVolume::Differs(const BoundingVolume& kOther) const
{
    if (kOther.Type() != Type())
        return true;
    const HalfSpaceVolume& k = Same<HalfSpaceVolume>(kOther);
    return m_kNormal != k.m_kNormal || m_fConstant != k.m_fConstant;
}

void HalfSpaceVolume::DescribeFields(const char* pcLabel, NiTArray<char*>& kLines) const
{
    kLines.Add(DescribeString(pcLabel, "HalfSpace"));
    kLines.Add(DescribePoint3("m_kNormal", m_kNormal));
    kLines.Add(DescribeFloat("m_fConstant", m_fConstant));
}

void RegisterBoundingVolumeKinds()
{
    // The kind number is the index into this table, so a new kind needs its own entry here as well
    // as a class and a reader. This must run before any volume is read from a stream; running it
    // again stores the same six functions.
    BoundingVolumeReader* apfnReaders = g_kBoundingVolumeRegistry.m_apfnReaders;
    apfnReaders[BV_SPHERE] = ReadSphere;
    apfnReaders[BV_BOX] = ReadBox;
    apfnReaders[BV_CAPSULE] = ReadCapsule;
    apfnReaders[BV_LOZENGE] = ReadLozenge;
    apfnReaders[BV_UNION] = ReadUnion;
    apfnReaders[BV_HALF_SPACE] = ReadHalfSpace;
}
