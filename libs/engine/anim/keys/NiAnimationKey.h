// NiAnimationKey: the head of every animation key record (float, point, rotation, colour): the
// key's time and the size of the whole record, which gives the stride of a key array. All work on
// key arrays goes through twelve function tables indexed by category x 5 + key type, so owners
// of key arrays handle every key type with the same few calls.
#pragma once

class NiStream;
class NiPoint3;

class NiAnimationKey
{
public:
    enum KeyType
    {
        KEY_NONE = 0,
        KEY_LINEAR = 1,
        KEY_TANGENT = 2,
        KEY_TCB = 3,
        KEY_EULER = 4,
        NUM_KEY_TYPES = 5
    };
    enum KeyContent
    {
        FLOATKEY = 0,
        POSKEY = 1,
        ROTKEY = 2,
        COLORKEY = 3,
        NUM_KEY_CONTENTS = 4
    };
    enum
    {
        TABLE_SIZE = 30
    };

    typedef void (*FillDerivedFunction)(NiAnimationKey* pkKeys, unsigned int uiCount);
    typedef bool (*InsertFunction)(float fTime, NiAnimationKey*& pkKeys, unsigned int& uiCount);
    typedef void (*DeleteFunction)(NiAnimationKey* pkKeys);
    typedef NiAnimationKey* (*CreateFunction)(unsigned int uiCount);
    typedef void (*CopyFunction)(NiAnimationKey* pkDest, const NiAnimationKey* pkSrc);
    typedef void (*SaveFunction)(NiStream& kStream, const NiAnimationKey* pkKeys, unsigned int uiCount);
    typedef bool (*EqualFunction)(const NiAnimationKey& kKey0, const NiAnimationKey& kKey1);
    typedef void (*CurveFunction)(float fS, const NiAnimationKey* pkKey0, const NiAnimationKey* pkKey1,
                                  NiPoint3& kResult);
    typedef void (*InterpFunction)(float fS, const NiAnimationKey* pkKey0, const NiAnimationKey* pkKey1,
                                   void* pvResult);
    typedef float (*CurvatureFunction)(const NiAnimationKey* pkKeys, unsigned int uiCount);
    // Reads uiCount keys; none for an empty count, a type that loads nothing, or input that ends
    // early (the stream's input is then failed).
    typedef NiAnimationKey* (*LoadFunction)(NiStream& kStream, unsigned int uiCount);

    float m_fTime;
    unsigned int m_uiSize;

    NiAnimationKey()
        : m_fTime(0.0f)
        , m_uiSize(sizeof(NiAnimationKey))
    {
    }

    float GetTime() const { return m_fTime; }
    void SetTime(float fTime) { m_fTime = fTime; }

    // Key i of the array this key starts, stepping by this key's record size.
    NiAnimationKey* GetKeyAt(unsigned int i)
    {
        return reinterpret_cast<NiAnimationKey*>(reinterpret_cast<char*>(this) + i * m_uiSize);
    }
    const NiAnimationKey* GetKeyAt(unsigned int i) const
    {
        return reinterpret_cast<const NiAnimationKey*>(reinterpret_cast<const char*>(this) + i * m_uiSize);
    }

    static unsigned int Index(KeyContent eContent, KeyType eType) { return eContent * NUM_KEY_TYPES + eType; }

    // The table entries of one category and type (none when the type is out of range or the
    // entry was never registered).
    static FillDerivedFunction GetFillDerived(KeyContent eContent, KeyType eType);
    static InsertFunction GetInsert(KeyContent eContent, KeyType eType);
    static DeleteFunction GetDelete(KeyContent eContent, KeyType eType);
    static CreateFunction GetCreate(KeyContent eContent, KeyType eType);
    static CopyFunction GetCopy(KeyContent eContent, KeyType eType);
    static SaveFunction GetSave(KeyContent eContent, KeyType eType);
    static EqualFunction GetEqual(KeyContent eContent, KeyType eType);
    static CurveFunction GetSecondDerivative(KeyContent eContent, KeyType eType);
    static CurveFunction GetFirstDerivative(KeyContent eContent, KeyType eType);
    static InterpFunction GetInterp(KeyContent eContent, KeyType eType);
    static CurvatureFunction GetMaxCurvature(KeyContent eContent, KeyType eType);
    static LoadFunction GetLoad(KeyContent eContent, KeyType eType);

    // One registration writes the whole entry (zero where the type has no operation).
    struct Entry
    {
        FillDerivedFunction pfnFillDerived;
        InsertFunction pfnInsert;
        DeleteFunction pfnDelete;
        CreateFunction pfnCreate;
        CopyFunction pfnCopy;
        SaveFunction pfnSave;
        EqualFunction pfnEqual;
        CurveFunction pfnSecondDerivative;
        CurveFunction pfnFirstDerivative;
        InterpFunction pfnInterp;
        CurvatureFunction pfnMaxCurvature;
        LoadFunction pfnLoad;
    };
    static void SetEntry(KeyContent eContent, KeyType eType, const Entry& kEntry);

    // A file's key type as a type of the category: false for values outside 0-4.
    static bool IsKnownType(unsigned int uiType) { return uiType < NUM_KEY_TYPES; }

    // The cached search: finds the keys around fTime (key uiLastIdx is the caller's cache). Answers
    // false when the time is outside the keys (or there is one key): uiEnd then names the key whose
    // value is the answer. Otherwise pkKey0/pkKey1 are the segment and fS its parameter. uiCount >= 1.
    static bool FindSegment(float fTime, const NiAnimationKey* pkKeys, unsigned int uiCount,
                            unsigned int& uiLastIdx, const NiAnimationKey*& pkKey0,
                            const NiAnimationKey*& pkKey1, float& fS, unsigned int& uiEnd);

    // Array editing.
    // Position where a key of the given time goes; false when a key has exactly that time.
    static bool FindInsertPosition(float fTime, const NiAnimationKey* pkKeys, unsigned int uiCount,
                                   unsigned int& uiPosition);
    // Makes keys exist at both ends of the range (for Euler arrays in each keyed axis).
    static void AddRangeEndKeys(KeyContent eContent, KeyType eType, NiAnimationKey*& pkKeys,
                                unsigned int& uiCount, float fBegin, float fEnd);
    // New array of the keys inside [fBegin, fEnd], re-timed to start at 0 (none and 0 when none lie
    // inside).
    static void CopyKeySubrange(KeyContent eContent, KeyType eType, const NiAnimationKey* pkKeys,
                                unsigned int uiCount, float fBegin, float fEnd, NiAnimationKey*& pkNewKeys,
                                unsigned int& uiNewCount);

    // Shared steps of the per-type InsertKey entries: finds the position and makes the array one
    // key longer with a gap there (the size fields set, the other keys copied bytewise). False,
    // nothing changed, when a key already has that time.
    static bool OpenGap(float fTime, KeyContent eContent, KeyType eType, const NiAnimationKey* pkKeys,
                        unsigned int uiCount, NiAnimationKey*& pkNewKeys, unsigned int& uiPosition);
};
