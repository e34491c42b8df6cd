/*
 * Keeps a figure's sequences in a map keyed by name, points each one back at its manager, and
 * advances the started ones when AnimateTarget runs. Sequences enter through AddSequence, whether
 * a caller loads them, a clone copies them or a stream supplies them; the last two add them
 * unbound, and BindAll ties them to scene objects later. Activation only attaches controllers and
 * records the start, so poses change in AnimateTarget. Loading takes two steps: ReadFromStream
 * collects names and link ids, and ResolveLinks must fetch the linked objects in that same order.
 */
#include "libs/engine/anim/sequences/NiKeyframeManager.h"

#include "libs/engine/core/scene/NiAVObject.h"
#include "libs/engine/core/stream/NiStream.h"

#include <cstring>

NiImplementTypeRecord(NiKeyframeManager, NiTimeController);

namespace
{

// From this version on, an embedded entry is just a link to a sequence object; in older files the
// entry itself spells out the sequence's parts.
constexpr unsigned int kFirstSequenceVersion = NiStream::PackVersion("4.1.0.3");
// Every entry is at least its external flag and one 4-byte field.
const unsigned int kSmallestEntryBytes = 5;
const unsigned int kSmallestObjectBytes = 8;
// External entries load files that may hold managers with external entries of their own; a
// file that names itself (directly or round a loop) stops at this depth instead of recursing
// until the stack runs out.
const unsigned int kMaxExternalDepth = 4;
// Counts the external loads in progress across all managers, because the nesting passes from one
// manager to the next. The file loaded at the fourth level is read with the count at 4, so its own
// external entries are skipped.
unsigned int g_uiExternalDepth = 0;

} // namespace

NiKeyframeManager::NiKeyframeManager(NiAVObject* pkTarget)
    : m_kSequences(37, true)
    , m_bRootMotion(false)
    , m_uiEmbeddedLinks(0)
{
    if (pkTarget)
    {
        pkTarget->PushController(this);
        m_pTarget = pkTarget;
    }
}

NiKeyframeManager::~NiKeyframeManager()
{
    // Clears the back pointers first: a sequence still held elsewhere must not keep pointing at a
    // destroyed manager.
    RemoveAllSequences();
    FreeHeldEntries();
}

NiObject* NiKeyframeManager::CreateObject()
{
    return new NiKeyframeManager;
}

bool NiKeyframeManager::IsAcceptableSequenceFile(const char* pcFileName)
{
    if (!pcFileName || !*pcFileName || pcFileName[0] == '/' || pcFileName[0] == '\\' ||
        strchr(pcFileName, ':'))
        return false;
    // No step out of the folder: ".." as a whole path part.
    for (const char* p = pcFileName; (p = strstr(p, "..")) != nullptr; p += 2)
    {
        // Only a whole part counts: "anims/../x" is refused, while "anims/walk..kf" passes because
        // its dots sit inside a name. The first test also keeps p[-1] from reading before the
        // string.
        const bool bStartsPart = p == pcFileName || p[-1] == '/' || p[-1] == '\\';
        const bool bEndsPart = p[2] == '\0' || p[2] == '/' || p[2] == '\\';
        if (bStartsPart && bEndsPart)
            return false;
    }
    return true;
}

NiSequence* NiKeyframeManager::GetSequence(const char* pcName) const
{
    NiPointer<NiSequence> spSequence;
    if (!pcName || !m_kSequences.GetAt(pcName, spSequence))
        return nullptr;
    // The local reference ends here, so the caller gets a borrowed pointer that relies on the map,
    // or another holder, to keep the sequence alive.
    return spSequence;
}

// Takes a snapshot of the map as plain pointers. Null entries are kept, so callers test each one,
// and positions match those of the map.
std::vector<NiSequence*> NiKeyframeManager::SequencesInMapOrder() const
{
    std::vector<NiSequence*> kOrder;
    NiTMapIterator pos = m_kSequences.GetFirstPos();
    while (pos)
    {
        const char* pcKey = nullptr;
        NiPointer<NiSequence> spSequence;
        m_kSequences.GetNext(pos, pcKey, spSequence);
        kOrder.push_back(spSequence);
    }
    return kOrder;
}

bool NiKeyframeManager::LoadSequence(const char* pcFileName, const char* pcSequenceName,
                                     unsigned int uiFileIndex, bool bBind)
{
    NiPointer<NiSequence> spSequence = NiSequence::LoadFromFile(pcFileName, uiFileIndex, pcSequenceName);
    if (!spSequence)
        return false;
    // A file name marks the sequence as external: saving then writes this name and index instead
    // of the sequence's contents.
    spSequence->SetFileName(pcFileName);
    spSequence->SetFileIndex(uiFileIndex);
    return AddSequence(spSequence, bBind);
}

bool NiKeyframeManager::AddSequence(NiSequence* pkSequence, bool bBind)
{
    // A sequence has one manager at a time; one that is already adopted is refused until its back
    // pointer is cleared.
    if (!pkSequence || pkSequence->m_pkManager)
        return false;
    pkSequence->m_pkManager = this;
    if (bBind)
    {
        unsigned int uiNext = 0;
        NiAVObject* pkTarget = NiDynamicCast<NiAVObject>(m_pTarget);
        if (!pkSequence->BindToObjects(pkTarget, uiNext))
        {
            // Left unadopted, so that another manager (a figure that has the names) can take it.
            pkSequence->m_pkManager = nullptr;
            return false;
        }
    }
    // The key is the sequence's name at this moment, with an empty string standing in for a null
    // name. A later SetName on the sequence does not move its entry.
    m_kSequences.SetAt(pkSequence->GetName() ? pkSequence->GetName() : "", pkSequence);
    return true;
}

void NiKeyframeManager::RemoveAllSequences()
{
    for (NiSequence* pkSequence : SequencesInMapOrder())
        if (pkSequence)
            pkSequence->m_pkManager = nullptr;
    m_kSequences.RemoveAll();
}

bool NiKeyframeManager::ActivateSequence(const char* pcName, const char* pcTextKey, float fTime)
{
    NiSequence* pkSequence = GetSequence(pcName);
    // A sequence that is already running is not restarted; it has to be deactivated first.
    if (!pkSequence || pkSequence->m_eState != NiSequence::INACTIVE)
        return false;
    // Controllers must be attached before the start, since driving skips a controller that has no
    // target.
    pkSequence->Prepare(0);
    pkSequence->Start(pcTextKey, fTime);
    return true;
}

bool NiKeyframeManager::DeactivateSequence(const char* pcName)
{
    NiSequence* pkSequence = GetSequence(pcName);
    if (!pkSequence || pkSequence->m_eState == NiSequence::INACTIVE)
        return false;
    pkSequence->Deactivate();
    // NiSequence::Deactivate only detaches controllers and leaves the state alone, so the state is
    // reset here; without that the sequence could not be activated again.
    pkSequence->m_eState = NiSequence::INACTIVE;
    return true;
}

void NiKeyframeManager::AnimateTarget(float fTime)
{
    NiTMapIterator pos = m_kSequences.GetFirstPos();
    while (pos)
    {
        const char* pcKey = nullptr;
        // Held for its turn: a start may replace map entries while it runs.
        NiPointer<NiSequence> spSequence;
        m_kSequences.GetNext(pos, pcKey, spSequence);
        // Blend sources also live in the map but have their own state, so they are passed over
        // here and used only through the sequence that is fading in.
        if (spSequence && spSequence->m_eState == NiSequence::STARTED)
            spSequence->UpdateTransition(fTime);
    }
}

bool NiKeyframeManager::IsTargetTypeValid() const
{
    return NiIsKindOf<NiAVObject>(m_pTarget);
}

void NiKeyframeManager::BindAll()
{
    NiAVObject* pkTarget = NiDynamicCast<NiAVObject>(m_pTarget);
    for (NiSequence* pkSequence : SequencesInMapOrder())
    {
        unsigned int uiNext = 0;
        // The result is dropped: a sequence whose names are not all found stays in the map with
        // the objects matched so far.
        if (pkSequence && pkTarget)
            pkSequence->BindToObjects(pkTarget, uiNext);
    }
}

NiObject* NiKeyframeManager::CopyForClone()
{
    NiKeyframeManager* pkCopy = new NiKeyframeManager;
    CopyMembers(pkCopy);
    pkCopy->m_bRootMotion = m_bRootMotion;
    // The copies are added unbound, because the bindings must point into the cloned figure;
    // RelinkClone makes them.
    for (NiSequence* pkSequence : SequencesInMapOrder())
        if (pkSequence)
            pkCopy->AddSequence(static_cast<NiSequence*>(pkSequence->CopyForClone()), false);
    return pkCopy;
}

void NiKeyframeManager::RelinkClone()
{
    NiTimeController::RelinkClone();
    // Runs on the original but binds the copy, after the base class has done its relinking,
    // because BindAll searches from the copy's own target.
    if (NiKeyframeManager* pkCopy = NiDynamicCast<NiKeyframeManager>(FindClone(this)))
        pkCopy->BindAll();
}

void NiKeyframeManager::AfterLoad()
{
    NiTimeController::AfterLoad();
    // Entries were added unbound during reading and linking; the names are looked up now that
    // loading is done.
    BindAll();
}

void NiKeyframeManager::FreeHeldEntries()
{
    for (HeldEntry& kEntry : m_kHeld)
    {
        delete[] kEntry.m_pcName;
        for (char* pcName : kEntry.m_kObjectNames)
            delete[] pcName;
    }
    m_kHeld.clear();
}

bool NiKeyframeManager::ReadFromStream(NiStream& kStream)
{
    if (!NiTimeController::ReadFromStream(kStream))
        return false;
    NiBoundedReader& kIn = kStream.GetInput();
    unsigned int uiCount = 0;
    if (!kIn.ReadUInt32(uiCount) || !kStream.CheckRemaining(uiCount, kSmallestEntryBytes))
        return false;
    const bool bNewLayout = kStream.GetFileVersion() >= kFirstSequenceVersion;
    m_uiEmbeddedLinks = 0;
    FreeHeldEntries();
    for (unsigned int i = 0; i < uiCount; ++i)
    {
        unsigned char ucExternal = 0;
        if (!kIn.ReadUInt8(ucExternal))
            return false;
        char* pcName = nullptr;
        // Older files store a name for each entry, before the external fields or the embedded
        // ones. Newer files store it only for external entries, since an embedded sequence carries
        // its own.
        if (!bNewLayout && !kStream.ReadString(pcName))
            return false;
        if (ucExternal)
        {
            if (bNewLayout && !kStream.ReadString(pcName))
                return false;
            char* pcFileName = nullptr;
            unsigned int uiIndex = 0;
            const bool bRead = kStream.ReadString(pcFileName) && kIn.ReadUInt32(uiIndex);
            NiPointer<NiSequence> spSequence;
            // A name from the file steers a file open: only plain names inside the game's folders.
            if (bRead && IsAcceptableSequenceFile(pcFileName) && g_uiExternalDepth < kMaxExternalDepth)
            {
                ++g_uiExternalDepth;
                spSequence = NiSequence::LoadFromFile(pcFileName, uiIndex, pcName);
                --g_uiExternalDepth;
            }
            // An entry whose file is refused or fails to load is left out and reading goes on;
            // only a failed read of this stream's own fields fails the manager.
            if (spSequence)
            {
                spSequence->SetFileName(pcFileName);
                spSequence->SetFileIndex(uiIndex);
                AddSequence(spSequence, false);
            }
            delete[] pcName;
            delete[] pcFileName;
            if (!bRead)
                return false;
            continue;
        }
        if (bNewLayout)
        {
            // Only the number of links is kept; ResolveLinks later asks the stream for that many
            // sequences.
            kStream.ReadLinkId();
            ++m_uiEmbeddedLinks;
            continue;
        }
        m_kHeld.emplace_back();
        HeldEntry& kEntry = m_kHeld.back();
        // The held entry takes over the name before the next read can fail, so FreeHeldEntries
        // releases it on an early return too.
        kEntry.m_pcName = pcName;
        unsigned int uiObjects = 0;
        if (!kIn.ReadUInt32(kEntry.m_uiRefIndex) || !kStream.ReadLinkId() || !kIn.ReadUInt32(uiObjects) ||
            !kStream.CheckRemaining(uiObjects, kSmallestObjectBytes))
            return false;
        for (unsigned int k = 0; k < uiObjects; ++k)
        {
            char* pcObject = nullptr;
            if (!kStream.ReadString(pcObject))
                return false;
            kEntry.m_kObjectNames.push_back(pcObject);
            kStream.ReadLinkId();
        }
    }
    return !kIn.Failed();
}

void NiKeyframeManager::ResolveLinks(NiStream& kStream)
{
    NiTimeController::ResolveLinks(kStream);
    // A file has either embedded links or held entries, depending on its version, so at most one
    // of these two loops has work for a given load.
    for (unsigned int i = 0; i < m_uiEmbeddedLinks; ++i)
        if (NiSequence* pkSequence =
                static_cast<NiSequence*>(kStream.GetNextLinkedObject(&NiSequence::ms_kTypeRecord)))
            AddSequence(pkSequence, false);
    m_uiEmbeddedLinks = 0;
    for (const HeldEntry& kEntry : m_kHeld)
    {
        // The sequence and AddObject copy the texts, which is why the held strings can be freed
        // afterwards. Text keys come before the controllers because their link id was read first.
        NiPointer<NiSequence> spSequence = new NiSequence(kEntry.m_pcName, 12, 12);
        spSequence->SetReferenceIndex(kEntry.m_uiRefIndex);
        spSequence->SetTextKeys(static_cast<NiTextKeyExtraData*>(
            kStream.GetNextLinkedObject(&NiTextKeyExtraData::ms_kTypeRecord)));
        for (const char* pcObject : kEntry.m_kObjectNames)
            spSequence->AddObject(pcObject, static_cast<NiKeyframeController*>(kStream.GetNextLinkedObject(
                                                &NiKeyframeController::ms_kTypeRecord)));
        AddSequence(spSequence, false);
    }
    FreeHeldEntries();
}

bool NiKeyframeManager::RegisterForSave(NiStream& kStream)
{
    if (!NiTimeController::RegisterForSave(kStream))
        return false;
    for (NiSequence* pkSequence : SequencesInMapOrder())
        if (pkSequence && !pkSequence->GetFileName())
            pkSequence->RegisterForSave(kStream);
    return true;
}

void NiKeyframeManager::WriteToStream(NiStream& kStream)
{
    NiTimeController::WriteToStream(kStream);
    NiBinaryWriter& kOut = kStream.GetOutput();
    // Null entries are counted too, and each is written below as an embedded entry with a null
    // link, so the count matches what follows.
    kOut.WriteUInt32(m_kSequences.GetCount());
    NiTMapIterator pos = m_kSequences.GetFirstPos();
    while (pos)
    {
        const char* pcKey = nullptr;
        NiPointer<NiSequence> spSequence;
        m_kSequences.GetNext(pos, pcKey, spSequence);
        if (spSequence && spSequence->GetFileName())
        {
            kOut.WriteUInt8(1);
            // The map key is saved, and on loading it is given to the sequence as its new name.
            kStream.WriteString(pcKey);
            kStream.WriteString(spSequence->GetFileName());
            kOut.WriteUInt32(spSequence->GetFileIndex());
        }
        else
        {
            kOut.WriteUInt8(0);
            kStream.WriteLinkId(spSequence);
        }
    }
}

bool NiKeyframeManager::EqualTo(const NiObject* pkObject) const
{
    if (!NiTimeController::EqualTo(pkObject))
        return false;
    const NiKeyframeManager* pkOther = static_cast<const NiKeyframeManager*>(pkObject);
    const std::vector<NiSequence*> kMine = SequencesInMapOrder();
    const std::vector<NiSequence*> kTheirs = pkOther->SequencesInMapOrder();
    if (kMine.size() != kTheirs.size())
        return false;
    // Compares by map position. Two null entries match, and a null against a sequence does not.
    for (size_t i = 0; i < kMine.size(); ++i)
        if (!kMine[i] || !kTheirs[i] ? (kMine[i] || kTheirs[i]) : !kMine[i]->EqualTo(kTheirs[i]))
            return false;
    return true;
}
