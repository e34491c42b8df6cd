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

// The first uiCount states sent in order through a renderer's cache (any object with
// SetRenderState(state, value)).
template <class Cache, unsigned int N>
void SendStates(Cache& kCache, const RenderStateValue (&akStates)[N], unsigned int uiCount = N)
{
    for (unsigned int i = 0; i < uiCount && i < N; ++i)
        kCache.SetRenderState(akStates[i].uiState, akStates[i].uiValue);
}
} // namespace NiD3DCommon
