// The Direct3D 7 devices of the machine: one description per device found, with the display
// modes it can render to, and the default picks for full-screen, windowed and software use.
// The list is built once, on first use, and lives until program exit.
#pragma once

#include "libs/engine/core/texture/NiPixelFormat.h"
#include "libs/engine/render/dx7/NiDX7Api.h"

#include <string>
#include <vector>

struct NiDX7DisplayMode
{
    unsigned int m_uiWidth = 0;
    unsigned int m_uiHeight = 0;
    NiPixelFormat m_kFormat;

    // Width, height and bits per pixel.
    bool Matches(unsigned int uiWidth, unsigned int uiHeight, unsigned int uiBits) const
    {
        return m_uiWidth == uiWidth && m_uiHeight == uiHeight && m_kFormat.GetBitsPerPixel() == uiBits;
    }
};

class NiDX7DeviceDesc
{
public:
    enum
    {
        CAPS_SEPARATE_TEXTURE_MEMORIES = 0x1,
        CAPS_RENDERS_32BIT = 0x2,
        CAPS_HARDWARE_TNL = 0x4
    };

    // "<device> on <display driver>".
    std::string m_kName;
    bool m_bCanRenderWindowed = false;
    bool m_bHardware = false;
    bool m_bHasDriverGuid = false; // none for the primary display driver
    NiDD7::Guid m_kDriverGuid = {};
    unsigned int m_uiDeviceKind = NiDD7::DEVICE_RGB;
    unsigned int m_uiCaps = 0;
    std::vector<NiDX7DisplayMode> m_kModes;

    const char* GetName() const { return m_kName.c_str(); }
    bool IsPrimaryDriver() const { return !m_bHasDriverGuid; }
    const NiDD7::Guid* GetDriverGuid() const { return m_bHasDriverGuid ? &m_kDriverGuid : nullptr; }
    bool HasHardwareTnL() const { return (m_uiCaps & CAPS_HARDWARE_TNL) != 0; }
};

namespace NiDX7DeviceList
{
// The device list, enumerated on the first call.
const std::vector<NiDX7DeviceDesc*>& EnumerateDevices();
// The picks, each enumerating first while it is none.
const NiDX7DeviceDesc* GetDefaultFullscreenDevice();
const NiDX7DeviceDesc* GetDefaultWindowedDevice();
const NiDX7DeviceDesc* GetSoftwareDevice();
// Frees the list and the picks; the next call enumerates again.
void Free();
} // namespace NiDX7DeviceList
