// A render state and the value to send it, as the shared property code hands them to a
// renderer's own render-state cache.
#pragma once

namespace NiD3DCommon
{
struct RenderStateValue
{
    unsigned int uiState;
    unsigned int uiValue;
};
} // namespace NiD3DCommon
