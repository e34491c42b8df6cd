// Reading, writing and linking of the object layer's types (objects, their names, extra data
// and time controllers): the types sit below the stream, their stream forms here above both.
#include "libs/engine/core/object/NiExtraData.h"
#include "libs/engine/core/object/NiObject.h"
#include "libs/engine/core/object/NiObjectNET.h"
#include "libs/engine/core/object/NiStringExtraData.h"
#include "libs/engine/core/object/NiTimeController.h"
#include "libs/engine/core/object/NiVertWeightsExtraData.h"
#include "libs/engine/core/stream/NiStream.h"

// Adds the object to the stream's loaded objects and consumes no bytes. The class name that
// WriteToStream puts first must therefore have been read before this call. Derived classes call
// this before reading their own fields.
bool NiObject::ReadFromStream(NiStream& kStream)
{
    kStream.AddLoadedObject(this);
    return true;
}

void NiObject::ResolveLinks(NiStream&)
{
}

// The result tells derived classes whether the object is new to this save. They follow their links
// only then, which keeps shared objects from being walked twice and ends the walk on circular
// links.
bool NiObject::RegisterForSave(NiStream& kStream)
{
    return kStream.RegisterSaveObject(this);
}

void NiObject::WriteToStream(NiStream& kStream)
{
    kStream.WriteString(GetClassName());
}

const NiObject* NiObject::GetSaveSubstitute() const
{
    return this;
}

bool NiObjectNET::ReadFromStream(NiStream& kStream)
{
    NiObject::ReadFromStream(kStream);
    delete[] m_pName;
    kStream.ReadString(m_pName);
    // The ids of the extra data and then the controllers. The results are not kept here;
    // ResolveLinks asks the stream for the linked objects later, in this same order.
    kStream.ReadLinkId();
    kStream.ReadLinkId();
    return !kStream.GetInput().Failed();
}

// Each GetNextLinkedObject call takes the next link, so the calls must match the ReadLinkId calls
// in number and order, base class first. The casts rely on the type record passed along.
void NiObjectNET::ResolveLinks(NiStream& kStream)
{
    NiObject::ResolveLinks(kStream);
    // A link to an object of another kind counts as none and fails the load.
    m_spExtraData = static_cast<NiExtraData*>(kStream.GetNextLinkedObject(&NiExtraData::ms_kTypeRecord));
    m_spControllers =
        static_cast<NiTimeController*>(kStream.GetNextLinkedObject(&NiTimeController::ms_kTypeRecord));
}

bool NiObjectNET::RegisterForSave(NiStream& kStream)
{
    bool bNew = NiObject::RegisterForSave(kStream);
    if (bNew)
    {
        if (m_spExtraData)
            m_spExtraData->RegisterForSave(kStream);
        if (m_spControllers)
            m_spControllers->RegisterForSave(kStream);
    }
    return bNew;
}

// Name, extra data link, controller link: the order ReadFromStream expects.
void NiObjectNET::WriteToStream(NiStream& kStream)
{
    NiObject::WriteToStream(kStream);
    kStream.WriteString(m_pName);
    kStream.WriteLinkId(m_spExtraData);
    kStream.WriteLinkId(m_spControllers);
}

// The size field is read for every kind of extra data, but the raw bytes only when the object is
// exactly an NiExtraData. Derived kinds read their own fields after this returns.
bool NiExtraData::ReadFromStream(NiStream& kStream)
{
    NiObject::ReadFromStream(kStream);
    kStream.ReadLinkId();
    NiBoundedReader& kIn = kStream.GetInput();
    unsigned int uiSize = 0;
    if (!kIn.ReadUInt32(uiSize))
        return false;
    m_uiSize = uiSize;
    if (NiIsExactKindOf<NiExtraData>(this) && uiSize)
    {
        // The size comes from the file, so it is checked before memory is reserved: a size of
        // 4,000,000,000 with 20 bytes left fails here without an allocation.
        if (!kIn.CanRead(uiSize, 1))
        {
            kIn.MarkFailed();
            return false;
        }
        delete[] m_pucData;
        m_pucData = new unsigned char[uiSize];
        kIn.Read(m_pucData, uiSize);
    }
    return !kIn.Failed();
}

void NiExtraData::ResolveLinks(NiStream& kStream)
{
    NiObject::ResolveLinks(kStream);
    NiExtraData* pkNext = static_cast<NiExtraData*>(kStream.GetNextLinkedObject(&ms_kTypeRecord));
    // Keeps the chain free of rings. If A already leads to B and B names A as its next, the walk
    // from A arrives at B, so B's link is dropped and the load is marked as failed.
    if (NiChainReaches<NiExtraData>(pkNext, this))
    {
        kStream.SetLinkFailed();
        pkNext = nullptr;
    }
    m_spNext = pkNext;
}

bool NiExtraData::RegisterForSave(NiStream& kStream)
{
    bool bNew = NiObject::RegisterForSave(kStream);
    if (bNew && m_spNext)
        m_spNext->RegisterForSave(kStream);
    return bNew;
}

void NiExtraData::WriteToStream(NiStream& kStream)
{
    NiObject::WriteToStream(kStream);
    kStream.WriteLinkId(m_spNext);
    NiBinaryWriter& kOut = kStream.GetOutput();
    kOut.WriteUInt32(m_uiSize);
    // Must be the same test as in ReadFromStream, or the reader would lose its place. When there
    // is a size but no data, zeros fill the gap: a size of 3 writes three zero bytes.
    if (NiIsExactKindOf<NiExtraData>(this) && m_uiSize)
    {
        if (m_pucData)
            kOut.Write(m_pucData, m_uiSize);
        else
            for (unsigned int i = 0; i < m_uiSize; ++i)
                kOut.WriteUInt8(0);
    }
}

NiObject* NiStringExtraData::CreateObject()
{
    return new NiStringExtraData;
}

bool NiStringExtraData::ReadFromStream(NiStream& kStream)
{
    if (!NiExtraData::ReadFromStream(kStream))
        return false;
    delete[] m_pString;
    // Cleared so that a failed ReadString cannot leave a pointer to freed memory.
    m_pString = nullptr;
    return kStream.ReadString(m_pString) && !kStream.GetInput().Failed();
}

void NiStringExtraData::WriteToStream(NiStream& kStream)
{
    NiExtraData::WriteToStream(kStream);
    kStream.WriteString(m_pString);
}

// The next link, the flags, four floats and the target link. The single reads go unchecked because
// a failure sticks in the reader and is caught by the last line.
bool NiTimeController::ReadFromStream(NiStream& kStream)
{
    NiObject::ReadFromStream(kStream);
    NiBoundedReader& kIn = kStream.GetInput();
    kStream.ReadLinkId();
    kIn.ReadUInt16(m_usFlags);
    kIn.ReadFloat(m_fFrequency);
    kIn.ReadFloat(m_fPhase);
    kIn.ReadFloat(m_fLoKeyTime);
    kIn.ReadFloat(m_fHiKeyTime);
    kStream.ReadLinkId();
    return !kIn.Failed();
}

void NiTimeController::ResolveLinks(NiStream& kStream)
{
    NiObject::ResolveLinks(kStream);
    // A link to an object of another kind counts as none and fails the load.
    NiTimeController* pkNext =
        static_cast<NiTimeController*>(kStream.GetNextLinkedObject(&NiTimeController::ms_kTypeRecord));
    // The same ring check as for extra data: a next controller that leads back here is dropped and
    // fails the load.
    if (NiChainReaches<NiTimeController>(pkNext, this))
    {
        kStream.SetLinkFailed();
        pkNext = nullptr;
    }
    m_spNext = pkNext;
    m_pTarget = static_cast<NiObjectNET*>(kStream.GetNextLinkedObject(&NiObjectNET::ms_kTypeRecord));
}

// Follows only the chain of controllers; the target is not registered from here, although its link
// is written.
bool NiTimeController::RegisterForSave(NiStream& kStream)
{
    if (!NiObject::RegisterForSave(kStream))
        return false;
    if (m_spNext)
        m_spNext->RegisterForSave(kStream);
    return true;
}

void NiTimeController::WriteToStream(NiStream& kStream)
{
    NiObject::WriteToStream(kStream);
    NiBinaryWriter& kOut = kStream.GetOutput();
    kStream.WriteLinkId(m_spNext);
    kOut.WriteUInt16(m_usFlags);
    kOut.WriteFloat(m_fFrequency);
    kOut.WriteFloat(m_fPhase);
    kOut.WriteFloat(m_fLoKeyTime);
    kOut.WriteFloat(m_fHiKeyTime);
    kStream.WriteLinkId(m_pTarget);
}

NiObject* NiVertWeightsExtraData::CreateObject()
{
    return new NiVertWeightsExtraData;
}

bool NiVertWeightsExtraData::ReadFromStream(NiStream& kStream)
{
    if (!NiExtraData::ReadFromStream(kStream))
        return false;
    NiBoundedReader& kIn = kStream.GetInput();
    unsigned short usCount = 0;
    // The count is checked against the bytes left before the array is allocated; 65535 weights
    // need 262140 bytes.
    if (!kIn.ReadUInt16(usCount) || !kStream.CheckRemaining(usCount, 4))
        return false;
    delete[] m_pfWeights;
    // A count of 0 gives a null array, which ReadFloats never touches because its loop does not
    // run.
    m_pfWeights = usCount ? new float[usCount] : nullptr;
    m_usCount = usCount;
    return kIn.ReadFloats(m_pfWeights, usCount);
}

// The count is 16 bits wide and precedes the weights, as the reader expects.
void NiVertWeightsExtraData::WriteToStream(NiStream& kStream)
{
    NiExtraData::WriteToStream(kStream);
    kStream.GetOutput().WriteUInt16(m_usCount);
    kStream.GetOutput().WriteFloats(m_pfWeights, m_usCount);
}
