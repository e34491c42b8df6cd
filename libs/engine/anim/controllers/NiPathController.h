// NiPathController: moves its target along a curve of point keys (the path) as far as a float
// curve (the percent) says; optionally at constant speed along the arc, turned to follow the
// curve and banked into bends.
#pragma once

#include "libs/engine/anim/data/NiFloatData.h"
#include "libs/engine/anim/data/NiPosData.h"
#include "libs/engine/core/math/NiMatrix3.h"
#include "libs/engine/core/object/NiTimeController.h"

class NiPathController : public NiTimeController
{
    NiDeclareTypeRecord

        public : enum {
            LENGTHS_STALE = 0x0010,
            OPEN_CURVE = 0x0020,
            CURVE_NORMAL = 0x0040,
            BANK = 0x0080,
            CONSTANT_VELOCITY = 0x0100,
            FOLLOW = 0x0200,
            FLIP = 0x0400
        };

    NiPathController(NiPosData* pkPath = nullptr, NiFloatData* pkPercent = nullptr);
    ~NiPathController() override;
    static NiObject* CreateObject();

    void SetPathData(NiPosData* pkPath);
    void SetPercentData(NiFloatData* pkPercent) { m_spPercentData = pkPercent; }
    NiPosData* GetPathData() const { return m_spPathData; }
    NiFloatData* GetPercentData() const { return m_spPercentData; }
    void SetFlagBit(unsigned short usBit, bool bOn)
    {
        m_usFlags = static_cast<unsigned short>(bOn ? (m_usFlags | usBit) : (m_usFlags & ~usBit));
    }
    bool GetFlagBit(unsigned short usBit) const { return (m_usFlags & usBit) != 0; }
    void SetBankDir(int iDir) { m_iBankDir = iDir; }
    void SetMaxBankAngle(float fAngle) { m_fMaxBankAngle = fAngle; }
    void SetSmoothing(float fSmoothing) { m_fSmoothing = fSmoothing; }
    void SetFollowAxis(short sAxis) { m_sFollowAxis = sAxis; }
    float GetMaxCurvature() const { return m_fMaxCurvature; }
    float GetTotalLength() const { return m_fTotalLength; }
    // The largest curvature of the path (recomputed after the path changes).
    void ComputeMaxCurvature();

    // Segment (i, j) and parameter u of the point at fraction p of the path.
    void FindSegment(float fPercent, unsigned int& i, unsigned int& j, float& u);
    // Recomputes the length table when it is stale.
    void RefreshLengths();
    NiMatrix3 ComputeRotation(unsigned int i, unsigned int j, float u) const;

    NiObject* CopyForClone() override;
    bool ReadFromStream(NiStream& kStream) override;
    void ResolveLinks(NiStream& kStream) override;
    bool RegisterForSave(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;
    void AnimateTarget(float fTime) override;
    bool ChangesTransform() const override { return true; }
    void EnsureKeysAtRange(const Range& kRange) override;
    bool IsTargetTypeValid() const override;

private:
    void ComputeLengths();
    float SegmentLength(unsigned int i, unsigned int j, float u) const;
    float SpeedAt(unsigned int i, unsigned int j, float u) const;
    void FindSegmentByLength(float fPercent, unsigned int& i, unsigned int& j, float& u) const;

    unsigned int m_uiLastPathIdx;
    unsigned int m_uiLastPercentIdx;
    NiPointer<NiPosData> m_spPathData;
    NiPointer<NiFloatData> m_spPercentData;
    float* m_pfPartialLength;
    float m_fTotalLength;
    float m_fMaxBankAngle;
    float m_fSmoothing;
    short m_sFollowAxis;
    float m_fMaxCurvature;
    int m_iBankDir;
};
