// NiStream reading: the header and version check, the object records, the top-level list
// and the linking, and the byte access the records read through.
#include "libs/engine/core/stream/NiStream.h"

#include "libs/engine/core/object/NiObject.h"
#include "libs/engine/core/stream/NiBinaryStream.h"
#include "libs/engine/core/stream/NiFile.h"
#include "libs/foundation/streams/QNVMemoryStream.h"

#include <cstring>

namespace
{

// Bounds the stack buffer that ReadObjects reads a class name into: 255 characters plus the
// terminator fill 256 bytes, so a length of 256 is refused.
const unsigned int kMaxClassNameLength = 255;
// Older files carry no selective-update flags: scene roots compute them after loading.
constexpr unsigned int kSceneFixupBefore = NiStream::PackVersion("4.1.0.12");

} // namespace

bool NiStream::LoadFile(const char* pcFileName)
{
    const char* pcName = pcFileName ? pcFileName : "";
    // Copied before the old name is freed, so a caller may pass the result of GetFileName() to
    // load the same file again.
    char* pcCopy = new char[strlen(pcName) + 1];
    strcpy(pcCopy, pcName);
    delete[] m_pcFileName;
    m_pcFileName = pcCopy;

    NiFile kFile(m_pcFileName, NiFile::READ_ONLY, NiFile::DEFAULT_BUFFER_SIZE);
    if (!kFile.IsOpen())
    {
        SetError(CANNOT_OPEN, m_pcFileName, "cannot load file");
        return false;
    }
    return Load(&kFile);
}

bool NiStream::Load(NiBinaryStream* pkIstr)
{
    if (!pkIstr)
    {
        SetErrorCode(CANNOT_OPEN); // the text stays
        return false;
    }
    if (!pkIstr->IsOpen())
        return false;

    // The steps run in file order and stop at the first failure. Each needs what the earlier ones
    // left: the version and object count, then the loaded objects, then link ids known to be in
    // range.
    const bool bResult =
        ReadHeader(pkIstr) && ReadObjects() && ReadTopLevel() && CheckLinkIds() && LinkAndFinish();
    // A failure also drops the top objects of an earlier load, even when the header is refused
    // before ReadObjects could clear them.
    if (!bResult)
    {
        // Nothing of a failed load is kept.
        m_kTopObjects.RemoveAll();
        ReleaseLoadedObjects();
    }

    // The reader still refers to m_pkInputBytes, so it is detached before the bytes are deleted.
    m_kInput.Attach(nullptr);
    delete m_pkInputBytes;
    m_pkInputBytes = nullptr;
    return bResult;
}

bool NiStream::ReadHeader(NiBinaryStream* pkIstr)
{
    char acLine[128];
    pkIstr->GetLine(acLine, sizeof(acLine));
    // Only the prefix is compared. Version text after it is ignored; the binary word that follows
    // decides the version.
    if (strncmp(acLine, HEADER_PREFIX, strlen(HEADER_PREFIX)) != 0)
    {
        SetError(NOT_NIF_FILE, "is not a NIF file");
        return false;
    }

    unsigned char aucWord[4];
    if (pkIstr->Read(aucWord, 4) != 4)
    {
        SetError(BAD_RECORD, "damaged NIF file");
        return false;
    }
    // Built from single bytes, lowest first, so the result does not depend on the machine's byte
    // order: 00 02 02 04 gives 0x04020200, version 4.2.2.0.
    m_uiNifFileVersion =
        static_cast<unsigned int>(aucWord[0]) | (static_cast<unsigned int>(aucWord[1]) << 8) |
        (static_cast<unsigned int>(aucWord[2]) << 16) | (static_cast<unsigned int>(aucWord[3]) << 24);
    if (m_uiNifFileVersion < OLDEST_VERSION)
    {
        SetError(VERSION_TOO_OLD, "NIF version is too old");
        return false;
    }
    if (m_uiNifFileVersion > NEWEST_VERSION)
    {
        SetError(VERSION_TOO_NEW, "unknown NIF version");
        return false;
    }

    // The rest of the file goes into memory; every later read is bounded by it. Every
    // record holds at least its 4-byte class-name length.
    if (!ReadInput(pkIstr) || !m_kInput.ReadUInt32(m_uiObjectCount) || !m_kInput.CanRead(m_uiObjectCount, 4))
    {
        SetError(BAD_RECORD, "damaged NIF file");
        return false;
    }
    return true;
}

bool NiStream::ReadInput(NiBinaryStream* pkIstr)
{
    delete m_pkInputBytes;
    m_pkInputBytes = new QNVMemoryStream;
    m_kInput.Attach(nullptr);
    static char s_acBlock[32768];
    for (;;)
    {
        const unsigned int uiRead = pkIstr->Read(s_acBlock, sizeof(s_acBlock));
        if (uiRead == 0)
            break;
        if (static_cast<unsigned long long>(m_pkInputBytes->Size()) + uiRead > 0x7FFFFFFFull ||
            !m_pkInputBytes->Write(s_acBlock, static_cast<int>(uiRead)))
            return false;
    }
    m_pkInputBytes->Seek(0);
    m_kInput.Attach(m_pkInputBytes);
    return true;
}

bool NiStream::ReadObjects()
{
    m_kTopObjects.RemoveAll();
    m_kObjects.RemoveAll();
    m_kLinkIds.clear();
    m_kLinkCounts.clear();
    // Both cursors restart with the emptied lists, since linking takes ids and counts from the
    // front.
    m_uiLinkIdRead = 0;
    m_uiLinkCountRead = 0;
    m_bLinkFailed = false;

    for (unsigned int i = 0; i < m_uiObjectCount; ++i)
    {
        int iLength = 0;
        char acClassName[kMaxClassNameLength + 1];
        if (!m_kInput.ReadInt32(iLength) || iLength < 0 || iLength > static_cast<int>(kMaxClassNameLength) ||
            !m_kInput.Read(acClassName, static_cast<unsigned int>(iLength)))
        {
            SetError(BAD_RECORD, "damaged NIF file");
            return false;
        }
        acClassName[iLength] = '\0';
        SetLastClassName(acClassName);

        NiCreateFunction pfnCreate = FindLoader(acClassName);
        if (!pfnCreate)
        {
            SetError(BAD_RECORD, "cannot find create function", acClassName);
            return false;
        }
        // Held while it reads, so an object that fails before it enters the loaded list is
        // still freed.
        NiPointer<NiObject> spObject = pfnCreate();
        // The record must have added exactly one entry, so that list index and link id stay equal:
        // after record 3 the list holds 4 entries. One more or one fewer would shift later links
        // to the wrong objects.
        if (!spObject || !spObject->ReadFromStream(*this) || m_kInput.Failed() ||
            m_kObjects.GetSize() != i + 1 || m_kObjects.GetAt(i) == nullptr)
        {
            SetError(BAD_RECORD, "damaged NIF record", acClassName);
            return false;
        }
    }
    return true;
}

bool NiStream::ReadTopLevel()
{
    unsigned int uiCount = 0;
    // The count is checked against the bytes left before SetCapacity, so a damaged count cannot
    // ask for a huge allocation; 10 entries need 40 bytes.
    if (!m_kInput.ReadUInt32(uiCount) || !m_kInput.CanRead(uiCount, 4))
    {
        SetError(BAD_RECORD, "damaged NIF file");
        return false;
    }
    m_kTopObjects.RemoveAll();
    m_kTopObjects.SetCapacity(uiCount);
    for (unsigned int i = 0; i < uiCount; ++i)
    {
        int iId = -1;
        m_kInput.ReadInt32(iId);
        // With 5 loaded objects the ids -1 to 4 pass. An id of -1 stores an empty entry, so the
        // other entries keep their positions.
        if (iId < -1 || (iId >= 0 && static_cast<unsigned int>(iId) >= m_kObjects.GetSize()))
        {
            SetError(BAD_RECORD, "damaged NIF file");
            return false;
        }
        m_kTopObjects.StoreAt(i, iId < 0 ? nullptr : m_kObjects.GetAt(static_cast<unsigned int>(iId)).Get());
    }
    return true;
}

// Runs once every record is in, because a record may link to an object later in the file, whose id
// cannot be judged while reading.
bool NiStream::CheckLinkIds() const
{
    const unsigned int uiLoaded = m_kObjects.GetSize();
    for (int iId : m_kLinkIds)
    {
        if (iId < -1 || (iId >= 0 && static_cast<unsigned int>(iId) >= uiLoaded))
        {
            SetError(BAD_RECORD, "damaged NIF file");
            return false;
        }
    }
    return true;
}

bool NiStream::LinkAndFinish()
{
    const unsigned int uiLoaded = m_kObjects.GetSize();
    for (unsigned int i = 0; i < uiLoaded; ++i)
    {
        NiObject* pkObject = m_kObjects.GetAt(i);
        // Objects resolve in the order they were read, because ids and counts sit in two shared
        // queues that do not note their owner. Each object must take as many as it stored, or the
        // objects after it get wrong links.
        pkObject->ResolveLinks(*this);
        if (m_bLinkFailed)
        {
            SetError(BAD_RECORD, "damaged NIF record", pkObject->GetClassName());
            return false;
        }
    }
    // A second pass, so AfterLoad runs only when every object has its links resolved.
    for (unsigned int i = 0; i < uiLoaded; ++i)
        m_kObjects.GetAt(i)->AfterLoad();
    // Must come before HeldByScene, whose walk down the children would not end on a ring.
    if (!CheckNoChildRings())
    {
        SetError(BAD_RECORD, "damaged NIF record", "NiNode");
        return false;
    }
    if (const NiObject* pkUnheld = FindUnheldLink(HeldByScene()))
    {
        SetError(BAD_RECORD, "damaged NIF record", pkUnheld->GetClassName());
        return false;
    }

    // Older files carry no selective-update flags: scene roots compute them.
    if (m_uiNifFileVersion < kSceneFixupBefore)
        ComputeRootUpdateFlags();

    // Objects nobody else references die here.
    ReleaseLoadedObjects();
    return true;
}

// Drops only the stream's own references. After a good load, objects held through m_kTopObjects
// live on, but can no longer be looked up by link id.
void NiStream::ReleaseLoadedObjects()
{
    m_kObjects.RemoveAll();
}

void NiStream::AddLoadedObject(NiObject* pkObject)
{
    m_kObjects.Add(pkObject);
}

NiObject* NiStream::GetLoadedObject(unsigned int uiIndex) const
{
    return uiIndex < m_kObjects.GetSize() ? m_kObjects.GetAt(uiIndex).Get() : nullptr;
}

// Swaps the entry in place, so the index and the count that ReadObjects checks stay the same. An
// empty list is left alone.
void NiStream::ReplaceLastLoadedObject(NiObject* pkObject)
{
    const unsigned int uiSize = m_kObjects.GetSize();
    if (uiSize != 0)
        m_kObjects.StoreAt(uiSize - 1, pkObject);
}

bool NiStream::CheckRemaining(unsigned int uiCount, unsigned int uiElementSize)
{
    if (m_kInput.CanRead(uiCount, uiElementSize))
        return true;
    m_kInput.MarkFailed();
    return false;
}

bool NiStream::ReadLinkId()
{
    int iId = -1;
    if (!m_kInput.ReadInt32(iId))
        return false;
    m_kLinkIds.push_back(iId);
    return true;
}

// For a count of 2 and the ids 7 and -1, m_kLinkCounts gains 2 and m_kLinkIds gains 7 and -1. The
// linking side then calls GetNextLinkCount() once and GetNextLinkedObject() twice.
bool NiStream::ReadLinkIdList()
{
    unsigned int uiCount = 0;
    if (!m_kInput.ReadUInt32(uiCount) || !CheckRemaining(uiCount, 4))
        return false;
    AddLinkCount(uiCount);
    for (unsigned int i = 0; i < uiCount; ++i)
    {
        if (!ReadLinkId())
            return false;
    }
    return true;
}

void NiStream::AddLinkCount(unsigned int uiCount)
{
    m_kLinkCounts.push_back(uiCount);
}

// The caller owns the text and frees it with delete[]. A length of 0 or less answers true with no
// text, so a true answer does not promise a string.
bool NiStream::ReadString(char*& pcText)
{
    pcText = nullptr;
    int iLength = 0;
    if (!m_kInput.ReadInt32(iLength))
        return false;
    if (iLength < 1)
        return true;
    if (!CheckRemaining(static_cast<unsigned int>(iLength), 1))
        return false;
    char* pcNew = new char[static_cast<unsigned int>(iLength) + 1];
    if (!m_kInput.Read(pcNew, static_cast<unsigned int>(iLength)))
    {
        delete[] pcNew;
        return false;
    }
    pcNew[iLength] = '\0';
    pcText = pcNew;
    return true;
}

// Running out of ids fails the load, while a stored -1 is a normal empty link and is used up
// without failure.
NiObject* NiStream::GetNextLinkedObject()
{
    if (m_uiLinkIdRead >= m_kLinkIds.size())
    {
        m_bLinkFailed = true;
        return nullptr;
    }
    const int iId = m_kLinkIds[m_uiLinkIdRead++];
    if (iId < 0 || static_cast<unsigned int>(iId) >= m_kObjects.GetSize())
        return nullptr;
    return m_kObjects.GetAt(static_cast<unsigned int>(iId)).Get();
}

// The id is used up even when the kind is wrong. The kind check is what lets callers static_cast
// the result.
NiObject* NiStream::GetNextLinkedObject(const NiTypeRecord* pkKind)
{
    NiObject* pkObject = GetNextLinkedObject();
    if (pkObject && pkKind && !pkObject->GetTypeRecord()->IsKindOf(pkKind))
    {
        m_bLinkFailed = true;
        return nullptr;
    }
    return pkObject;
}

// The 0 given for an exhausted list ends a caller's loop over its links at once; LinkAndFinish
// sees m_bLinkFailed when that object returns.
unsigned int NiStream::GetNextLinkCount()
{
    if (m_uiLinkCountRead >= m_kLinkCounts.size())
    {
        m_bLinkFailed = true;
        return 0;
    }
    return m_kLinkCounts[m_uiLinkCountRead++];
}
