// Small services on scene graphs shared by the scene objects, the menus' model control and
// the match presentation: the animation mode of a whole subtree, finding nodes and meshes by
// name, and an object's path in its tree.
#pragma once

class NiAVObject;
class NiNode;
class NiObjectNET;

// Every controller of the object, of its properties and of every child below it, depth first:
// cycle type and animation type set, active for application time (0) only, the frequency set.
void xni_set_subtree_animation(NiObjectNET* object, int cycle, int anim, float frequency);

// The object itself when its name equals the name ignoring case, else the first such node
// below it (nodes only, child order, depth first); none.
NiAVObject* xni_find_node_by_name(NiAVObject* root, const char* name);

// A triangle mesh or strip mesh of that name (ignoring case) among the node's children before
// any below them; then each child node is searched the same way. None.
NiAVObject* xni_find_object_by_name(NiNode* root, const char* name);

// "root\parent\object", "<null>" for an object without a name. The text is new[]-allocated
// and belongs to the caller; it is also written to *out when given.
char* xni_scene_path(const NiAVObject* object, char** out = nullptr);
