#include "libs/engine/core/properties/NiPropertyState.h"

#include "libs/engine/core/properties/NiAlphaProperty.h"
#include "libs/engine/core/properties/NiDitherProperty.h"
#include "libs/engine/core/properties/NiFogProperty.h"
#include "libs/engine/core/properties/NiMaterialProperty.h"
#include "libs/engine/core/properties/NiRendererSpecificProperty.h"
#include "libs/engine/core/properties/NiShadeProperty.h"
#include "libs/engine/core/properties/NiSpecularProperty.h"
#include "libs/engine/core/properties/NiStencilProperty.h"
#include "libs/engine/core/properties/NiTexturingProperty.h"
#include "libs/engine/core/properties/NiVertexColorProperty.h"
#include "libs/engine/core/properties/NiWireframeProperty.h"
#include "libs/engine/core/properties/NiZBufferProperty.h"

namespace
{

NiPointer<NiProperty>* g_pspDefaults = nullptr;

NiProperty* MakeDefault(int iType)
{
    switch (iType)
    {
        case NiProperty::ALPHA: return new NiAlphaProperty;
        case NiProperty::DITHER: return new NiDitherProperty;
        case NiProperty::FOG: return new NiFogProperty;
        case NiProperty::MATERIAL: return new NiMaterialProperty;
        case NiProperty::RENDERER_SPECIFIC: return new NiRendererSpecificProperty;
        case NiProperty::SHADE: return new NiShadeProperty;
        case NiProperty::SPECULAR: return new NiSpecularProperty;
        case NiProperty::STENCIL: return new NiStencilProperty;
        case NiProperty::TEXTURING: return new NiTexturingProperty;
        case NiProperty::VERTEX_COLOR: return new NiVertexColorProperty;
        case NiProperty::WIREFRAME: return new NiWireframeProperty;
        case NiProperty::ZBUFFER: return new NiZBufferProperty;
        default: return nullptr;
    }
}

} // namespace

void NiPropertyState::CreateDefaultProperties()
{
    if (g_pspDefaults)
        return;
    g_pspDefaults = new NiPointer<NiProperty>[NiProperty::MAX_TYPES];
    for (int i = 0; i < NiProperty::MAX_TYPES; ++i)
        g_pspDefaults[i] = MakeDefault(i);
}

void NiPropertyState::ReleaseDefaultProperties()
{
    delete[] g_pspDefaults;
    g_pspDefaults = nullptr;
}

NiProperty* NiPropertyState::GetDefault(int iType)
{
    if (iType < 0 || iType >= NiProperty::MAX_TYPES)
        return nullptr;
    CreateDefaultProperties();
    return g_pspDefaults[iType];
}

NiPropertyState::NiPropertyState()
{
    for (int i = 0; i < NiProperty::MAX_TYPES; ++i)
        m_aspProperties[i] = GetDefault(i);
}

NiPropertyState::NiPropertyState(const NiPropertyState& kOther)
    : NiRefObject()
{
    for (int i = 0; i < NiProperty::MAX_TYPES; ++i)
        m_aspProperties[i] = kOther.m_aspProperties[i];
}

NiPropertyState::~NiPropertyState()
{
    for (int i = NiProperty::MAX_TYPES; i-- > 0;)
        m_aspProperties[i] = nullptr;
}

NiProperty* NiPropertyState::GetProperty(int iType) const
{
    return iType >= 0 && iType < NiProperty::MAX_TYPES ? m_aspProperties[iType].Get() : nullptr;
}

void NiPropertyState::SetProperty(NiProperty* pkProperty)
{
    if (!pkProperty)
        return;
    const int iType = pkProperty->GetPropertyType();
    if (iType >= 0 && iType < NiProperty::MAX_TYPES)
        m_aspProperties[iType] = pkProperty;
}
