/*
 * Holds the choices behind a device dialog as a cascade: the mode decides which adapters are
 * listed, and the adapter decides which resolutions are listed. A change at one level therefore
 * rebuilds the levels below it and drops what was chosen there. Entries carry untyped pointers to
 * adapter and display-mode descriptions that the dialog does not own, so those must outlive the
 * lists. The lists are empty until Open has run.
 */
#include "engine/app/NiDX8DeviceDialog.h"

#include "engine/render/dx8/NiDX8SystemDesc.h"

#include <cstdio>

namespace
{
NiDX8DeviceDialog::Runner g_pfnRunner = nullptr;
} // namespace

NiDX8DeviceDialog::NiDX8DeviceDialog(const NiDX8SystemDesc* pkSystem)
    : m_pkSystem(pkSystem)
    , m_iAdapterSelection(-1)
    , m_iResolutionSelection(-1)
    , m_bFullscreen(false)
    , m_pkAdapter(nullptr)
    , m_pkDevice(nullptr)
    , m_pkMode(nullptr)
    , m_bZBuffer(false)
{
}

void NiDX8DeviceDialog::Open()
{
    // The two pointers are the numbers 0 and 1 in pointer form, not addresses, and must not be
    // dereferenced. The order is fixed, since SelectMode takes index 1 as full screen.
    m_kModes = {{"Windowed", reinterpret_cast<const void*>(0)},
                {"Fullscreen", reinterpret_cast<const void*>(1)}};
    m_bFullscreen = false;
    m_pkMode = nullptr;
    // Adapters come first because FillResolutions reads the adapter chosen here.
    FillAdapters();
    FillResolutions();
    m_bZBuffer = true;
}

void NiDX8DeviceDialog::SelectMode(int iIndex)
{
    // Any index other than 1, including -1, counts as windowed.
    const bool bFullscreen = iIndex == 1;
    // Picking the current mode again returns here, which keeps the adapter and resolution already
    // chosen.
    if (bFullscreen == m_bFullscreen)
        return;
    m_bFullscreen = bFullscreen;
    FillAdapters();
    FillResolutions();
}

void NiDX8DeviceDialog::SelectAdapter(int iIndex)
{
    m_pkAdapter = nullptr;
    m_pkDevice = nullptr;
    m_iAdapterSelection = -1;
    // An index out of range leaves no adapter and no device, and FillResolutions below then
    // empties the resolution list.
    if (iIndex >= 0 && static_cast<size_t>(iIndex) < m_kAdapters.size())
    {
        m_iAdapterSelection = iIndex;
        m_pkAdapter = static_cast<const NiDX8AdapterDesc*>(m_kAdapters[static_cast<size_t>(iIndex)].m_pvData);
        const NiDX8DeviceDesc* pkHal = m_pkAdapter->GetDevice(NiD3D::DEVTYPE_HAL);
        m_pkDevice = (pkHal && pkHal->IsValid()) ? pkHal : nullptr;
    }
    FillResolutions();
}

void NiDX8DeviceDialog::SelectResolution(int iIndex)
{
    m_pkMode = nullptr;
    m_iResolutionSelection = -1;
    if (iIndex >= 0 && static_cast<size_t>(iIndex) < m_kResolutions.size())
    {
        m_iResolutionSelection = iIndex;
        m_pkMode = static_cast<const NiDX8DisplayMode*>(m_kResolutions[static_cast<size_t>(iIndex)].m_pvData);
    }
}

void NiDX8DeviceDialog::FillAdapters()
{
    m_kAdapters.clear();
    const unsigned int uiCount = m_pkSystem ? m_pkSystem->GetAdapterCount() : 0;
    for (unsigned int ui = 0; ui < uiCount; ++ui)
    {
        const NiDX8AdapterDesc* pkAdapter = m_pkSystem->GetAdapter(ui);
        const NiDX8DeviceDesc* pkHal = pkAdapter ? pkAdapter->GetDevice(NiD3D::DEVTYPE_HAL) : nullptr;
        // Windowed mode also demands a device that can render in a window. Skipped adapters make
        // list positions differ from adapter numbers: if adapter 0 is skipped, adapter 1 becomes
        // entry 0. That is why lookups go through m_pvData.
        if (!pkHal || !pkHal->IsValid() || !(m_bFullscreen || pkHal->CanRenderWindowed()))
            continue;
        m_kAdapters.push_back({pkAdapter->GetIdentifier().Description, pkAdapter});
    }
    m_pkAdapter = nullptr;
    m_pkDevice = nullptr;
    m_iAdapterSelection = -1;
    if (!m_kAdapters.empty())
    {
        m_iAdapterSelection = 0;
        m_pkAdapter = static_cast<const NiDX8AdapterDesc*>(m_kAdapters[0].m_pvData);
        const NiDX8DeviceDesc* pkHal = m_pkAdapter->GetDevice(NiD3D::DEVTYPE_HAL);
        m_pkDevice = (pkHal && pkHal->IsValid()) ? pkHal : nullptr;
    }
}

void NiDX8DeviceDialog::FillResolutions()
{
    m_kResolutions.clear();
    m_iResolutionSelection = -1;
    m_pkMode = nullptr;
    if (!m_bFullscreen || !m_pkAdapter)
        return;
    const std::vector<NiDX8DisplayMode>& kModes = m_pkAdapter->GetModes();
    for (const NiDX8DisplayMode& kMode : kModes)
    {
        char acText[64];
        std::snprintf(acText, sizeof(acText), "%u x %u x %u bpp", kMode.m_uiWidth, kMode.m_uiHeight,
                      static_cast<unsigned int>(kMode.m_iBitsPerPixel));
        // The first match wins. The index is taken before the push, so with two entries already
        // listed a match gets index 2, its own position.
        if (m_iResolutionSelection < 0 && kMode.m_uiWidth == 640 && kMode.m_uiHeight == 480 &&
            kMode.m_iBitsPerPixel == 16)
            m_iResolutionSelection = static_cast<int>(m_kResolutions.size());
        // The entry keeps the address of the element in kModes, not a copy, so that vector must
        // stay unchanged while the list is in use.
        m_kResolutions.push_back({acText, &kMode});
    }
    if (m_iResolutionSelection < 0 && !m_kResolutions.empty())
        m_iResolutionSelection = 0;
}

bool NiDX8DeviceDialog::Run(void* pvOwner, NiDX8DeviceDialog& kDialog)
{
    return g_pfnRunner ? g_pfnRunner(pvOwner, kDialog) : RunSystemDialog(pvOwner, kDialog);
}

void NiDX8DeviceDialog::SetRunner(Runner pfnRunner)
{
    g_pfnRunner = pfnRunner;
}
