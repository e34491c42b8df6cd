/*
 * Prepares the animation library once: key functions first, then the bounding volume readers, the
 * loaders of the key data classes, the controllers and the particle classes. The loaders go to
 * NiStream, which ties a class name to the function that creates its object.
 */
#include "libs/engine/anim/NiAnimationStartup.h"

#include "libs/engine/anim/collision/BoundingVolumeKinds.h"
#include "libs/engine/anim/NiControllerRegistrations.h"
#include "libs/engine/anim/data/NiColorData.h"
#include "libs/engine/anim/data/NiFloatData.h"
#include "libs/engine/anim/data/NiMorphData.h"
#include "libs/engine/anim/data/NiPosData.h"
#include "libs/engine/anim/data/NiUVData.h"
#include "libs/engine/anim/data/NiVisData.h"
#include "libs/engine/anim/keys/NiKeyRegistrations.h"
#include "libs/engine/anim/particles/NiParticleRegistrations.h"
#include "libs/engine/core/stream/NiStream.h"

void NiAnimationStartup()
{
    static bool s_bStarted = false;
    if (s_bStarted)
        return;
    // Set before the work, so a call made during the registrations would return at once.
    s_bStarted = true;
    NiRegisterAnimationKeys();
    RegisterBoundingVolumeKinds();
    // Name and creator must belong to the same class. NiKeyframeData is not in this group;
    // NiRegisterAnimationControllers adds it.
    NiStream::AddLoader(NiFloatData::ms_kTypeRecord.GetName(), NiFloatData::CreateObject);
    NiStream::AddLoader(NiColorData::ms_kTypeRecord.GetName(), NiColorData::CreateObject);
    NiStream::AddLoader(NiMorphData::ms_kTypeRecord.GetName(), NiMorphData::CreateObject);
    NiStream::AddLoader(NiPosData::ms_kTypeRecord.GetName(), NiPosData::CreateObject);
    NiStream::AddLoader(NiUVData::ms_kTypeRecord.GetName(), NiUVData::CreateObject);
    NiStream::AddLoader(NiVisData::ms_kTypeRecord.GetName(), NiVisData::CreateObject);
    NiRegisterAnimationControllers();
    NiRegisterParticleClasses();
}
