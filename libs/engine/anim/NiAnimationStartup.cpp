#include "engine/anim/NiAnimationStartup.h"

#include "engine/anim/collision/BoundingVolumeKinds.h"
#include "engine/anim/NiControllerRegistrations.h"
#include "engine/anim/data/NiColorData.h"
#include "engine/anim/data/NiFloatData.h"
#include "engine/anim/data/NiMorphData.h"
#include "engine/anim/data/NiPosData.h"
#include "engine/anim/data/NiUVData.h"
#include "engine/anim/data/NiVisData.h"
#include "engine/anim/keys/NiKeyRegistrations.h"
#include "engine/anim/particles/NiParticleRegistrations.h"
#include "engine/core/stream/NiStream.h"

void NiAnimationStartup()
{
    static bool s_bStarted = false;
    if (s_bStarted)
        return;
    s_bStarted = true;
    NiRegisterAnimationKeys();
    RegisterBoundingVolumeKinds();
    NiStream::AddLoader(NiFloatData::ms_kTypeRecord.GetName(), NiFloatData::CreateObject);
    NiStream::AddLoader(NiColorData::ms_kTypeRecord.GetName(), NiColorData::CreateObject);
    NiStream::AddLoader(NiMorphData::ms_kTypeRecord.GetName(), NiMorphData::CreateObject);
    NiStream::AddLoader(NiPosData::ms_kTypeRecord.GetName(), NiPosData::CreateObject);
    NiStream::AddLoader(NiUVData::ms_kTypeRecord.GetName(), NiUVData::CreateObject);
    NiStream::AddLoader(NiVisData::ms_kTypeRecord.GetName(), NiVisData::CreateObject);
    NiRegisterAnimationControllers();
    NiRegisterParticleClasses();
}
