// The render benchmark's reference loops on a raw Direct3D 8 device, created as the engine's
// renderer created its own (the recorded set-up) on the same window: (1) clear and present
// only; (2) clear, then the whole scene's triangles from one vertex buffer in one draw, and
// present. The one draw is indexed, as the engine's are, so both loops transform the same
// vertices and the difference is the engine's own work.
#pragma once

#include "bench/render/support/DX8CallCounter.h"
#include "bench/render/support/FrameLoop.h"
#include "bench/render/support/GridScene.h"
#include "libs/engine/render/dx8/NiDX8Api.h"

#include <string>

namespace RawD3D8Loops
{
struct Result
{
    bool m_bOk = false;
    std::string m_kError;
    FrameRun m_kRun;
};

Result ClearAndPresent(const DX8CallCounter::DeviceSetup& kSetup, unsigned int uiFrames, double dCapSeconds);
// The mesh is in world space, seen through a camera at the origin looking along +x (up +y,
// right +z) with the frustum given.
Result OneBuffer(const DX8CallCounter::DeviceSetup& kSetup, const GridScene::WorldMesh& kMesh,
                 const NiFrustum& kFrustum, unsigned int uiFrames, double dCapSeconds);
} // namespace RawD3D8Loops
