/*
 * Runs the registration functions of the float, position, rotation and colour keys one after the
 * other, so that their table entries exist before keys are looked up by category and type; their
 * results are ignored.
 */
#include "libs/engine/anim/keys/NiKeyRegistrations.h"

#include "libs/engine/anim/keys/NiColorKey.h"
#include "libs/engine/anim/keys/NiFloatKey.h"
#include "libs/engine/anim/keys/NiPosKey.h"
#include "libs/engine/anim/keys/NiRotKey.h"

void NiRegisterAnimationKeys()
{
    RegisterFloatKeysNone();
    RegisterFloatKeysTangent();
    RegisterPosKeysNone();
    RegisterPosKeysTangent();
    RegisterRotKeysNone();
    RegisterRotKeysTangent();
    RegisterColorKeysNone();
    RegisterRotKeysEuler();
    RegisterColorKeysLinear();
    RegisterFloatKeysLinear();
    RegisterPosKeysLinear();
    RegisterRotKeysLinear();
    RegisterPosKeysTCB();
    RegisterRotKeysTCB();
    RegisterFloatKeysTCB();
}
