// The loadable classes of the engine core, registered by NiEngineStartup. Each loadable class
// adds one line: NiStream::AddLoader(<its type-record name>, <its create function>).
#include "libs/engine/core/startup/NiEngineStartup.h"

#include "libs/engine/core/properties/NiAlphaProperty.h"
#include "libs/engine/core/camera/NiAlphaAccumulator.h"
#include "libs/engine/core/camera/NiCamera.h"
#include "libs/engine/core/texture/NiBltSource.h"
#include "libs/engine/core/texture/NiPalette.h"
#include "libs/engine/core/texture/NiPixelData.h"
#include "libs/engine/core/texture/NiSourceTexture.h"
#include "libs/engine/core/effects/NiAmbientLight.h"
#include "libs/engine/core/geometry/NiSkinData.h"
#include "libs/engine/core/geometry/NiSkinInstance.h"
#include "libs/engine/core/geometry/NiSkinPartition.h"
#include "libs/engine/core/geometry/NiLines.h"
#include "libs/engine/core/camera/NiScreenPolygon.h"
#include "libs/engine/core/camera/NiScreenTexture.h"
#include "libs/engine/core/geometry/NiTriShape.h"
#include "libs/engine/core/geometry/NiTriShapeData.h"
#include "libs/engine/core/geometry/NiTriShapeDynamicData.h"
#include "libs/engine/core/geometry/NiTriStrip.h"
#include "libs/engine/core/geometry/NiTriStrips.h"
#include "libs/engine/core/geometry/NiTriStripsData.h"
#include "libs/engine/core/geometry/NiTriangles.h"
#include "libs/engine/core/effects/NiDirectionalLight.h"
#include "libs/engine/core/properties/NiDitherProperty.h"
#include "libs/engine/core/object/NiExtraData.h"
#include "libs/engine/core/properties/NiFogProperty.h"
#include "libs/engine/core/properties/NiMaterialProperty.h"
#include "libs/engine/core/scene/NiNode.h"
#include "libs/engine/core/scene/nodes/NiBSPNode.h"
#include "libs/engine/core/scene/nodes/NiBillboardNode.h"
#include "libs/engine/core/scene/nodes/NiCollisionSwitch.h"
#include "libs/engine/core/scene/nodes/NiFltAnimationNode.h"
#include "libs/engine/core/scene/nodes/NiLODNode.h"
#include "libs/engine/core/scene/nodes/NiSortAdjustNode.h"
#include "libs/engine/core/scene/nodes/NiSwitchNode.h"
#include "libs/engine/core/effects/NiPointLight.h"
#include "libs/engine/core/properties/NiRendererSpecificProperty.h"
#include "libs/engine/core/properties/NiShadeProperty.h"
#include "libs/engine/core/properties/NiSpecularProperty.h"
#include "libs/engine/core/effects/NiSpotLight.h"
#include "libs/engine/core/properties/NiStencilProperty.h"
#include "libs/engine/core/stream/NiStream.h"
#include "libs/engine/core/object/NiStringExtraData.h"
#include "libs/engine/core/effects/NiTextureEffect.h"
#include "libs/engine/core/properties/NiTexturingProperty.h"
#include "libs/engine/core/object/NiVertWeightsExtraData.h"
#include "libs/engine/core/properties/NiVertexColorProperty.h"
#include "libs/engine/core/properties/NiWireframeProperty.h"
#include "libs/engine/core/properties/NiZBufferProperty.h"

// Pairs type names with create functions so that objects named in a scene file can be made. The
// calls do not use each other's results. Taking each name from the type record, not from a typed
// string, keeps the registered name equal to the one the class itself carries.
void NiRegisterCoreClasses()
{
    // This entry wraps the constructor in a lambda instead of naming a CreateObject. The return
    // type is spelled out because the lambda would otherwise return NiExtraData* and not the
    // NiObject* that the other create functions return.
    NiStream::AddLoader(NiExtraData::ms_kTypeRecord.GetName(), []() -> NiObject* { return new NiExtraData; });
    // The function is passed, not called: no object is made during registration, only when the
    // loader is used later.
    NiStream::AddLoader(NiStringExtraData::ms_kTypeRecord.GetName(), NiStringExtraData::CreateObject);
    NiStream::AddLoader(NiVertWeightsExtraData::ms_kTypeRecord.GetName(),
                        NiVertWeightsExtraData::CreateObject);
    // The node classes further down derive from this one but need their own entries. CreateObject
    // is static, so there is no virtual dispatch to pick the right class; each entry has to name
    // it.
    NiStream::AddLoader(NiNode::ms_kTypeRecord.GetName(), NiNode::CreateObject);
    // The property classes start here. Each line names its class twice, and the two must agree:
    // the create functions share one signature, so the compiler would accept the name of one
    // property with the function of another, and files would then load the wrong type.
    NiStream::AddLoader(NiAlphaProperty::ms_kTypeRecord.GetName(), NiAlphaProperty::CreateObject);
    NiStream::AddLoader(NiDitherProperty::ms_kTypeRecord.GetName(), NiDitherProperty::CreateObject);
    NiStream::AddLoader(NiFogProperty::ms_kTypeRecord.GetName(), NiFogProperty::CreateObject);
    NiStream::AddLoader(NiMaterialProperty::ms_kTypeRecord.GetName(), NiMaterialProperty::CreateObject);
    NiStream::AddLoader(NiRendererSpecificProperty::ms_kTypeRecord.GetName(),
                        NiRendererSpecificProperty::CreateObject);
    NiStream::AddLoader(NiShadeProperty::ms_kTypeRecord.GetName(), NiShadeProperty::CreateObject);
    NiStream::AddLoader(NiSpecularProperty::ms_kTypeRecord.GetName(), NiSpecularProperty::CreateObject);
    NiStream::AddLoader(NiStencilProperty::ms_kTypeRecord.GetName(), NiStencilProperty::CreateObject);
    NiStream::AddLoader(NiTexturingProperty::ms_kTypeRecord.GetName(), NiTexturingProperty::CreateObject);
    NiStream::AddLoader(NiVertexColorProperty::ms_kTypeRecord.GetName(), NiVertexColorProperty::CreateObject);
    NiStream::AddLoader(NiWireframeProperty::ms_kTypeRecord.GetName(), NiWireframeProperty::CreateObject);
    NiStream::AddLoader(NiZBufferProperty::ms_kTypeRecord.GetName(), NiZBufferProperty::CreateObject);
    NiStream::AddLoader(NiAmbientLight::ms_kTypeRecord.GetName(), NiAmbientLight::CreateObject);
    // A shape and its data are separate classes with separate entries; registering the shape does
    // not cover the data. The same pairing repeats for the strips, triangles and lines below.
    NiStream::AddLoader(NiTriShape::ms_kTypeRecord.GetName(), NiTriShape::CreateObject);
    NiStream::AddLoader(NiTriShapeData::ms_kTypeRecord.GetName(), NiTriShapeData::CreateObject);
    NiStream::AddLoader(NiTriStrips::ms_kTypeRecord.GetName(), NiTriStrips::CreateObject);
    NiStream::AddLoader(NiTriStripsData::ms_kTypeRecord.GetName(), NiTriStripsData::CreateObject);
    NiStream::AddLoader(NiTriShapeDynamicData::ms_kTypeRecord.GetName(), NiTriShapeDynamicData::CreateObject);
    NiStream::AddLoader(NiTriangles::ms_kTypeRecord.GetName(), NiTriangles::CreateObject);
    // The include list has no header named after this data class; its declaration arrives through
    // another header. The same goes for NiTriStripData and NiLinesData.
    NiStream::AddLoader(NiTrianglesData::ms_kTypeRecord.GetName(), NiTrianglesData::CreateObject);
    // NiTriStrip and NiTriStripData differ by one letter from NiTriStrips and NiTriStripsData
    // above. They are different classes and all four are registered, so take care when editing
    // either pair.
    NiStream::AddLoader(NiTriStrip::ms_kTypeRecord.GetName(), NiTriStrip::CreateObject);
    NiStream::AddLoader(NiTriStripData::ms_kTypeRecord.GetName(), NiTriStripData::CreateObject);
    NiStream::AddLoader(NiLines::ms_kTypeRecord.GetName(), NiLines::CreateObject);
    NiStream::AddLoader(NiLinesData::ms_kTypeRecord.GetName(), NiLinesData::CreateObject);
    NiStream::AddLoader(NiScreenPolygon::ms_kTypeRecord.GetName(), NiScreenPolygon::CreateObject);
    NiStream::AddLoader(NiScreenTexture::ms_kTypeRecord.GetName(), NiScreenTexture::CreateObject);
    // These three lights and the texture effect come from the effects folder, as does the ambient
    // light registered earlier.
    NiStream::AddLoader(NiDirectionalLight::ms_kTypeRecord.GetName(), NiDirectionalLight::CreateObject);
    NiStream::AddLoader(NiPointLight::ms_kTypeRecord.GetName(), NiPointLight::CreateObject);
    NiStream::AddLoader(NiSpotLight::ms_kTypeRecord.GetName(), NiSpotLight::CreateObject);
    NiStream::AddLoader(NiTextureEffect::ms_kTypeRecord.GetName(), NiTextureEffect::CreateObject);
    NiStream::AddLoader(NiCamera::ms_kTypeRecord.GetName(), NiCamera::CreateObject);
    // Accumulators have to be loadable because a NiSortAdjustNode saves a link to its own one and
    // asks the stream for that object again in ResolveLinks.
    NiStream::AddLoader(NiClusterAccumulator::ms_kTypeRecord.GetName(), NiClusterAccumulator::CreateObject);
    NiStream::AddLoader(NiAlphaAccumulator::ms_kTypeRecord.GetName(), NiAlphaAccumulator::CreateObject);
    // Texture, pixel data and palette each have an entry, so each can be created by its own name.
    NiStream::AddLoader(NiSourceTexture::ms_kTypeRecord.GetName(), NiSourceTexture::CreateObject);
    NiStream::AddLoader(NiPixelData::ms_kTypeRecord.GetName(), NiPixelData::CreateObject);
    NiStream::AddLoader(NiPalette::ms_kTypeRecord.GetName(), NiPalette::CreateObject);
    NiStream::AddLoader(NiBltSource::ms_kTypeRecord.GetName(), NiBltSource::CreateObject);
    // The special node types start here, each with the create function of its own class.
    NiStream::AddLoader(NiBillboardNode::ms_kTypeRecord.GetName(), NiBillboardNode::CreateObject);
    NiStream::AddLoader(NiBSPNode::ms_kTypeRecord.GetName(), NiBSPNode::CreateObject);
    NiStream::AddLoader(NiCollisionSwitch::ms_kTypeRecord.GetName(), NiCollisionSwitch::CreateObject);
    // The created node starts in the inherit mode without an accumulator; reading the file then
    // replaces the mode and notes the link.
    NiStream::AddLoader(NiSortAdjustNode::ms_kTypeRecord.GetName(), NiSortAdjustNode::CreateObject);
    // A new switch node starts with index -1, nothing active, until ReadFromStream sets the index
    // from the file.
    NiStream::AddLoader(NiSwitchNode::ms_kTypeRecord.GetName(), NiSwitchNode::CreateObject);
    NiStream::AddLoader(NiFltAnimationNode::ms_kTypeRecord.GetName(), NiFltAnimationNode::CreateObject);
    // NiLODNode derives from NiSwitchNode, but the entry above would create a plain switch node
    // with no ranges, so it needs this one.
    NiStream::AddLoader(NiLODNode::ms_kTypeRecord.GetName(), NiLODNode::CreateObject);
    // The three skin classes are registered one by one as well. A new loadable core class gets its
    // line in this function, plus its include at the top.
    NiStream::AddLoader(NiSkinPartition::ms_kTypeRecord.GetName(), NiSkinPartition::CreateObject);
    NiStream::AddLoader(NiSkinData::ms_kTypeRecord.GetName(), NiSkinData::CreateObject);
    NiStream::AddLoader(NiSkinInstance::ms_kTypeRecord.GetName(), NiSkinInstance::CreateObject);
}
