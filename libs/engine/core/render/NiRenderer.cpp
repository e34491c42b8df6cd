/*
 * Implements the state and default answers that concrete renderers share. Public calls such as
 * BeginFrame, SetBackgroundColor and SetRenderTarget update the base's record and then call a
 * protected virtual that does the device work. Each renderer joins a global list when constructed
 * and leaves it when destroyed; the Notify functions walk that list so that every renderer can
 * drop data cached for a dying object. Optional operations answer with fixed values or do nothing
 * until a derived class overrides them.
 */
#include "libs/engine/core/render/NiRenderer.h"

#include "libs/engine/core/containers/NiTNodeList.h"
#include "libs/engine/core/object/NiViewerStrings.h"
#include "libs/engine/core/render/NiAccumulator.h"
#include "libs/engine/core/render/NiTexture.h"

#include <cstring>

NiImplementTypeRecord(NiRenderer, NiObject);

namespace
{

// Every renderer alive, oldest first; node blocks of 2, freed when the program exits.
NiTNodeList<NiRenderer>& Renderers()
{
    // Built on first use, so a renderer constructed during static initialisation already finds a
    // working list.
    static NiTNodeList<NiRenderer> s_kRenderers(2);
    return s_kRenderers;
}

char g_acLastError[256] = "";

template <class F>
void ForEachRenderer(F fnCall)
{
    NiTListIterator kPos = Renderers().GetHeadPos();
    while (kPos)
    {
        // NextAt also moves kPos on, so the position is already past this renderer when fnCall
        // runs.
        NiRenderer* pkRenderer = Renderers().NextAt(kPos);
        if (!pkRenderer)
            break;
        fnCall(pkRenderer);
    }
}

} // namespace

NiRenderer::NiRenderer()
    : m_pkCurrentProperties(nullptr)
    , m_pkCurrentEffects(nullptr)
    , m_kBackgroundColor(0.0f, 0.0f, 0.0f)
    , m_iFrameNesting(0)
{
    // Adding at the tail keeps the list oldest first, the order that GetRendererAt and the
    // notifications promise.
    Renderers().AddTail(this);
}

NiRenderer::~NiRenderer()
{
    NiTListIterator kPos = Renderers().FindPos(this);
    if (kPos)
        Renderers().RemoveAt(kPos);
}

void NiRenderer::DescribeFields(NiTArray<char*>& kLines) const
{
    NiObject::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
}

// --- Base answers of the optional operations ---

unsigned int NiRenderer::ValidateStates(NiPropertyState*, NiDynamicEffectState*)
{
    // Not zero, so the base never claims that it can draw everything; a renderer that can must
    // override this.
    return 0x00800000;
}

bool NiRenderer::IsMirrored() const
{
    return false;
}

bool NiRenderer::SetMirrored(bool)
{
    return false;
}

bool NiRenderer::UseWBuffer(bool bUse)
{
    // Turning the W buffer off succeeds because it is never on here; turning it on is refused.
    return !bUse;
}

int NiRenderer::GetCounter() const
{
    return 0;
}

void NiRenderer::SetDepthClearValue(float)
{
}

void NiRenderer::SetStencilClearValue(unsigned int)
{
}

float NiRenderer::GetFogFactor() const
{
    // SetFogFactor below discards its argument, so a renderer with fog has to override both.
    return 1.0f;
}

void NiRenderer::SetFogFactor(float)
{
}

bool NiRenderer::GetTextureMemory(unsigned int&, unsigned int&) const
{
    // The outputs are left untouched, so a caller must check the result before reading them.
    // QueryValue, which has no result, sets its output to 0 instead.
    return false;
}

bool NiRenderer::GetTextureStatistics(unsigned int&, unsigned int&, unsigned int&, unsigned int&,
                                      unsigned int&, unsigned int&) const
{
    return false;
}

int NiRenderer::GetTextureManagerValue() const
{
    return 0;
}

bool NiRenderer::PrecacheGeometry(NiAVObject*, unsigned int, NiRendererSpecificProperty*, unsigned int,
                                  unsigned int)
{
    return false;
}

void NiRenderer::QueryValue(unsigned int, unsigned int& uiValue) const
{
    uiValue = 0;
}

void NiRenderer::BeginBatch(NiPropertyState* pkProperties, NiDynamicEffectState* pkEffects)
{
    // Plain pointers, not counted references, and EndBatch does not clear them: the states must
    // outlive their use as the current ones.
    m_pkCurrentProperties = pkProperties;
    m_pkCurrentEffects = pkEffects;
}

void NiRenderer::EndBatch()
{
}

void NiRenderer::BatchTriShape(NiTriShapeData* pkData, NiSkinInstance* pkSkin, const NiTransform& kWorld,
                               const NiBound& kWorldBound)
{
    // The base gathers nothing: a batched shape is drawn at once, and the result of the draw is
    // dropped.
    DrawTriShape(pkData, pkSkin, kWorld, kWorldBound);
}

void NiRenderer::BatchTriStrips(NiTriStripsData* pkData, NiSkinInstance* pkSkin, const NiTransform& kWorld,
                                const NiBound& kWorldBound)
{
    DrawTriStrips(pkData, pkSkin, kWorld, kWorldBound);
}

bool NiRenderer::QueryFlag(unsigned int) const
{
    return true;
}

// The purge operations are empty because the base caches nothing. A renderer that keeps data for
// such objects overrides them to release it before the object is gone.
void NiRenderer::PurgeGeometryData(NiGeometryData*)
{
}

void NiRenderer::PurgeMaterial(NiMaterialProperty*)
{
}

void NiRenderer::PurgeEffect(NiDynamicEffect*)
{
}

void NiRenderer::PurgeScreenTextureData(NiScreenTexture*)
{
}

void NiRenderer::PurgeSkinPartitionData(NiSkinPartition*)
{
}

void NiRenderer::PurgeSpare(NiObject*)
{
}

void NiRenderer::PurgeScreenPolygonData(NiScreenPolygon*)
{
}

bool NiRenderer::CreateRenderedCubeMapRendererData(NiTexture*)
{
    return false;
}

bool NiRenderer::CreateSourceCubeMapRendererData(NiTexture*)
{
    return false;
}

bool NiRenderer::CreateBltSourceRendererData(NiBltSource*)
{
    // True, unlike the cube map defaults above, so a renderer that needs no data for a blit source
    // can leave this alone.
    return true;
}

// --- Frames ---

bool NiRenderer::BeginFrame()
{
    // False means nested, not failed. For Begin, Begin, End, End the count runs 1, 2, 1, 0 and the
    // results are true, false, false, true; the device sees only the first and last call.
    if (m_iFrameNesting++ != 0)
        return false;
    BeginFrameImpl();
    return true;
}

bool NiRenderer::EndFrame()
{
    // An unmatched EndFrame would leave the count negative and stop every later device frame.
    if (m_iFrameNesting <= 0)
        return false;
    if (--m_iFrameNesting != 0)
        return false;
    EndFrameImpl();
    return true;
}

// --- Background colour and render target ---

void NiRenderer::SetBackgroundColor(const NiColor& kColor)
{
    m_kBackgroundColor = kColor;
    ApplyBackgroundColor(m_kBackgroundColor);
}

void NiRenderer::PushBackgroundColor(const NiColor& kColor)
{
    // The old colour must be saved before SetBackgroundColor overwrites it.
    m_kColorStack.Push(m_kBackgroundColor);
    SetBackgroundColor(kColor);
}

bool NiRenderer::PopBackgroundColor()
{
    NiColor kColor;
    if (!m_kColorStack.Pop(kColor))
        return false;
    // Restoring goes through the setter so that the device gets the colour too, not just the
    // field.
    SetBackgroundColor(kColor);
    return true;
}

void NiRenderer::SetRenderTarget(NiTexture* pkTarget)
{
    m_spRenderTarget = pkTarget;
    ApplyRenderTarget(pkTarget);
}

void NiRenderer::PushRenderTarget(NiTexture* pkTarget)
{
    // The stack holds counted pointers, so a saved target stays alive while another is current. A
    // saved null brings back the back buffer.
    m_kTargetStack.Push(m_spRenderTarget);
    SetRenderTarget(pkTarget);
}

bool NiRenderer::PopRenderTarget()
{
    NiPointer<NiTexture> spTarget;
    if (!m_kTargetStack.Pop(spTarget))
        return false;
    SetRenderTarget(spTarget);
    return true;
}

// --- Accumulator and drawing ---

void NiRenderer::SetAccumulator(NiAccumulator* pkAccumulator)
{
    m_spAccumulator = pkAccumulator;
}

bool NiRenderer::DeferToAccumulator(NiAVObject* pkGeometry)
{
    // False both when no accumulator is set and when it declines the object; in either case the
    // caller draws it.
    return m_spAccumulator && m_spAccumulator->RegisterObject(pkGeometry);
}

bool NiRenderer::WindowToViewportPoint(unsigned int uiX, unsigned int uiY, float& fX, float& fY) const
{
    const unsigned int uiWidth = GetScreenWidth();
    const unsigned int uiHeight = GetScreenHeight();
    if (uiWidth == 0 || uiHeight == 0)
        return false;
    fX = static_cast<float>(uiX) / static_cast<float>(uiWidth);
    // Window rows count downward, so y is flipped: in an 800 by 600 target, pixel (200, 150) gives
    // (0.25, 0.75).
    fY = 1.0f - static_cast<float>(uiY) / static_cast<float>(uiHeight);
    return true;
}

// --- The global list ---

unsigned int NiRenderer::GetRendererCount()
{
    return Renderers().GetCount();
}

NiRenderer* NiRenderer::GetRendererAt(unsigned int uiIndex)
{
    NiTListIterator kPos = Renderers().GetHeadPos();
    // Walks from the oldest renderer, so the cost grows with the index; an index past the end
    // gives null.
    for (unsigned int i = 0; kPos; ++i)
    {
        NiRenderer* pkRenderer = Renderers().NextAt(kPos);
        if (i == uiIndex)
            return pkRenderer;
    }
    return nullptr;
}

void NiRenderer::NotifyGeometryDataDestroyed(NiGeometryData* pkData)
{
    ForEachRenderer([&](NiRenderer* pkRenderer) { pkRenderer->PurgeGeometryData(pkData); });
}

void NiRenderer::NotifyMaterialDestroyed(NiMaterialProperty* pkMaterial)
{
    ForEachRenderer([&](NiRenderer* pkRenderer) { pkRenderer->PurgeMaterial(pkMaterial); });
}

void NiRenderer::NotifyEffectDestroyed(NiDynamicEffect* pkEffect)
{
    ForEachRenderer([&](NiRenderer* pkRenderer) { pkRenderer->PurgeEffect(pkEffect); });
}

void NiRenderer::NotifyScreenTextureDestroyed(NiScreenTexture* pkScreenTexture)
{
    ForEachRenderer([&](NiRenderer* pkRenderer) { pkRenderer->PurgeScreenTextureData(pkScreenTexture); });
}

void NiRenderer::NotifySkinPartitionDestroyed(NiSkinPartition* pkPartition)
{
    ForEachRenderer([&](NiRenderer* pkRenderer) { pkRenderer->PurgeSkinPartitionData(pkPartition); });
}

void NiRenderer::NotifyScreenPolygonDestroyed(NiScreenPolygon* pkPolygon)
{
    ForEachRenderer([&](NiRenderer* pkRenderer) { pkRenderer->PurgeScreenPolygonData(pkPolygon); });
}

const char* NiRenderer::GetLastErrorString()
{
    return g_acLastError;
}

void NiRenderer::SetLastErrorString(const char* pcText)
{
    if (!pcText)
        pcText = "";
    strncpy(g_acLastError, pcText, sizeof(g_acLastError) - 1);
    // strncpy adds no terminator when the text fills its limit, so the last byte is set by hand:
    // of 300 characters, 255 are kept.
    g_acLastError[sizeof(g_acLastError) - 1] = '\0';
}
