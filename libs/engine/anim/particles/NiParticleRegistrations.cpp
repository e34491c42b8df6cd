/*
 * Hands the scene-file loader one factory per particle class, stored under the class's type name,
 * so that a file naming the class can have the object created.
 */
#include "libs/engine/anim/particles/NiParticleRegistrations.h"

#include "libs/engine/anim/particles/NiGravity.h"
#include "libs/engine/anim/particles/NiParticleBomb.h"
#include "libs/engine/anim/particles/NiParticleColorModifier.h"
#include "libs/engine/anim/particles/NiParticleGrowFade.h"
#include "libs/engine/anim/particles/NiParticleMeshModifier.h"
#include "libs/engine/anim/particles/NiParticleMeshes.h"
#include "libs/engine/anim/particles/NiParticleRotation.h"
#include "libs/engine/anim/particles/NiParticleSystemController.h"
#include "libs/engine/anim/particles/NiParticles.h"
#include "libs/engine/anim/particles/NiPlanarCollider.h"
#include "libs/engine/anim/particles/NiRotatingParticlesData.h"
#include "libs/engine/anim/particles/NiSphericalCollider.h"
#include "libs/engine/core/stream/NiStream.h"

namespace
{
// T needs a type record and a static CreateObject that takes no arguments; a class without either
// fails to compile here.
template <class T>
void Register()
{
    NiStream::AddLoader(T::ms_kTypeRecord.GetName(), T::CreateObject);
}
} // namespace

// A new loadable particle class needs its own line here, or this function gives the stream no
// loader for its name. It should run before the first scene file with particles is loaded.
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
