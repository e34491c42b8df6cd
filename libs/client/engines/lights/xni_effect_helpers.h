// Helpers the light, environment-map and shadow wrappers share.
#pragma once

class NiDynamicEffect;
class NiNode;
class NiPoint3;

// Scales the vector to length 1 in place; one no longer than 0.000001 becomes (0, 0, 0).
void xni_normalize(NiPoint3& v);

// Adds the node to the effect's affected nodes and, when it was added, refreshes the effect
// state of its subtree. False when it was affected already (or either is none).
bool xni_attach_effect(NiDynamicEffect* effect, NiNode* node);
