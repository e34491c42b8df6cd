// The Direct3D 8 device dialog: the adapters whose hardware device is usable (and, windowed,
// can render to a window), with that device chosen along with the adapter, and the adapter's
// display modes.
#pragma once

#include "libs/engine/app/NiDeviceDialog.h"

class NiDX8AdapterDesc;
class NiDX8DeviceDesc;
class NiDX8SystemDesc;
struct NiDX8DisplayMode;

class NiDX8DeviceDialog : public NiDeviceDialog
{
public:
    explicit NiDX8DeviceDialog(const NiDX8SystemDesc* pkSystem);

    const char* GetTitle() const override { return "Select DX8 Display Device"; }
    bool IsDirect3D8() const override { return true; }

    const NiDX8SystemDesc* GetSystem() const { return m_pkSystem; }
    const NiDX8AdapterDesc* GetAdapter() const { return static_cast<const NiDX8AdapterDesc*>(GetAdapterData()); }
    const NiDX8DeviceDesc* GetDevice() const { return m_pkDevice; }
    const NiDX8DisplayMode* GetMode() const { return static_cast<const NiDX8DisplayMode*>(GetResolutionData()); }

protected:
    void ListAdapters(std::vector<Entry>& kEntries) const override;
    void ListResolutions(const void* pvAdapter, std::vector<Entry>& kEntries) const override;
    void AdapterChosen(const void* pvAdapter) override;

private:
    const NiDX8SystemDesc* m_pkSystem;
    const NiDX8DeviceDesc* m_pkDevice;
};
