// The collision volume kinds a scene object may carry, and their registration. Each record is
// the 4-byte kind, then the kind's floats (a union: a 4-byte member count, then the members'
// own records). Readers refuse records whose values are not finite, whose extents or radii
// are negative, whose axes or plane normal have no length, or whose union is empty, too
// large for the bytes left or nested too deep.
#pragma once

#include "libs/engine/core/math/NiPoint3.h"
#include "libs/engine/core/scene/BoundingVolume.h"

#include <vector>

enum BoundingVolumeKind
{
    BV_SPHERE = 0,    // centre, radius
    BV_BOX = 1,       // centre, three axes, three half-extents
    BV_CAPSULE = 2,   // centre, axis, half-length, radius
    BV_LOZENGE = 3,   // centre, two axes, two half-extents, radius
    BV_UNION = 4,     // member count, members
    BV_HALF_SPACE = 5 // plane normal, plane constant (n . x = c), the inside below
};

// Unions nest at most this deep.
const int kMaxVolumeNesting = 8;

class SphereVolume : public BoundingVolume
{
public:
    void WriteToStream(NiStream& kStream) const override;
    int Type() const override { return BV_SPHERE; }
    void UpdateWorldData(const BoundingVolume& kModel, const NiTransform& kWorld) override;
    BoundingVolume* CreateWorldCounterpart() const override { return new SphereVolume; }
    BoundingVolume* Clone() const override { return new SphereVolume(*this); }
    bool Differs(const BoundingVolume& kOther) const override;
    void DescribeFields(const char* pcLabel, NiTArray<char*>& kLines) const override;

    NiPoint3 m_kCenter;
    float m_fRadius = 0.0f;
};

class BoxVolume : public BoundingVolume
{
public:
    BoxVolume();
    void WriteToStream(NiStream& kStream) const override;
    int Type() const override { return BV_BOX; }
    void UpdateWorldData(const BoundingVolume& kModel, const NiTransform& kWorld) override;
    BoundingVolume* CreateWorldCounterpart() const override { return new BoxVolume; }
    BoundingVolume* Clone() const override { return new BoxVolume(*this); }
    bool Differs(const BoundingVolume& kOther) const override;
    void DescribeFields(const char* pcLabel, NiTArray<char*>& kLines) const override;

    NiPoint3 m_kCenter;
    NiPoint3 m_akAxis[3];
    float m_afExtent[3] = {0, 0, 0};
};

class CapsuleVolume : public BoundingVolume
{
public:
    void WriteToStream(NiStream& kStream) const override;
    int Type() const override { return BV_CAPSULE; }
    void UpdateWorldData(const BoundingVolume& kModel, const NiTransform& kWorld) override;
    BoundingVolume* CreateWorldCounterpart() const override { return new CapsuleVolume; }
    BoundingVolume* Clone() const override { return new CapsuleVolume(*this); }
    bool Differs(const BoundingVolume& kOther) const override;
    void DescribeFields(const char* pcLabel, NiTArray<char*>& kLines) const override;

    NiPoint3 m_kCenter;
    NiPoint3 m_kAxis = NiPoint3(1, 0, 0);
    float m_fExtent = 0.0f;
    float m_fRadius = 0.0f;
};

class LozengeVolume : public BoundingVolume
{
public:
    LozengeVolume();
    void WriteToStream(NiStream& kStream) const override;
    int Type() const override { return BV_LOZENGE; }
    void UpdateWorldData(const BoundingVolume& kModel, const NiTransform& kWorld) override;
    BoundingVolume* CreateWorldCounterpart() const override { return new LozengeVolume; }
    BoundingVolume* Clone() const override { return new LozengeVolume(*this); }
    bool Differs(const BoundingVolume& kOther) const override;
    void DescribeFields(const char* pcLabel, NiTArray<char*>& kLines) const override;

    NiPoint3 m_kCenter;
    NiPoint3 m_akAxis[2];
    float m_afExtent[2] = {0, 0};
    float m_fRadius = 0.0f;
};

class UnionVolume : public BoundingVolume
{
public:
    UnionVolume() = default;
    UnionVolume(const UnionVolume& kOther);
    UnionVolume& operator=(const UnionVolume&) = delete;
    ~UnionVolume() override;
    void WriteToStream(NiStream& kStream) const override;
    int Type() const override { return BV_UNION; }
    void UpdateWorldData(const BoundingVolume& kModel, const NiTransform& kWorld) override;
    BoundingVolume* CreateWorldCounterpart() const override;
    BoundingVolume* Clone() const override { return new UnionVolume(*this); }
    bool Differs(const BoundingVolume& kOther) const override;
    void DescribeFields(const char* pcLabel, NiTArray<char*>& kLines) const override;

    // Takes ownership of the member.
    void Add(BoundingVolume* pkMember) { m_kMembers.push_back(pkMember); }
    unsigned int GetCount() const { return static_cast<unsigned int>(m_kMembers.size()); }
    const BoundingVolume* GetAt(unsigned int ui) const { return m_kMembers[ui]; }

private:
    std::vector<BoundingVolume*> m_kMembers;
};

class HalfSpaceVolume : public BoundingVolume
{
public:
    void WriteToStream(NiStream& kStream) const override;
    int Type() const override { return BV_HALF_SPACE; }
    void UpdateWorldData(const BoundingVolume& kModel, const NiTransform& kWorld) override;
    BoundingVolume* CreateWorldCounterpart() const override { return new HalfSpaceVolume; }
    BoundingVolume* Clone() const override { return new HalfSpaceVolume(*this); }
    bool Differs(const BoundingVolume& kOther) const override;
    void DescribeFields(const char* pcLabel, NiTArray<char*>& kLines) const override;

    NiPoint3 m_kNormal = NiPoint3(0, 0, 1);
    float m_fConstant = 0.0f;
};

// Installs the readers of the six kinds in the volume registry.
void RegisterBoundingVolumeKinds();
