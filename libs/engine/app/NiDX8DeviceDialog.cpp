/*
 * Feeds the base dialog from a Direct3D 8 system description. One test for a usable hardware
 * device serves both the adapter list and the device picked for a chosen adapter, so a listed
 * adapter yields a device as well.
 */
#include "libs/engine/app/NiDX8DeviceDialog.h"

#include "libs/engine/render/dx8/NiDX8SystemDesc.h"

namespace
{
// The adapter's hardware device when it is usable.
const NiDX8DeviceDesc* UsableHal(const NiDX8AdapterDesc* pkAdapter)
{
    const NiDX8DeviceDesc* pkHal = pkAdapter ? pkAdapter->GetDevice(NiD3D::DEVTYPE_HAL) : nullptr;
    return (pkHal && pkHal->IsValid()) ? pkHal : nullptr;
}
} // namespace

NiDX8DeviceDialog::NiDX8DeviceDialog(const NiDX8SystemDesc* pkSystem)
    : NiDeviceDialog(true)
    , m_pkSystem(pkSystem)
    , m_pkDevice(nullptr)
{
}

void NiDX8DeviceDialog::ListAdapters(std::vector<Entry>& kEntries) const
{
    // No system description gives an empty list, and the base then chooses no adapter.
    const unsigned int uiCount = m_pkSystem ? m_pkSystem->GetAdapterCount() : 0;
    for (unsigned int ui = 0; ui < uiCount; ++ui)
    {
        const NiDX8AdapterDesc* pkAdapter = m_pkSystem->GetAdapter(ui);
        const NiDX8DeviceDesc* pkHal = UsableHal(pkAdapter);
        if (pkHal && (IsFullscreen() || pkHal->CanRenderWindowed()))
            kEntries.push_back({pkAdapter->GetIdentifier().Description, pkAdapter});
    }
}

void NiDX8DeviceDialog::ListResolutions(const void* pvAdapter, std::vector<Entry>& kEntries) const
{
    for (const NiDX8DisplayMode& kMode : static_cast<const NiDX8AdapterDesc*>(pvAdapter)->GetModes())
        AddResolution(kEntries, kMode.m_uiWidth, kMode.m_uiHeight, static_cast<unsigned int>(kMode.m_iBitsPerPixel),
                      &kMode);
}

void NiDX8DeviceDialog::AdapterChosen(const void* pvAdapter)
{
    // The base also calls this with null when no adapter is chosen; UsableHal passes that on,
    // which clears the previous device.
    m_pkDevice = UsableHal(static_cast<const NiDX8AdapterDesc*>(pvAdapter));
}
