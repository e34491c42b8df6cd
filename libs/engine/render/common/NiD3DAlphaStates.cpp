#include "libs/engine/render/common/NiD3DAlphaStates.h"

#include "libs/engine/core/properties/NiAlphaProperty.h"
#include "libs/engine/render/common/NiD3DPropertyTables.h"
#include "libs/engine/render/common/NiD3DRenderStates.h"

namespace NiD3DCommon
{
unsigned int AlphaRenderStates(const NiAlphaProperty* pkAlpha, RenderStateValue (&akStates)[ALPHA_STATE_MAX])
{
    unsigned int uiCount = 0;
    const unsigned int uiFlags = pkAlpha->GetFlags();
    if (uiFlags & 0x0001)
    {
        // Bits 1-4 and 5-8 can hold 11-15, which name no blend factor: those fall back to the
        // property's own defaults (source alpha, inverse source alpha).
        akStates[uiCount++] = {RS_ALPHABLENDENABLE, 1};
        akStates[uiCount++] = {RS_SRCBLEND, BlendFactor((uiFlags >> 1) & 0xF, BLEND_SRCALPHA)};
        akStates[uiCount++] = {RS_DESTBLEND, BlendFactor((uiFlags >> 5) & 0xF, BLEND_INVSRCALPHA)};
    }
    else
    {
        akStates[uiCount++] = {RS_ALPHABLENDENABLE, 0};
    }
    if (uiFlags & 0x0200)
    {
        akStates[uiCount++] = {RS_ALPHATESTENABLE, 1};
        akStates[uiCount++] = {RS_ALPHAFUNC, TestFunction((uiFlags >> 10) & 0x7)};
        akStates[uiCount++] = {RS_ALPHAREF, pkAlpha->GetTestRef()};
    }
    else
    {
        akStates[uiCount++] = {RS_ALPHATESTENABLE, 0};
    }
    return uiCount;
}
} // namespace NiD3DCommon
