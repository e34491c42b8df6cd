#include "engine/anim/NiControllerRegistrations.h"

#include "engine/anim/controllers/NiAlphaController.h"
#include "engine/anim/controllers/NiBoneLODController.h"
#include "engine/anim/controllers/NiFlipController.h"
#include "engine/anim/controllers/NiGeomMorpherController.h"
#include "engine/anim/controllers/NiKeyframeController.h"
#include "engine/anim/controllers/NiLightColorController.h"
#include "engine/anim/controllers/NiLookAtController.h"
#include "engine/anim/controllers/NiMaterialColorController.h"
#include "engine/anim/controllers/NiPathController.h"
#include "engine/anim/controllers/NiRollController.h"
#include "engine/anim/controllers/NiUVController.h"
#include "engine/anim/controllers/NiVisController.h"
#include "engine/anim/data/NiKeyframeData.h"
#include "engine/anim/sequences/NiKeyframeManager.h"
#include "engine/anim/sequences/NiSequence.h"
#include "engine/anim/sequences/NiSequenceStreamHelper.h"
#include "engine/anim/sequences/NiTextKeyExtraData.h"
#include "engine/core/stream/NiStream.h"

void NiRegisterAnimationControllers()
{
    struct Loader
    {
        const NiTypeRecord& kRecord;
        NiCreateFunction pfnCreate;
    };
    // In the order the library has always registered them.
    const Loader akLoaders[] = {
        {NiAlphaController::ms_kTypeRecord, NiAlphaController::CreateObject},
        {NiBoneLODController::ms_kTypeRecord, NiBoneLODController::CreateObject},
        {NiFlipController::ms_kTypeRecord, NiFlipController::CreateObject},
        {NiGeomMorpherController::ms_kTypeRecord, NiGeomMorpherController::CreateObject},
        {NiKeyframeData::ms_kTypeRecord, NiKeyframeData::CreateObject},
        {NiKeyframeController::ms_kTypeRecord, NiKeyframeController::CreateObject},
        {NiTextKeyExtraData::ms_kTypeRecord, NiTextKeyExtraData::CreateObject},
        {NiSequence::ms_kTypeRecord, NiSequence::CreateObject},
        {NiKeyframeManager::ms_kTypeRecord, NiKeyframeManager::CreateObject},
        {NiLightColorController::ms_kTypeRecord, NiLightColorController::CreateObject},
        {NiLookAtController::ms_kTypeRecord, NiLookAtController::CreateObject},
        {NiMaterialColorController::ms_kTypeRecord, NiMaterialColorController::CreateObject},
        {NiPathController::ms_kTypeRecord, NiPathController::CreateObject},
        {NiRollController::ms_kTypeRecord, NiRollController::CreateObject},
        {NiSequenceStreamHelper::ms_kTypeRecord, NiSequenceStreamHelper::CreateObject},
        {NiUVController::ms_kTypeRecord, NiUVController::CreateObject},
        {NiVisController::ms_kTypeRecord, NiVisController::CreateObject},
    };
    for (const Loader& kLoader : akLoaders)
        NiStream::AddLoader(kLoader.kRecord.GetName(), kLoader.pfnCreate);
}
