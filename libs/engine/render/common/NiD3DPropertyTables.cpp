/*
 * Translates engine property values and lights into the numbers and records a Direct3D device
 * takes. The lookups index constant tables and answer a fallback for an index past the end, so a
 * stray bit pattern never reads outside a table. FillMaterial and FillLight instead copy from
 * engine objects into a record the caller owns, and neither checks its pointers. Nothing here
 * keeps state, so the functions can be called in any order.
 */
#include "libs/engine/render/common/NiD3DPropertyTables.h"

#include "libs/engine/core/effects/NiDirectionalLight.h"
#include "libs/engine/core/effects/NiLight.h"
#include "libs/engine/core/effects/NiPointLight.h"
#include "libs/engine/core/effects/NiSpotLight.h"
#include "libs/engine/core/math/NiMath.h"
#include "libs/engine/core/properties/NiMaterialProperty.h"

#include <cstring>

namespace
{
using namespace NiD3DCommon;

// The position in each table is the engine's index, and the entry is the device's number. The
// orders differ, so the table can't be replaced by adding one: index 0 is BLEND_ONE (2) and index
// 1 is BLEND_ZERO (1).
const unsigned int kBlendTable[BLEND_FUNCTION_COUNT] = {
    BLEND_ONE,      BLEND_ZERO,        BLEND_SRCCOLOR, BLEND_INVSRCCOLOR,  BLEND_DESTCOLOR,  BLEND_INVDESTCOLOR,
    BLEND_SRCALPHA, BLEND_INVSRCALPHA, BLEND_DESTALPHA, BLEND_INVDESTALPHA, BLEND_SRCALPHASAT};
const unsigned int kTestTable[8] = {CMP_ALWAYS,  CMP_LESS,     CMP_EQUAL,        CMP_LESSEQUAL,
                                    CMP_GREATER, CMP_NOTEQUAL, CMP_GREATEREQUAL, CMP_NEVER};
// Differs from kTestTable only at its ends: index 0 means never here but always there, and index 7
// the reverse. Using the wrong table would turn a test that passes everything into one that
// rejects everything.
const unsigned int kStencilFunctions[8] = {CMP_NEVER,   CMP_LESS,     CMP_EQUAL,        CMP_LESSEQUAL,
                                           CMP_GREATER, CMP_NOTEQUAL, CMP_GREATEREQUAL, CMP_ALWAYS};
const unsigned int kStencilOperations[6] = {STENCILOP_KEEP,    STENCILOP_ZERO,    STENCILOP_REPLACE,
                                            STENCILOP_INCRSAT, STENCILOP_DECRSAT, STENCILOP_INVERT};
// By draw mode: normal and mirrored culling.
const unsigned int kCullTable[4][2] = {
    {CULL_CW, CULL_CCW}, {CULL_CW, CULL_CCW}, {CULL_CCW, CULL_CW}, {CULL_NONE, CULL_NONE}};

// The square root of the largest float: point and spot lights reach everywhere.
const float kUnlimitedRange = 1.8446743e19f;

Vector ToVector(const NiPoint3& kPoint)
{
    return {kPoint.x, kPoint.y, kPoint.z};
}

ColorValue Scaled(const NiColor& kColor, float fScale)
{
    // The factor is applied without clamping, and alpha stays 0 whatever the factor is. A red of
    // 0.8 at a dimmer of 0.5 gives 0.4.
    return {kColor.r * fScale, kColor.g * fScale, kColor.b * fScale, 0.0f};
}
} // namespace

unsigned int NiD3DCommon::BlendFactor(unsigned int uiIndex, unsigned int uiFallback)
{
    // Index 6 gives BLEND_SRCALPHA (5), while index 12 lies past the eleven entries and returns
    // the caller's fallback unchanged.
    return uiIndex < BLEND_FUNCTION_COUNT ? kBlendTable[uiIndex] : uiFallback;
}

unsigned int NiD3DCommon::TestFunction(unsigned int uiIndex)
{
    return uiIndex < 8 ? kTestTable[uiIndex] : CMP_ALWAYS;
}

unsigned int NiD3DCommon::StencilFunction(unsigned int uiIndex)
{
    return uiIndex < 8 ? kStencilFunctions[uiIndex] : CMP_ALWAYS;
}

unsigned int NiD3DCommon::StencilOperation(unsigned int uiIndex)
{
    // Keep is the harmless answer for an unknown action, as it leaves the stencil buffer
    // unchanged.
    return uiIndex < 6 ? kStencilOperations[uiIndex] : STENCILOP_KEEP;
}

unsigned int NiD3DCommon::CullMode(unsigned int uiDrawMode, bool bMirrored)
{
    // An unknown draw mode is treated as mode 0, which culls clockwise faces, or counter-clockwise
    // ones when mirrored. Mirroring reverses the winding of triangles, hence the swapped second
    // column; mode 3 culls nothing either way.
    if (uiDrawMode >= 4)
        uiDrawMode = 0;
    return kCullTable[uiDrawMode][bMirrored ? 1 : 0];
}

void NiD3DCommon::FillMaterial(Material& kMaterial, const NiMaterialProperty* pkMaterial)
{
    const float fAlpha = pkMaterial->GetAlpha();
    const NiColor& kDiff = pkMaterial->GetDiffuseColor();
    const NiColor& kAmb = pkMaterial->GetAmbientColor();
    const NiColor& kSpec = pkMaterial->GetSpecularColor();
    const NiColor& kEmit = pkMaterial->GetEmittance();
    // The property has one alpha for the whole material, so it is repeated in all four colours.
    kMaterial.Diffuse = {kDiff.r, kDiff.g, kDiff.b, fAlpha};
    kMaterial.Ambient = {kAmb.r, kAmb.g, kAmb.b, fAlpha};
    kMaterial.Specular = {kSpec.r, kSpec.g, kSpec.b, fAlpha};
    kMaterial.Emissive = {kEmit.r, kEmit.g, kEmit.b, fAlpha};
    kMaterial.Power = pkMaterial->GetShineness();
}

void NiD3DCommon::FillLight(Light& kLight, const NiLight* pkLight)
{
    // Clearing first gives defined values to the fields a light kind doesn't set, such as the
    // range and attenuation of a directional light. For an effect type the switch doesn't know,
    // Type stays 0, which is none of the LIGHT_ values.
    std::memset(&kLight, 0, sizeof(kLight));
    switch (pkLight->GetEffectType())
    {
        case NiDynamicEffect::DIR_LIGHT:
            kLight.Type = LIGHT_DIRECTIONAL;
            kLight.Direction = ToVector(static_cast<const NiDirectionalLight*>(pkLight)->GetWorldDirection());
            break;
        case NiDynamicEffect::POINT_LIGHT:
        case NiDynamicEffect::SPOT_LIGHT:
        {
            // The cast is unchecked and rests on the effect type selected by the switch. Spot
            // lights take this path too, since they share position and attenuation with point
            // lights.
            const NiPointLight* pkPoint = static_cast<const NiPointLight*>(pkLight);
            kLight.Position = ToVector(pkLight->GetWorldTranslate());
            kLight.Attenuation0 = pkPoint->GetConstantAttenuation();
            kLight.Attenuation1 = pkPoint->GetLinearAttenuation();
            kLight.Attenuation2 = pkPoint->GetQuadraticAttenuation();
            kLight.Range = kUnlimitedRange;
            if (pkLight->GetEffectType() == NiDynamicEffect::SPOT_LIGHT)
            {
                const NiSpotLight* pkSpot = static_cast<const NiSpotLight*>(pkLight);
                kLight.Type = LIGHT_SPOT;
                kLight.Direction = ToVector(pkSpot->GetWorldDirection());
                // The spot angle is the half opening in degrees; the device wants the full cone.
                kLight.Theta = pkSpot->GetSpotAngle() * kPi / 90.0f;
                // Inner and outer cone are equal, so there is no band between them in which the
                // light fades. A spot angle of 30 gives 30 * pi / 90 = pi / 3 for both, a full
                // cone of 60 degrees.
                kLight.Phi = kLight.Theta;
                kLight.Falloff = pkSpot->GetSpotExponent();
            }
            else
            {
                kLight.Type = LIGHT_POINT;
            }
            break;
        }
        default: break;
    }
    const float fDimmer = pkLight->GetDimmer();
    kLight.Diffuse = Scaled(pkLight->GetDiffuseColor(), fDimmer);
    kLight.Specular = Scaled(pkLight->GetSpecularColor(), fDimmer);
    kLight.Ambient = Scaled(pkLight->GetAmbientColor(), fDimmer);
}
