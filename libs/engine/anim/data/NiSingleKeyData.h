// NiSingleKeyData: the shared body of the key data objects that hold one key array of one
// category (float, point, colour data): the array is owned, loaded, saved, compared and
// described in the same way for all three.
#pragma once

#include "libs/engine/anim/data/NiKeyGroup.h"
#include "libs/engine/core/object/NiObject.h"
#include "libs/engine/core/object/NiViewerStrings.h"
#include "libs/engine/core/stream/NiStream.h"

template <NiAnimationKey::KeyContent eContent>
class NiSingleKeyData : public NiObject
{
public:
    ~NiSingleKeyData() override { m_kKeys.Release(eContent); }

    // The keys with their count and type (none when empty).
    NiAnimationKey* GetKeys(unsigned int& uiCount, NiAnimationKey::KeyType& eType) const
    {
        uiCount = m_kKeys.m_uiNumKeys;
        eType = m_kKeys.m_eType;
        return m_kKeys.m_pkKeys;
    }
    // Takes over the array (made by the table's create entry of this category and type).
    void ReplaceKeys(NiAnimationKey* pkKeys, unsigned int uiCount, NiAnimationKey::KeyType eType)
    {
        m_kKeys.Replace(eContent, pkKeys, uiCount, eType);
    }

    // Clones share their key data.
    NiObject* CopyForClone() override { return this; }

    bool ReadFromStream(NiStream& kStream) override
    {
        NiObject::ReadFromStream(kStream);
        return m_kKeys.Read(kStream, eContent) && !kStream.GetInput().Failed();
    }
    void WriteToStream(NiStream& kStream) override
    {
        NiObject::WriteToStream(kStream);
        m_kKeys.Write(kStream, eContent);
    }
    bool EqualTo(const NiObject* pkObject) const override
    {
        return NiObject::EqualTo(pkObject) &&
               m_kKeys.Equal(static_cast<const NiSingleKeyData*>(pkObject)->m_kKeys, eContent);
    }
    void DescribeFields(NiTArray<char*>& kLines) const override
    {
        NiObject::DescribeFields(kLines);
        kLines.Add(DescribeTitle(GetTypeRecord()->GetName()));
        kLines.Add(DescribeUnsigned("m_uiNumKeys", m_kKeys.m_uiNumKeys));
    }

protected:
    NiKeyGroup m_kKeys;
};
