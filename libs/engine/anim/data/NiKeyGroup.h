// NiKeyGroup: one owned key array of a key data object with its count and key type, and the
// record steps every key data object shares: reading, writing, comparing and freeing the
// array through the key function tables of its category.
#pragma once

#include "libs/engine/anim/keys/NiAnimationKey.h"

class NiKeyGroup
{
public:
    NiKeyGroup()
        : m_uiNumKeys(0)
        , m_pkKeys(nullptr)
        , m_eType(NiAnimationKey::KEY_NONE)
    {
    }
    NiKeyGroup(const NiKeyGroup&) = delete;
    NiKeyGroup& operator=(const NiKeyGroup&) = delete;

    // Frees the array with its own type's delete entry; count, array and type become 0.
    void Release(NiAnimationKey::KeyContent eContent);
    // Takes over an array (none or count 0 leaves the group empty), freeing the old one.
    void Replace(NiAnimationKey::KeyContent eContent, NiAnimationKey* pkKeys, unsigned int uiCount,
                 NiAnimationKey::KeyType eType);

    // The record part after the count: reads the key type and the keys, computes their derived
    // fields and takes them over. A key type the category does not know, or keys reaching past
    // the input, fail (the group is then left as it was).
    bool ReadTypeAndKeys(NiStream& kStream, NiAnimationKey::KeyContent eContent, unsigned int uiCount);
    // Count, then type and keys when there are keys; a count of 0 leaves the group as it was.
    bool Read(NiStream& kStream, NiAnimationKey::KeyContent eContent);
    void WriteTypeAndKeys(NiStream& kStream, NiAnimationKey::KeyContent eContent) const;
    void Write(NiStream& kStream, NiAnimationKey::KeyContent eContent) const;

    // Same count and type, every key pair equal by the table's comparison.
    bool Equal(const NiKeyGroup& kOther, NiAnimationKey::KeyContent eContent) const;
    // Keys at both ends of the range (nothing for a type that cannot insert keys).
    void EnsureKeysAtRange(NiAnimationKey::KeyContent eContent, float fBegin, float fEnd);

    unsigned int m_uiNumKeys;
    NiAnimationKey* m_pkKeys;
    NiAnimationKey::KeyType m_eType;
};
