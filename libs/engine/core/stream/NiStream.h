// NiStream: reads NIF scene files and carries the link-id bookkeeping and byte access that
// the objects' read, link, register and write operations use.
//
// A file is a header line, a packed version, a flat sequence of object records each
// introduced by its class name, and a list of the top-level objects handed to the caller.
// Objects refer to each other by link ids (positions in the sequence), resolved once every
// record has been read. Records read through the bounded input reader, so a record never
// reads past the end of its input; link ids are checked against the loaded objects before
// any is resolved. A damaged file fails with code 5 and frees everything it loaded.
#pragma once

#include "libs/engine/core/stream/NiBinaryWriter.h"
#include "libs/engine/core/stream/NiBoundedReader.h"
#include "libs/engine/core/object/NiObject.h"
#include "libs/engine/core/containers/NiTArray.h"
#include "libs/engine/core/containers/NiTMap.h"
#include "libs/engine/core/containers/NiTStringMap.h"

#include <unordered_set>
#include <vector>

class NiBinaryStream;
class NiTexture;
class QNVMemoryStream;

typedef NiObject* (*NiCreateFunction)();

class NiStream
{
public:
    // Error codes of a failed load.
    enum
    {
        NO_ERROR_CODE = 0,
        CANNOT_OPEN = 1,
        NOT_NIF_FILE = 2,
        VERSION_TOO_OLD = 3,
        VERSION_TOO_NEW = 4,
        BAD_RECORD = 5 // no loader for a class, or a damaged file
    };

    NiStream();
    virtual ~NiStream();

    NiStream(const NiStream&) = delete;
    NiStream& operator=(const NiStream&) = delete;

    // --- Loading ---
    // Opens the name through NiFile (loose file or pack entry) and loads it.
    bool LoadFile(const char* pcFileName);
    // Reads a whole file from an open stream.
    bool Load(NiBinaryStream* pkIstr);
    const char* GetFileName() const { return m_pcFileName; }

    // The result of a load: the top-level objects (an entry may be none).
    unsigned int GetObjectCount() const { return m_kTopObjects.GetSize(); }
    NiObject* GetObjectAt(unsigned int uiIndex) const;
    void ClearTopLevelObjects();

    // Error state of the last failed load (process-wide; cleared when a stream is made; a
    // successful load leaves it as it was).
    static int GetErrorCode();
    static const char* GetErrorText();
    static const char* GetLastClassName();

    // Versions: "p.q.r.s" packed as p << 24 | q << 16 | r << 8 | s (missing parts are 0, a
    // part stops at its first non-digit). Records compare the file's version with constants
    // packed at compile time: constexpr unsigned int kV = NiStream::PackVersion("4.1.0.0").
    static constexpr unsigned int PackVersion(const char* pcVersion)
    {
        unsigned int uiVersion = 0;
        const char* p = pcVersion ? pcVersion : "";
        for (int iPart = 0; iPart < 4; ++iPart)
        {
            unsigned int uiValue = 0;
            while (*p >= '0' && *p <= '9')
                uiValue = uiValue * 10 + static_cast<unsigned int>(*p++ - '0');
            uiVersion |= uiValue << (24 - 8 * iPart);
            while (*p && *p != '.')
                ++p;
            if (*p != '.')
                break;
            ++p;
        }
        return uiVersion;
    }

    // The versions a file may have, and the header line it starts with.
    static constexpr unsigned int OLDEST_VERSION = 0x0303000B; // 3.3.0.11
    static constexpr unsigned int NEWEST_VERSION = 0x04020200; // 4.2.2.0
    static constexpr const char* HEADER_PREFIX = "Nimbus File Format";

    // The packed version of the file being read.
    unsigned int GetFileVersion() const { return m_uiNifFileVersion; }
    void SetFileVersion(unsigned int uiVersion) { m_uiNifFileVersion = uiVersion; }

    // --- Loader registry: class name -> create function ---
    // The name is kept, not copied: it must live as long as the program. Registering a name
    // again replaces its function. Always answers 0.
    static int AddLoader(const char* pcClassName, NiCreateFunction pfnCreate);
    static NiCreateFunction FindLoader(const char* pcClassName);
    static unsigned int GetLoaderCount();
    // Frees the registry (program exit); later lookups find nothing.
    static void RemoveAllLoaders();

    // --- Byte access ---
    NiBoundedReader& GetInput() { return m_kInput; }
    NiBinaryWriter& GetOutput() { return m_kOutput; }
    void SetInput(QNVStream* pkStream) { m_kInput.Attach(pkStream); }
    void SetOutput(QNVStream* pkStream) { m_kOutput.Attach(pkStream); }

    // Loaded objects: during reading object i of the file sits at index i (its link id).
    void AddLoadedObject(NiObject* pkObject);
    unsigned int GetLoadedObjectCount() const { return m_kObjects.GetSize(); }
    NiObject* GetLoadedObject(unsigned int uiIndex) const;
    void ReplaceLastLoadedObject(NiObject* pkObject);
    void ReleaseLoadedObjects();

    // Reading: one int32 id, or a uint32 count and that many ids, kept for ResolveLinks.
    bool ReadLinkId();
    bool ReadLinkIdList();
    void AddLinkCount(unsigned int uiCount);
    // An int32 length and that many bytes; a length below 1 gives none. Answers false when
    // the length reaches past the input (ppcText is then none).
    bool ReadString(char*& pcText);
    // True when uiCount elements of uiElementSize bytes are left; otherwise the input is
    // marked failed. Records check counts with it before they allocate.
    bool CheckRemaining(unsigned int uiCount, unsigned int uiElementSize);

    // Texture sharing inside one stream: each texture file is loaded once.
    NiTexture* FindTexture(const char* pcFileName) const;
    void AddTexture(const char* pcFileName, NiTexture* pkTexture);
    // Finds an external file named in a record; pcFileName is a buffer of NiMaxPath() bytes
    // that receives the first candidate that exists. False (name unchanged) when none does.
    virtual bool ResolveFilePath(char* pcFileName);

    // Linking, in the order the ids were read. An id of -1, an id outside the loaded objects
    // or an exhausted pending list gives none.
    NiObject* GetNextLinkedObject();
    // The same, but an object that is not of the given kind gives none and fails the load.
    NiObject* GetNextLinkedObject(const NiTypeRecord* pkKind);
    unsigned int GetNextLinkCount();
    // Marks the running load as failed (a record found its links inconsistent).
    void SetLinkFailed() { m_bLinkFailed = true; }
    bool HasLinkFailed() const { return m_bLinkFailed; }

    // Writing.
    bool RegisterSaveObject(NiObject* pkObject);
    int GetLinkIdForSave(const NiObject* pkObject);
    void WriteString(const char* pcText);
    void WriteLinkId(const NiObject* pkObject) { m_kOutput.WriteInt32(GetLinkIdForSave(pkObject)); }
    int GetMissingLinkCount() const { return m_iMissingLinks; }

    // The whole-file writer our tools use: objects added with InsertObject form the
    // top-level list; Save writes the header, every object reachable from them (version
    // 4.2.2.0) and the top-level ids. False when a write fails or a link was not registered.
    // SaveFile writes a loose file, scrambled by default as the game reads loose files.
    void InsertObject(NiObject* pkObject);
    bool Save(NiBinaryStream* pkOstr);
    bool SaveFile(const char* pcFileName, bool bScrambled = true);

protected:
    unsigned int m_uiNifFileVersion;
    NiTArray<NiPointer<NiObject>> m_kObjects;
    NiBoundedReader m_kInput;
    NiBinaryWriter m_kOutput;
    std::vector<int> m_kLinkIds;
    unsigned int m_uiLinkIdRead;
    std::vector<unsigned int> m_kLinkCounts;
    unsigned int m_uiLinkCountRead;
    NiTMap<const NiObject*, unsigned int> m_kSaveMap;
    int m_iMissingLinks;

private:
    // The process-wide error state of the last failed load.
    static void SetError(int iCode, const char* pcFirst, const char* pcSecond = nullptr);
    static void SetErrorCode(int iCode);
    static void SetLastClassName(const char* pcClassName);

    bool ReadHeader(NiBinaryStream* pkIstr);
    bool ReadInput(NiBinaryStream* pkIstr);
    bool ReadObjects();
    bool ReadTopLevel();
    bool CheckLinkIds() const;
    bool LinkAndFinish();
    // The checks of a loaded scene (defined with the scene, whose nodes they walk).
    // What the loaded scene holds: the top objects and the children below them.
    std::unordered_set<const NiObject*> HeldByScene() const;
    // The first loaded object one of whose unheld links (NiObject::GetUnheldLinks: a skin
    // instance's root and bones, say) the scene does not hold; none when all are held. Those
    // would die with the stream and be used afterwards.
    const NiObject* FindUnheldLink(const std::unordered_set<const NiObject*>& kHeld) const;
    // No node is its own descendant (a file may link children in a ring; every walk of the
    // tree would then run forever).
    bool CheckNoChildRings() const;
    // Lets every scene root among the loaded objects compute its selective-update flags.
    void ComputeRootUpdateFlags();
    // Registers and writes the whole file into m_pkOutputBytes.
    bool BuildOutput();

    unsigned int m_uiObjectCount;
    char* m_pcFileName;
    NiTArray<NiPointer<NiObject>> m_kTopObjects;
    bool m_bOwnTextureMap;
    NiTStringMap<NiPointer<NiTexture>>* m_pkTextureMap;
    bool m_bLinkFailed;
    // The input of a running load, read into memory, and the output of a running save.
    QNVMemoryStream* m_pkInputBytes;
    QNVMemoryStream* m_pkOutputBytes;
};

static_assert(NiStream::PackVersion("3.3.0.11") == NiStream::OLDEST_VERSION &&
                  NiStream::PackVersion("4.2.2.0") == NiStream::NEWEST_VERSION,
              "the readable versions are packed as the files carry them");
