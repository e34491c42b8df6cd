// Counts the Direct3D 7 renderer's device calls without changing them: the installed system
// wraps the operating system's DirectDraw objects, their Direct3D objects and the devices
// those create in faces that count each call and forward it to the real one. Surfaces, clippers,
// palettes and vertex buffers are handed through as they are.
#pragma once

#include "bench/render/support/DeviceCallCounts.h"

namespace DX7CallCounter
{
// Calls of every wrapped device are added to the counts from now on. Install before the first
// renderer enumerates the drivers.
void Install(DeviceCallCounts& kCounts);
// Restores the operating system's DirectDraw.
void Remove();
} // namespace DX7CallCounter
