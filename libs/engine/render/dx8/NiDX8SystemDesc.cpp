/*
 * Queries Direct3D 8 during construction and answers later format and mode choices from the stored
 * results. The system object builds one description per adapter; an adapter merges its enumerated
 * modes by format and size, then builds a HAL and a REF device description. A device description
 * keeps the display formats the device accepts and, for each, the back-buffer and depth/stencil
 * pairs that passed Direct3D's checks. Lookups answer 0 or null when nothing fits, and the
 * pointers they return stay owned by the description objects.
 */
#include "libs/engine/render/dx8/NiDX8SystemDesc.h"

#include "libs/engine/render/dx8/NiDX8Device.h"
#include "libs/engine/render/dx8/NiDX8PixelFormat.h"

#include <cstring>

using namespace NiD3D;

namespace
{
struct DepthCandidateInfo
{
    unsigned int m_uiFormat;
    unsigned int m_uiDepth;
    unsigned int m_uiStencil;
};

// The order matters: the depth lists of each back buffer are filled in it, and
// ChooseDepthStencilFormat lets a later entry win a tie. That is how D16 is preferred to
// D16_LOCKABLE although both have 16 depth bits.
const DepthCandidateInfo kDepthCandidates[NiDX8DeviceDesc::DEPTH_CANDIDATE_COUNT] = {
    {FMT_D16_LOCKABLE, 16, 0}, {FMT_D32, 32, 0},   {FMT_D15S1, 15, 1},  {FMT_D24S8, 24, 8},
    {FMT_D16, 16, 0},          {FMT_D24X8, 24, 0}, {FMT_D24X4S4, 24, 4}};

const DepthCandidateInfo* FindCandidate(unsigned int uiFormat)
{
    for (const DepthCandidateInfo& kInfo : kDepthCandidates)
    {
        if (kInfo.m_uiFormat == uiFormat)
            return &kInfo;
    }
    return nullptr;
}

unsigned int Distance(unsigned int uiA, unsigned int uiB)
{
    // The smaller is taken from the larger because an unsigned difference would wrap otherwise: 16
    // and 24 give 8 in either order.
    return uiA > uiB ? uiA - uiB : uiB - uiA;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Device description

NiDX8DeviceDesc::NiDX8DeviceDesc(NiDX8Direct3D* pkD3D, unsigned int uiAdapter, unsigned int uiDeviceType,
                                 unsigned int uiCurrentFormat)
    : m_uiDeviceType(uiDeviceType)
    , m_bCanRenderWindowed(false)
{
    std::memset(&m_kCaps, 0, sizeof(m_kCaps));
    if (Failed(pkD3D->GetDeviceCaps(uiAdapter, uiDeviceType, m_kCaps)))
    {
        // IsValid() tests this field, so a failed query leaves a description that reports itself
        // invalid and lists no formats.
        m_kCaps.DeviceType = 0;
        return;
    }

    const unsigned int uiModes = pkD3D->GetAdapterModeCount(uiAdapter);
    for (unsigned int uiMode = 0; uiMode < uiModes; ++uiMode)
    {
        DisplayMode kMode = {};
        const bool bModeRead = Succeeded(pkD3D->EnumAdapterModes(uiAdapter, uiMode, kMode));
        // Full screen sets the display to the mode's own format, so that format is asked for as
        // both display and back buffer.
        const bool bFullscreen =
            bModeRead &&
            Succeeded(pkD3D->CheckDeviceType(uiAdapter, uiDeviceType, kMode.Format, kMode.Format, false));
        // In a window the display keeps its current format, so the mode's format is tried as the
        // back buffer only; the device must also have the windowed capability bit.
        const bool bWindowed =
            bModeRead &&
            Succeeded(pkD3D->CheckDeviceType(uiAdapter, uiDeviceType, uiCurrentFormat, kMode.Format, true)) &&
            (m_kCaps.Caps2 & CAPS2_CANRENDERWINDOWED) != 0;
        // Modes that differ only in size or refresh rate share a format, so a format is recorded
        // once, by the first mode that passes.
        if ((bFullscreen || bWindowed) && !FindDisplayFormat(kMode.Format))
        {
            NiDX8DisplayFormat kFormat;
            kFormat.m_uiFormat = kMode.Format;
            kFormat.m_bWindowed = bWindowed;
            kFormat.m_bFullscreen = bFullscreen;
            FillDisplayFormat(pkD3D, uiAdapter, kFormat);
            m_kFormats.push_back(kFormat);
        }
    }

    const NiDX8DisplayFormat* pkCurrent = FindDisplayFormat(uiCurrentFormat);
    // Windowed rendering as a whole depends on the current display format: it must be listed and
    // itself pass as a windowed back buffer.
    m_bCanRenderWindowed = pkCurrent && pkCurrent->m_bWindowed;
}

void NiDX8DeviceDesc::FillDisplayFormat(NiDX8Direct3D* pkD3D, unsigned int uiAdapter,
                                        NiDX8DisplayFormat& kFormat)
{
    // The loop relies on the formats from R8G8B8 to X4R4G4B4 having consecutive values;
    // ChooseFrameBufferFormat numbers the same range from 1 to 11.
    for (unsigned int uiBack = FMT_R8G8B8; uiBack <= FMT_X4R4G4B4; ++uiBack)
    {
        if (Failed(pkD3D->CheckDeviceFormat(uiAdapter, m_uiDeviceType, kFormat.m_uiFormat, USAGE_RENDERTARGET,
                                            RTYPE_SURFACE, uiBack)))
            continue;
        std::vector<unsigned int> kDepths;
        for (const DepthCandidateInfo& kInfo : kDepthCandidates)
        {
            // Two questions are needed: whether the depth format is usable under this display
            // format at all, and whether it can be paired with this particular back buffer.
            if (Succeeded(pkD3D->CheckDeviceFormat(uiAdapter, m_uiDeviceType, kFormat.m_uiFormat,
                                                   USAGE_DEPTHSTENCIL, RTYPE_SURFACE, kInfo.m_uiFormat)) &&
                Succeeded(pkD3D->CheckDepthStencilMatch(uiAdapter, m_uiDeviceType, kFormat.m_uiFormat, uiBack,
                                                        kInfo.m_uiFormat)))
                kDepths.push_back(kInfo.m_uiFormat);
        }
        // A back buffer without a matching depth format gets no entry, which makes
        // ChooseDepthStencilFormat return 0 for it.
        if (!kDepths.empty())
            kFormat.m_kDepthStencil[uiBack] = kDepths;
    }
}

const NiDX8DisplayFormat* NiDX8DeviceDesc::FindDisplayFormat(unsigned int uiFormat) const
{
    for (const NiDX8DisplayFormat& kFormat : m_kFormats)
    {
        if (kFormat.m_uiFormat == uiFormat)
            return &kFormat;
    }
    return nullptr;
}

unsigned int NiDX8DeviceDesc::ChooseFrameBufferFormat(bool bWindowed, int iBits) const
{
    const NiDX8DisplayFormat* pkChosen = nullptr;
    for (const NiDX8DisplayFormat& kFormat : m_kFormats)
    {
        // A windowed request ignores iBits and takes the first format usable in a window; a
        // full-screen one must also match the bit count. Among several matches the one enumerated
        // first wins.
        if (bWindowed
                ? kFormat.m_bWindowed
                : (kFormat.m_bFullscreen && NiDX8PixelFormat::GetFormatBits(kFormat.m_uiFormat) == iBits))
        {
            pkChosen = &kFormat;
            break;
        }
    }
    if (!pkChosen || pkChosen->m_uiFormat < FMT_R8G8B8 || pkChosen->m_uiFormat > FMT_X4R4G4B4)
        return 0;
    // The index counts from R8G8B8 as 1, leaving 0 free to mean no choice: X8R8G8B8 lies two
    // places after R8G8B8 and gives 3.
    return pkChosen->m_uiFormat - FMT_R8G8B8 + 1;
}

unsigned int NiDX8DeviceDesc::ChooseDepthStencilFormat(unsigned int uiDisplayFormat,
                                                       unsigned int uiBackBufferFormat,
                                                       unsigned int uiDepthBits,
                                                       unsigned int uiStencilBits) const
{
    const NiDX8DisplayFormat* pkFormat = FindDisplayFormat(uiDisplayFormat);
    if (!pkFormat)
        return 0;
    // Only a stencil request of exactly 8 counts. It forces 24 depth bits whatever uiDepthBits
    // says; another stencil value is treated as a request for none.
    const unsigned int uiWantDepth = uiStencilBits == 8 ? 24 : uiDepthBits;
    const unsigned int uiWantStencil = uiStencilBits == 8 ? 8 : 0;
    auto kList = pkFormat->m_kDepthStencil.find(uiBackBufferFormat);
    if (kList == pkFormat->m_kDepthStencil.end())
        return 0;
    unsigned int uiBestDepth = 0;
    unsigned int uiBestStencil = 0;
    unsigned int uiBest = 0;
    for (unsigned int uiCandidate : kList->second)
    {
        const DepthCandidateInfo* pkInfo = FindCandidate(uiCandidate);
        if (!pkInfo)
            continue;
        // A candidate must be at least as close as the best so far in both depth and stencil,
        // starting from 0 bits of each. For depth 24 and stencil 8 with D24S8 not in the list,
        // D24X8 is displaced by D24X4S4, whose stencil distance is 4 instead of 8.
        if (Distance(pkInfo->m_uiDepth, uiWantDepth) <= Distance(uiBestDepth, uiWantDepth) &&
            Distance(pkInfo->m_uiStencil, uiWantStencil) <= Distance(uiBestStencil, uiWantStencil))
        {
            uiBestDepth = pkInfo->m_uiDepth;
            uiBestStencil = pkInfo->m_uiStencil;
            uiBest = uiCandidate;
        }
    }
    return uiBest;
}

unsigned int NiDX8DeviceDesc::DepthCandidate(unsigned int uiIndex)
{
    return uiIndex < DEPTH_CANDIDATE_COUNT ? kDepthCandidates[uiIndex].m_uiFormat : 0;
}

// ---------------------------------------------------------------------------------------------
// Adapter description

NiDX8AdapterDesc::NiDX8AdapterDesc(NiDX8Direct3D* pkD3D, unsigned int uiAdapter)
    : m_uiAdapter(uiAdapter)
    , m_pkHal(nullptr)
    , m_pkRef(nullptr)
{
    std::memset(&m_kIdentifier, 0, sizeof(m_kIdentifier));
    pkD3D->GetAdapterIdentifier(uiAdapter, ENUM_NO_WHQL_LEVEL, m_kIdentifier);
    // The last byte of both strings is forced to zero so that they can be read as C strings
    // whatever the query wrote.
    m_kIdentifier.Driver[sizeof(m_kIdentifier.Driver) - 1] = '\0';
    m_kIdentifier.Description[sizeof(m_kIdentifier.Description) - 1] = '\0';
    DisplayMode kCurrent = {};
    pkD3D->GetAdapterDisplayMode(uiAdapter, kCurrent);

    const unsigned int uiModes = pkD3D->GetAdapterModeCount(uiAdapter);
    for (unsigned int uiMode = 0; uiMode < uiModes; ++uiMode)
    {
        DisplayMode kMode = {};
        if (Failed(pkD3D->EnumAdapterModes(uiAdapter, uiMode, kMode)))
            continue;
        NiDX8DisplayMode* pkListed = nullptr;
        // Direct3D enumerates a size and format again for each refresh rate; these repeats are
        // folded into one entry. A mode seen at 60, 75 and 60 Hz ends as one entry with the rates
        // 60 and 75.
        for (NiDX8DisplayMode& kListed : m_kModes)
        {
            if (kListed.m_uiFormat == kMode.Format && kListed.m_uiWidth == kMode.Width &&
                kListed.m_uiHeight == kMode.Height)
            {
                pkListed = &kListed;
                break;
            }
        }
        if (pkListed)
        {
            std::vector<unsigned int>& kRates = pkListed->m_kRefreshRates;
            bool bKnown = false;
            for (unsigned int uiRate : kRates)
                bKnown = bKnown || uiRate == kMode.RefreshRate;
            if (kMode.RefreshRate != 0 && !bKnown)
                kRates.push_back(kMode.RefreshRate);
            continue;
        }
        NiDX8DisplayMode kNew;
        kNew.m_uiWidth = kMode.Width;
        kNew.m_uiHeight = kMode.Height;
        kNew.m_iBitsPerPixel = NiDX8PixelFormat::GetFormatBits(kMode.Format);
        kNew.m_uiFormat = kMode.Format;
        // The first rate is stored even when it is 0, so a listed mode has at least one rate for
        // FindDisplayMode to settle on.
        kNew.m_kRefreshRates.push_back(kMode.RefreshRate);
        m_kModes.push_back(kNew);
    }

    // Both descriptions are created whether or not the device exists, so a caller of GetDevice
    // checks IsValid() on the result. The adapter owns them and deletes them in its destructor.
    m_pkHal = new NiDX8DeviceDesc(pkD3D, uiAdapter, DEVTYPE_HAL, kCurrent.Format);
    m_pkRef = new NiDX8DeviceDesc(pkD3D, uiAdapter, DEVTYPE_REF, kCurrent.Format);
}

NiDX8AdapterDesc::~NiDX8AdapterDesc()
{
    delete m_pkHal;
    delete m_pkRef;
}

const NiDX8DeviceDesc* NiDX8AdapterDesc::GetDevice(unsigned int uiDeviceType) const
{
    if (uiDeviceType == DEVTYPE_HAL)
        return m_pkHal;
    if (uiDeviceType == DEVTYPE_REF)
        return m_pkRef;
    return nullptr;
}

const NiDX8DisplayMode* NiDX8AdapterDesc::FindDisplayMode(unsigned int uiFormat, unsigned int uiWidth,
                                                          unsigned int uiHeight,
                                                          unsigned int& uiRefreshRate) const
{
    for (const NiDX8DisplayMode& kMode : m_kModes)
    {
        if (kMode.m_uiFormat != uiFormat || kMode.m_uiWidth != uiWidth || kMode.m_uiHeight != uiHeight)
            continue;
        if (uiRefreshRate != 0 && uiRefreshRate != PRESENT_RATE_UNLIMITED)
        {
            unsigned int uiClosest = 0;
            unsigned int uiBestDistance = 0;
            bool bFirst = true;
            for (unsigned int uiRate : kMode.m_kRefreshRates)
            {
                const unsigned int uiDistance = Distance(uiRate, uiRefreshRate);
                // The first rate is taken unconditionally and a later one only when strictly
                // closer, so the earlier wins a tie: asking for 70 among 60, 75 and 85 gives 75,
                // and asking for 65 among 60 and 70 gives 60.
                if (bFirst || uiDistance < uiBestDistance)
                {
                    uiClosest = uiRate;
                    uiBestDistance = uiDistance;
                    bFirst = false;
                }
            }
            // The settled rate goes back through the caller's variable, which stays untouched when
            // no mode matches.
            uiRefreshRate = uiClosest;
        }
        return &kMode;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// System description

NiDX8SystemDesc::NiDX8SystemDesc(NiDX8Direct3D* pkD3D)
{
    const unsigned int uiCount = pkD3D->GetAdapterCount();
    // Adapters are added in Direct3D's order without gaps, so the position in the vector is the
    // adapter number GetAdapter takes.
    for (unsigned int uiAdapter = 0; uiAdapter < uiCount; ++uiAdapter)
        m_kAdapters.push_back(new NiDX8AdapterDesc(pkD3D, uiAdapter));
}

NiDX8SystemDesc::~NiDX8SystemDesc()
{
    for (NiDX8AdapterDesc* pkAdapter : m_kAdapters)
        delete pkAdapter;
}

const NiDX8AdapterDesc* NiDX8SystemDesc::GetAdapter(unsigned int uiAdapter) const
{
    return uiAdapter < m_kAdapters.size() ? m_kAdapters[uiAdapter] : nullptr;
}
