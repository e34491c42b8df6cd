/*
 * Holds a growing array of screen rectangles beside one texturing property, and copies, compares,
 * saves and loads the two together. Slots below m_uiCount are in use, while m_uiCapacity counts
 * the allocated ones; it starts at 1 and does not shrink, so doubling it makes room. Loading takes
 * two steps: ReadFromStream reads the rectangles and a link id, and ResolveLinks later turns that
 * id into the property. WriteToStream has to keep the same field order as ReadFromStream.
 */
#include "libs/engine/core/camera/NiScreenTexture.h"

#include "libs/engine/core/render/NiRenderer.h"
#include "libs/engine/core/stream/NiStream.h"

NiImplementTypeRecord(NiScreenTexture, NiObject);

namespace
{
// Six 16-bit values and four floats per rectangle in a file.
constexpr unsigned int kRectRecordSize = 6 * 2 + 4 * 4;
} // namespace

NiScreenTexture::NiScreenTexture()
    : m_pkRects(new ScreenRect[1])
    , m_uiCapacity(1)
    , m_uiCount(0)
    , m_usChangeFlags(0)
    , m_pvRendererData(nullptr)
{
}

NiScreenTexture::NiScreenTexture(NiTexture* pkTexture)
    : NiScreenTexture()
{
    m_spTexturing = new NiTexturingProperty;
    m_spTexturing->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);
    NiTexturingProperty::Map* pkBase = m_spTexturing->GetMap(NiTexturingProperty::BASE_INDEX);
    // A property without a base map gets one here, so the texture and clamp mode below have a
    // place to go.
    if (!pkBase)
    {
        pkBase = new NiTexturingProperty::Map;
        m_spTexturing->SetMap(NiTexturingProperty::BASE_INDEX, pkBase);
    }
    pkBase->m_spTexture = pkTexture;
    pkBase->m_eClamp = NiTexturingProperty::CLAMP_S_CLAMP_T;
}

NiScreenTexture::~NiScreenTexture()
{
    // The renderer is told first, while the rectangles, the property and the renderer data pointer
    // are still intact.
    NiRenderer::NotifyScreenTextureDestroyed(this);
    m_spTexturing = nullptr;
    delete[] m_pkRects;
}

NiObject* NiScreenTexture::CreateObject()
{
    return new NiScreenTexture;
}

NiTexture* NiScreenTexture::GetTexture() const
{
    NiTexturingProperty::Map* pkBase =
        m_spTexturing ? m_spTexturing->GetMap(NiTexturingProperty::BASE_INDEX) : nullptr;
    return pkBase ? static_cast<NiTexture*>(pkBase->m_spTexture) : nullptr;
}

void NiScreenTexture::Reserve(unsigned int uiCapacity)
{
    if (uiCapacity <= m_uiCapacity)
        return;
    ScreenRect* pkRects = new ScreenRect[uiCapacity];
    for (unsigned int i = 0; i < m_uiCount; ++i)
        pkRects[i] = m_pkRects[i];
    // References obtained from GetScreenRect before a growth point into this freed array, so they
    // must be fetched again.
    delete[] m_pkRects;
    m_pkRects = pkRects;
    m_uiCapacity = uiCapacity;
}

unsigned int NiScreenTexture::AddScreenRect(short sTop, short sLeft, unsigned short usWidth,
                                            unsigned short usHeight, unsigned short usTexTop,
                                            unsigned short usTexLeft, const NiColorA& kColor)
{
    // Starting from capacity 1, the second, third and fifth rectangles grow the array to 2, 4 and
    // 8. The change flags are not touched here; the caller raises them.
    if (m_uiCount == m_uiCapacity)
        Reserve(m_uiCapacity * 2);
    m_pkRects[m_uiCount] = ScreenRect{sTop, sLeft, usWidth, usHeight, usTexTop, usTexLeft, kColor};
    return m_uiCount++;
}

void NiScreenTexture::Draw(NiRenderer* pkRenderer)
{
    if (pkRenderer)
        pkRenderer->DrawScreenTexture(this);
}

NiObject* NiScreenTexture::CopyForClone()
{
    NiScreenTexture* pkCopy = new NiScreenTexture;
    pkCopy->Reserve(m_uiCapacity);
    for (unsigned int i = 0; i < m_uiCount; ++i)
        pkCopy->m_pkRects[i] = m_pkRects[i];
    pkCopy->m_uiCount = m_uiCount;
    // The property is shared with the copy, not duplicated, so a change to its maps shows in both.
    // The renderer data is left null in the copy.
    pkCopy->m_spTexturing = m_spTexturing;
    pkCopy->m_usChangeFlags = m_usChangeFlags;
    return pkCopy;
}

// --- Scene file ---

bool NiScreenTexture::ReadFromStream(NiStream& kStream)
{
    if (!NiObject::ReadFromStream(kStream))
        return false;
    NiBoundedReader& kIn = kStream.GetInput();
    unsigned int uiCount = 0;
    // Emptied before the checks, so a rejected count leaves an object without rectangles.
    m_uiCount = 0;
    // The count is checked against the input at 28 bytes per rectangle before memory is reserved
    // for it: 100 rectangles need 2800 bytes.
    if (!kIn.ReadUInt32(uiCount) || !kStream.CheckRemaining(uiCount, kRectRecordSize))
        return false;
    Reserve(uiCount);
    for (unsigned int i = 0; i < uiCount; ++i)
    {
        ScreenRect& kRect = m_pkRects[i];
        kIn.ReadInt16(kRect.m_sPixTop);
        kIn.ReadInt16(kRect.m_sPixLeft);
        kIn.ReadUInt16(kRect.m_usPixWidth);
        kIn.ReadUInt16(kRect.m_usPixHeight);
        kIn.ReadUInt16(kRect.m_usTexTop);
        kIn.ReadUInt16(kRect.m_usTexLeft);
        // Reads four floats starting at r, which relies on the colour's components lying next to
        // each other in memory.
        kIn.ReadFloats(&kRect.m_kColor.r, 4);
    }
    m_uiCount = uiCount;
    kStream.ReadLinkId();
    // The single reads above are not checked; a failure in one of them is reported here.
    return !kIn.Failed();
}

void NiScreenTexture::ResolveLinks(NiStream& kStream)
{
    NiObject::ResolveLinks(kStream);
    // Links come back in the order their ids were read, so the base class has to take its own
    // first.
    m_spTexturing =
        static_cast<NiTexturingProperty*>(kStream.GetNextLinkedObject(&NiTexturingProperty::ms_kTypeRecord));
}

bool NiScreenTexture::RegisterForSave(NiStream& kStream)
{
    if (!NiObject::RegisterForSave(kStream))
        return false;
    if (m_spTexturing)
        m_spTexturing->RegisterForSave(kStream);
    return true;
}

void NiScreenTexture::WriteToStream(NiStream& kStream)
{
    NiObject::WriteToStream(kStream);
    NiBinaryWriter& kOut = kStream.GetOutput();
    kOut.WriteUInt32(m_uiCount);
    for (unsigned int i = 0; i < m_uiCount; ++i)
    {
        const ScreenRect& kRect = m_pkRects[i];
        // The cast keeps the bit pattern: -5 is written as 65531, and ReadInt16 gives -5 again.
        kOut.WriteUInt16(static_cast<unsigned short>(kRect.m_sPixTop));
        kOut.WriteUInt16(static_cast<unsigned short>(kRect.m_sPixLeft));
        kOut.WriteUInt16(kRect.m_usPixWidth);
        kOut.WriteUInt16(kRect.m_usPixHeight);
        kOut.WriteUInt16(kRect.m_usTexTop);
        kOut.WriteUInt16(kRect.m_usTexLeft);
        kOut.WriteFloats(&kRect.m_kColor.r, 4);
    }
    kStream.WriteLinkId(m_spTexturing);
}

bool NiScreenTexture::EqualTo(const NiObject* pkObject) const
{
    if (!NiObject::EqualTo(pkObject))
        return false;
    const NiScreenTexture* pkOther = static_cast<const NiScreenTexture*>(pkObject);
    if (m_uiCount != pkOther->m_uiCount)
        return false;
    for (unsigned int i = 0; i < m_uiCount; ++i)
    {
        const ScreenRect& a = m_pkRects[i];
        const ScreenRect& b = pkOther->m_pkRects[i];
        if (a.m_sPixTop != b.m_sPixTop || a.m_sPixLeft != b.m_sPixLeft || a.m_usPixWidth != b.m_usPixWidth ||
            a.m_usPixHeight != b.m_usPixHeight || a.m_usTexTop != b.m_usTexTop ||
            a.m_usTexLeft != b.m_usTexLeft || a.m_kColor != b.m_kColor)
            return false;
    }
    // Two missing properties are equal, one missing is not. Capacity, change flags and renderer
    // data play no part in the comparison.
    if (!m_spTexturing || !pkOther->m_spTexturing)
        return !m_spTexturing && !pkOther->m_spTexturing;
    return m_spTexturing->EqualTo(pkOther->m_spTexturing);
}
