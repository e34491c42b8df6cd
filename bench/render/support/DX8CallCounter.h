// Counts the Direct3D 8 renderer's device calls without changing them: the installed opener
// wraps the system's Direct3D object and the devices it creates in faces that count each call
// and forward it to the real one. Surfaces, textures and buffers are handed through as they are.
#pragma once

#include "bench/render/support/DeviceCallCounts.h"
#include "libs/engine/render/dx8/NiDX8Api.h"

namespace DX8CallCounter
{
// How the last device was created, for a raw device set up the same way.
struct DeviceSetup
{
    bool m_bValid = false;
    unsigned int m_uiAdapter = 0;
    unsigned int m_uiDeviceType = 0;
    unsigned int m_uiBehaviour = 0;
    NiD3D::PresentParameters m_kPresent = {};
};

// Calls of every wrapped device are added to the counts from now on.
void Install(DeviceCallCounts& kCounts);
// Restores the system's opener; the Direct3D object must have been closed.
void Remove();
const DeviceSetup& LastDeviceSetup();
} // namespace DX8CallCounter
