#include "engine/anim/keys/NiKeyRegistrations.h"

#include "engine/anim/keys/NiColorKey.h"
#include "engine/anim/keys/NiFloatKey.h"
#include "engine/anim/keys/NiPosKey.h"
#include "engine/anim/keys/NiRotKey.h"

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
