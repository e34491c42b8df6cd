/*
 * Holds a polygon for screen overlays: vertices, optional texture coordinates and colours, and a
 * property state used to draw it. The arrays are either owned copies or borrowed from the caller,
 * and one flag decides whether they are deleted. Drawing sets the polygon's states on the renderer
 * before handing itself over. Loading runs in two steps: the arrays and link ids are read first,
 * and the properties are put into the state once links are resolved. Saving writes the same layout
 * back.
 */
#include "libs/engine/core/camera/NiScreenPolygon.h"

#include "libs/engine/core/object/NiViewerStrings.h"
#include "libs/engine/core/render/NiRenderer.h"
#include "libs/engine/core/stream/NiStream.h"

NiImplementTypeRecord(NiScreenPolygon, NiObject);

namespace
{
constexpr unsigned int kVersion4100 = NiStream::PackVersion("4.1.0.0");

bool ReadPresent(NiStream& kStream)
{
    if (kStream.GetFileVersion() < kVersion4100)
    {
        unsigned int uiValue = 0;
        kStream.GetInput().ReadUInt32(uiValue);
        return uiValue != 0;
    }
    unsigned char ucValue = 0;
    kStream.GetInput().ReadUInt8(ucValue);
    return ucValue != 0;
}

template <class T>
T* CopyOf(const T* pkArray, unsigned short usCount)
{
    if (!pkArray)
        return nullptr;
    // At least one element is allocated, so a present but empty array stays distinct from a
    // missing one, which is null.
    T* pkCopy = new T[usCount ? usCount : 1];
    for (unsigned int i = 0; i < usCount; ++i)
        pkCopy[i] = pkArray[i];
    return pkCopy;
}

// uiCount records of uiFloats floats each, or none (input failed) when they are not all there.
template <class T>
T* ReadRecords(NiStream& kStream, unsigned int uiCount, unsigned int uiFloats)
{
    // The size is checked before anything is allocated, so a count larger than the remaining data
    // yields null instead of a partly filled array.
    if (!kStream.CheckRemaining(uiCount, uiFloats * 4))
        return nullptr;
    T* pkArray = new T[uiCount ? uiCount : 1];
    // The records are filled as one flat run of floats, so T must consist of exactly uiFloats
    // packed floats: 10 points of 3 floats read 30 values.
    kStream.GetInput().ReadFloats(reinterpret_cast<float*>(pkArray), uiCount * uiFloats);
    return pkArray;
}

// A missing array equals only another missing one, even when the count is zero.
template <class T>
bool SameArrays(const T* pkA, const T* pkB, unsigned int uiCount)
{
    if (!pkA || !pkB)
        return pkA == pkB;
    for (unsigned int i = 0; i < uiCount; ++i)
        if (pkA[i] != pkB[i])
            return false;
    return true;
}
} // namespace

// A property state is made at once because cloning, saving, comparing and link resolving all use
// it without a null check.
NiScreenPolygon::NiScreenPolygon()
    : m_spPropertyState(new NiPropertyState)
    , m_usVertices(0)
    , m_bOwnsArrays(true)
    , m_pVertex(nullptr)
    , m_pTexture(nullptr)
    , m_pColor(nullptr)
    , m_usChanged(0)
    , m_pvRendererData(nullptr)
{
}

NiScreenPolygon::NiScreenPolygon(unsigned short usVertices, const NiPoint3* pkVertex,
                                 const NiPoint2* pkTexture, const NiColorA* pkColor, bool bCopy,
                                 NiPropertyState* pkState)
    : NiScreenPolygon()
{
    m_usVertices = usVertices;
    m_bOwnsArrays = bCopy;
    if (bCopy)
    {
        m_pVertex = CopyOf(pkVertex, usVertices);
        m_pTexture = CopyOf(pkTexture, usVertices);
        m_pColor = CopyOf(pkColor, usVertices);
    }
    else
    {
        // Borrowed arrays are not copied and not deleted here, so the caller must keep them alive
        // as long as this polygon uses them.
        m_pVertex = const_cast<NiPoint3*>(pkVertex);
        m_pTexture = const_cast<NiPoint2*>(pkTexture);
        m_pColor = const_cast<NiColorA*>(pkColor);
    }
    // A null state keeps the one made by the delegated constructor.
    if (pkState)
        m_spPropertyState = pkState;
}

NiScreenPolygon::~NiScreenPolygon()
{
    // Renderers are told first, while the arrays and the property state still exist.
    NiRenderer::NotifyScreenPolygonDestroyed(this);
    FreeArrays();
    m_spPropertyState = nullptr;
}

NiObject* NiScreenPolygon::CreateObject()
{
    return new NiScreenPolygon;
}

// Only the pointers are reset; the vertex count and the ownership flag stay, so a caller that
// refills the arrays must set both.
void NiScreenPolygon::FreeArrays()
{
    if (m_bOwnsArrays)
    {
        delete[] m_pVertex;
        delete[] m_pTexture;
        delete[] m_pColor;
    }
    m_pVertex = nullptr;
    m_pTexture = nullptr;
    m_pColor = nullptr;
}

// The renderers' default for a list of screen polygons (beside the polygon, which the render
// folder does not know): each drawn on its own.
void NiRenderer::DrawScreenPolygons(NiScreenPolygon* const* ppkPolygons, unsigned int uiCount)
{
    for (unsigned int i = 0; i < uiCount; ++i)
        if (ppkPolygons[i])
            ppkPolygons[i]->Draw(this);
}

void NiScreenPolygon::Draw(NiRenderer* pkRenderer)
{
    if (!pkRenderer)
        return;
    // Both states are set before the draw call, and the null effect state keeps effects left by
    // the previous object from applying.
    pkRenderer->SetCurrentPropertyState(m_spPropertyState);
    pkRenderer->SetCurrentEffectState(nullptr);
    pkRenderer->DrawScreenPolygon(this);
}

// Compares what affects the way of drawing, not the vertex values: equal counts, vertices on both
// sides, the same optional arrays present, and property states that are shared or draw alike.
bool NiScreenPolygon::DrawsLike(const NiScreenPolygon& kOther) const
{
    if (m_usVertices != kOther.m_usVertices || !m_pVertex || !kOther.m_pVertex ||
        (m_pTexture == nullptr) != (kOther.m_pTexture == nullptr) ||
        (m_pColor == nullptr) != (kOther.m_pColor == nullptr))
        return false;
    if (m_spPropertyState == kOther.m_spPropertyState)
        return true;
    return m_spPropertyState && kOther.m_spPropertyState && m_spPropertyState->DrawsLike(*kOther.m_spPropertyState);
}

NiObject* NiScreenPolygon::CopyForClone()
{
    // The clone owns its arrays even when this polygon only borrows them, and gets its own
    // property state, so setting a property on one leaves the other's state alone.
    return new NiScreenPolygon(m_usVertices, m_pVertex, m_pTexture, m_pColor, true,
                               new NiPropertyState(*m_spPropertyState));
}

// --- Scene file ---

bool NiScreenPolygon::ReadFromStream(NiStream& kStream)
{
    if (!NiObject::ReadFromStream(kStream))
        return false;
    NiBoundedReader& kIn = kStream.GetInput();
    FreeArrays();
    // The arrays read below are allocated here, so ownership must be on even if the previous ones
    // were borrowed.
    m_bOwnsArrays = true;
    m_usVertices = 0;
    kIn.ReadUInt16(m_usVertices);
    m_pVertex = ReadRecords<NiPoint3>(kStream, m_usVertices, 3);
    if (!kIn.Failed() && ReadPresent(kStream))
        m_pTexture = ReadRecords<NiPoint2>(kStream, m_usVertices, 2);
    if (!kIn.Failed() && ReadPresent(kStream))
        m_pColor = ReadRecords<NiColorA>(kStream, m_usVertices, 4);
    // Only ids are read at this point; ResolveLinks turns them into properties later.
    if (!kIn.Failed())
        kStream.ReadLinkIdList();
    return !kIn.Failed();
}

void NiScreenPolygon::ResolveLinks(NiStream& kStream)
{
    NiObject::ResolveLinks(kStream);
    const unsigned int uiCount = kStream.GetNextLinkCount();
    for (unsigned int i = 0; i < uiCount; ++i)
    {
        NiObject* pkObject = kStream.GetNextLinkedObject(&NiProperty::ms_kTypeRecord);
        // An id that yields no property is skipped, leaving the state's slots as they were.
        if (pkObject)
            m_spPropertyState->SetProperty(static_cast<NiProperty*>(pkObject));
    }
}

bool NiScreenPolygon::RegisterForSave(NiStream& kStream)
{
    if (!NiObject::RegisterForSave(kStream))
        return false;
    for (int i = 0; i < NiProperty::MAX_TYPES; ++i)
        if (NiProperty* pkProperty = m_spPropertyState->GetProperty(i))
            pkProperty->RegisterForSave(kStream);
    return true;
}

void NiScreenPolygon::WriteToStream(NiStream& kStream)
{
    NiObject::WriteToStream(kStream);
    NiBinaryWriter& kOut = kStream.GetOutput();
    kOut.WriteUInt16(m_usVertices);
    for (unsigned int i = 0; i < m_usVertices; ++i)
    {
        // Vertices have no presence flag in the file and the reader expects m_usVertices points,
        // so zeros stand in for a missing array to keep the layout aligned.
        const NiPoint3 kPoint = m_pVertex ? m_pVertex[i] : NiPoint3(0.0f, 0.0f, 0.0f);
        kOut.WriteFloats(&kPoint.x, 3);
    }
    kOut.WriteUInt8(m_pTexture ? 1 : 0);
    if (m_pTexture)
        kOut.WriteFloats(&m_pTexture[0].x, 2u * m_usVertices);
    kOut.WriteUInt8(m_pColor ? 1 : 0);
    if (m_pColor)
        kOut.WriteFloats(&m_pColor[0].r, 4u * m_usVertices);
    // The list has a fixed length, one id per property type, with -1 marking an empty slot.
    kOut.WriteUInt32(NiProperty::MAX_TYPES);
    for (int i = 0; i < NiProperty::MAX_TYPES; ++i)
    {
        if (NiProperty* pkProperty = m_spPropertyState->GetProperty(i))
            kStream.WriteLinkId(pkProperty);
        else
            kOut.WriteInt32(-1);
    }
}

bool NiScreenPolygon::EqualTo(const NiObject* pkObject) const
{
    if (!NiObject::EqualTo(pkObject))
        return false;
    // The cast depends on the base comparison having rejected objects of another type.
    const NiScreenPolygon* pkOther = static_cast<const NiScreenPolygon*>(pkObject);
    if (m_usVertices != pkOther->m_usVertices || !SameArrays(m_pVertex, pkOther->m_pVertex, m_usVertices) ||
        !SameArrays(m_pTexture, pkOther->m_pTexture, m_usVertices) ||
        !SameArrays(m_pColor, pkOther->m_pColor, m_usVertices))
        return false;
    // Equal properties in every slot (the same objects, or a loaded copy of them).
    for (int i = 0; i < NiProperty::MAX_TYPES; ++i)
    {
        const NiProperty* pkA = m_spPropertyState->GetProperty(i);
        const NiProperty* pkB = pkOther->m_spPropertyState->GetProperty(i);
        if (pkA != pkB && (!pkA || !pkB || !pkA->EqualTo(pkB)))
            return false;
    }
    return true;
}

void NiScreenPolygon::DescribeFields(NiTArray<char*>& kLines) const
{
    NiObject::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
    kLines.Add(DescribeUShort("m_usVertices", m_usVertices));
    kLines.Add(DescribePointer("m_pVertex", m_pVertex));
    kLines.Add(DescribePointer("m_pTexture", m_pTexture));
    kLines.Add(DescribePointer("m_pColor", m_pColor));
    for (int i = 0; i < NiProperty::MAX_TYPES; ++i)
    {
        NiProperty* pkProperty = m_spPropertyState->GetProperty(i);
        if (pkProperty)
            kLines.Add(DescribePointer(pkProperty->GetClassName(), pkProperty));
    }
}
