/*
 * Registers a stream loader for each animation controller, sequence and key-frame class in one
 * local table, by walking the table and handing NiStream the class name with its creation
 * function. There is no guard against a second call here; NiAnimationStartup makes the call once,
 * behind its own flag.
 */
#include "libs/engine/anim/NiControllerRegistrations.h"

#include "libs/engine/anim/controllers/NiAlphaController.h"
#include "libs/engine/anim/controllers/NiBoneLODController.h"
#include "libs/engine/anim/controllers/NiFlipController.h"
#include "libs/engine/anim/controllers/NiGeomMorpherController.h"
#include "libs/engine/anim/controllers/NiKeyframeController.h"
#include "libs/engine/anim/controllers/NiLightColorController.h"
#include "libs/engine/anim/controllers/NiLookAtController.h"
#include "libs/engine/anim/controllers/NiMaterialColorController.h"
#include "libs/engine/anim/controllers/NiPathController.h"
#include "libs/engine/anim/controllers/NiRollController.h"
#include "libs/engine/anim/controllers/NiUVController.h"
#include "libs/engine/anim/controllers/NiVisController.h"
#include "libs/engine/anim/data/NiKeyframeData.h"
#include "libs/engine/anim/sequences/NiKeyframeManager.h"
#include "libs/engine/anim/sequences/NiSequence.h"
#include "libs/engine/anim/sequences/NiSequenceStreamHelper.h"
#include "libs/engine/anim/sequences/NiTextKeyExtraData.h"
#include "libs/engine/core/stream/NiStream.h"

void NiRegisterAnimationControllers()
{
    // Pairs a class's type record with its creator. The two halves of a row must name the same
    // class: all creators share one function type, so a mixed-up row would still compile and tie a
    // name to the wrong object.
    struct Loader
    {
        // A reference, so the table refers to the class's own static record and does not copy it.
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
    // The name is taken from the record at this point, not written out in the table, so it follows
    // the class. The seventeen rows are added from top to bottom; a new class needs only a row of
    // its own above.
    for (const Loader& kLoader : akLoaders)
        NiStream::AddLoader(kLoader.kRecord.GetName(), kLoader.pfnCreate);
}
