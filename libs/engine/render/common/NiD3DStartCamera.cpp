/*
 * Gives a renderer a defined view through a single SetCameraData call, with a fixed frustum and a
 * default-constructed viewport; the points passed are location, direction, up and right, in that
 * order.
 */
#include "libs/engine/render/common/NiD3DStartCamera.h"

#include "libs/engine/core/math/NiPoint3.h"
#include "libs/engine/core/render/NiRenderer.h"

namespace NiD3DCommon
{
void SetStartCamera(NiRenderer& kRenderer)
{
    NiFrustum kFrustum;
    kFrustum.m_fLeft = -1.0f;
    kFrustum.m_fRight = 1.0f;
    kFrustum.m_fTop = 1.0f;
    kFrustum.m_fBottom = -1.0f;
    kFrustum.m_fNear = 0.1f;
    kFrustum.m_fFar = 1.0f;
    NiFloatRect kPort;
    kRenderer.SetCameraData(NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(1.0f, 0.0f, 0.0f), NiPoint3(0.0f, 1.0f, 0.0f),
                            NiPoint3(0.0f, 0.0f, 1.0f), kFrustum, kPort);
}
} // namespace NiD3DCommon
