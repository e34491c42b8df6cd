/*
 * Offers Direct3D 7 drivers and their display modes to the base dialog, which calls the two list
 * methods when it refills a list.
 */
#include "libs/engine/app/NiDX7DeviceDialog.h"

#include "libs/engine/render/dx7/NiDX7DeviceDesc.h"

NiDX7DeviceDialog::NiDX7DeviceDialog(const std::vector<NiDX7DeviceDesc*>& kDevices)
    : NiDeviceDialog(false)
    , m_kDevices(kDevices)
{
}

void NiDX7DeviceDialog::ListAdapters(std::vector<Entry>& kEntries) const
{
    for (const NiDX7DeviceDesc* pkDevice : m_kDevices)
    {
        if (pkDevice && (IsFullscreen() || pkDevice->m_bCanRenderWindowed))
            kEntries.push_back({pkDevice->GetName(), pkDevice});
    }
}

void NiDX7DeviceDialog::ListResolutions(const void* pvAdapter, std::vector<Entry>& kEntries) const
{
    // Each entry keeps the mode's address, so the driver's mode list must stay unchanged while the
    // choice is in use.
    for (const NiDX7DisplayMode& kMode : static_cast<const NiDX7DeviceDesc*>(pvAdapter)->m_kModes)
        AddResolution(kEntries, kMode.m_uiWidth, kMode.m_uiHeight, kMode.m_kFormat.GetBitsPerPixel(), &kMode);
}
