/*
 * Turns a vertex-colour source and lighting mode into a lighting choice and the few
 * material-source states that must change for it. The caller has to keep iLastSource between
 * calls, since the changes are worked out against it.
 */
#include "libs/engine/render/common/NiD3DLightingEquation.h"

#include "libs/engine/core/properties/NiTexturingProperty.h"
#include "libs/engine/core/properties/NiVertexColorProperty.h"
#include "libs/engine/render/common/NiD3DPropertyTables.h"
#include "libs/engine/render/common/NiD3DRenderStates.h"

namespace NiD3DCommon
{
LightingChoice ChooseLighting(int iSource, int iLighting, int& iLastSource)
{
    LightingChoice kChoice;
    if (iLighting == NiVertexColorProperty::LIGHTING_E_A_D)
    {
        // Going from SOURCE_IGNORE to SOURCE_AMB_DIFF sends all three states, with ambient and
        // diffuse on the vertex colour; the same source again sends none.
        if (iSource != iLastSource)
        {
            const bool bEmissive = iSource == NiVertexColorProperty::SOURCE_EMISSIVE;
            const bool bAmbDiff = iSource == NiVertexColorProperty::SOURCE_AMB_DIFF;
            kChoice.akStates[0] = {RS_EMISSIVEMATERIALSOURCE, bEmissive ? MCS_COLOR1 : MCS_MATERIAL};
            kChoice.akStates[1] = {RS_AMBIENTMATERIALSOURCE, bAmbDiff ? MCS_COLOR1 : MCS_MATERIAL};
            kChoice.akStates[2] = {RS_DIFFUSEMATERIALSOURCE, bAmbDiff ? MCS_COLOR1 : MCS_MATERIAL};
            kChoice.uiStateCount = 3;
            iLastSource = iSource;
        }
        kChoice.eLighting = LightingChoice::LIGHTS_WANTED;
    }
    else if (iSource == NiVertexColorProperty::SOURCE_IGNORE || iSource == NiVertexColorProperty::SOURCE_AMB_DIFF)
    {
        // Only the emissive source has to go back to the material here. After SOURCE_EMISSIVE the
        // other two are already on it, so the result equals SOURCE_IGNORE.
        if (iLastSource == NiVertexColorProperty::SOURCE_EMISSIVE)
        {
            kChoice.akStates[0] = {RS_EMISSIVEMATERIALSOURCE, MCS_MATERIAL};
            kChoice.uiStateCount = 1;
            iLastSource = NiVertexColorProperty::SOURCE_IGNORE;
        }
        kChoice.eLighting = LightingChoice::LIGHTS_UNWANTED;
    }
    // Any other pairing keeps the defaults: lighting off, nothing to send.
    return kChoice;
}

bool BaseMapReplacesLighting(const NiTexturingProperty* pkTexturing)
{
    if (!pkTexturing || pkTexturing->GetApplyMode() != NiTexturingProperty::APPLY_REPLACE)
        return false;
    const NiTexturingProperty::Map* pkBase = pkTexturing->GetMapCount() > 0 ? pkTexturing->GetMap(0) : nullptr;
    return pkBase && pkBase->m_spTexture;
}
} // namespace NiD3DCommon
