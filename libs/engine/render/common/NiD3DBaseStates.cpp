/*
 * Fills the caller's arrays with pairs of render state and value: a fixed starting list, and the
 * states that follow from an object's properties. Nothing is sent to a device here.
 */
#include "libs/engine/render/common/NiD3DBaseStates.h"

#include "libs/engine/core/properties/NiPropertyState.h"
#include "libs/engine/render/common/NiD3DPropertyTables.h"
#include "libs/engine/render/common/NiD3DRenderStates.h"

namespace NiD3DCommon
{
namespace
{
// A missing property counts as off, so a feature needs both its property and bit 0 set in it.
bool FlagOn(const NiPropertyState* pkState, int iType)
{
    const NiProperty* pkProperty = pkState->GetProperty(iType);
    return pkProperty && pkProperty->GetFlagsBit(0x0001);
}
} // namespace

void StartStates(bool bPerPixelFog, RenderStateValue (&akStates)[START_STATE_COUNT])
{
    // The list must hold exactly START_STATE_COUNT entries: one too many does not compile, and one
    // too few leaves a zeroed pair at the end that would be copied out as well.
    const RenderStateValue akStart[START_STATE_COUNT] = {
        {RS_ALPHABLENDENABLE, 0},
        {RS_SRCBLEND, BLEND_SRCALPHA},
        {RS_DESTBLEND, BLEND_INVSRCALPHA},
        {RS_ALPHATESTENABLE, 0},
        {RS_ALPHAFUNC, CMP_ALWAYS},
        {RS_ALPHAREF, 0},
        {RS_ZFUNC, CMP_ALWAYS},
        {RS_ZWRITEENABLE, 0},
        {RS_DITHERENABLE, 0},
        {RS_SPECULARENABLE, 0},
        {RS_FOGENABLE, 0},
        {RS_FOGTABLEMODE, bPerPixelFog ? FOG_LINEAR : FOG_NONE},
        {RS_FOGVERTEXMODE, FOG_LINEAR},
        {RS_RANGEFOGENABLE, 0},
        {RS_FOGCOLOR, 0}};
    for (unsigned int i = 0; i < START_STATE_COUNT; ++i)
        akStates[i] = akStart[i];
}

void SurfaceStates(const NiPropertyState* pkState, RenderStateValue (&akStates)[2])
{
    const NiProperty* pkShade = pkState->GetProperty(NiProperty::SHADE);
    akStates[0] = {RS_FILLMODE, FlagOn(pkState, NiProperty::WIREFRAME) ? FILL_WIREFRAME : FILL_SOLID};
    // Shading defaults the other way from FlagOn: a missing property gives smooth shading, and
    // only a shade property with bit 0 clear gives flat.
    akStates[1] = {RS_SHADEMODE, (!pkShade || pkShade->GetFlagsBit(0x0001)) ? SHADE_GOURAUD : SHADE_FLAT};
}

void DitherSpecularStates(const NiPropertyState* pkState, RenderStateValue (&akStates)[2])
{
    akStates[0] = {RS_DITHERENABLE, FlagOn(pkState, NiProperty::DITHER) ? 1u : 0u};
    akStates[1] = {RS_SPECULARENABLE, FlagOn(pkState, NiProperty::SPECULAR) ? 1u : 0u};
}
} // namespace NiD3DCommon
