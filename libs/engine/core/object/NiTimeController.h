// NiTimeController: the base of every animation controller. A controller sits in its target's
// singly linked chain (each holds the next) and points back at its target without a reference.
// The base owns the timing: whether and how the controller runs (active flag, animation type,
// cycle type), the conversion of application time into key time (frequency, phase, key-time
// range, looping), the bookkeeping of the last update, attachment, cloning and the common
// record. Derived controllers apply a key time to their target.
#pragma once

#include "libs/engine/core/object/NiObject.h"

class NiObjectNET;

class NiTimeController : public NiObject
{
    NiDeclareTypeRecord

        public : enum AnimType {
            APP_TIME = 0,
            APP_INIT = 1
        };
    enum CycleType
    {
        LOOP = 0,
        REVERSE = 1,
        CLAMP = 2
    };

    // Key-time range of an animation excerpt; the loop flag makes the excerpt loop.
    struct Range
    {
        float m_fBegin;
        float m_fEnd;
        bool m_bLoop;
    };

    // The value of an unset time field.
    static constexpr float kUnsetTime = -3.4028235e38f;

    NiTimeController();
    ~NiTimeController() override;

    bool ReadFromStream(NiStream& kStream) override;
    void ResolveLinks(NiStream& kStream) override;
    bool RegisterForSave(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    // Same class, animation and cycle type (not the active bit), frequency, phase and key-time
    // range, and a target on both or on neither.
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;
    void RelinkClone() override;

    NiTimeController* GetNext() const { return m_spNext; }
    void SetNext(NiTimeController* pkNext) { m_spNext = pkNext; }
    NiObjectNET* GetTarget() const { return m_pTarget; }
    void SetTarget(NiObjectNET* pkTarget) { m_pTarget = pkTarget; }

    // Sets the active bit and forgets the last update (APP_INIT: the start time becomes fTime).
    virtual void Activate(float fTime);
    // Clears the active bit and forgets the last update (APP_INIT: the start time is unset).
    virtual void Deactivate();
    // The controller's work on its target at the given application time.
    virtual void AnimateTarget(float fTime) = 0;
    // Moves the controller to the front of the object's chain, out of its old target's chain.
    virtual void AttachToTarget(NiObjectNET* pkTarget);
    // True for controllers that move their target's local transform.
    virtual bool ChangesTransform() const { return false; }
    // The key time for the application time (updates the elapsed-time bookkeeping).
    virtual float ScaledTime(float fTime);
    // Called on each controller of a geometry object just before the object is drawn.
    virtual void FinishPendingUpdate() {}
    // A controller playing only the range (none in the base).
    virtual NiTimeController* CreateSubrangeCopy(const Range& kRange);
    virtual void EnsureKeysAtRange(const Range& kRange);
    // Whether the target is of the class the controller animates.
    virtual bool IsTargetTypeValid() const = 0;

    AnimType GetAnimType() const { return static_cast<AnimType>(m_usFlags & ANIMTYPE_MASK); }
    void SetAnimType(AnimType eType)
    {
        m_usFlags = static_cast<unsigned short>((m_usFlags & ~ANIMTYPE_MASK) | eType);
    }
    // 0-3 (3 behaves as CLAMP).
    unsigned int GetCycleType() const { return (m_usFlags & CYCLETYPE_MASK) >> CYCLETYPE_POS; }
    void SetCycleType(unsigned int uiType)
    {
        m_usFlags = static_cast<unsigned short>((m_usFlags & ~CYCLETYPE_MASK) |
                                                ((uiType << CYCLETYPE_POS) & CYCLETYPE_MASK));
    }
    bool GetActive() const { return (m_usFlags & ACTIVE_MASK) != 0; }
    void SetActive(bool bActive)
    {
        m_usFlags =
            static_cast<unsigned short>(bActive ? (m_usFlags | ACTIVE_MASK) : (m_usFlags & ~ACTIVE_MASK));
    }
    unsigned short GetFlags() const { return m_usFlags; }
    void SetFlags(unsigned short usFlags) { m_usFlags = usFlags; }

    float GetFrequency() const { return m_fFrequency; }
    void SetFrequency(float fFrequency) { m_fFrequency = fFrequency; }
    float GetPhase() const { return m_fPhase; }
    void SetPhase(float fPhase) { m_fPhase = fPhase; }
    float GetBeginKeyTime() const { return m_fLoKeyTime; }
    float GetEndKeyTime() const { return m_fHiKeyTime; }
    void SetKeyTimeRange(float fLo, float fHi)
    {
        m_fLoKeyTime = fLo;
        m_fHiKeyTime = fHi;
    }
    float GetStartTime() const { return m_fStartTime; }
    float GetLastTime() const { return m_fLastTime; }
    float GetElapsedTime() const { return m_fElapsedTime; }
    float GetScaledTime() const { return m_fScaledTime; }

    // The number of controllers from pkController to the end of its chain (0 for none).
    static unsigned int CountListNodes(const NiTimeController* pkController);

protected:
    enum
    {
        ANIMTYPE_MASK = 0x0001,
        CYCLETYPE_MASK = 0x0006,
        CYCLETYPE_POS = 1,
        ACTIVE_MASK = 0x0008
    };

    // For CopyForClone of the concrete controllers: remembers the copy, copies the flags and the
    // timing, gives it the copy of the target (when one of the same class was made in this clone)
    // and copies the rest of the chain.
    void CopyMembers(NiTimeController* pkCopy);
    // Gives a sub-range copy this controller's timing over the range.
    void CopyTimingForSubrange(NiTimeController* pkCopy, const Range& kRange) const;

    unsigned short m_usFlags;
    float m_fFrequency;
    float m_fPhase;
    float m_fLoKeyTime;
    float m_fHiKeyTime;
    float m_fStartTime;
    float m_fLastTime;
    float m_fElapsedTime;
    float m_fScaledTime;
    bool m_bComputeScaledTime;
    NiObjectNET* m_pTarget;
    NiPointer<NiTimeController> m_spNext;
};
