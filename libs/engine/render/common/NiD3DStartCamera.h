// The camera both Direct3D renderers hold from their creation until a camera is set: at the
// origin looking along x with y up and z to the right, the unit frustum from 0.1 to 1 and the
// default viewport.
#pragma once

class NiRenderer;

namespace NiD3DCommon
{
void SetStartCamera(NiRenderer& kRenderer);
} // namespace NiD3DCommon
