// NiTypeRecord: the static run-time type record of an engine class: its name (also its name in
// scene files) and its base class's record. Records are constant data, ready before any code
// runs; kind-of tests walk the base chain.
#pragma once

class NiTypeRecord
{
public:
    constexpr NiTypeRecord(const char* pcName, const NiTypeRecord* pkBase)
        : m_pcName(pcName)
        , m_pkBase(pkBase)
    {
    }

    const char* GetName() const { return m_pcName; }
    const NiTypeRecord* GetBase() const { return m_pkBase; }

    // True when this record or one of its bases is pkRecord.
    bool IsKindOf(const NiTypeRecord* pkRecord) const
    {
        for (const NiTypeRecord* p = this; p; p = p->m_pkBase)
            if (p == pkRecord)
                return true;
        return false;
    }

private:
    const char* m_pcName;
    const NiTypeRecord* m_pkBase;
};

// Declares the record of a class and its GetTypeRecord override (inside the class body).
#define NiDeclareTypeRecord                                                                                  \
public:                                                                                                      \
    static const NiTypeRecord ms_kTypeRecord;                                                                \
    const NiTypeRecord* GetTypeRecord() const override                                                       \
    {                                                                                                        \
        return &ms_kTypeRecord;                                                                              \
    }

// Defines the record of a class with its base (in the class's source file).
#define NiImplementTypeRecord(classname, baseclass)                                                          \
    const NiTypeRecord classname::ms_kTypeRecord(#classname, &baseclass::ms_kTypeRecord)

// Kind-of and exact-kind tests on an object (none answers false) and the checked cast.
template <class T, class O>
inline bool NiIsKindOf(const O* pkObject)
{
    return pkObject && pkObject->GetTypeRecord()->IsKindOf(&T::ms_kTypeRecord);
}

template <class T, class O>
inline bool NiIsExactKindOf(const O* pkObject)
{
    return pkObject && pkObject->GetTypeRecord() == &T::ms_kTypeRecord;
}

template <class T, class O>
inline T* NiDynamicCast(O* pkObject)
{
    return NiIsKindOf<T>(pkObject) ? static_cast<T*>(pkObject) : nullptr;
}
