/*
 * Holds matching lists of object names and keyframe controllers, finds the named objects in a
 * scene tree and plays the controllers on them, fading in from the current pose. The calls build
 * on each other: BindToObjects fills the object list, Prepare attaches the controllers, Start sets
 * the clock, and UpdateTransition then blends two captured poses or drives the controllers.
 * Deactivate detaches the controllers but keeps the bindings. Sequences also come from files, as
 * ready objects or, in older files, rebuilt from chains of extra data and controllers.
 * WriteToStream, ReadFromStream and ResolveLinks share one fixed order of link ids.
 */
#include "libs/engine/anim/sequences/NiSequence.h"

#include "libs/engine/anim/sequences/NiKeyframeManager.h"
#include "libs/engine/anim/sequences/NiSequenceStreamHelper.h"
#include "libs/engine/core/math/NiQuaternion.h"
#include "libs/engine/core/object/NiObjectNET.h"
#include "libs/engine/core/object/NiStringExtraData.h"
#include "libs/engine/core/scene/NiNode.h"
#include "libs/engine/core/stream/NiStream.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

NiImplementTypeRecord(NiSequence, NiObject);

namespace
{

// Files from this version on store sequences as objects of their own; for older ones
// FromLoadedStream goes through ConvertStreamHelper.
constexpr unsigned int kFirstSequenceVersion = NiStream::PackVersion("4.1.0.3");
// An object entry in a file is at least a name length and a link id.
const unsigned int kSmallestEntryBytes = 8;
// One fixed name for all blend sources, so within a manager they share a single map key.
const char kBlendSourceName[] = "TempBlendSource";

// The caller owns the result and frees it with delete[]; null stays null, so "no text" and an
// empty text remain distinct.
char* CopyText(const char* pcText)
{
    if (!pcText)
        return nullptr;
    char* pcCopy = new char[strlen(pcText) + 1];
    strcpy(pcCopy, pcText);
    return pcCopy;
}

// Two nulls are equal, but null and an empty string are not.
bool SameText(const char* pcA, const char* pcB)
{
    return (!pcA || !pcB) ? (!pcA && !pcB) : strcmp(pcA, pcB) == 0;
}

// A sequence read from a file of its own may name targets that live only as long as the file's
// stream; its controllers are bound afresh, so they start without a target.
void ForgetTargets(NiSequence& kSequence)
{
    for (unsigned int i = 0; i < kSequence.GetNumControllers(); ++i)
        if (NiKeyframeController* pkController = kSequence.GetControllerAt(i))
        {
            pkController->SetTarget(nullptr);
            pkController->SetNext(nullptr);
        }
}

} // namespace

NiSequence::NiSequence(const char* pcName, unsigned int uiInitialSize, unsigned int)
    : m_pcName(CopyText(pcName))
    , m_pcFileName(nullptr)
    , m_uiFileIndex(0)
    , m_uiRefIndex(0)
    , m_pkManager(nullptr)
    , m_eState(INACTIVE)
    , m_fActivationTime(0.0f)
    , m_fTimeOffset(0.0f)
    , m_bStartPending(false)
    , m_uiPendingLinks(0)
{
    // Only sets capacity aside; both lists start empty.
    m_kNames.reserve(uiInitialSize);
    m_kControllers.reserve(uiInitialSize);
}

NiSequence::~NiSequence()
{
    FreeNames();
    delete[] m_pcName;
    delete[] m_pcFileName;
}

NiObject* NiSequence::CreateObject()
{
    return new NiSequence;
}

void NiSequence::FreeNames()
{
    for (char* pcName : m_kNames)
        delete[] pcName;
    m_kNames.clear();
}

void NiSequence::SetName(const char* pcName)
{
    // Copies before freeing, so passing the sequence's own current name still works.
    char* pcCopy = CopyText(pcName);
    delete[] m_pcName;
    m_pcName = pcCopy;
}

void NiSequence::SetFileName(const char* pcFileName)
{
    char* pcCopy = CopyText(pcFileName);
    delete[] m_pcFileName;
    m_pcFileName = pcCopy;
}

unsigned int NiSequence::AddObject(const char* pcName, NiKeyframeController* pkController)
{
    // Names and controllers stay in step: index i of both is one animated object.
    const unsigned int uiIndex = GetNumNames();
    m_kNames.push_back(CopyText(pcName));
    // Forces the controller list to the length of the name list, padding with nulls if it was
    // shorter, before the new slot is filled.
    m_kControllers.resize(uiIndex + 1);
    m_kControllers[uiIndex] = pkController;
    return uiIndex;
}

NiPointer<NiSequence> NiSequence::LoadFromFile(const char* pcFileName, unsigned int uiIndex,
                                               const char* pcNewName)
{
    NiStream kStream;
    if (!pcFileName || !kStream.LoadFile(pcFileName))
        return nullptr;
    // The stream is local and ends with this call; the returned smart pointer is what keeps the
    // sequence alive.
    return FromLoadedStream(kStream, uiIndex, pcNewName);
}

NiPointer<NiSequence> NiSequence::FromLoadedStream(const NiStream& kStream, unsigned int uiIndex,
                                                   const char* pcNewName)
{
    NiPointer<NiSequence> spSequence;
    if (kStream.GetFileVersion() >= kFirstSequenceVersion)
    {
        // Here the index counts all objects in the file, so it must name one that is a sequence;
        // any other type fails the load.
        if (uiIndex >= kStream.GetObjectCount())
            return nullptr;
        spSequence = NiDynamicCast<NiSequence>(kStream.GetObjectAt(uiIndex));
        if (!spSequence)
            return nullptr;
    }
    else
    {
        spSequence = ConvertStreamHelper(kStream, uiIndex, pcNewName);
        if (!spSequence)
            return nullptr;
    }
    // Without a new name the sequence keeps the one it had in the file.
    if (pcNewName)
        spSequence->SetName(pcNewName);
    ForgetTargets(*spSequence);
    return spSequence;
}

NiPointer<NiSequence> NiSequence::ConvertStreamHelper(const NiStream& kStream, unsigned int uiIndex,
                                                      const char* pcNewName)
{
    NiSequenceStreamHelper* pkHelper =
        uiIndex < kStream.GetObjectCount()
            ? NiDynamicCast<NiSequenceStreamHelper>(kStream.GetObjectAt(uiIndex))
            : nullptr;
    if (!pkHelper)
        return nullptr;
    NiPointer<NiSequence> spSequence = new NiSequence(pcNewName ? pcNewName : pkHelper->GetName(), 12, 12);
    spSequence->m_uiRefIndex = 0;

    NiPointer<NiExtraData> spExtra = pkHelper->GetExtraData();
    if (NiTextKeyExtraData* pkTextKeys =
            NiDynamicCast<NiTextKeyExtraData>(static_cast<NiExtraData*>(spExtra)))
    {
        // Text keys are optional and are recognised only at the head of the chain. They are cut
        // off so that the sequence does not hold the name strings linked behind them.
        spSequence->m_spTextKeys = pkTextKeys;
        spExtra = pkTextKeys->GetNext();
        pkTextKeys->SetNext(nullptr);
    }
    NiPointer<NiTimeController> spController = pkHelper->GetFirstController();
    while (spExtra)
    {
        // One string per object; anything else (or a chain that ran out of controllers) gives
        // an entry that can never bind, so the mismatch shows at binding.
        NiStringExtraData* pkName = NiDynamicCast<NiStringExtraData>(static_cast<NiExtraData*>(spExtra));
        NiKeyframeController* pkKeyframe =
            NiDynamicCast<NiKeyframeController>(static_cast<NiTimeController*>(spController));
        // Names and controllers are paired by position: the strings "A", "B" with controllers K1,
        // K2 give the entries A/K1 and B/K2. Controllers left over when the strings end are
        // ignored.
        spSequence->AddObject(pkName ? pkName->GetValue() : nullptr, pkKeyframe);
        // The next link is held before the current one is cut, since the chain's own reference may
        // be all that keeps the rest alive. The controller chain below is handled the same way.
        NiPointer<NiExtraData> spNextExtra = spExtra->GetNext();
        spExtra->SetNext(nullptr);
        spExtra = spNextExtra;
        if (spController)
        {
            NiPointer<NiTimeController> spNextController = spController->GetNext();
            spController->SetNext(nullptr);
            spController = spNextController;
        }
    }
    return spSequence;
}

// Walks the tree depth first, parent before children, and matches names strictly in list order;
// uiNext is the name now sought and is shared by the whole recursion. With the names A, B, a tree
// that visits B before A binds only A and returns false. Callers start uiNext at 0.
bool NiSequence::BindToObjects(NiAVObject* pkObject, unsigned int& uiNext)
{
    const unsigned int uiCount = GetNumNames();
    // A sequence without names counts as bound, even with a null object.
    if (uiNext >= uiCount)
        return true;
    if (!pkObject)
        return false;
    const char* pcName = pkObject->GetName();
    // One object takes at most one name, so a name listed twice needs two objects. A null name
    // never matches and blocks all the names after it.
    if (pcName && m_kNames[uiNext] && strcmp(pcName, m_kNames[uiNext]) == 0)
    {
        if (m_kObjects.size() <= uiNext)
            m_kObjects.resize(uiNext + 1, nullptr);
        m_kObjects[uiNext] = pkObject;
        ++uiNext;
    }
    if (uiNext == uiCount)
        return true;
    if (NiNode* pkNode = NiDynamicCast<NiNode>(pkObject))
    {
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i)
        {
            NiAVObject* pkChild = pkNode->GetAt(i);
            if (pkChild && BindToObjects(pkChild, uiNext))
                return true;
        }
    }
    // The subtree ran out before the names did. Matches made so far stay in the object list, and
    // the caller goes on with the next sibling.
    return false;
}

void NiSequence::AttachControllers(int iPriority)
{
    NiObjectNET* pkManagerTarget = m_pkManager ? m_pkManager->GetTarget() : nullptr;
    // After a partial binding the object list is shorter than the controller list; controllers
    // past its end stay unattached.
    const unsigned int uiCount = std::min(GetNumControllers(), static_cast<unsigned int>(m_kObjects.size()));
    for (unsigned int i = 0; i < uiCount; ++i)
    {
        NiKeyframeController* pkController = m_kControllers[i];
        NiAVObject* pkObject = m_kObjects[i];
        if (!pkController || !pkObject)
            continue;
        pkController->AttachToTarget(pkObject);
        pkController->SetPriority(iPriority);
        // The controller is left inactive; DriveController turns it on just for the length of its
        // own call.
        pkController->Deactivate();
        // Without a manager the target is null and cannot equal a bound object, so m_pkManager is
        // not touched in the rest of the test.
        if (pkObject == pkManagerTarget && m_pkManager->GetTarget()->GetFirstController() == pkController)
        {
            // On the manager's own object the controller runs right behind the manager.
            NiPointer<NiKeyframeController> spKeep = pkController;
            pkObject->RemoveController(pkController);
            // The manager's old successor must be taken over before the manager is pointed at the
            // controller, or the rest of the chain would be lost: C, M, X becomes M, C, X.
            pkController->SetNext(m_pkManager->GetNext());
            m_pkManager->SetNext(pkController);
        }
    }
}

void NiSequence::Prepare(int iPriority)
{
    AttachControllers(iPriority);
}

void NiSequence::Start(const char* pcTextKey, float fTime)
{
    // Dropping the old partner makes the next update begin a new fade from whatever pose the
    // figure then has.
    m_spPartner = nullptr;
    // The controller at the reference index supplies the frequency and phase for the text key; if
    // there is none, 1 and 0 are used.
    const NiKeyframeController* pkReference = GetControllerAt(m_uiRefIndex);
    const float fFrequency = pkReference ? pkReference->GetFrequency() : 1.0f;
    const float fPhase = pkReference ? pkReference->GetPhase() : 0.0f;
    float fKeyTime = 0.0f;
    if (pcTextKey && m_spTextKeys)
    {
        // An unknown text key leaves the key time at 0, the same as passing no key.
        if (const NiTextKeyExtraData::TextKey* pkKey = m_spTextKeys->FindKey(pcTextKey))
            fKeyTime = (pkKey->m_fTime - fPhase) / fFrequency;
    }
    m_fActivationTime = fTime;
    m_eState = STARTED;
    m_bStartPending = true;
    // Added to the update time, this gives the sequence's own time. With frequency 1, phase 0, a
    // key at 0.5 and a start at 10, the offset is -9.5, so time 10 plays 0.5 and time 12 plays
    // 2.5.
    m_fTimeOffset = fKeyTime / fFrequency - fTime;
}

void NiSequence::UpdateTransition(float fTime)
{
    // Until a partner exists the fade would begin now, so the first update decides where the fade
    // window opens.
    const float fFrom = m_spPartner ? m_spPartner->m_fActivationTime : fTime;
    const float fTo = m_fActivationTime;
    // Reached when time steps back to before the fade began; the partner shares this sequence's
    // controllers and drives them with its own offset.
    if (fTime < fFrom)
    {
        if (m_spPartner)
            m_spPartner->DriveAll(m_spPartner->m_fTimeOffset + fTime);
        return;
    }
    // If the first update already lies past the start time, the fade is skipped and the sequence
    // plays at once.
    if (fTime <= fTo)
    {
        if (m_bStartPending)
        {
            NiPointer<NiSequence> spSource = new NiSequence(kBlendSourceName, 12, 12);
            // The source borrows the same controllers in the same order, so entry i of both pose
            // lists belongs to the same object.
            spSource->m_kControllers = m_kControllers;
            // This state keeps the manager's update from running the source as a sequence of its
            // own.
            spSource->m_eState = BLEND_SOURCE;
            spSource->m_fActivationTime = fTime;
            if (m_pkManager)
                m_pkManager->AddSequence(spSource, false);
            m_spPartner = spSource;
            // The current pose must be captured first, because CapturePoseAt moves the objects
            // into the sequence's pose at its start time.
            spSource->CapturePose();
            CapturePoseAt(m_fTimeOffset + fTo);
            m_bStartPending = false;
        }
        const float fWindow = fTo - fFrom;
        // Guards the division when the fade has no length; the objects then stay in the start pose
        // that CapturePoseAt left. For a fade opened at 8 with a start at 10, time 9 gives weight
        // 0.5, and the first update gives 0, which puts the old pose back.
        if (fWindow > 0.00001f)
            BlendPoses((fTime - fFrom) / fWindow);
        return;
    }
    DriveAll(m_fTimeOffset + fTime);
}

void NiSequence::DriveAll(float fTime)
{
    for (unsigned int i = 0; i < GetNumControllers(); ++i)
        DriveController(fTime, i);
}

void NiSequence::DriveController(float fTime, unsigned int i)
{
    NiKeyframeController* pkController = GetControllerAt(i);
    if (!pkController || !pkController->GetTarget())
        return;
    // Finds the highest priority among the keyframe controllers on the same object. With
    // priorities 0 and 2 only the second is driven; controllers of equal priority all pass.
    int iHighest = INT_MIN;
    for (NiTimeController* pkOther = pkController->GetTarget()->GetFirstController(); pkOther;
         pkOther = pkOther->GetNext())
    {
        if (NiKeyframeController* pkKeyframe = NiDynamicCast<NiKeyframeController>(pkOther))
            iHighest = std::max(iHighest, pkKeyframe->GetPriority());
    }
    if (pkController->GetPriority() < iHighest)
        return;
    // Active only around this one call, so the controller does not stay switched on between
    // updates.
    pkController->SetActive(true);
    pkController->SetDriven(true);
    pkController->AnimateTarget(fTime);
    pkController->SetActive(false);
}

void NiSequence::CapturePose()
{
    m_kPoses.clear();
    for (unsigned int i = 0; i < GetNumControllers(); ++i)
    {
        NiKeyframeController* pkController = GetControllerAt(i);
        NiAVObject* pkTarget = pkController ? NiDynamicCast<NiAVObject>(pkController->GetTarget()) : nullptr;
        // Controllers without a scene object leave no entry, so a pose's index can be lower than
        // its controller's. CapturePoseAt skips the same ones, which keeps the two lists aligned.
        if (!pkTarget)
            continue;
        m_kPoses.push_back(
            Pose{pkTarget, pkTarget->GetRotate(), pkTarget->GetTranslate(), pkTarget->GetScale()});
    }
}

void NiSequence::CapturePoseAt(float fTime)
{
    m_kPoses.clear();
    for (unsigned int i = 0; i < GetNumControllers(); ++i)
    {
        // Posing the object is a side effect that stays: afterwards each driven object stands in
        // the pose for fTime until a blend overwrites it.
        DriveController(fTime, i);
        NiKeyframeController* pkController = GetControllerAt(i);
        NiAVObject* pkTarget = pkController ? NiDynamicCast<NiAVObject>(pkController->GetTarget()) : nullptr;
        if (!pkTarget)
            continue;
        m_kPoses.push_back(
            Pose{pkTarget, pkTarget->GetRotate(), pkTarget->GetTranslate(), pkTarget->GetScale()});
    }
}

void NiSequence::BlendPoses(float fWeight)
{
    if (!m_spPartner)
        return;
    const std::vector<Pose>& kFrom = m_spPartner->m_kPoses;
    const size_t uiCount = std::min(kFrom.size(), m_kPoses.size());
    for (size_t i = 0; i < uiCount; ++i)
    {
        const Pose& kA = kFrom[i];
        const Pose& kB = m_kPoses[i];
        NiQuaternion kQA, kQB;
        kQA.FromRotation(kA.m_kRotate);
        kQB.FromRotation(kB.m_kRotate);
        // A quaternion and its negative are the same rotation; flipping one when the dot product
        // is negative makes the blend turn the shorter way.
        if (kQA.Dot(kQB) < 0.0f)
            kQA = -kQA;
        const NiQuaternion kQ = NiQuaternion::FastSlerp(fWeight, kQA, kQB);
        NiMatrix3 kRotate;
        kQ.ToRotation(kRotate);
        kB.m_pkTarget->SetRotate(kRotate);
        // Weight 0 gives the partner's pose and 1 this sequence's: at 0.25, a move from 0 to 8
        // gives 2.
        kB.m_pkTarget->SetTranslate((1.0f - fWeight) * kA.m_kTranslate + fWeight * kB.m_kTranslate);
        kB.m_pkTarget->SetScale(std::fabs((1.0f - fWeight) * kA.m_fScale + fWeight * kB.m_fScale));
    }
}

bool NiSequence::Deactivate()
{
    // The state and the object list are left as they are, so the controllers can be attached again
    // without a new search. The manager sets the state to inactive.
    const unsigned int uiCount = std::min(GetNumControllers(), static_cast<unsigned int>(m_kObjects.size()));
    for (unsigned int i = 0; i < uiCount; ++i)
    {
        NiKeyframeController* pkController = m_kControllers[i];
        if (pkController && m_kObjects[i])
            pkController->AttachToTarget(nullptr);
    }
    return true;
}

NiObject* NiSequence::CopyForClone()
{
    const char* pcName = m_pcName ? m_pcName : "";
    std::vector<char> kName(pcName, pcName + strlen(pcName));
    // In this mode the copy's name gets a trailing mark, so "Walk" becomes "Walk$".
    if (NiObjectNET::GetCloneNameMode() == 2)
        kName.push_back('$');
    kName.push_back('\0');
    NiSequence* pkCopy = new NiSequence(kName.data(), 12, 12);
    pkCopy->SetFileName(m_pcFileName);
    pkCopy->m_uiFileIndex = m_uiFileIndex;
    pkCopy->m_uiRefIndex = m_uiRefIndex;
    // Text keys are shared with the original, while each controller below is copied. Bindings,
    // manager and play state are not carried over, so the copy starts inactive and unbound.
    pkCopy->m_spTextKeys = m_spTextKeys;
    for (unsigned int i = 0; i < GetNumControllers(); ++i)
    {
        NiKeyframeController* pkController = GetControllerAt(i);
        NiKeyframeController* pkCopyController =
            pkController ? static_cast<NiKeyframeController*>(pkController->CopyForClone()) : nullptr;
        pkCopy->AddObject(GetNameAt(i), pkCopyController);
    }
    return pkCopy;
}

bool NiSequence::ReadFromStream(NiStream& kStream)
{
    NiObject::ReadFromStream(kStream);
    NiBoundedReader& kIn = kStream.GetInput();
    // Frees the name from an earlier read and nulls the pointer, so a failed read cannot leave it
    // pointing at freed memory.
    delete[] m_pcName;
    m_pcName = nullptr;
    if (!kStream.ReadString(m_pcName) || !kIn.ReadUInt32(m_uiRefIndex))
        return false;
    kStream.ReadLinkId();
    unsigned int uiCount = 0;
    // The count is checked against the bytes left before memory is reserved for it: 1000 entries
    // need at least 8000 bytes.
    if (!kIn.ReadUInt32(uiCount) || !kStream.CheckRemaining(uiCount, kSmallestEntryBytes))
        return false;
    FreeNames();
    m_kNames.reserve(uiCount);
    for (unsigned int i = 0; i < uiCount; ++i)
    {
        char* pcName = nullptr;
        if (!kStream.ReadString(pcName))
            return false;
        // The list takes ownership of the string that was read; FreeNames releases it.
        m_kNames.push_back(pcName);
        kStream.ReadLinkId();
    }
    m_uiPendingLinks = uiCount;
    return !kIn.Failed();
}

void NiSequence::ResolveLinks(NiStream& kStream)
{
    NiObject::ResolveLinks(kStream);
    // Links are fetched in the order their ids were read: text keys first, then one controller per
    // name.
    m_spTextKeys =
        static_cast<NiTextKeyExtraData*>(kStream.GetNextLinkedObject(&NiTextKeyExtraData::ms_kTypeRecord));
    // Sized by the names, so both lists match even where a link turns out to be null.
    m_kControllers.assign(GetNumNames(), nullptr);
    for (unsigned int i = 0; i < m_uiPendingLinks && i < GetNumNames(); ++i)
        m_kControllers[i] = static_cast<NiKeyframeController*>(
            kStream.GetNextLinkedObject(&NiKeyframeController::ms_kTypeRecord));
    m_uiPendingLinks = 0;
}

bool NiSequence::RegisterForSave(NiStream& kStream)
{
    if (!NiObject::RegisterForSave(kStream))
        return false;
    // The text keys and controllers are registered as well, because WriteToStream refers to them
    // by link id only.
    if (m_spTextKeys)
        m_spTextKeys->RegisterForSave(kStream);
    for (const NiPointer<NiKeyframeController>& spController : m_kControllers)
        if (spController)
            spController->RegisterForSave(kStream);
    return true;
}

void NiSequence::WriteToStream(NiStream& kStream)
{
    NiObject::WriteToStream(kStream);
    NiBinaryWriter& kOut = kStream.GetOutput();
    kStream.WriteString(m_pcName);
    kOut.WriteUInt32(m_uiRefIndex);
    kStream.WriteLinkId(m_spTextKeys);
    // One count for both lists: they are kept in step, so every name meets its controller.
    const unsigned int uiCount = GetNumNames();
    kOut.WriteUInt32(uiCount);
    for (unsigned int i = 0; i < uiCount; ++i)
    {
        kStream.WriteString(m_kNames[i]);
        kStream.WriteLinkId(GetControllerAt(i));
    }
}

bool NiSequence::EqualTo(const NiObject* pkObject) const
{
    if (!NiObject::EqualTo(pkObject))
        return false;
    // The cast relies on the base comparison above having turned away objects of another type.
    const NiSequence* pkOther = static_cast<const NiSequence*>(pkObject);
    if (!SameText(m_pcName, pkOther->m_pcName) || !SameText(m_pcFileName, pkOther->m_pcFileName) ||
        m_uiFileIndex != pkOther->m_uiFileIndex || m_uiRefIndex != pkOther->m_uiRefIndex)
        return false;
    // If either side has no text keys, the two differ only when the other side has some; otherwise
    // the contents are compared. The controllers below follow the same pattern.
    if (!m_spTextKeys || !pkOther->m_spTextKeys ? (m_spTextKeys || pkOther->m_spTextKeys)
                                                : !m_spTextKeys->EqualTo(pkOther->m_spTextKeys))
        return false;
    if (GetNumNames() != pkOther->GetNumNames() || GetNumControllers() != pkOther->GetNumControllers())
        return false;
    for (unsigned int i = 0; i < GetNumNames(); ++i)
    {
        if (!SameText(GetNameAt(i), pkOther->GetNameAt(i)))
            return false;
        const NiKeyframeController* pkA = GetControllerAt(i);
        const NiKeyframeController* pkB = pkOther->GetControllerAt(i);
        if (!pkA || !pkB ? (pkA || pkB) : !pkA->EqualTo(pkB))
            return false;
    }
    return true;
}
