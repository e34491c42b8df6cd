/*
 * Routes work on collision volumes to functions held in one global registry, chosen by the
 * volumes' kind numbers. Each call checks that the table exists and the kind is in range before it
 * indexes, then either forwards its arguments or returns false or null. Pair tables are flat
 * arrays of KIND_COUNT rows, so a function registered for one order of kinds also serves the other
 * order. The registry starts empty, so entries must be filled in before any of these calls can do
 * work.
 */
#include "libs/engine/core/scene/BoundingVolume.h"

#include "libs/engine/core/math/NiBound.h"
#include "libs/engine/core/stream/NiStream.h"

BoundingVolumeRegistry g_kBoundingVolumeRegistry = {};

BoundingVolume* ReadBoundingVolume(NiStream& kStream)
{
    int iKind = -1;
    if (!kStream.GetInput().ReadInt32(iKind))
        return nullptr;
    // This range check must come before the table lookup, since the number comes straight from the
    // input. Unlike a missing reader, such a kind does not mark the input as failed.
    if (iKind < 0 || iKind >= BoundingVolume::KIND_COUNT)
        return nullptr;
    // A kind without reader leaves its fields unread, so the stream cannot go on.
    BoundingVolumeReader pfnRead = g_kBoundingVolumeRegistry.m_apfnReaders[iKind];
    if (!pfnRead)
    {
        kStream.GetInput().MarkFailed();
        return nullptr;
    }
    return pfnRead(kStream);
}

namespace
{

bool ValidKind(int iKind)
{
    return iKind >= 0 && iKind < BoundingVolume::KIND_COUNT;
}

} // namespace

bool BoundingVolumeIsTestable(const BoundingVolume& kVolume)
{
    const BoundingVolumeTest* ppfnTests = g_kBoundingVolumeRegistry.m_ppfnTests;
    const int iKind = kVolume.Type();
    if (!ppfnTests || !ValidKind(iKind))
        return false;
    for (int iOther = 0; iOther < BoundingVolume::KIND_COUNT; ++iOther)
    {
        // Looks along both the row and the column of the kind, because the pair functions accept
        // either order. For kind 2 the row is entries 12 to 17 and the column is 2, 8, 14, 20, 26
        // and 32.
        if (ppfnTests[iKind * BoundingVolume::KIND_COUNT + iOther] ||
            ppfnTests[iOther * BoundingVolume::KIND_COUNT + iKind])
            return true;
    }
    return false;
}

bool TestBoundingVolumes(float fTime, const BoundingVolume& kA, const NiPoint3& kVelA,
                         const BoundingVolume& kB, const NiPoint3& kVelB)
{
    const BoundingVolumeTest* ppfnTests = g_kBoundingVolumeRegistry.m_ppfnTests;
    const int iA = kA.Type(), iB = kB.Type();
    if (!ppfnTests || !ValidKind(iA) || !ValidKind(iB))
        return false;
    // With kinds 1 and 4 the first choice is entry 1 * 6 + 4 = 10. If that is empty, entry 4 * 6 +
    // 1 = 25 is called with volumes and velocities exchanged, so each function gets its kinds in
    // the order of its row and column.
    if (BoundingVolumeTest pfnTest = ppfnTests[iA * BoundingVolume::KIND_COUNT + iB])
        return pfnTest(fTime, kA, kVelA, kB, kVelB);
    if (BoundingVolumeTest pfnTest = ppfnTests[iB * BoundingVolume::KIND_COUNT + iA])
        return pfnTest(fTime, kB, kVelB, kA, kVelA);
    return false;
}

bool FindBoundingVolumeContact(float fTime, const BoundingVolume& kA, const NiPoint3& kVelA,
                               const BoundingVolume& kB, const NiPoint3& kVelB, float& fTimeOut,
                               NiPoint3& kPoint, bool bCalcNormals, NiPoint3& kNormalA, NiPoint3& kNormalB)
{
    const BoundingVolumeFind* ppfnFinds = g_kBoundingVolumeRegistry.m_ppfnFinds;
    const int iA = kA.Type(), iB = kB.Type();
    if (!ppfnFinds || !ValidKind(iA) || !ValidKind(iB))
        return false;
    if (BoundingVolumeFind pfnFind = ppfnFinds[iA * BoundingVolume::KIND_COUNT + iB])
        return pfnFind(fTime, kA, kVelA, kB, kVelB, fTimeOut, kPoint, bCalcNormals, kNormalA, kNormalB);
    // The normal outputs are exchanged along with the volumes, so kNormalA still receives the
    // normal of kA. The time and the point belong to the pair and need no exchange.
    if (BoundingVolumeFind pfnFind = ppfnFinds[iB * BoundingVolume::KIND_COUNT + iA])
        return pfnFind(fTime, kB, kVelB, kA, kVelA, fTimeOut, kPoint, bCalcNormals, kNormalB, kNormalA);
    return false;
}

bool TestVolumeAgainstTriangles(float fTime, const BoundingVolume& kVolume, const NiPoint3& kVel,
                                const NiPoint3& kP0, const NiPoint3& kP1, const NiPoint3& kP2,
                                const NiPoint3& kTriVel)
{
    const BoundingVolumeTriTest* ppfnTests = g_kBoundingVolumeRegistry.m_ppfnTriTests;
    const int iKind = kVolume.Type();
    // The kind is checked before the entry is read; the order of these conditions keeps the index
    // in range.
    if (!ppfnTests || !ValidKind(iKind) || !ppfnTests[iKind])
        return false;
    return ppfnTests[iKind](fTime, kVolume, kVel, kP0, kP1, kP2, kTriVel);
}

bool FindVolumeTriangleContact(float fTime, const BoundingVolume& kVolume, const NiPoint3& kVel,
                               const NiPoint3& kP0, const NiPoint3& kP1, const NiPoint3& kP2,
                               const NiPoint3& kTriVel, float& fTimeOut, NiPoint3& kPoint, bool bCalcNormals,
                               NiPoint3& kNormalVolume, NiPoint3& kNormalTri)
{
    const BoundingVolumeTriFind* ppfnFinds = g_kBoundingVolumeRegistry.m_ppfnTriFinds;
    const int iKind = kVolume.Type();
    if (!ppfnFinds || !ValidKind(iKind) || !ppfnFinds[iKind])
        return false;
    return ppfnFinds[iKind](fTime, kVolume, kVel, kP0, kP1, kP2, kTriVel, fTimeOut, kPoint, bCalcNormals,
                            kNormalVolume, kNormalTri);
}

BoundingVolume* MakeBoundingVolumeFromSphere(const NiBound& kSphere)
{
    BoundingVolumeFromSphere pfnMake = g_kBoundingVolumeRegistry.m_pfnFromSphere;
    // The radius is passed separately although the sphere holds it too, as the maker's signature
    // asks for both.
    return pfnMake ? pfnMake(kSphere.GetRadius(), kSphere) : nullptr;
}

BoundingVolume* MakeBoundingVolumeFromPoints(unsigned short usCount, const NiPoint3* pkPoints)
{
    BoundingVolumeFromPoints pfnMake = g_kBoundingVolumeRegistry.m_pfnFromPoints;
    return pfnMake ? pfnMake(usCount, pkPoints) : nullptr;
}
