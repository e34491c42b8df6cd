/*
 * Copies this renderer's per-property draw data and finds it again from a property state or a
 * property, answering null when there is none or when it carries another renderer's ID.
 */
#include "libs/engine/render/dx8/NiDX8RendererSpecificData.h"

#include "libs/engine/core/properties/NiPropertyState.h"

NiRendererSpecificData* NiDX8RendererSpecificData::Duplicate() const
{
    NiDX8RendererSpecificData* pkCopy = new NiDX8RendererSpecificData();
    pkCopy->m_spPipeline = m_spPipeline;
    pkCopy->m_spConverterArgument = m_spConverterArgument;
    pkCopy->m_spVertexShader = m_spVertexShader;
    return pkCopy;
}

NiDX8RendererSpecificData* NiDX8RendererSpecificData::Find(const NiPropertyState* pkState)
{
    if (!pkState)
        return nullptr;
    return Of(
        static_cast<const NiRendererSpecificProperty*>(pkState->GetProperty(NiProperty::RENDERER_SPECIFIC)));
}

NiDX8RendererSpecificData* NiDX8RendererSpecificData::Of(const NiRendererSpecificProperty* pkProperty)
{
    NiRendererSpecificData* pkData = pkProperty ? pkProperty->GetData() : nullptr;
    // The ID is compared before the downcast because the property only knows the base type;
    // another renderer's object would otherwise be used as this class.
    if (!pkData || pkData->GetRendererID() != RENDERER_ID)
        return nullptr;
    return static_cast<NiDX8RendererSpecificData*>(pkData);
}
