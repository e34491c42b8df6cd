// Registers the loadable particle classes (geometry and data, the controller, the modifiers and
// the colliders) with the scene-file loader; called by NiAnimationStartup.
#pragma once

void NiRegisterParticleClasses();
