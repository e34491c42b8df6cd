/*
 * Normalises vectors without dividing by a near-zero length, and links effects to nodes,
 * refreshing the node's effect state only after a new link is made.
 */
#include "libs/client/engines/lights/xni_effect_helpers.h"

#include "libs/engine/core/scene/NiDynamicEffect.h"
#include "libs/engine/core/scene/NiNode.h"

void xni_normalize(NiPoint3& v)
{
    const float length = v.Length();
    // (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8).
    if (length > 0.000001f)
    {
        v.x /= length;
        v.y /= length;
        v.z /= length;
    }
    else
    {
        v = NiPoint3(0.0f, 0.0f, 0.0f);
    }
}

bool xni_attach_effect(NiDynamicEffect* effect, NiNode* node)
{
    if (!effect || !node || !effect->AttachAffectedNode(node))
        return false;
    node->RefreshEffectState();
    return true;
}
