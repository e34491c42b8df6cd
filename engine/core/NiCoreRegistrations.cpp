// The loadable classes of the engine core, registered by NiEngineStartup. Each loadable class
// adds one line: NiStream::AddLoader(<its type-record name>, <its create function>).
#include "NiEngineStartup.h"

#include "NiAlphaProperty.h"
#include "NiAmbientLight.h"
#include "NiDirectionalLight.h"
#include "NiDitherProperty.h"
#include "NiExtraData.h"
#include "NiFogProperty.h"
#include "NiMaterialProperty.h"
#include "NiNode.h"
#include "NiPointLight.h"
#include "NiRendererSpecificProperty.h"
#include "NiShadeProperty.h"
#include "NiSpecularProperty.h"
#include "NiSpotLight.h"
#include "NiStencilProperty.h"
#include "NiStream.h"
#include "NiStringExtraData.h"
#include "NiTextureEffect.h"
#include "NiTexturingProperty.h"
#include "NiVertWeightsExtraData.h"
#include "NiVertexColorProperty.h"
#include "NiWireframeProperty.h"
#include "NiZBufferProperty.h"

// Pairs the name of each class with a function that makes an empty object of it. NiEngineStartup
// calls this behind its started flag, so repeated startups do not add the pairs again. Because it
// is an ordinary function and not a static initialiser, it can read type records defined in other
// source files without depending on the order in which static objects are constructed, provided
// startup itself runs after static initialisation.
void NiRegisterCoreClasses()
{
    // This entry supplies its creator as a lambda without captures, where the others name a static
    // CreateObject. The declared return type makes the new object come back as NiObject*, the same
    // type the named creators return.
    NiStream::AddLoader(NiExtraData::ms_kTypeRecord.GetName(), []() -> NiObject* { return new NiExtraData; });
    NiStream::AddLoader(NiStringExtraData::ms_kTypeRecord.GetName(), NiStringExtraData::CreateObject);
    NiStream::AddLoader(NiVertWeightsExtraData::ms_kTypeRecord.GetName(), NiVertWeightsExtraData::CreateObject);
    // The key is read from the type record and not typed out again as a string, so a renamed class
    // cannot end up registered under its old name.
    NiStream::AddLoader(NiNode::ms_kTypeRecord.GetName(), NiNode::CreateObject);
    NiStream::AddLoader(NiAlphaProperty::ms_kTypeRecord.GetName(), NiAlphaProperty::CreateObject);
    NiStream::AddLoader(NiDitherProperty::ms_kTypeRecord.GetName(), NiDitherProperty::CreateObject);
    NiStream::AddLoader(NiFogProperty::ms_kTypeRecord.GetName(), NiFogProperty::CreateObject);
    NiStream::AddLoader(NiMaterialProperty::ms_kTypeRecord.GetName(), NiMaterialProperty::CreateObject);
    NiStream::AddLoader(NiRendererSpecificProperty::ms_kTypeRecord.GetName(), NiRendererSpecificProperty::CreateObject);
    NiStream::AddLoader(NiShadeProperty::ms_kTypeRecord.GetName(), NiShadeProperty::CreateObject);
    NiStream::AddLoader(NiSpecularProperty::ms_kTypeRecord.GetName(), NiSpecularProperty::CreateObject);
    NiStream::AddLoader(NiStencilProperty::ms_kTypeRecord.GetName(), NiStencilProperty::CreateObject);
    NiStream::AddLoader(NiTexturingProperty::ms_kTypeRecord.GetName(), NiTexturingProperty::CreateObject);
    NiStream::AddLoader(NiVertexColorProperty::ms_kTypeRecord.GetName(), NiVertexColorProperty::CreateObject);
    NiStream::AddLoader(NiWireframeProperty::ms_kTypeRecord.GetName(), NiWireframeProperty::CreateObject);
    NiStream::AddLoader(NiZBufferProperty::ms_kTypeRecord.GetName(), NiZBufferProperty::CreateObject);
    // As above, CreateObject is named without parentheses: the function is handed over, and no
    // light is constructed during registration.
    NiStream::AddLoader(NiAmbientLight::ms_kTypeRecord.GetName(), NiAmbientLight::CreateObject);
    NiStream::AddLoader(NiDirectionalLight::ms_kTypeRecord.GetName(), NiDirectionalLight::CreateObject);
    NiStream::AddLoader(NiPointLight::ms_kTypeRecord.GetName(), NiPointLight::CreateObject);
    NiStream::AddLoader(NiSpotLight::ms_kTypeRecord.GetName(), NiSpotLight::CreateObject);
    NiStream::AddLoader(NiTextureEffect::ms_kTypeRecord.GetName(), NiTextureEffect::CreateObject);
}
