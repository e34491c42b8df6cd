// Boolean keys (visibility): a time and a one-byte value, nonzero = true. No size field; arrays
// of them are plain arrays and stand outside the key tables.
#pragma once

class NiBinaryWriter;
class NiBoundedReader;

class NiBoolKey
{
public:
    float m_fTime;
    bool m_bValue;

    NiBoolKey()
        : m_fTime(0.0f)
        , m_bValue(false)
    {
    }
    NiBoolKey(float fTime, bool bValue)
        : m_fTime(fTime)
        , m_bValue(bValue)
    {
    }

    // Step function: the value of the last key at or before fTime (the first key's before it,
    // false for no keys). uiLastIdx is the caller's cache.
    static bool Evaluate(float fTime, const NiBoolKey* pkKeys, unsigned int uiCount, unsigned int& uiLastIdx);

    // File form: 4-byte time, 1-byte value (written as 0 or 1).
    bool Load(NiBoundedReader& kIn);
    void Save(NiBinaryWriter& kOut) const;
};
