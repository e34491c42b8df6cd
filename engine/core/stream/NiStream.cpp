/*
 * Loads and saves scene files. A load checks the header, takes the remaining bytes into memory,
 * reads the object records and then the top-level ids; links stay numbers until all objects exist
 * and are then resolved to pointers. A save first numbers the objects by registering them, then
 * builds the whole file in memory and writes it out. Both directions use the same object table,
 * where an object's index is its link id. The error code, error text and last class name are
 * shared by all streams.
 */
#include "engine/core/stream/NiStream.h"

#include "engine/core/scene/NiAVObject.h"
#include "engine/core/stream/NiBinaryStream.h"
#include "engine/core/stream/NiFile.h"
#include "engine/core/object/NiObject.h"
#include "engine/core/scene/NiTexture.h"
#include "foundation/system/NiPathSplit.h"
#include "foundation/platform/NiSystem.h"
#include "foundation/streams/QNVMemoryStream.h"
#include "foundation/pack/QNVPackFile.h"
#include "foundation/pack/QNVPath.h"
#include "foundation/streams/QNVXORFileStream.h"

#include <cstdio>
#include <cstring>

namespace {

const char kHeaderPrefix[] = "Nimbus File Format";
const char kSaveHeader[] = "Nimbus File Format, Version 4.2.2.0\n";
const unsigned int kOldestVersion = 0x0303000B;  // 3.3.0.11
const unsigned int kNewestVersion = 0x04020200;  // 4.2.2.0
const unsigned int kSceneFixupBefore = 0x0401000C;  // 4.1.0.12
// The class-name buffers hold one character more, for the terminator. g_acLastClassName has a
// fixed 256 bytes and must grow along with this limit.
const unsigned int kMaxClassNameLength = 255;

int g_iErrorCode = 0;
char g_acErrorText[256] = "";
char g_acLastClassName[256] = "";

// Fills the error text from "%s %s" (or one part), cut to 255 characters.
void SetError(int iCode, const char* pcFirst, const char* pcSecond = nullptr)
{
    g_iErrorCode = iCode;
    if (pcSecond)
        snprintf(g_acErrorText, sizeof(g_acErrorText), "%s %s", pcFirst, pcSecond);
    else
        snprintf(g_acErrorText, sizeof(g_acErrorText), "%s", pcFirst);
}

}  // namespace

NiStream::NiStream()
    : m_uiNifFileVersion(0),
      m_kObjects(1024, 1024),
      m_uiLinkIdRead(0),
      m_uiLinkCountRead(0),
      m_kSaveMap(37),
      m_iMissingLinks(0),
      m_uiObjectCount(0),
      m_pcFileName(nullptr),
      m_kTopObjects(1, 1),
      m_bOwnTextureMap(true),
      m_pkTextureMap(new NiTStringMap<NiPointer<NiTexture>>(37, true)),
      m_bLinkFailed(false),
      m_pkInputBytes(nullptr),
      m_pkOutputBytes(nullptr)
{
    // The error state is shared, so constructing a stream also clears the error left by another
    // one.
    g_iErrorCode = 0;
    g_acErrorText[0] = '\0';
}

NiStream::~NiStream()
{
    // The reader and writer let go of the byte buffers before these are freed.
    m_kInput.Attach(nullptr);
    m_kOutput.Attach(nullptr);
    delete m_pkInputBytes;
    delete m_pkOutputBytes;
    m_kTopObjects.RemoveAll();
    delete[] m_pcFileName;
    if (m_bOwnTextureMap)
        delete m_pkTextureMap;
    m_kSaveMap.RemoveAll();
    m_kObjects.RemoveAll();
}

int NiStream::GetErrorCode()
{
    return g_iErrorCode;
}

const char* NiStream::GetErrorText()
{
    return g_acErrorText;
}

const char* NiStream::GetLastClassName()
{
    return g_acLastClassName;
}

unsigned int NiStream::PackVersion(const char* pcVersion)
{
    unsigned int uiVersion = 0;
    const char* p = pcVersion ? pcVersion : "";
    for (int iPart = 0; iPart < 4; ++iPart) {
        unsigned int uiValue = 0;
        while (*p >= '0' && *p <= '9')
            uiValue = uiValue * 10 + static_cast<unsigned int>(*p++ - '0');
        uiVersion |= uiValue << (24 - 8 * iPart);
        // Skips other characters up to the next dot, so "2b.1" reads as 2 and 1.
        while (*p && *p != '.')
            ++p;
        if (*p != '.')
            break;
        ++p;
    }
    return uiVersion;
}

unsigned int NiStream::GetPackedVersion(const char* pcVersion, unsigned int& uiCache)
{
    // Zero marks an empty cache, so a text that packs to 0 is parsed again on each call.
    if (uiCache == 0)
        uiCache = PackVersion(pcVersion);
    return uiCache;
}

// Null can mean an index past the end or a top-level slot that is itself null.
NiObject* NiStream::GetObjectAt(unsigned int uiIndex) const
{
    return uiIndex < m_kTopObjects.GetSize() ? m_kTopObjects.GetAt(uiIndex).Get() : nullptr;
}

void NiStream::ClearTopLevelObjects()
{
    m_kTopObjects.RemoveAll();
}

bool NiStream::LoadFile(const char* pcFileName)
{
    // The name is kept for ResolveFilePath, which searches the scene's folder. The copy is made
    // before the old name is freed, so passing the stream's own name works too.
    const char* pcName = pcFileName ? pcFileName : "";
    char* pcCopy = new char[strlen(pcName) + 1];
    strcpy(pcCopy, pcName);
    delete[] m_pcFileName;
    m_pcFileName = pcCopy;

    NiFile kFile(m_pcFileName, NiFile::READ_ONLY, NiFile::DEFAULT_BUFFER_SIZE);
    if (!kFile.IsOpen()) {
        SetError(CANNOT_OPEN, m_pcFileName, "cannot load file");
        return false;
    }
    return Load(&kFile);
}

bool NiStream::Load(NiBinaryStream* pkIstr)
{
    if (!pkIstr) {
        g_iErrorCode = CANNOT_OPEN;
        return false;
    }
    if (!pkIstr->IsOpen())
        return false;

    // The order matters and the first failure stops the chain: link ids can be checked only
    // against the full object table, and links are resolved only after that check.
    const bool bResult = ReadHeader(pkIstr) && ReadObjects() && ReadTopLevel() && CheckLinkIds() &&
                         LinkAndFinish();
    if (!bResult) {
        // Nothing of a failed load is kept.
        m_kTopObjects.RemoveAll();
        ReleaseLoadedObjects();
    }

    m_kInput.Attach(nullptr);
    delete m_pkInputBytes;
    m_pkInputBytes = nullptr;
    return bResult;
}

bool NiStream::ReadHeader(NiBinaryStream* pkIstr)
{
    char acLine[128];
    pkIstr->GetLine(acLine, sizeof(acLine));
    // Only the prefix is compared. The version written in the text line is not used; the binary
    // word after it decides.
    if (strncmp(acLine, kHeaderPrefix, sizeof(kHeaderPrefix) - 1) != 0) {
        SetError(NOT_NIF_FILE, "is not a NIF file");
        return false;
    }

    unsigned char aucWord[4];
    if (pkIstr->Read(aucWord, 4) != 4) {
        SetError(BAD_RECORD, "damaged NIF file");
        return false;
    }
    // Built from single bytes, lowest first, so the host's byte order does not matter: 00 02 02 04
    // gives 0x04020200.
    m_uiNifFileVersion = static_cast<unsigned int>(aucWord[0]) | (static_cast<unsigned int>(aucWord[1]) << 8) |
                         (static_cast<unsigned int>(aucWord[2]) << 16) |
                         (static_cast<unsigned int>(aucWord[3]) << 24);
    if (m_uiNifFileVersion < kOldestVersion) {
        SetError(VERSION_TOO_OLD, "NIF version is too old");
        return false;
    }
    if (m_uiNifFileVersion > kNewestVersion) {
        SetError(VERSION_TOO_NEW, "unknown NIF version");
        return false;
    }

    // The rest of the file goes into memory; every later read is bounded by it. Every
    // record holds at least its 4-byte class-name length.
    if (!ReadInput(pkIstr) || !m_kInput.ReadUInt32(m_uiObjectCount) || !m_kInput.CanRead(m_uiObjectCount, 4)) {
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
    // Static storage keeps the 32 KB off the stack. All streams share the block, and its content
    // is copied out before the next read.
    static char s_acBlock[32768];
    for (;;) {
        const unsigned int uiRead = pkIstr->Read(s_acBlock, sizeof(s_acBlock));
        if (uiRead == 0)
            break;
        // The memory stream takes its sizes as int, so the total may not pass 0x7FFFFFFF. The sum
        // is made in 64 bits so that it cannot wrap before the comparison.
        if (static_cast<unsigned long long>(m_pkInputBytes->Size()) + uiRead > 0x7FFFFFFFull ||
            !m_pkInputBytes->Write(s_acBlock, static_cast<int>(uiRead)))
            return false;
    }
    // After the rewind, the first value read is the one that followed the version word: the object
    // count.
    m_pkInputBytes->Seek(0);
    m_kInput.Attach(m_pkInputBytes);
    return true;
}

// Creates and reads the records in file order. The tables and both link queues are emptied first,
// since ids and queue positions count from zero for each load.
bool NiStream::ReadObjects()
{
    m_kTopObjects.RemoveAll();
    m_kObjects.RemoveAll();
    m_kLinkIds.clear();
    m_kLinkCounts.clear();
    m_uiLinkIdRead = 0;
    m_uiLinkCountRead = 0;
    m_bLinkFailed = false;

    for (unsigned int i = 0; i < m_uiObjectCount; ++i) {
        int iLength = 0;
        char acClassName[kMaxClassNameLength + 1];
        // A length of 255 still leaves room for the terminator. Negative lengths are refused
        // before the cast to unsigned.
        if (!m_kInput.ReadInt32(iLength) || iLength < 0 || iLength > static_cast<int>(kMaxClassNameLength) ||
            !m_kInput.Read(acClassName, static_cast<unsigned int>(iLength))) {
            SetError(BAD_RECORD, "damaged NIF file");
            return false;
        }
        acClassName[iLength] = '\0';
        // Stored before the loader is looked up, so after a failure it names the record that
        // caused it.
        memcpy(g_acLastClassName, acClassName, static_cast<size_t>(iLength) + 1);

        NiCreateFunction pfnCreate = FindLoader(acClassName);
        if (!pfnCreate) {
            SetError(BAD_RECORD, "cannot find create function", acClassName);
            return false;
        }
        // Held while it reads, so an object that fails before it enters the loaded list is
        // still freed.
        NiPointer<NiObject> spObject = pfnCreate();
        // Each record must add exactly one object: after record 3 the table has 4 entries and
        // entry 3 is not null. Otherwise the following objects would get ids other than those the
        // file's links use.
        if (!spObject || !spObject->ReadFromStream(*this) || m_kInput.Failed() ||
            m_kObjects.GetSize() != i + 1 || m_kObjects.GetAt(i) == nullptr) {
            SetError(BAD_RECORD, "damaged NIF record", acClassName);
            return false;
        }
    }
    return true;
}

bool NiStream::ReadTopLevel()
{
    unsigned int uiCount = 0;
    // The count is tested against the bytes left before it is used as a capacity, so a damaged
    // count cannot ask for a huge array.
    if (!m_kInput.ReadUInt32(uiCount) || !m_kInput.CanRead(uiCount, 4)) {
        SetError(BAD_RECORD, "damaged NIF file");
        return false;
    }
    m_kTopObjects.RemoveAll();
    m_kTopObjects.SetCapacity(uiCount);
    for (unsigned int i = 0; i < uiCount; ++i) {
        int iId = -1;
        m_kInput.ReadInt32(iId);
        if (iId < -1 || (iId >= 0 && static_cast<unsigned int>(iId) >= m_kObjects.GetSize())) {
            SetError(BAD_RECORD, "damaged NIF file");
            return false;
        }
        // An id of -1 is stored as a null entry, so the other top-level objects keep their
        // positions.
        m_kTopObjects.StoreAt(i, iId < 0 ? nullptr : m_kObjects.GetAt(static_cast<unsigned int>(iId)).Get());
    }
    return true;
}

// Runs after all records are read, because a link may name an object that comes later in the file.
// With 5 objects, -1 to 4 pass and 5 fails the load.
bool NiStream::CheckLinkIds() const
{
    const unsigned int uiLoaded = m_kObjects.GetSize();
    for (int iId : m_kLinkIds) {
        if (iId < -1 || (iId >= 0 && static_cast<unsigned int>(iId) >= uiLoaded)) {
            SetError(BAD_RECORD, "damaged NIF file");
            return false;
        }
    }
    return true;
}

bool NiStream::LinkAndFinish()
{
    const unsigned int uiLoaded = m_kObjects.GetSize();
    for (unsigned int i = 0; i < uiLoaded; ++i) {
        NiObject* pkObject = m_kObjects.GetAt(i);
        pkObject->ResolveLinks(*this);
        // Tested after each object, so the error text names the object whose links did not fit.
        if (m_bLinkFailed) {
            SetError(BAD_RECORD, "damaged NIF record", pkObject->GetClassName());
            return false;
        }
    }
    // A separate pass, so that AfterLoad runs when the links of all objects, not just the earlier
    // ones, are resolved.
    for (unsigned int i = 0; i < uiLoaded; ++i)
        m_kObjects.GetAt(i)->AfterLoad();

    // Older files carry no selective-update flags: scene roots compute them.
    if (m_uiNifFileVersion < kSceneFixupBefore) {
        for (unsigned int i = 0; i < uiLoaded; ++i) {
            NiAVObject* pkAVObject = NiDynamicCast<NiAVObject>(m_kObjects.GetAt(i).Get());
            if (pkAVObject && !pkAVObject->GetParent()) {
                bool bSelective = false;
                bool bRigid = true;
                pkAVObject->ComputeSelectiveUpdateFlags(bSelective, false, bRigid);
            }
        }
    }

    // Objects nobody else references die here.
    ReleaseLoadedObjects();
    return true;
}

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

// The replacement takes over the slot and with it the id, so links to that id reach the new
// object. An empty table is left alone.
void NiStream::ReplaceLastLoadedObject(NiObject* pkObject)
{
    const unsigned int uiSize = m_kObjects.GetSize();
    if (uiSize != 0)
        m_kObjects.StoreAt(uiSize - 1, pkObject);
}

// A failed check also marks the input as failed, so ReadObjects refuses the record even when the
// caller drops the result.
bool NiStream::CheckRemaining(unsigned int uiCount, unsigned int uiElementSize)
{
    if (m_kInput.CanRead(uiCount, uiElementSize))
        return true;
    m_kInput.MarkFailed();
    return false;
}

// Only queues the id, as the object it names may not be loaded yet. CheckLinkIds tests its range
// later and GetNextLinkedObject turns it into a pointer.
bool NiStream::ReadLinkId()
{
    int iId = -1;
    if (!m_kInput.ReadInt32(iId))
        return false;
    m_kLinkIds.push_back(iId);
    return true;
}

bool NiStream::ReadLinkIdList()
{
    unsigned int uiCount = 0;
    if (!m_kInput.ReadUInt32(uiCount) || !CheckRemaining(uiCount, 4))
        return false;
    // The count goes into its own queue, so that in the link phase GetNextLinkCount can tell how
    // many ids of the list to take.
    AddLinkCount(uiCount);
    for (unsigned int i = 0; i < uiCount; ++i) {
        if (!ReadLinkId())
            return false;
    }
    return true;
}

void NiStream::AddLinkCount(unsigned int uiCount)
{
    m_kLinkCounts.push_back(uiCount);
}

// Success with a null text means a length below 1, so true alone does not promise a string.
// Otherwise the caller owns the text, which was allocated with new[].
bool NiStream::ReadString(char*& pcText)
{
    pcText = nullptr;
    int iLength = 0;
    if (!m_kInput.ReadInt32(iLength))
        return false;
    if (iLength < 1)
        return true;
    // Checked before allocating, so the buffer is never larger than the bytes left in the file
    // justify.
    if (!CheckRemaining(static_cast<unsigned int>(iLength), 1))
        return false;
    char* pcNew = new char[static_cast<unsigned int>(iLength) + 1];
    if (!m_kInput.Read(pcNew, static_cast<unsigned int>(iLength))) {
        delete[] pcNew;
        return false;
    }
    pcNew[iLength] = '\0';
    pcText = pcNew;
    return true;
}

// Hands out the ids in the order ReadLinkId queued them, across all objects. An object must take
// as many as it read and in the same order, or the links of the objects after it shift. A stored
// -1 gives null without an error; an exhausted queue sets m_bLinkFailed, which fails the load.
NiObject* NiStream::GetNextLinkedObject()
{
    if (m_uiLinkIdRead >= m_kLinkIds.size()) {
        m_bLinkFailed = true;
        return nullptr;
    }
    const int iId = m_kLinkIds[m_uiLinkIdRead++];
    if (iId < 0 || static_cast<unsigned int>(iId) >= m_kObjects.GetSize())
        return nullptr;
    return m_kObjects.GetAt(static_cast<unsigned int>(iId)).Get();
}

NiObject* NiStream::GetNextLinkedObject(const NiTypeRecord* pkKind)
{
    NiObject* pkObject = GetNextLinkedObject();
    // A null link is accepted for any kind. An object of the wrong kind fails the load rather than
    // being returned, so callers can cast a result that is not null.
    if (pkObject && pkKind && !pkObject->GetTypeRecord()->IsKindOf(pkKind)) {
        m_bLinkFailed = true;
        return nullptr;
    }
    return pkObject;
}

// Must be called in the order in which AddLinkCount was called during reading. Running out gives
// 0, so a loop over the result ends at once, and the load fails.
unsigned int NiStream::GetNextLinkCount()
{
    if (m_uiLinkCountRead >= m_kLinkCounts.size()) {
        m_bLinkFailed = true;
        return 0;
    }
    return m_kLinkCounts[m_uiLinkCountRead++];
}

NiTexture* NiStream::FindTexture(const char* pcFileName) const
{
    // The local reference ends on return; the one held by the map keeps the texture alive for the
    // caller.
    NiPointer<NiTexture> spTexture;
    if (!pcFileName || !m_pkTextureMap->GetAt(pcFileName, spTexture))
        return nullptr;
    return spTexture;
}

void NiStream::AddTexture(const char* pcFileName, NiTexture* pkTexture)
{
    if (pcFileName)
        m_pkTextureMap->SetAt(pcFileName, pkTexture);
}

void NiStream::InsertObject(NiObject* pkObject)
{
    if (pkObject)
        m_kTopObjects.Add(pkObject);
}

// Gives an object the next free id. The map is keyed by the save substitute, so objects with the
// same substitute share one id and only the first is written. False for null or an object already
// known.
bool NiStream::RegisterSaveObject(NiObject* pkObject)
{
    if (!pkObject)
        return false;
    const NiObject* pkIdentity = pkObject->GetSaveSubstitute();
    unsigned int uiId = 0;
    if (m_kSaveMap.GetAt(pkIdentity, uiId))
        return false;
    // The size is read before the object is added, so the first object gets id 0.
    m_kSaveMap.SetAt(pkIdentity, m_kObjects.GetSize());
    m_kObjects.Add(pkObject);
    return true;
}

// Null is a valid link and is written as -1. An object that was not registered also gives -1, but
// it is counted, and BuildOutput then reports failure.
int NiStream::GetLinkIdForSave(const NiObject* pkObject)
{
    if (!pkObject)
        return -1;
    unsigned int uiId = 0;
    if (!m_kSaveMap.GetAt(const_cast<NiObject*>(pkObject)->GetSaveSubstitute(), uiId)) {
        ++m_iMissingLinks;
        return -1;
    }
    return static_cast<int>(uiId);
}

// Null and empty texts are both written as length 0, so ReadString gives null for either.
void NiStream::WriteString(const char* pcString)
{
    const unsigned int uiLength = pcString ? static_cast<unsigned int>(strlen(pcString)) : 0;
    m_kOutput.WriteUInt32(uiLength);
    if (uiLength)
        m_kOutput.Write(pcString, uiLength);
}

bool NiStream::BuildOutput()
{
    // The table also serves loading, so leftovers must go before ids are given out.
    m_kObjects.RemoveAll();
    m_kSaveMap.RemoveAll();
    m_iMissingLinks = 0;
    const unsigned int uiTop = m_kTopObjects.GetSize();
    // All objects are registered before the first record is written, because a record may link to
    // an object that is written later.
    for (unsigned int i = 0; i < uiTop; ++i) {
        NiObject* pkObject = m_kTopObjects.GetAt(i);
        if (pkObject)
            pkObject->RegisterForSave(*this);
    }

    delete m_pkOutputBytes;
    m_pkOutputBytes = new QNVMemoryStream;
    m_kOutput.Attach(m_pkOutputBytes);
    // The terminator of the header text is not written; the line ends with its newline.
    m_kOutput.Write(kSaveHeader, sizeof(kSaveHeader) - 1);
    m_kOutput.WriteUInt32(kNewestVersion);
    const unsigned int uiCount = m_kObjects.GetSize();
    m_kOutput.WriteUInt32(uiCount);
    for (unsigned int i = 0; i < uiCount; ++i)
        m_kObjects.GetAt(i)->WriteToStream(*this);
    // Null top-level objects are counted and written as -1, which ReadTopLevel turns back into
    // null entries.
    m_kOutput.WriteUInt32(uiTop);
    for (unsigned int i = 0; i < uiTop; ++i)
        m_kOutput.WriteInt32(GetLinkIdForSave(m_kTopObjects.GetAt(i)));

    const bool bResult = !m_kOutput.Failed() && m_iMissingLinks == 0;
    m_kOutput.Attach(nullptr);
    // Drops only the references taken for this save. The top-level list stays, so the stream can
    // be saved again.
    m_kObjects.RemoveAll();
    m_kSaveMap.RemoveAll();
    return bResult;
}

bool NiStream::Save(NiBinaryStream* pkOstr)
{
    if (!pkOstr || !pkOstr->IsOpen())
        return false;
    // Built in memory first, so a scene with unresolved links writes nothing to the target.
    bool bResult = BuildOutput();
    if (bResult) {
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
    bool bResult = BuildOutput();
    // The file is opened only after the build succeeded, so a failed build leaves an existing file
    // as it was.
    if (bResult) {
        QNVFileStream* pkFile = bScrambled ? new QNVXORFileStream : new QNVFileStream;
        bResult = pkFile->OpenWrite(pcFileName) &&
                  pkFile->Write(m_pkOutputBytes->Buffer(), m_pkOutputBytes->Size());
        delete pkFile;
    }
    delete m_pkOutputBytes;
    m_pkOutputBytes = nullptr;
    return bResult;
}

namespace {

// Merges a candidate path: the drive and directory of the scene folder (none: no folder), the
// sub-directory, then the name's file name and extension.
void MergeCandidate(const NiPathSplit* pkFolder, const char* pcSubDir, const NiPathSplit& kName, char* pcOut)
{
    NiPathSplit kCandidate("");
    if (pkFolder) {
        strcpy(kCandidate.m_acDrive, pkFolder->m_acDrive);
        strcpy(kCandidate.m_acDir, pkFolder->m_acDir);
    }
    strcpy(kCandidate.m_acSubDir, pcSubDir);
    strcpy(kCandidate.m_acFName, kName.m_acFName);
    strcpy(kCandidate.m_acExt, kName.m_acExt);
    kCandidate.Merge(pcOut);
}

}  // namespace

// Tries four places in turn and overwrites pcFileName with the first path found; the name is
// unchanged when none fits. The buffer must hold NiMaxPath() characters whatever the length of the
// name, since the result can be longer and strncpy fills the rest with zeros.
bool NiStream::ResolveFilePath(char* pcFileName)
{
    if (!pcFileName || !*pcFileName)
        return false;
    const unsigned int uiMax = NiMaxPath();
    char acCandidate[260];

    const NiPathSplit kName(pcFileName);
    // The folder of the scene file itself.
    const NiPathSplit kNif(m_pcFileName ? m_pcFileName : "");

    auto Accept = [&](const char* pcPath) {
        strncpy(pcFileName, pcPath, uiMax - 1);
        pcFileName[uiMax - 1] = '\0';
        return true;
    };

    // 1. The name as given.
    kName.Merge(acCandidate);
    // A result of 0 from NiFileExists counts as found here and in the steps below.
    if (acCandidate[0] && NiFileExists(acCandidate, 0) == 0)
        return Accept(acCandidate);

    // 2. Only its file name and extension.
    MergeCandidate(nullptr, "", kName, acCandidate);
    if (acCandidate[0] && NiFileExists(acCandidate, 0) == 0)
        return Accept(acCandidate);

    // 3. The scene's folder with the name's own folder below it: under the resource base
    //    folder on disk, or as a pack entry.
    MergeCandidate(&kNif, kName.m_acDir, kName, acCandidate);
    if (acCandidate[0]) {
        const QNVString& kBase = NiFile::GetBaseFolder();
        if (!kBase.IsEmpty()) {
            const QNVString kFull = QNVAddTrailingBackslash(kBase) + acCandidate;
            // A path that Accept would have to cut is not taken; the search goes on instead.
            if (static_cast<unsigned int>(kFull.Length()) < uiMax && NiFileExists(kFull.c_str(), 0) == 0)
                return Accept(kFull.c_str());
        }
        // Pack entries are looked up and returned without the base folder.
        QNVPackFile* pkPack = NiFile::GetPack();
        if (pkPack && pkPack->IsOpen() && pkPack->Contains(acCandidate))
            return Accept(acCandidate);
    }

    // 4. The scene's folder, then file name and extension.
    MergeCandidate(&kNif, "", kName, acCandidate);
    if (acCandidate[0] && NiFileExists(acCandidate, 0) == 0)
        return Accept(acCandidate);

    return false;
}
