/*
 * Manages an array of texture maps indexed by slot, where an empty slot is null and the property
 * owns and deletes the maps. Loading takes two passes: ReadFromStream builds the maps and records
 * link counts, then ResolveLinks consumes those counts in the same order to attach the textures,
 * so a change to one pass needs the matching change in the other. Saving likewise registers the
 * textures through RegisterForSave, while the maps write only links to them. Clones share the
 * textures but get maps of their own.
 */
#include "libs/engine/core/properties/NiTexturingProperty.h"

#include "libs/engine/core/object/NiEnumLine.h"
#include "libs/engine/core/stream/NiStream.h"
#include "libs/engine/core/texture/NiSourceTexture.h"

NiImplementTypeRecord(NiTexturingProperty, NiProperty);

namespace
{

constexpr unsigned int kVersion33013 = NiStream::PackVersion("3.3.0.13");
constexpr unsigned int kVersion4100 = NiStream::PackVersion("4.1.0.0");
constexpr unsigned int kVersion41016 = NiStream::PackVersion("4.1.0.16");

const char* const kClampNames[] = {"CLAMP_S_CLAMP_T", "CLAMP_S_WRAP_T", "WRAP_S_CLAMP_T", "WRAP_S_WRAP_T"};
const char* const kFilterNames[] = {"FILTER_NEAREST",         "FILTER_BILERP",
                                    "FILTER_TRILERP",         "FILTER_NEAREST_MIPNEAREST",
                                    "FILTER_NEAREST_MIPLERP", "FILTER_BILERP_MIPNEAREST"};
const char* const kSlotTitles[] = {"MultiTexture Decal Map",  "MultiTexture Dark Map",
                                   "MultiTexture Detail Map", "MultiTexture Gloss Map",
                                   "MultiTexture Glow Map",   "MultiTexture Bump Map"};

} // namespace

// --- Maps ---

bool NiTexturingProperty::Map::LoadBinary(NiStream& kStream)
{
    NiBoundedReader& kIn = kStream.GetInput();
    // Only the link id is read here; ResolveLinks sets m_spTexture later.
    kStream.ReadLinkId();
    kIn.ReadInt32(m_eClamp);
    kIn.ReadInt32(m_eFilter);
    kIn.ReadUInt32(m_uiTexCoord);
    kIn.ReadInt16(m_sL);
    kIn.ReadInt16(m_sK);
    // Older records are two bytes longer. Without the skip, whatever follows would be read two
    // bytes too early.
    if (kStream.GetFileVersion() < kVersion41016)
        kIn.Skip(2);
    return !kIn.Failed();
}

void NiTexturingProperty::Map::SaveBinary(NiStream& kStream) const
{
    NiBinaryWriter& kOut = kStream.GetOutput();
    kStream.WriteLinkId(m_spTexture);
    kOut.WriteInt32(m_eClamp);
    kOut.WriteInt32(m_eFilter);
    kOut.WriteUInt32(m_uiTexCoord);
    // The cast keeps the bit pattern: -1 is written as 65535 and comes back as -1 through
    // ReadInt16.
    kOut.WriteUInt16(static_cast<unsigned short>(m_sL));
    kOut.WriteUInt16(static_cast<unsigned short>(m_sK));
}

void NiTexturingProperty::Map::CopyInto(Map& kCopy) const
{
    // Shares the texture; only the reference is copied.
    kCopy.m_spTexture = m_spTexture;
    kCopy.m_eClamp = m_eClamp;
    kCopy.m_eFilter = m_eFilter;
    kCopy.m_uiTexCoord = m_uiTexCoord;
    kCopy.m_sL = m_sL;
    kCopy.m_sK = m_sK;
}

NiTexturingProperty::Map* NiTexturingProperty::Map::Duplicate() const
{
    Map* pkCopy = new Map;
    CopyInto(*pkCopy);
    return pkCopy;
}

bool NiTexturingProperty::Map::IsEqual(const Map& kOther) const
{
    // Two missing textures count as equal, one missing does not. Otherwise textures are compared
    // by EqualTo, so separate objects can still match.
    if (!m_spTexture || !kOther.m_spTexture)
    {
        if (m_spTexture || kOther.m_spTexture)
            return false;
    }
    else if (!m_spTexture->EqualTo(kOther.m_spTexture))
    {
        return false;
    }
    return m_eClamp == kOther.m_eClamp && m_eFilter == kOther.m_eFilter &&
           m_uiTexCoord == kOther.m_uiTexCoord && m_sL == kOther.m_sL && m_sK == kOther.m_sK;
}

bool NiTexturingProperty::BumpMap::LoadBinary(NiStream& kStream)
{
    if (!Map::LoadBinary(kStream))
        return false;
    NiBoundedReader& kIn = kStream.GetInput();
    kIn.ReadFloat(m_fLumaScale);
    kIn.ReadFloat(m_fLumaOffset);
    kIn.ReadFloat(m_fBumpMat00);
    kIn.ReadFloat(m_fBumpMat01);
    kIn.ReadFloat(m_fBumpMat10);
    kIn.ReadFloat(m_fBumpMat11);
    return !kIn.Failed();
}

void NiTexturingProperty::BumpMap::SaveBinary(NiStream& kStream) const
{
    Map::SaveBinary(kStream);
    NiBinaryWriter& kOut = kStream.GetOutput();
    kOut.WriteFloat(m_fLumaScale);
    kOut.WriteFloat(m_fLumaOffset);
    kOut.WriteFloat(m_fBumpMat00);
    kOut.WriteFloat(m_fBumpMat01);
    kOut.WriteFloat(m_fBumpMat10);
    kOut.WriteFloat(m_fBumpMat11);
}

NiTexturingProperty::Map* NiTexturingProperty::BumpMap::Duplicate() const
{
    // Returned as a Map pointer, yet the object stays a BumpMap, so cloning through the base type
    // keeps the bump fields.
    BumpMap* pkCopy = new BumpMap;
    CopyInto(*pkCopy);
    pkCopy->m_fLumaScale = m_fLumaScale;
    pkCopy->m_fLumaOffset = m_fLumaOffset;
    pkCopy->m_fBumpMat00 = m_fBumpMat00;
    pkCopy->m_fBumpMat01 = m_fBumpMat01;
    pkCopy->m_fBumpMat10 = m_fBumpMat10;
    pkCopy->m_fBumpMat11 = m_fBumpMat11;
    return pkCopy;
}

bool NiTexturingProperty::BumpMap::IsEqual(const Map& kOther) const
{
    // The cast gives null for a plain map, which makes the result false before any bump field is
    // touched.
    const BumpMap* pkOther = dynamic_cast<const BumpMap*>(&kOther);
    return pkOther && Map::IsEqual(kOther) && m_fLumaScale == pkOther->m_fLumaScale &&
           m_fLumaOffset == pkOther->m_fLumaOffset && m_fBumpMat00 == pkOther->m_fBumpMat00 &&
           m_fBumpMat01 == pkOther->m_fBumpMat01 && m_fBumpMat10 == pkOther->m_fBumpMat10 &&
           m_fBumpMat11 == pkOther->m_fBumpMat11;
}

// --- Property ---

NiTexturingProperty::NiTexturingProperty()
    : m_eApplyMode(APPLY_MODULATE)
    , m_bMultiTexture(false)
    , m_kMaps(STANDARD_MAPS, 1)
    , m_uiDecalCount(0)
{
    m_kMaps.StoreAt(STANDARD_MAPS - 1, nullptr);
}

NiTexturingProperty::NiTexturingProperty(const char* pcImageFile)
    : NiTexturingProperty()
{
    // Delegation has already set up the array; SetMap takes ownership of the new map.
    Map* pkBase = new Map;
    pkBase->m_spTexture = NiSourceTexture::CreateFromFile(pcImageFile, NiTextureFormatPrefs::ms_kDefault);
    pkBase->m_eClamp = WRAP_S_WRAP_T;
    pkBase->m_eFilter = FILTER_BILERP;
    SetMap(BASE_INDEX, pkBase);
}

NiTexturingProperty::~NiTexturingProperty()
{
    DeleteMaps(0);
}

NiObject* NiTexturingProperty::CreateObject()
{
    return new NiTexturingProperty;
}

void NiTexturingProperty::DeleteMaps(unsigned int uiFrom)
{
    for (unsigned int i = uiFrom; i < m_kMaps.GetSize(); ++i)
    {
        // The null keeps a later SetMap or the destructor from deleting the same map twice.
        delete m_kMaps.GetAt(i);
        m_kMaps.StoreAt(i, nullptr);
    }
}

void NiTexturingProperty::SetMap(unsigned int uiSlot, Map* pkMap)
{
    Map* pkOld = m_kMaps.GetAt(uiSlot);
    // Storing the map already in the slot must not delete it. Ownership passes to the property
    // here, and a null pkMap empties the slot. The decal count and the multitexture flag are not
    // updated.
    if (pkOld != pkMap)
        delete pkOld;
    m_kMaps.StoreAtGrowing(uiSlot, pkMap);
}

bool NiTexturingProperty::ReadFromStream(NiStream& kStream)
{
    if (!NiProperty::ReadFromStream(kStream))
        return false;
    NiBoundedReader& kIn = kStream.GetInput();
    const unsigned int uiVersion = kStream.GetFileVersion();
    const bool bNoBumpSlot = uiVersion < kVersion33013;
    const bool bByteFlags = uiVersion >= kVersion4100;

    unsigned int uiCount = 0;
    kIn.ReadInt32(m_eApplyMode);
    // Every entry holds at least its presence flag.
    if (!kIn.ReadUInt32(uiCount) || !kStream.CheckRemaining(uiCount, 1))
        return false;

    // The array holds plain pointers, so maps past the new count are deleted before the capacity
    // changes; the array would not free them.
    DeleteMaps(uiCount);
    m_kMaps.SetCapacity(uiCount);
    // Older files have no bump entry: their sixth entry and later sit one slot further on,
    // so link resolution walks one slot more (the empty bump slot), but only when there is
    // such an entry; the empty slot's count is recorded once, before the sixth entry's.
    kStream.AddLinkCount(bNoBumpSlot && uiCount > BUMP_INDEX ? uiCount + 1 : uiCount);

    for (unsigned int i = 0; i < uiCount && !kIn.Failed(); ++i)
    {
        unsigned int uiSlot = i;
        unsigned int uiPresent = 0;
        if (bByteFlags)
        {
            unsigned char ucPresent = 0;
            kIn.ReadUInt8(ucPresent);
            uiPresent = ucPresent;
        }
        else
        {
            kIn.ReadUInt32(uiPresent);
        }
        if (bNoBumpSlot && i >= BUMP_INDEX)
        {
            if (i == BUMP_INDEX)
                kStream.AddLinkCount(0);
            // With seven entries in such a file, entries 0 to 4 keep their slots, and entries 5
            // and 6 go to slots 6 and 7. The counts recorded are 8 for the slots and then one for
            // each of slots 0 to 7.
            uiSlot = i + 1;
        }
        kStream.AddLinkCount(uiPresent ? 1 : 0);
        if (uiPresent)
        {
            // A bump record has six more floats than a plain one, so the wrong class would leave
            // 24 bytes unread and shift every later entry.
            Map* pkMap = (uiSlot == BUMP_INDEX && !bNoBumpSlot) ? new BumpMap : new Map;
            // Stored before loading, so the property already owns the map if the load fails.
            SetMap(uiSlot, pkMap);
            pkMap->LoadBinary(kStream);
        }
        else
        {
            SetMap(uiSlot, nullptr);
        }
    }

    // Slot 0 is left out: a map there alone leaves the flag false, and any further map sets it.
    m_bMultiTexture = false;
    for (unsigned int i = 1; i < m_kMaps.GetSize(); ++i)
    {
        if (m_kMaps.GetAt(i))
            m_bMultiTexture = true;
    }
    return !kIn.Failed();
}

void NiTexturingProperty::ResolveLinks(NiStream& kStream)
{
    NiProperty::ResolveLinks(kStream);
    // The first count is the number of slots, then comes one count per slot, 0 or 1, as
    // ReadFromStream recorded them.
    const unsigned int uiSlots = kStream.GetNextLinkCount();
    m_uiDecalCount = 0;
    for (unsigned int i = 0; i < uiSlots; ++i)
    {
        if (kStream.GetNextLinkCount() == 0)
            continue;
        // The link is consumed even if the slot has no map; skipping it would hand this texture to
        // a later slot.
        NiTexture* pkTexture =
            static_cast<NiTexture*>(kStream.GetNextLinkedObject(&NiTexture::ms_kTypeRecord));
        Map* pkMap = m_kMaps.GetAt(i);
        if (pkMap)
            pkMap->m_spTexture = pkTexture;
        if (i >= DECAL_BASE)
            ++m_uiDecalCount;
    }
}

bool NiTexturingProperty::RegisterForSave(NiStream& kStream)
{
    if (!NiProperty::RegisterForSave(kStream))
        return false;
    // Maps write only a link to their texture, so the texture itself must be registered for
    // saving.
    for (unsigned int i = 0; i < m_kMaps.GetSize(); ++i)
    {
        Map* pkMap = m_kMaps.GetAt(i);
        if (pkMap && pkMap->m_spTexture)
            pkMap->m_spTexture->RegisterForSave(kStream);
    }
    return true;
}

void NiTexturingProperty::WriteToStream(NiStream& kStream)
{
    NiProperty::WriteToStream(kStream);
    NiBinaryWriter& kOut = kStream.GetOutput();
    kOut.WriteInt32(m_eApplyMode);
    kOut.WriteUInt32(m_kMaps.GetSize());
    for (unsigned int i = 0; i < m_kMaps.GetSize(); ++i)
    {
        const Map* pkMap = m_kMaps.GetAt(i);
        // Writes the newest layout the reader knows: a one-byte flag, the bump slot included and
        // no extra bytes after a map.
        kOut.WriteUInt8(pkMap ? 1 : 0);
        if (pkMap)
            pkMap->SaveBinary(kStream);
    }
}

bool NiTexturingProperty::EqualTo(const NiObject* pkObject) const
{
    if (!NiObjectNET::EqualTo(pkObject))
        return false;
    const NiTexturingProperty* pkOther = static_cast<const NiTexturingProperty*>(pkObject);
    if (m_eApplyMode != pkOther->m_eApplyMode || m_kMaps.GetSize() != pkOther->m_kMaps.GetSize())
        return false;
    for (unsigned int i = 0; i < m_kMaps.GetSize(); ++i)
    {
        const Map* pkA = m_kMaps.GetAt(i);
        const Map* pkB = pkOther->m_kMaps.GetAt(i);
        // Slots must agree in being empty before the maps are compared, as IsEqual takes a
        // reference.
        if (!pkA || !pkB)
        {
            if (pkA || pkB)
                return false;
            continue;
        }
        if (!pkA->IsEqual(*pkB))
            return false;
    }
    return true;
}

NiObject* NiTexturingProperty::CopyForClone()
{
    NiTexturingProperty* pkCopy = new NiTexturingProperty;
    CopyMembers(pkCopy);
    pkCopy->m_eApplyMode = m_eApplyMode;
    pkCopy->m_uiDecalCount = m_uiDecalCount;
    pkCopy->m_bMultiTexture = m_bMultiTexture;
    for (unsigned int i = 0; i < m_kMaps.GetSize(); ++i)
    {
        const Map* pkMap = m_kMaps.GetAt(i);
        if (pkMap)
            pkCopy->SetMap(i, pkMap->Duplicate());
    }
    return pkCopy;
}

void NiTexturingProperty::DescribeFields(NiTArray<char*>& kLines) const
{
    DescribeClass(kLines);
    for (unsigned int i = 0; i < m_kMaps.GetSize(); ++i)
    {
        const Map* pkMap = m_kMaps.GetAt(i);
        if (!pkMap)
            continue;
        // Six titles exist; slots from 6 on reuse title 0 and are told apart by the number, so
        // slot 7 gets title 0 with the value 7.
        kLines.Add(DescribeUnsigned(kSlotTitles[i < 6 ? i : 0], i));
        if (i == BUMP_INDEX)
        {
            if (const BumpMap* pkBump = dynamic_cast<const BumpMap*>(pkMap))
            {
                kLines.Add(DescribeFloat("m_fLumaScale", pkBump->m_fLumaScale));
                kLines.Add(DescribeFloat("m_fLumaOffset", pkBump->m_fLumaOffset));
                kLines.Add(DescribeFloat("m_fBumpMat00", pkBump->m_fBumpMat00));
                kLines.Add(DescribeFloat("m_fBumpMat01", pkBump->m_fBumpMat01));
                kLines.Add(DescribeFloat("m_fBumpMat10", pkBump->m_fBumpMat10));
                kLines.Add(DescribeFloat("m_fBumpMat11", pkBump->m_fBumpMat11));
            }
        }
        kLines.Add(DescribePointer("m_spTexture ", pkMap->m_spTexture.Get()));
        kLines.Add(DescribeEnum("m_eClamp ", pkMap->m_eClamp, kClampNames, 4));
        kLines.Add(DescribeEnum("m_eFilter ", pkMap->m_eFilter, kFilterNames, 6));
        kLines.Add(DescribeUnsigned("m_uiTexCoord ", pkMap->m_uiTexCoord));
        kLines.Add(DescribeShort("m_sL", pkMap->m_sL));
        kLines.Add(DescribeShort("m_sK", pkMap->m_sK));
    }
}
