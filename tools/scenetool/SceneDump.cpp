#include "tools/scenetool/SceneDump.h"

#include "engine/core/scene/NiAVObject.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/effects/NiDynamicEffect.h"
#include "engine/core/stream/NiStream.h"

#include <set>

namespace {

void PrintObject(const NiObject* pkObject, FILE* pkOut)
{
    NiTArray<char*> kLines(16, 16);
    pkObject->DescribeFields(kLines);
    for (unsigned int i = 0; i < kLines.GetSize(); ++i) {
        if (kLines.GetAt(i))
            fprintf(pkOut, "  %s\n", kLines.GetAt(i));
    }
    NiFreeLines(kLines);
    fprintf(pkOut, "\n");
}

// Every object of a scene graph, each once: the object (its lines include its extra data),
// its properties, its children, then the effects of a node that are nobody's child.
void Walk(const NiObject* pkObject, std::set<const NiObject*>& kSeen, FILE* pkOut)
{
    if (!pkObject || !kSeen.insert(pkObject).second)
        return;
    PrintObject(pkObject, pkOut);
    const NiAVObject* pkAV = NiDynamicCast<const NiAVObject>(pkObject);
    if (pkAV) {
        for (const NiPropertyList::Node* pkNode = pkAV->GetPropertyList().GetHead(); pkNode; pkNode = pkNode->m_pkNext)
            Walk(pkNode->m_kItem, kSeen, pkOut);
    }
    const NiNode* pkNode = NiDynamicCast<const NiNode>(pkObject);
    if (pkNode) {
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i)
            Walk(pkNode->GetAt(i), kSeen, pkOut);
        for (const NiNode::EffectNode* pkEffect = pkNode->GetEffectList(); pkEffect; pkEffect = pkEffect->m_pkNext)
            Walk(pkEffect->m_kItem, kSeen, pkOut);
    }
}

}  // namespace

bool DumpScene(const char* pcFileName, FILE* pkOut)
{
    NiStream kStream;
    if (!kStream.LoadFile(pcFileName)) {
        fprintf(pkOut, "%s: error %d: %s\n", pcFileName, NiStream::GetErrorCode(), NiStream::GetErrorText());
        return false;
    }
    fprintf(pkOut, "%s: %u top-level objects\n\n", pcFileName, kStream.GetObjectCount());
    std::set<const NiObject*> kSeen;
    for (unsigned int i = 0; i < kStream.GetObjectCount(); ++i) {
        const NiObject* pkObject = kStream.GetObjectAt(i);
        fprintf(pkOut, "top-level[%u]%s\n", i, pkObject ? "" : " = NULL");
        Walk(pkObject, kSeen, pkOut);
    }
    return true;
}
