// The Direct3D 7 device dialog: the drivers of the Direct3D 7 device list (windowed, only those
// that can render to a window) and the chosen driver's display modes.
#pragma once

#include "libs/engine/app/NiDeviceDialog.h"

class NiDX7DeviceDesc;
struct NiDX7DisplayMode;

class NiDX7DeviceDialog : public NiDeviceDialog
{
public:
    explicit NiDX7DeviceDialog(const std::vector<NiDX7DeviceDesc*>& kDevices);

    const char* GetTitle() const override { return "Select DX7 Display Device"; }
    bool IsDirect3D8() const override { return false; }

    const NiDX7DeviceDesc* GetDriver() const { return static_cast<const NiDX7DeviceDesc*>(GetAdapterData()); }
    const NiDX7DisplayMode* GetMode() const { return static_cast<const NiDX7DisplayMode*>(GetResolutionData()); }

protected:
    void ListAdapters(std::vector<Entry>& kEntries) const override;
    void ListResolutions(const void* pvAdapter, std::vector<Entry>& kEntries) const override;

private:
    const std::vector<NiDX7DeviceDesc*>& m_kDevices;
};
