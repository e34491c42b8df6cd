#include "engine/anim/particles/NiParticleRegistrations.h"

#include "engine/anim/particles/NiGravity.h"
#include "engine/anim/particles/NiParticleBomb.h"
#include "engine/anim/particles/NiParticleColorModifier.h"
#include "engine/anim/particles/NiParticleGrowFade.h"
#include "engine/anim/particles/NiParticleMeshModifier.h"
#include "engine/anim/particles/NiParticleMeshes.h"
#include "engine/anim/particles/NiParticleRotation.h"
#include "engine/anim/particles/NiParticleSystemController.h"
#include "engine/anim/particles/NiParticles.h"
#include "engine/anim/particles/NiPlanarCollider.h"
#include "engine/anim/particles/NiRotatingParticlesData.h"
#include "engine/anim/particles/NiSphericalCollider.h"
#include "engine/core/stream/NiStream.h"

namespace
{
template <class T>
void Register()
{
    NiStream::AddLoader(T::ms_kTypeRecord.GetName(), T::CreateObject);
}
} // namespace

void NiRegisterParticleClasses()
{
    Register<NiParticlesData>();
    Register<NiAutoNormalParticlesData>();
    Register<NiRotatingParticlesData>();
    Register<NiParticleMeshesData>();
    Register<NiParticles>();
    Register<NiAutoNormalParticles>();
    Register<NiRotatingParticles>();
    Register<NiParticleMeshes>();
    Register<NiParticleSystemController>();
    Register<NiGravity>();
    Register<NiParticleBomb>();
    Register<NiParticleColorModifier>();
    Register<NiParticleGrowFade>();
    Register<NiParticleMeshModifier>();
    Register<NiParticleRotation>();
    Register<NiPlanarCollider>();
    Register<NiSphericalCollider>();
}
