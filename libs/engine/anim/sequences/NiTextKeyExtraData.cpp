/*
 * Keeps an owned array of time and text pairs, fills it from copies or from a stream, and
 * searches, compares, writes and describes it. The count and the array belong together, and each
 * text is a separate heap string that FreeKeys releases. SetKeys and ReadFromStream both drop the
 * old keys before they take new ones. Cloning goes through SetKeys, so the two objects share no
 * text.
 */
#include "libs/engine/anim/sequences/NiTextKeyExtraData.h"

#include "libs/engine/core/object/NiViewerStrings.h"
#include "libs/engine/core/stream/NiStream.h"

#include <cstring>

NiImplementTypeRecord(NiTextKeyExtraData, NiExtraData);

namespace
{

// Null stays null, so a key without a text is copied as one without a text.
char* CopyText(const char* pcText)
{
    if (!pcText)
        return nullptr;
    char* pcCopy = new char[strlen(pcText) + 1];
    strcpy(pcCopy, pcText);
    return pcCopy;
}

// A key in a file is at least a time and a text length.
const unsigned int kSmallestKeyBytes = 8;

} // namespace

NiTextKeyExtraData::NiTextKeyExtraData()
    : m_uiNumKeys(0)
    , m_pkKeys(nullptr)
{
}

NiTextKeyExtraData::~NiTextKeyExtraData()
{
    FreeKeys();
}

NiObject* NiTextKeyExtraData::CreateObject()
{
    return new NiTextKeyExtraData;
}

void NiTextKeyExtraData::FreeKeys()
{
    for (unsigned int i = 0; i < m_uiNumKeys; ++i)
        delete[] m_pkKeys[i].m_pcText;
    delete[] m_pkKeys;
    m_pkKeys = nullptr;
    m_uiNumKeys = 0;
}

void NiTextKeyExtraData::SetKeys(const TextKey* pkKeys, unsigned int uiCount)
{
    // The old keys go first, so pkKeys must not point into this object's own array.
    FreeKeys();
    if (!pkKeys || !uiCount)
        return;
    m_pkKeys = new TextKey[uiCount];
    for (unsigned int i = 0; i < uiCount; ++i)
    {
        m_pkKeys[i].m_fTime = pkKeys[i].m_fTime;
        m_pkKeys[i].m_pcText = CopyText(pkKeys[i].m_pcText);
    }
    m_uiNumKeys = uiCount;
}

const NiTextKeyExtraData::TextKey* NiTextKeyExtraData::FindKey(const char* pcText) const
{
    // A null pcText ends the loop at once and finds nothing; keys without a text are passed over.
    for (unsigned int i = 0; pcText && i < m_uiNumKeys; ++i)
        if (m_pkKeys[i].m_pcText && strcmp(m_pkKeys[i].m_pcText, pcText) == 0)
            return &m_pkKeys[i];
    return nullptr;
}

NiObject* NiTextKeyExtraData::CopyForClone()
{
    NiTextKeyExtraData* pkCopy = new NiTextKeyExtraData;
    CopyMembers(pkCopy);
    pkCopy->SetKeys(m_pkKeys, m_uiNumKeys);
    return pkCopy;
}

bool NiTextKeyExtraData::ReadFromStream(NiStream& kStream)
{
    if (!NiExtraData::ReadFromStream(kStream))
        return false;
    FreeKeys();
    NiBoundedReader& kIn = kStream.GetInput();
    unsigned int uiCount = 0;
    // The count is checked before it sizes an allocation: 100 keys need at least 800 bytes.
    if (!kIn.ReadUInt32(uiCount) || !kStream.CheckRemaining(uiCount, kSmallestKeyBytes))
        return false;
    if (!uiCount)
        return true;
    // The parentheses zero the new keys and the count is set before reading starts, so after a
    // failure halfway FreeKeys can release the texts already read and meets null for the rest.
    m_pkKeys = new TextKey[uiCount]();
    m_uiNumKeys = uiCount;
    for (unsigned int i = 0; i < uiCount; ++i)
    {
        if (!kIn.ReadFloat(m_pkKeys[i].m_fTime) || !kStream.ReadString(m_pkKeys[i].m_pcText))
            return false;
    }
    return !kIn.Failed();
}

void NiTextKeyExtraData::WriteToStream(NiStream& kStream)
{
    NiExtraData::WriteToStream(kStream);
    NiBinaryWriter& kOut = kStream.GetOutput();
    kOut.WriteUInt32(m_uiNumKeys);
    for (unsigned int i = 0; i < m_uiNumKeys; ++i)
    {
        kOut.WriteFloat(m_pkKeys[i].m_fTime);
        kStream.WriteString(m_pkKeys[i].m_pcText);
    }
}

bool NiTextKeyExtraData::EqualTo(const NiObject* pkObject) const
{
    if (!NiExtraData::EqualTo(pkObject))
        return false;
    const NiTextKeyExtraData* pkOther = static_cast<const NiTextKeyExtraData*>(pkObject);
    if (GetData() || pkOther->GetData() || m_uiNumKeys != pkOther->m_uiNumKeys)
        return false;
    for (unsigned int i = 0; i < m_uiNumKeys; ++i)
    {
        const TextKey& kA = m_pkKeys[i];
        const TextKey& kB = pkOther->m_pkKeys[i];
        if (kA.m_fTime != kB.m_fTime)
            return false;
        // Two missing texts match; a missing one never matches a present one.
        if (!kA.m_pcText || !kB.m_pcText ? (kA.m_pcText || kB.m_pcText)
                                         : strcmp(kA.m_pcText, kB.m_pcText) != 0)
            return false;
    }
    return true;
}

void NiTextKeyExtraData::DescribeFields(NiTArray<char*>& kLines) const
{
    NiExtraData::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
    kLines.Add(DescribeUnsigned("m_uiNumKeys", m_uiNumKeys));
}
