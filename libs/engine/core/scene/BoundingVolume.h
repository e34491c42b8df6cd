// BoundingVolume: the abstract collision volume a scene object may carry as its model volume,
// and the registry through which volume kinds 0..5 are read, made and tested. The engine core
// registers no kind; an empty entry yields none.
#pragma once

#include "libs/engine/core/containers/NiTArray.h"

class NiBound;
class NiPoint3;
class NiStream;
class NiTransform;

class BoundingVolume
{
public:
    enum
    {
        KIND_COUNT = 6
    };

    // Writes the kind number (4 bytes), then the kind's own fields.
    virtual void WriteToStream(NiStream& kStream) const = 0;
    virtual ~BoundingVolume() {}
    virtual int Type() const = 0;
    // Fills this world volume from a model volume moved by the transform.
    virtual void UpdateWorldData(const BoundingVolume& kModel, const NiTransform& kWorld) = 0;
    virtual BoundingVolume* CreateWorldCounterpart() const = 0;
    virtual BoundingVolume* Clone() const = 0;
    // True when the two volumes differ.
    virtual bool Differs(const BoundingVolume& kOther) const = 0;
    // Appends the volume's viewer lines under the label.
    virtual void DescribeFields(const char* pcLabel, NiTArray<char*>& kLines) const = 0;
};

typedef BoundingVolume* (*BoundingVolumeReader)(NiStream& kStream);
typedef bool (*BoundingVolumeTest)(float fTime, const BoundingVolume& kA, const NiPoint3& kVelA,
                                   const BoundingVolume& kB, const NiPoint3& kVelB);
typedef bool (*BoundingVolumeFind)(float fTime, const BoundingVolume& kA, const NiPoint3& kVelA,
                                   const BoundingVolume& kB, const NiPoint3& kVelB, float& fTimeOut,
                                   NiPoint3& kPoint, bool bCalcNormals, NiPoint3& kNormalA,
                                   NiPoint3& kNormalB);
typedef bool (*BoundingVolumeTriTest)(float fTime, const BoundingVolume& kVolume, const NiPoint3& kVel,
                                      const NiPoint3& kP0, const NiPoint3& kP1, const NiPoint3& kP2,
                                      const NiPoint3& kTriVel);
typedef bool (*BoundingVolumeTriFind)(float fTime, const BoundingVolume& kVolume, const NiPoint3& kVel,
                                      const NiPoint3& kP0, const NiPoint3& kP1, const NiPoint3& kP2,
                                      const NiPoint3& kTriVel, float& fTimeOut, NiPoint3& kPoint,
                                      bool bCalcNormals, NiPoint3& kNormalVolume, NiPoint3& kNormalTri);
typedef BoundingVolume* (*BoundingVolumeFromSphere)(float fRadius, const NiBound& kSphere);
typedef BoundingVolume* (*BoundingVolumeFromPoints)(unsigned short usCount, const NiPoint3* pkPoints);

// The twelve entries: readers of kinds 0..5, the 6 x 6 test and contact tables (row = kind of
// A), the volume-against-triangle tables by kind, and the two makers.
struct BoundingVolumeRegistry
{
    BoundingVolumeReader m_apfnReaders[BoundingVolume::KIND_COUNT];
    const BoundingVolumeTest* m_ppfnTests;
    const BoundingVolumeFind* m_ppfnFinds;
    const BoundingVolumeTriTest* m_ppfnTriTests;
    const BoundingVolumeTriFind* m_ppfnTriFinds;
    BoundingVolumeFromSphere m_pfnFromSphere;
    BoundingVolumeFromPoints m_pfnFromPoints;
};

extern BoundingVolumeRegistry g_kBoundingVolumeRegistry;

// Reads a 4-byte kind number and, for a registered kind 0..5, the volume behind it. Any other
// kind yields none after the 4 bytes of the kind; a kind 0..5 without reader, a bad volume
// record or a short input yields none and leaves the stream failed.
BoundingVolume* ReadBoundingVolume(NiStream& kStream);

// True when the test table holds an entry for the volume's kind against some kind. A volume
// the registry cannot test takes no part in collision queries: its object is tested as one
// without a volume (by its bounding sphere, and in box-tree mode through its children).
bool BoundingVolumeIsTestable(const BoundingVolume& kVolume);

// Pair dispatch through the 6 x 6 tables: the entry [kind A][kind B], else [kind B][kind A]
// with the two sides (and in the contact variant the two normals) exchanged; false when
// neither entry exists.
bool TestBoundingVolumes(float fTime, const BoundingVolume& kA, const NiPoint3& kVelA,
                         const BoundingVolume& kB, const NiPoint3& kVelB);
bool FindBoundingVolumeContact(float fTime, const BoundingVolume& kA, const NiPoint3& kVelA,
                               const BoundingVolume& kB, const NiPoint3& kVelB, float& fTimeOut,
                               NiPoint3& kPoint, bool bCalcNormals, NiPoint3& kNormalA, NiPoint3& kNormalB);
// Volume against a moving triangle by the volume's kind; false without an entry.
bool TestVolumeAgainstTriangles(float fTime, const BoundingVolume& kVolume, const NiPoint3& kVel,
                                const NiPoint3& kP0, const NiPoint3& kP1, const NiPoint3& kP2,
                                const NiPoint3& kTriVel);
bool FindVolumeTriangleContact(float fTime, const BoundingVolume& kVolume, const NiPoint3& kVel,
                               const NiPoint3& kP0, const NiPoint3& kP1, const NiPoint3& kP2,
                               const NiPoint3& kTriVel, float& fTimeOut, NiPoint3& kPoint, bool bCalcNormals,
                               NiPoint3& kNormalVolume, NiPoint3& kNormalTri);
// New volumes from a bounding sphere or from points; none without a registered maker.
BoundingVolume* MakeBoundingVolumeFromSphere(const NiBound& kSphere);
BoundingVolume* MakeBoundingVolumeFromPoints(unsigned short usCount, const NiPoint3* pkPoints);
