/*
 * Works on scene trees: two searches and the animation switch go down from a given object by
 * recursion, and the path builder climbs from an object through its parents. Both searches return
 * the first match and compare names through same_name, which ignores the case of ASCII letters.
 * They differ in what they look for: one tests the root and the nodes below it, the other the
 * triangle shapes and strips below the root.
 */
#include "libs/client/engines/scene/xni_scene_helpers.h"

#include "libs/engine/core/geometry/NiTriShape.h"
#include "libs/engine/core/geometry/NiTriStrips.h"
#include "libs/engine/core/object/NiTimeController.h"
#include "libs/engine/core/scene/NiNode.h"

#include <cstring>
#include <new>
#include <string>

namespace
{
bool same_name(const char* a, const char* b)
{
    // A missing name matches nothing, not even another missing name.
    if (!a || !b)
        return false;
    for (; *a && *b; ++a, ++b)
    {
        char x = *a;
        char y = *b;
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    // At least one name has ended here, so they are equal only if both have: "Arm" against "Arm01"
    // compares the terminator with '0' and fails.
    return *a == *b;
}

void set_chain(NiObjectNET* object, int cycle, int anim, float frequency)
{
    for (NiTimeController* controller = object->GetFirstController(); controller;
         controller = controller->GetNext())
    {
        // Only the low three bits are replaced: anim goes into bit 0 and cycle into bits 1 and 2,
        // so cycle 2 with anim 1 gives 1 | 4 = 5. Callers must keep anim to 0 or 1 and cycle to
        // 0..3, or the values spill into other flags.
        unsigned int flags = controller->GetFlags() & ~0x7u;
        flags |= static_cast<unsigned int>(anim) | (static_cast<unsigned int>(cycle) << 1);
        controller->SetFlags(static_cast<unsigned short>(flags));
        // A controller runs only with anim 0; any other value stops it.
        controller->SetActive(anim == 0);
        controller->SetFrequency(frequency);
    }
}
} // namespace

void xni_set_subtree_animation(NiObjectNET* object, int cycle, int anim, float frequency)
{
    if (!object)
        return;
    set_chain(object, cycle, anim, frequency);
    NiAVObject* av = NiDynamicCast<NiAVObject>(object);
    if (!av)
        return;
    // Properties carry controller chains of their own, which the walk over the children would not
    // reach.
    for (const NiPropertyList::Node* node = av->GetPropertyList().GetHead(); node; node = node->m_pkNext)
        if (node->m_kItem)
            set_chain(node->m_kItem, cycle, anim, frequency);
    if (NiNode* parent = NiDynamicCast<NiNode>(av))
        for (unsigned int i = 0; i < parent->GetArrayCount(); ++i)
            if (NiAVObject* child = parent->GetAt(i))
                xni_set_subtree_animation(child, cycle, anim, frequency);
}

// The root is tested whatever its kind, but below it only nodes are. The search is depth first, so
// a match deep under an early child comes before a later sibling.
NiAVObject* xni_find_node_by_name(NiAVObject* root, const char* name)
{
    if (!root)
        return nullptr;
    if (same_name(root->GetName(), name))
        return root;
    if (NiNode* node = NiDynamicCast<NiNode>(root))
    {
        for (unsigned int i = 0; i < node->GetArrayCount(); ++i)
        {
            NiAVObject* child = node->GetAt(i);
            if (!NiIsKindOf<NiNode>(child))
                continue;
            if (NiAVObject* found = xni_find_node_by_name(child, name))
                return found;
        }
    }
    return nullptr;
}

// The shapes directly under the root are all tested before any child node is entered, so a near
// match wins over a deeper one. The root's own name is not tested.
NiAVObject* xni_find_object_by_name(NiNode* root, const char* name)
{
    if (!root)
        return nullptr;
    for (unsigned int i = 0; i < root->GetArrayCount(); ++i)
    {
        NiAVObject* child = root->GetAt(i);
        if ((NiIsKindOf<NiTriShape>(child) || NiIsKindOf<NiTriStrips>(child)) &&
            same_name(child->GetName(), name))
            return child;
    }
    for (unsigned int i = 0; i < root->GetArrayCount(); ++i)
    {
        NiAVObject* child = root->GetAt(i);
        if (!NiIsKindOf<NiNode>(child))
            continue;
        if (NiAVObject* found = xni_find_object_by_name(static_cast<NiNode*>(child), name))
            return found;
    }
    return nullptr;
}

// Builds the names from the topmost parent down to the object, joined by backslashes: "Arm" under
// "Scene" gives "Scene\Arm". A null object gives an empty text. The caller owns the buffer and
// frees it with delete[].
char* xni_scene_path(const NiAVObject* object, char** out)
{
    std::string path;
    for (const NiAVObject* at = object; at; at = at->GetParent())
    {
        const char* part = at->GetName() ? at->GetName() : "<null>";
        path = at == object ? std::string(part) : std::string(part) + "\\" + path;
    }
    char* text = new (std::nothrow) char[path.size() + 1];
    if (text)
        std::memcpy(text, path.c_str(), path.size() + 1);
    // The out parameter and the result are the same buffer, to be freed once; both are null when
    // its allocation fails.
    if (out)
        *out = text;
    return text;
}
