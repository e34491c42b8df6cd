/*
 * Keeps one property pointer per type number, so a state is a table of twelve slots indexed by
 * GetPropertyType. A new state fills its slots from a shared set of defaults, which is built on
 * first demand and held in one file-level array. SetProperty then replaces single slots, and a
 * copied state shares the other's properties instead of duplicating them. DrawsLike compares two
 * states slot by slot through SameSettings and SameMap, which answer false wherever they have no
 * detailed comparison to make.
 */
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

#include <typeinfo>

namespace
{

NiPointer<NiProperty>* g_pspDefaults = nullptr;

// Each type number must map to a class whose GetPropertyType returns that same number, or the
// default would sit in a slot that SetProperty fills for another type. A new type needs a case
// here; without one its default is null.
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
    // A second call leaves the existing set alone, so GetDefault can call this every time at the
    // cost of one test.
    if (g_pspDefaults)
        return;
    g_pspDefaults = new NiPointer<NiProperty>[NiProperty::MAX_TYPES];
    for (int i = 0; i < NiProperty::MAX_TYPES; ++i)
        g_pspDefaults[i] = MakeDefault(i);
}

void NiPropertyState::ReleaseDefaultProperties()
{
    // Drops only the array's own references; a state that still holds a default keeps it alive.
    // The null pointer lets a later GetDefault build a fresh set.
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

// The base is default-constructed instead of copied, so the new object does not take over the
// other's reference count.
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

namespace
{
bool SameMap(const NiTexturingProperty::Map* pkA, const NiTexturingProperty::Map* pkB)
{
    if (!pkA || !pkB)
        return pkA == pkB;
    // Both must be exactly plain maps: a bump map fails the type test, so its extra fields need no
    // comparison here. Textures match by pointer, not by content.
    return typeid(*pkA) == typeid(NiTexturingProperty::Map) && typeid(*pkB) == typeid(NiTexturingProperty::Map) &&
           pkA->m_spTexture == pkB->m_spTexture && pkA->m_eClamp == pkB->m_eClamp &&
           pkA->m_eFilter == pkB->m_eFilter && pkA->m_uiTexCoord == pkB->m_uiTexCoord && pkA->m_sL == pkB->m_sL &&
           pkA->m_sK == pkB->m_sK;
}

bool SameSettings(const NiProperty* pkA, const NiProperty* pkB)
{
    if (pkA == pkB)
        return true;
    // Equal dynamic types are what make the static_casts below valid.
    if (!pkA || !pkB || typeid(*pkA) != typeid(*pkB) || pkA->GetFlags() != pkB->GetFlags())
        return false;
    if (const NiAlphaProperty* pkAlpha = dynamic_cast<const NiAlphaProperty*>(pkA))
        return pkAlpha->GetTestRef() == static_cast<const NiAlphaProperty*>(pkB)->GetTestRef();
    if (const NiVertexColorProperty* pkColor = dynamic_cast<const NiVertexColorProperty*>(pkA))
    {
        const NiVertexColorProperty* pkOther = static_cast<const NiVertexColorProperty*>(pkB);
        return pkColor->GetSourceMode() == pkOther->GetSourceMode() &&
               pkColor->GetLightingMode() == pkOther->GetLightingMode();
    }
    if (const NiTexturingProperty* pkTexturing = dynamic_cast<const NiTexturingProperty*>(pkA))
    {
        const NiTexturingProperty* pkOther = static_cast<const NiTexturingProperty*>(pkB);
        if (pkTexturing->GetApplyMode() != pkOther->GetApplyMode() ||
            pkTexturing->IsMultiTexture() != pkOther->IsMultiTexture() ||
            pkTexturing->GetDecalCount() != pkOther->GetDecalCount() ||
            pkTexturing->GetMapCount() != pkOther->GetMapCount())
            return false;
        for (unsigned int i = 0; i < pkTexturing->GetMapCount(); ++i)
            if (!SameMap(pkTexturing->GetMap(i), pkOther->GetMap(i)))
                return false;
        return true;
    }
    // Other types match only when both slots hold the same object, even if their flags agree: two
    // separate fog properties of equal settings end here.
    return false;
}
} // namespace

bool NiPropertyState::DrawsLike(const NiPropertyState& kOther) const
{
    for (int i = 0; i < NiProperty::MAX_TYPES; ++i)
        if (!SameSettings(m_aspProperties[i].Get(), kOther.m_aspProperties[i].Get()))
            return false;
    return true;
}

NiProperty* NiPropertyState::GetProperty(int iType) const
{
    return iType >= 0 && iType < NiProperty::MAX_TYPES ? m_aspProperties[iType].Get() : nullptr;
}

void NiPropertyState::SetProperty(NiProperty* pkProperty)
{
    // Null is ignored, so a slot cannot be emptied this way.
    if (!pkProperty)
        return;
    const int iType = pkProperty->GetPropertyType();
    if (iType >= 0 && iType < NiProperty::MAX_TYPES)
        m_aspProperties[iType] = pkProperty;
}
