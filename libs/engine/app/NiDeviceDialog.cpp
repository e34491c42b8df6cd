/*
 * Keeps the dialog's dependent lists consistent: a mode change rebuilds the adapters, and a new
 * adapter rebuilds the resolutions. The subclass supplies entries through ListAdapters and
 * ListResolutions, and their opaque data pointers become the stored choice. Open has to run before
 * the lists are shown, since construction leaves them empty.
 */
#include "libs/engine/app/NiDeviceDialog.h"

#include <cstdio>

namespace
{
NiDeviceDialog::Runner g_pfnRunner = nullptr;
} // namespace

NiDeviceDialog::NiDeviceDialog(bool bZBufferTicked)
    : m_iAdapterSelection(-1)
    , m_iResolutionSelection(-1)
    , m_iPreselect(-1)
    , m_bFullscreen(false)
    , m_pvAdapter(nullptr)
    , m_pvResolution(nullptr)
    , m_bZBuffer(false)
    , m_bZBufferTicked(bZBufferTicked)
{
}

void NiDeviceDialog::Open()
{
    m_kModes = {{"Windowed", reinterpret_cast<const void*>(0)}, {"Fullscreen", reinterpret_cast<const void*>(1)}};
    m_bFullscreen = false;
    // Filled directly, because SelectMode(0) returns early when the dialog is already windowed.
    FillAdapters();
    FillResolutions();
    m_bZBuffer = m_bZBufferTicked;
}

void NiDeviceDialog::SelectMode(int iIndex)
{
    const bool bFullscreen = iIndex == 1;
    if (bFullscreen == m_bFullscreen)
        return;
    m_bFullscreen = bFullscreen;
    // Adapters come first: FillResolutions lists the modes of the adapter that FillAdapters has
    // just chosen.
    FillAdapters();
    FillResolutions();
}

void NiDeviceDialog::ChooseAdapter(int iIndex)
{
    m_iAdapterSelection = -1;
    m_pvAdapter = nullptr;
    if (iIndex >= 0 && static_cast<size_t>(iIndex) < m_kAdapters.size())
    {
        m_iAdapterSelection = iIndex;
        m_pvAdapter = m_kAdapters[static_cast<size_t>(iIndex)].m_pvData;
    }
    // Called for an invalid index too, with null, so a subclass can drop what it derived from the
    // old adapter.
    AdapterChosen(m_pvAdapter);
}

void NiDeviceDialog::SelectAdapter(int iIndex)
{
    ChooseAdapter(iIndex);
    FillResolutions();
}

void NiDeviceDialog::SelectResolution(int iIndex)
{
    m_pvResolution = nullptr;
    m_iResolutionSelection = -1;
    if (iIndex >= 0 && static_cast<size_t>(iIndex) < m_kResolutions.size())
    {
        m_iResolutionSelection = iIndex;
        m_pvResolution = m_kResolutions[static_cast<size_t>(iIndex)].m_pvData;
    }
}

void NiDeviceDialog::FillAdapters()
{
    m_kAdapters.clear();
    ListAdapters(m_kAdapters);
    ChooseAdapter(m_kAdapters.empty() ? -1 : 0);
}

void NiDeviceDialog::FillResolutions()
{
    m_kResolutions.clear();
    m_iResolutionSelection = -1;
    m_pvResolution = nullptr;
    if (!m_bFullscreen || !m_pvAdapter)
        return;
    // Reset before listing, since AddResolution records a match only while this is negative; a
    // leftover index would point into the old list.
    m_iPreselect = -1;
    ListResolutions(m_pvAdapter, m_kResolutions);
    m_iResolutionSelection = m_iPreselect >= 0 ? m_iPreselect : (m_kResolutions.empty() ? -1 : 0);
}

void NiDeviceDialog::AddResolution(std::vector<Entry>& kEntries, unsigned int uiWidth, unsigned int uiHeight,
                                   unsigned int uiBits, const void* pvMode) const
{
    char acText[64];
    std::snprintf(acText, sizeof(acText), "%u x %u x %u bpp", uiWidth, uiHeight, uiBits);
    // The size before the push is the index this entry will get, so a match after three entries
    // records 3.
    if (m_iPreselect < 0 && uiWidth == 640 && uiHeight == 480 && uiBits == 16)
        m_iPreselect = static_cast<int>(kEntries.size());
    kEntries.push_back({acText, pvMode});
}

bool NiDeviceDialog::Run(void* pvOwner, NiDeviceDialog& kDialog)
{
    return g_pfnRunner ? g_pfnRunner(pvOwner, kDialog) : RunSystemDialog(pvOwner, kDialog);
}

void NiDeviceDialog::SetRunner(Runner pfnRunner)
{
    g_pfnRunner = pfnRunner;
}
