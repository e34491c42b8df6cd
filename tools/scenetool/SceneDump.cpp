/*
 * Loads a scene file into a stream and prints the objects reached from its top level as text.
 * DumpScene starts Walk at each top-level object; Walk prints it through PrintObject, hands
 * texture maps to WalkMapTextures and then calls itself for properties, geometry data, children
 * and effects. One set of addresses, shared by all these functions for the whole dump, ensures
 * that an object reached by several paths is printed once and that a loop of references ends.
 */
#include "tools/scenetool/SceneDump.h"

#include "libs/engine/core/geometry/NiGeometry.h"
#include "libs/engine/core/scene/NiAVObject.h"
#include "libs/engine/core/scene/NiNode.h"
#include "libs/engine/core/scene/NiDynamicEffect.h"
#include "libs/engine/core/properties/NiTexturingProperty.h"
#include "libs/engine/core/stream/NiStream.h"
#include "libs/engine/core/texture/NiSourceTexture.h"

#include <set>

namespace
{

// DescribeFields fills the array with text lines that belong to this function afterwards;
// NiFreeLines must release them once they are printed.
void PrintObject(const NiObject* pkObject, FILE* pkOut)
{
    NiTArray<char*> kLines(16, 16);
    pkObject->DescribeFields(kLines);
    for (unsigned int i = 0; i < kLines.GetSize(); ++i)
    {
        // Slots of the array may be empty; they are skipped so that fprintf gets no null string.
        if (kLines.GetAt(i))
            fprintf(pkOut, "  %s\n", kLines.GetAt(i));
    }
    NiFreeLines(kLines);
    fprintf(pkOut, "\n");
}

// A texture once, then the pixel data it holds and that data's palette.
void WalkTexture(const NiTexture* pkTexture, std::set<const NiObject*>& kSeen, FILE* pkOut)
{
    // insert answers false in its second member when the address was already there, so one call
    // both tests and marks.
    if (!pkTexture || !kSeen.insert(pkTexture).second)
        return;
    PrintObject(pkTexture, pkOut);
    const NiSourceTexture* pkSource = NiDynamicCast<const NiSourceTexture>(pkTexture);
    const NiPixelData* pkPixels = pkSource ? pkSource->GetSourcePixelData() : nullptr;
    // Pixel data shared by two textures ends the walk here the second time; its palette was dealt
    // with on the first visit.
    if (!pkPixels || !kSeen.insert(pkPixels).second)
        return;
    PrintObject(pkPixels, pkOut);
    const NiPalette* pkPalette = pkPixels->GetPalette();
    if (pkPalette && kSeen.insert(pkPalette).second)
        PrintObject(pkPalette, pkOut);
}

// The textures of a texturing property's maps, in slot order.
void WalkMapTextures(const NiObject* pkProperty, std::set<const NiObject*>& kSeen, FILE* pkOut)
{
    const NiTexturingProperty* pkTexturing = NiDynamicCast<const NiTexturingProperty>(pkProperty);
    if (!pkTexturing)
        return;
    for (unsigned int i = 0; i < pkTexturing->GetMapCount(); ++i)
    {
        if (const NiTexturingProperty::Map* pkMap = pkTexturing->GetMap(i))
            WalkTexture(pkMap->m_spTexture, kSeen, pkOut);
    }
}

// Every object of a scene graph, each once: the object (its lines include its extra data),
// its properties, a geometry's data, its children, then the effects of a node that are
// nobody's child.
void Walk(const NiObject* pkObject, std::set<const NiObject*>& kSeen, FILE* pkOut)
{
    // Marking the object before going deeper is what stops a cycle: a path back to it returns
    // here.
    if (!pkObject || !kSeen.insert(pkObject).second)
        return;
    PrintObject(pkObject, pkOut);
    // Textures hang on the maps of a property and not on a list that Walk follows, so they need
    // this separate step. For an object of another kind it does nothing.
    WalkMapTextures(pkObject, kSeen, pkOut);
    const NiAVObject* pkAV = NiDynamicCast<const NiAVObject>(pkObject);
    if (pkAV)
    {
        for (const NiPropertyList::Node* pkNode = pkAV->GetPropertyList().GetHead(); pkNode;
             pkNode = pkNode->m_pkNext)
            Walk(pkNode->m_kItem, kSeen, pkOut);
    }
    if (const NiGeometry* pkGeometry = NiDynamicCast<const NiGeometry>(pkObject))
        Walk(pkGeometry->GetModelData(), kSeen, pkOut);
    const NiNode* pkNode = NiDynamicCast<const NiNode>(pkObject);
    if (pkNode)
    {
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i)
            Walk(pkNode->GetAt(i), kSeen, pkOut);
        // Runs after the children, so an effect that is also a child of this node is already
        // marked. An effect whose parent comes later in the walk is printed here and skipped
        // there.
        for (const NiNode::EffectNode* pkEffect = pkNode->GetEffectList(); pkEffect;
             pkEffect = pkEffect->m_pkNext)
            Walk(pkEffect->m_kItem, kSeen, pkOut);
    }
}

} // namespace

bool DumpScene(const char* pcFileName, FILE* pkOut)
{
    NiStream kStream;
    if (!kStream.LoadFile(pcFileName))
    {
        fprintf(pkOut, "%s: error %d: %s\n", pcFileName, NiStream::GetErrorCode(), NiStream::GetErrorText());
        return false;
    }
    fprintf(pkOut, "%s: %u top-level objects\n\n", pcFileName, kStream.GetObjectCount());
    // Declared outside the loop so that a top-level object already met below an earlier one, such
    // as a camera within the root's tree, gets only its heading line.
    std::set<const NiObject*> kSeen;
    for (unsigned int i = 0; i < kStream.GetObjectCount(); ++i)
    {
        const NiObject* pkObject = kStream.GetObjectAt(i);
        // A null entry still gets its numbered heading, which keeps the indices in step with the
        // file; Walk then returns at once.
        fprintf(pkOut, "top-level[%u]%s\n", i, pkObject ? "" : " = NULL");
        Walk(pkObject, kSeen, pkOut);
    }
    return true;
}
