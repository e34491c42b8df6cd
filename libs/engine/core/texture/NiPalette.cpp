/*
 * Keeps 256-colour palettes in a global list, offers them to the renderers, and loads, saves and
 * compares them. The constructors set the colours, link the palette and then ask the renderers for
 * their device copies; a stream load repeats that last step once the stored colours are in.
 * Assignment gives up the old device copy, and the destructor deletes it and unlinks the palette.
 */
#include "libs/engine/core/texture/NiPalette.h"

#include "libs/engine/core/object/NiViewerStrings.h"
#include "libs/engine/core/render/NiRenderer.h"
#include "libs/engine/core/stream/NiStream.h"

#include <cstring>

NiImplementTypeRecord(NiPalette, NiObject);

namespace
{

NiIntrusiveList g_kPalettes;

// Slots without a renderer are skipped.
void AskRenderers(NiPalette* pkPalette)
{
    for (unsigned int i = 0; i < NiRenderer::GetRendererCount(); ++i)
    {
        if (NiRenderer* pkRenderer = NiRenderer::GetRendererAt(i))
            pkRenderer->CreatePaletteRendererData(pkPalette);
    }
}

} // namespace

NiPalette::NiPalette(bool bAlpha, const PaletteEntry* pkEntries)
    : m_bAlpha(bAlpha)
    , m_uiRevID(1)
    , m_pkRendererData(nullptr)
{
    if (pkEntries)
        memcpy(m_akEntries, pkEntries, sizeof(m_akEntries));
    // Comes after the colours are set, since the renderers are asked about the palette in here.
    LinkAndPrepare();
}

// Takes over flag and colours only: with shared renderer data, two palettes would delete the same
// object.
NiPalette::NiPalette(const NiPalette& kOther)
    : NiObject()
    , m_bAlpha(kOther.m_bAlpha)
    , m_uiRevID(1)
    , m_pkRendererData(nullptr)
{
    memcpy(m_akEntries, kOther.m_akEntries, sizeof(m_akEntries));
    LinkAndPrepare();
}

NiPalette& NiPalette::operator=(const NiPalette& kOther)
{
    // Without this test, self-assignment would throw away the device copy.
    if (this == &kOther)
        return *this;
    SetRendererData(nullptr);
    m_bAlpha = kOther.m_bAlpha;
    memcpy(m_akEntries, kOther.m_akEntries, sizeof(m_akEntries));
    m_uiRevID = 1;
    return *this;
}

NiPalette::~NiPalette()
{
    delete m_pkRendererData;
    g_kPalettes.Unlink(&m_kListLink);
}

void NiPalette::LinkAndPrepare()
{
    m_kListLink.m_pkOwner = this;
    g_kPalettes.PushBack(&m_kListLink);
    AskRenderers(this);
}

NiObject* NiPalette::CreateObject()
{
    return new NiPalette(false);
}

NiPalette* NiPalette::GetListHead()
{
    return NiIntrusiveOwnerNode<NiPalette>::OwnerOf(g_kPalettes.GetHead());
}

void NiPalette::SetRendererData(RendererData* pkData)
{
    // Setting the pointer already held must not delete it, or the palette would keep a dangling
    // one.
    if (pkData != m_pkRendererData)
        delete m_pkRendererData;
    m_pkRendererData = pkData;
}

bool NiPalette::ReadFromStream(NiStream& kStream)
{
    if (!NiObject::ReadFromStream(kStream))
        return false;
    NiBoundedReader& kIn = kStream.GetInput();
    unsigned char ucAlpha = 0;
    unsigned int uiCount = 0;
    kIn.ReadUInt8(ucAlpha);
    kIn.ReadUInt32(uiCount); // always 256 entries follow, whatever it says
    if (!kIn.Read(m_akEntries, sizeof(m_akEntries)))
        return false;
    m_bAlpha = ucAlpha != 0;
    // A palette from CreateObject was offered to the renderers while still all zero, so they are
    // asked again.
    AskRenderers(this);
    return !kIn.Failed();
}

void NiPalette::WriteToStream(NiStream& kStream)
{
    NiObject::WriteToStream(kStream);
    NiBinaryWriter& kOut = kStream.GetOutput();
    kOut.WriteUInt8(m_bAlpha ? 1 : 0);
    kOut.WriteUInt32(ENTRIES);
    kOut.Write(m_akEntries, sizeof(m_akEntries));
}

// Revision and renderer data do not count; the alpha bytes do, even when the flag is off.
bool NiPalette::EqualTo(const NiObject* pkObject) const
{
    if (!NiObject::EqualTo(pkObject))
        return false;
    const NiPalette* pkOther = static_cast<const NiPalette*>(pkObject);
    if (m_bAlpha != pkOther->m_bAlpha)
        return false;
    for (unsigned int i = 0; i < ENTRIES; ++i)
    {
        if (!(m_akEntries[i] == pkOther->m_akEntries[i]))
            return false;
    }
    return true;
}

void NiPalette::DescribeFields(NiTArray<char*>& kLines) const
{
    NiObject::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
}
