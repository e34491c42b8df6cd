/*
 * Switches a figure between detail levels by setting flag bits on bones and shapes and swapping
 * the shapes' skin instances. SetLOD does the switching from three lists: bone groups and skin
 * groups indexed by level, and the managed shapes. The lists are filled by the Add methods, by
 * ResolveLinks from the ids ReadFromStream queued, or by RelinkClone for a copy. Loading and
 * cloning first store only the level number, and ApplyStoredLOD puts it into force once the lists
 * are complete. Reading, resolving and writing must keep the same order of groups and links.
 */
#include "libs/engine/anim/controllers/NiBoneLODController.h"

#include <cstring>

#include "libs/engine/core/containers/NiTMap.h"
#include "libs/engine/core/geometry/NiGeometry.h"
#include "libs/engine/core/object/NiViewerStrings.h"
#include "libs/engine/core/scene/NiNode.h"
#include "libs/engine/core/stream/NiStream.h"

NiImplementTypeRecord(NiBoneLODController, NiTimeController);

namespace
{

// Gives the clone of an object if the current cloning made one, otherwise the object itself, so a
// copied controller still refers to bones or shapes outside the cloned part. The cast relies on a
// clone having the class of its original.
template <class T>
T* ClonedOrSame(T* pkObject)
{
    NiObject* pkCopy = NiObject::FindClone(pkObject);
    return pkCopy ? static_cast<T*>(pkCopy) : pkObject;
}

// Clears first and sets second, so a bit named in both arguments ends up set, and bits in neither
// are kept. Flags 0x0007 with 0x0008 to set and 0x0002 to clear become 0x000D.
void SetFlagBits(NiAVObject* pkObject, unsigned short usSet, unsigned short usClear)
{
    pkObject->SetFlags(static_cast<unsigned short>((pkObject->GetFlags() & ~usClear) | usSet));
}

} // namespace

// With no levels SetLOD returns at once, so a new controller touches nothing until a level count
// is set or read.
NiBoneLODController::NiBoneLODController()
    : m_iLOD(-1)
    , m_uiNumLODs(0)
{
}

NiBoneLODController::~NiBoneLODController()
{
    ReleaseLODData();
}

NiObject* NiBoneLODController::CreateObject()
{
    return new NiBoneLODController;
}

// Makes the level's set on first use; levels skipped on the way stay null, which is why each loop
// over the groups tests for null. It relies on GetAt giving null for a level past the end.
NiBoneLODController::BoneSet* NiBoneLODController::BoneGroupAt(unsigned int uiLevel)
{
    BoneSet* pkSet = m_kBoneGroups.GetAt(uiLevel);
    if (!pkSet)
    {
        pkSet = new BoneSet;
        m_kBoneGroups.StoreAtGrowing(uiLevel, pkSet);
    }
    return pkSet;
}

NiBoneLODController::SkinSet* NiBoneLODController::SkinGroupAt(unsigned int uiLevel)
{
    SkinSet* pkSet = m_kSkinGroups.GetAt(uiLevel);
    if (!pkSet)
    {
        pkSet = new SkinSet;
        m_kSkinGroups.StoreAtGrowing(uiLevel, pkSet);
    }
    return pkSet;
}

// Null bones are dropped here, so the loops over a set can use its pointers without a test.
// AddSkinRecord and AddShape do the same for shapes, but a record's skin instance may be null.
void NiBoneLODController::AddBone(unsigned int uiLevel, NiAVObject* pkBone)
{
    if (pkBone)
        BoneGroupAt(uiLevel)->push_back(pkBone);
}

void NiBoneLODController::AddSkinRecord(unsigned int uiLevel, NiGeometry* pkShape,
                                        NiSkinInstance* pkSkinInstance)
{
    if (pkShape)
        SkinGroupAt(uiLevel)->push_back(SkinRecord{pkShape, pkSkinInstance});
}

void NiBoneLODController::AddShape(NiGeometry* pkShape)
{
    if (pkShape)
        m_kShapes.push_back(pkShape);
}

// Deletes the sets, not the bones and shapes they point to; a skin record's smart pointer lets go
// of its skin instance. The level and level count are kept, because RelinkClone calls this on the
// copy and then applies its stored level.
void NiBoneLODController::ReleaseLODData()
{
    for (unsigned int i = 0; i < m_kBoneGroups.GetSize(); ++i)
        delete m_kBoneGroups.GetAt(i);
    for (unsigned int i = 0; i < m_kSkinGroups.GetSize(); ++i)
        delete m_kSkinGroups.GetAt(i);
    m_kBoneGroups.RemoveAll();
    m_kSkinGroups.RemoveAll();
    m_kShapes.clear();
}

void NiBoneLODController::SetLOD(int iLOD)
{
    // The test for -1 comes before the cast to unsigned, since -1 cast would look like a huge
    // level. With 3 levels, -1 to 2 are accepted and 3 is refused.
    if (m_uiNumLODs == 0 || iLOD == m_iLOD || iLOD < -1 ||
        (iLOD >= 0 && static_cast<unsigned int>(iLOD) >= m_uiNumLODs))
        return;

    // Bones of the level's group and every coarser one are updated; finer-only bones are not.
    for (unsigned int i = 0; i < m_kBoneGroups.GetSize(); ++i)
    {
        const BoneSet* pkSet = m_kBoneGroups.GetAt(i);
        if (!pkSet)
            continue;
        // With level 1 of 3, groups 1 and 2 gain the bit and group 0 loses it; with -1 every group
        // loses it. A bone listed in several groups is left with what the last of them decides.
        const bool bUpdated = iLOD >= 0 && i >= static_cast<unsigned int>(iLOD);
        for (NiAVObject* pkBone : *pkSet)
        {
            if (bUpdated)
                SetFlagBits(pkBone, NiAVObject::SELECTIVE_UPDATE, 0);
            else
                SetFlagBits(pkBone, 0, NiAVObject::SELECTIVE_UPDATE);
        }
    }

    // Remembers the shapes shown by this level, so that the pass over the managed shapes hides
    // just the rest. A shape that is in a skin group but not in the managed list is shown here but
    // not hidden by a later level.
    NiTMap<const NiGeometry*, bool> kShown;
    const SkinSet* pkSkins = iLOD >= 0 ? m_kSkinGroups.GetAt(static_cast<unsigned int>(iLOD)) : nullptr;
    if (pkSkins)
    {
        for (const SkinRecord& kRecord : *pkSkins)
        {
            SetFlagBits(kRecord.m_pkShape, NiAVObject::SELECTIVE_UPDATE, NiAVObject::APP_CULLED_MASK);
            kRecord.m_pkShape->SetSkinInstance(kRecord.m_spSkinInstance);
            kShown.SetAt(kRecord.m_pkShape, true);
        }
    }
    for (NiGeometry* pkShape : m_kShapes)
    {
        bool bShown = false;
        if (!kShown.GetAt(pkShape, bShown))
            SetFlagBits(pkShape, NiAVObject::APP_CULLED_MASK, NiAVObject::SELECTIVE_UPDATE);
    }
    m_iLOD = iLOD;
}

void NiBoneLODController::ApplyStoredLOD()
{
    const int iLOD = m_iLOD;
    // SetLOD ignores a level equal to m_iLOD, so the stored number must be moved aside or it would
    // not be applied. A stored 2 becomes -1 and then goes through SetLOD as a real change. If
    // SetLOD refuses the number, the level stays -1; a stored -1 changes no flags.
    m_iLOD = -1;
    SetLOD(iLOD);
}

// The level can be applied only now, as it needs the bone and shape pointers that ResolveLinks
// fills in.
void NiBoneLODController::AfterLoad()
{
    NiTimeController::AfterLoad();
    ApplyStoredLOD();
}

bool NiBoneLODController::IsTargetTypeValid() const
{
    return NiIsKindOf<NiNode>(m_pTarget);
}

// Copies only the numbers. The lists wait for RelinkClone, which looks up the clones of the bones
// and shapes.
NiObject* NiBoneLODController::CopyForClone()
{
    NiBoneLODController* pkCopy = new NiBoneLODController;
    CopyMembers(pkCopy);
    pkCopy->m_iLOD = m_iLOD;
    pkCopy->m_uiNumLODs = m_uiNumLODs;
    return pkCopy;
}

// Runs on the original and fills the lists of its copy, found through FindClone. Null groups are
// skipped, yet later groups keep their level because the index is passed on.
void NiBoneLODController::RelinkClone()
{
    NiTimeController::RelinkClone();
    NiBoneLODController* pkCopy = NiDynamicCast<NiBoneLODController>(FindClone(this));
    if (!pkCopy)
        return;
    pkCopy->ReleaseLODData();
    for (unsigned int i = 0; i < m_kBoneGroups.GetSize(); ++i)
    {
        const BoneSet* pkSet = m_kBoneGroups.GetAt(i);
        if (!pkSet)
            continue;
        BoneSet* pkCopySet = pkCopy->BoneGroupAt(i);
        for (NiAVObject* pkBone : *pkSet)
            pkCopySet->push_back(ClonedOrSame(pkBone));
    }
    for (unsigned int i = 0; i < m_kSkinGroups.GetSize(); ++i)
    {
        const SkinSet* pkSet = m_kSkinGroups.GetAt(i);
        if (!pkSet)
            continue;
        SkinSet* pkCopySet = pkCopy->SkinGroupAt(i);
        for (const SkinRecord& kRecord : *pkSet)
        {
            // Each record gets its own copy of the skin instance, so the copied figure does not
            // share it with the original. Two records that share one instance end up with two
            // copies.
            NiSkinInstance* pkSkin =
                kRecord.m_spSkinInstance
                    ? static_cast<NiSkinInstance*>(kRecord.m_spSkinInstance->CopyForClone())
                    : nullptr;
            pkCopySet->push_back(SkinRecord{ClonedOrSame(kRecord.m_pkShape), pkSkin});
        }
    }
    for (NiGeometry* pkShape : m_kShapes)
        pkCopy->m_kShapes.push_back(ClonedOrSame(pkShape));
    // Must come last, as SetLOD walks the lists filled above.
    pkCopy->ApplyStoredLOD();
}

// --- Scene file ---

bool NiBoneLODController::ReadFromStream(NiStream& kStream)
{
    if (!NiTimeController::ReadFromStream(kStream))
        return false;
    NiBoundedReader& kIn = kStream.GetInput();
    unsigned int uiGroups = 0;
    if (!kIn.ReadInt32(m_iLOD) || !kIn.ReadUInt32(m_uiNumLODs))
        return false;

    // Each group holds at least its count, each bone one id, each skin record two.
    if (!kIn.ReadUInt32(uiGroups) || !kStream.CheckRemaining(uiGroups, 4))
        return false;
    // Counts and ids are queued here and taken back in the same order by ResolveLinks. Each count
    // is checked against the bytes left before it is queued or drives a loop.
    kStream.AddLinkCount(uiGroups);
    for (unsigned int i = 0; i < uiGroups; ++i)
    {
        unsigned int uiCount = 0;
        if (!kIn.ReadUInt32(uiCount) || !kStream.CheckRemaining(uiCount, 4))
            return false;
        kStream.AddLinkCount(uiCount);
        for (unsigned int k = 0; k < uiCount; ++k)
            kStream.ReadLinkId();
    }

    if (!kIn.ReadUInt32(uiGroups) || !kStream.CheckRemaining(uiGroups, 4))
        return false;
    kStream.AddLinkCount(uiGroups);
    for (unsigned int i = 0; i < uiGroups; ++i)
    {
        unsigned int uiCount = 0;
        // A record is two 4-byte ids, shape then skin instance, hence 8 bytes each and twice the
        // count in the loop: 3 records need 24 bytes and give 6 ids.
        if (!kIn.ReadUInt32(uiCount) || !kStream.CheckRemaining(uiCount, 8))
            return false;
        kStream.AddLinkCount(uiCount);
        for (unsigned int k = 0; k < 2 * uiCount; ++k)
            kStream.ReadLinkId();
    }

    return kStream.ReadLinkIdList() && !kIn.Failed();
}

void NiBoneLODController::ResolveLinks(NiStream& kStream)
{
    NiTimeController::ResolveLinks(kStream);
    // Starts from empty lists, because the Add methods only append.
    ReleaseLODData();

    const unsigned int uiBoneGroups = kStream.GetNextLinkCount();
    for (unsigned int i = 0; i < uiBoneGroups; ++i)
    {
        // A count of zero makes no set, so that level stays null. Null links are dropped by
        // AddBone, so a set may hold fewer bones than its count.
        const unsigned int uiCount = kStream.GetNextLinkCount();
        if (uiCount)
            BoneGroupAt(i)->reserve(uiCount);
        for (unsigned int k = 0; k < uiCount; ++k)
            AddBone(i, static_cast<NiAVObject*>(kStream.GetNextLinkedObject(&NiAVObject::ms_kTypeRecord)));
    }
    // Empty groups at the end still count.
    if (uiBoneGroups > m_kBoneGroups.GetSize())
        m_kBoneGroups.StoreAtGrowing(uiBoneGroups - 1, nullptr);

    const unsigned int uiSkinGroups = kStream.GetNextLinkCount();
    for (unsigned int i = 0; i < uiSkinGroups; ++i)
    {
        const unsigned int uiCount = kStream.GetNextLinkCount();
        if (uiCount)
            SkinGroupAt(i)->reserve(uiCount);
        // Both links are taken even if the shape turns out null; skipping one would shift every
        // link after it.
        for (unsigned int k = 0; k < uiCount; ++k)
        {
            NiGeometry* pkShape =
                static_cast<NiGeometry*>(kStream.GetNextLinkedObject(&NiGeometry::ms_kTypeRecord));
            NiSkinInstance* pkSkin =
                static_cast<NiSkinInstance*>(kStream.GetNextLinkedObject(&NiSkinInstance::ms_kTypeRecord));
            // A shape shown with a skin instance must have the vertices its weights name.
            if (pkShape && pkSkin && pkShape->GetModelData())
                pkSkin->RequireVertexCount(kStream, pkShape->GetModelData()->GetVertexCount());
            AddSkinRecord(i, pkShape, pkSkin);
        }
    }
    // The subtraction cannot wrap, since a count above the current size is at least 1. Counts of
    // 2, 0, 0 leave one stored group, and storing null at index 2 restores the three.
    if (uiSkinGroups > m_kSkinGroups.GetSize())
        m_kSkinGroups.StoreAtGrowing(uiSkinGroups - 1, nullptr);

    const unsigned int uiShapes = kStream.GetNextLinkCount();
    m_kShapes.reserve(uiShapes);
    for (unsigned int k = 0; k < uiShapes; ++k)
        AddShape(static_cast<NiGeometry*>(kStream.GetNextLinkedObject(&NiGeometry::ms_kTypeRecord)));
}

// Lists the raw pointers only; skin instances are held by smart pointers and are left out. A shape
// in several groups appears once for each.
void NiBoneLODController::GetUnheldLinks(std::vector<const NiObject*>& kLinks) const
{
    for (unsigned int i = 0; i < m_kBoneGroups.GetSize(); ++i)
        if (const BoneSet* pkSet = m_kBoneGroups.GetAt(i))
            kLinks.insert(kLinks.end(), pkSet->begin(), pkSet->end());
    for (unsigned int i = 0; i < m_kSkinGroups.GetSize(); ++i)
        if (const SkinSet* pkSet = m_kSkinGroups.GetAt(i))
            for (const SkinRecord& kRecord : *pkSet)
                kLinks.push_back(kRecord.m_pkShape);
    kLinks.insert(kLinks.end(), m_kShapes.begin(), m_kShapes.end());
}

bool NiBoneLODController::RegisterForSave(NiStream& kStream)
{
    if (!NiTimeController::RegisterForSave(kStream))
        return false;
    // The skin instances of every level are registered, not just those in use, because
    // WriteToStream writes a link to each of them.
    for (unsigned int i = 0; i < m_kSkinGroups.GetSize(); ++i)
    {
        const SkinSet* pkSet = m_kSkinGroups.GetAt(i);
        if (!pkSet)
            continue;
        for (const SkinRecord& kRecord : *pkSet)
            if (kRecord.m_spSkinInstance)
                kRecord.m_spSkinInstance->RegisterForSave(kStream);
    }
    return true;
}

void NiBoneLODController::WriteToStream(NiStream& kStream)
{
    NiTimeController::WriteToStream(kStream);
    NiBinaryWriter& kOut = kStream.GetOutput();
    kOut.WriteInt32(m_iLOD);
    kOut.WriteUInt32(m_uiNumLODs);

    kOut.WriteUInt32(m_kBoneGroups.GetSize());
    for (unsigned int i = 0; i < m_kBoneGroups.GetSize(); ++i)
    {
        const BoneSet* pkSet = m_kBoneGroups.GetAt(i);
        // A null group is written as a count of 0 rather than left out, so the groups after it
        // keep their level when read back.
        kOut.WriteUInt32(pkSet ? static_cast<unsigned int>(pkSet->size()) : 0);
        if (pkSet)
            for (NiAVObject* pkBone : *pkSet)
                kStream.WriteLinkId(pkBone);
    }

    kOut.WriteUInt32(m_kSkinGroups.GetSize());
    for (unsigned int i = 0; i < m_kSkinGroups.GetSize(); ++i)
    {
        const SkinSet* pkSet = m_kSkinGroups.GetAt(i);
        kOut.WriteUInt32(pkSet ? static_cast<unsigned int>(pkSet->size()) : 0);
        if (pkSet)
        {
            for (const SkinRecord& kRecord : *pkSet)
            {
                kStream.WriteLinkId(kRecord.m_pkShape);
                kStream.WriteLinkId(kRecord.m_spSkinInstance);
            }
        }
    }

    kOut.WriteUInt32(static_cast<unsigned int>(m_kShapes.size()));
    for (NiGeometry* pkShape : m_kShapes)
        kStream.WriteLinkId(pkShape);
}

bool NiBoneLODController::EqualTo(const NiObject* pkObject) const
{
    if (!NiTimeController::EqualTo(pkObject))
        return false;
    const NiBoneLODController* pkOther = static_cast<const NiBoneLODController*>(pkObject);
    // Equal sizes are required first, as the loops below index both controllers with this one's
    // bounds.
    if (m_iLOD != pkOther->m_iLOD || m_uiNumLODs != pkOther->m_uiNumLODs ||
        m_kBoneGroups.GetSize() != pkOther->m_kBoneGroups.GetSize() ||
        m_kSkinGroups.GetSize() != pkOther->m_kSkinGroups.GetSize() ||
        m_kShapes.size() != pkOther->m_kShapes.size())
        return false;
    const auto bSame = [](const NiObject* pkA, const NiObject* pkB)
    { return (!pkA || !pkB) ? (!pkA && !pkB) : pkA->EqualTo(pkB); };
    // Bones and shapes live elsewhere in the scene (the controller's own target may be one):
    // they compare by class and name, so a comparison never comes back round to this one.
    const auto bSameLink = [](const NiObjectNET* pkA, const NiObjectNET* pkB)
    {
        if (!pkA || !pkB)
            return !pkA && !pkB;
        const char* pcA = pkA->GetName();
        const char* pcB = pkB->GetName();
        return pkA->GetTypeRecord() == pkB->GetTypeRecord() &&
               ((!pcA || !pcB) ? (!pcA && !pcB) : strcmp(pcA, pcB) == 0);
    };

    for (unsigned int i = 0; i < m_kBoneGroups.GetSize(); ++i)
    {
        const BoneSet* pkA = m_kBoneGroups.GetAt(i);
        const BoneSet* pkB = pkOther->m_kBoneGroups.GetAt(i);
        // A null group matches only another null group, not an empty set.
        if (!pkA || !pkB)
        {
            if (pkA || pkB)
                return false;
            continue;
        }
        if (pkA->size() != pkB->size())
            return false;
        // Order counts: the same bones in another order compare as different.
        for (size_t k = 0; k < pkA->size(); ++k)
            if (!bSameLink((*pkA)[k], (*pkB)[k]))
                return false;
    }
    for (unsigned int i = 0; i < m_kSkinGroups.GetSize(); ++i)
    {
        const SkinSet* pkA = m_kSkinGroups.GetAt(i);
        const SkinSet* pkB = pkOther->m_kSkinGroups.GetAt(i);
        if (!pkA || !pkB)
        {
            if (pkA || pkB)
                return false;
            continue;
        }
        if (pkA->size() != pkB->size())
            return false;
        for (size_t k = 0; k < pkA->size(); ++k)
            if (!bSameLink((*pkA)[k].m_pkShape, (*pkB)[k].m_pkShape) ||
                !bSame((*pkA)[k].m_spSkinInstance, (*pkB)[k].m_spSkinInstance))
                return false;
    }
    for (size_t k = 0; k < m_kShapes.size(); ++k)
        if (!bSame(m_kShapes[k], pkOther->m_kShapes[k]))
            return false;
    return true;
}

// Lists the two numbers only; the groups and shapes are not described.
void NiBoneLODController::DescribeFields(NiTArray<char*>& kLines) const
{
    NiTimeController::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
    kLines.Add(DescribeInt("m_iLOD", m_iLOD));
    kLines.Add(DescribeUnsigned("m_uiNumLODs", m_uiNumLODs));
}
