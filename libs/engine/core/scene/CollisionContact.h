// CollisionContact: one contact found by the collision layer, handed to the collide callbacks
// of the two root objects of the query.
#pragma once

#include "libs/engine/core/math/NiPoint3.h"

class NiAVObject;

struct CollisionContact
{
    NiAVObject* m_pkRootA = nullptr;
    NiAVObject* m_pkRootB = nullptr;
    NiAVObject* m_pkObjectA = nullptr;
    NiAVObject* m_pkObjectB = nullptr;
    float m_fTime = 0.0f;
    NiPoint3 m_kPoint;
    NiPoint3 m_kNormalA;
    NiPoint3 m_kNormalB;
};

// A collide callback: non-zero stops the query that found the contact.
typedef int (*CollideCallback)(CollisionContact& kContact);
