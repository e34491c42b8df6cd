// NiStream writing: the whole-file writer of our tools and the byte access the records
// write through.
#include "libs/engine/core/stream/NiStream.h"

#include "libs/engine/core/object/NiObject.h"
#include "libs/engine/core/stream/NiBinaryStream.h"
#include "libs/foundation/streams/QNVMemoryStream.h"
#include "libs/foundation/streams/QNVXORFileStream.h"
#include "libs/foundation/text/QNVString.h"

#include <cstring>

namespace
{

const char kSaveHeader[] = "Nimbus File Format, Version 4.2.2.0\n";
// Files are written in the newest version.
static_assert(NiStream::PackVersion("4.2.2.0") == NiStream::NEWEST_VERSION, "header and version agree");

} // namespace

void NiStream::InsertObject(NiObject* pkObject)
{
    if (pkObject)
        m_kTopObjects.Add(pkObject);
}

// Ids are positions in m_kObjects, so the first object registered gets 0. The map is keyed by the
// save substitute, so objects that share one also share an id. False for an object already listed
// tells the caller that it needs no second registration.
bool NiStream::RegisterSaveObject(NiObject* pkObject)
{
    if (!pkObject)
        return false;
    const NiObject* pkIdentity = pkObject->GetSaveSubstitute();
    unsigned int uiId = 0;
    if (m_kSaveMap.GetAt(pkIdentity, uiId))
        return false;
    m_kSaveMap.SetAt(pkIdentity, m_kObjects.GetSize());
    m_kObjects.Add(pkObject);
    return true;
}

// For a null object -1 is a regular empty link. An unregistered object also gives -1 but is
// counted, which makes BuildOutput answer false.
int NiStream::GetLinkIdForSave(const NiObject* pkObject)
{
    if (!pkObject)
        return -1;
    unsigned int uiId = 0;
    if (!m_kSaveMap.GetAt(const_cast<NiObject*>(pkObject)->GetSaveSubstitute(), uiId))
    {
        ++m_iMissingLinks;
        return -1;
    }
    return static_cast<int>(uiId);
}

// Null and empty text both write just the length 0, which ReadString turns into no text.
void NiStream::WriteString(const char* pcString)
{
    const unsigned int uiLength = pcString ? static_cast<unsigned int>(strlen(pcString)) : 0;
    m_kOutput.WriteUInt32(uiLength);
    if (uiLength)
        m_kOutput.Write(pcString, uiLength);
}

// Everything is registered before the first record is written, because the object count precedes
// the records and a record may link to a later one. Loading and saving share m_kObjects, so loaded
// objects still listed there are dropped. The caller frees m_pkOutputBytes, also after a failure.
bool NiStream::BuildOutput()
{
    m_kObjects.RemoveAll();
    m_kSaveMap.RemoveAll();
    m_iMissingLinks = 0;
    const unsigned int uiTop = m_kTopObjects.GetSize();
    for (unsigned int i = 0; i < uiTop; ++i)
    {
        NiObject* pkObject = m_kTopObjects.GetAt(i);
        if (pkObject)
            pkObject->RegisterForSave(*this);
    }

    delete m_pkOutputBytes;
    m_pkOutputBytes = new QNVMemoryStream;
    m_kOutput.Attach(m_pkOutputBytes);
    // The size less 1 leaves out the terminator, so the version word directly follows the line
    // feed.
    m_kOutput.Write(kSaveHeader, sizeof(kSaveHeader) - 1);
    m_kOutput.WriteUInt32(NEWEST_VERSION);
    const unsigned int uiCount = m_kObjects.GetSize();
    m_kOutput.WriteUInt32(uiCount);
    for (unsigned int i = 0; i < uiCount; ++i)
        m_kObjects.GetAt(i)->WriteToStream(*this);
    // The count includes empty entries, which are written as -1, so positions in the top-level
    // list survive a reload.
    m_kOutput.WriteUInt32(uiTop);
    for (unsigned int i = 0; i < uiTop; ++i)
        m_kOutput.WriteInt32(GetLinkIdForSave(m_kTopObjects.GetAt(i)));

    const bool bResult = !m_kOutput.Failed() && m_iMissingLinks == 0;
    m_kOutput.Attach(nullptr);
    m_kObjects.RemoveAll();
    m_kSaveMap.RemoveAll();
    return bResult;
}

bool NiStream::Save(NiBinaryStream* pkOstr)
{
    if (!pkOstr || !pkOstr->IsOpen())
        return false;
    bool bResult = BuildOutput();
    if (bResult)
    {
        const unsigned int uiSize = static_cast<unsigned int>(m_pkOutputBytes->Size());
        bResult = pkOstr->Write(m_pkOutputBytes->Buffer(), uiSize) == uiSize;
    }
    delete m_pkOutputBytes;
    m_pkOutputBytes = nullptr;
    return bResult;
}

bool NiStream::SaveFile(const char* pcFileName, bool bScrambled)
{
    if (!pcFileName)
        return false;
    // The whole output is built before the file is opened, so a failed build leaves an existing
    // file untouched.
    bool bResult = BuildOutput();
    if (bResult)
    {
        QNVFileStream* pkFile = bScrambled ? new QNVXORFileStream : new QNVFileStream;
        bResult = pkFile->OpenWrite(pcFileName) &&
                  pkFile->Write(m_pkOutputBytes->Buffer(), m_pkOutputBytes->Size());
        delete pkFile;
    }
    delete m_pkOutputBytes;
    m_pkOutputBytes = nullptr;
    return bResult;
}
