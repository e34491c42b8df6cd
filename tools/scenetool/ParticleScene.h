// The "particles" scene: a fountain of particles under a node, emitted from a box carried by an
// emitter node, pulled down by gravity, bouncing off a floor plane, coloured from red to
// transparent blue over their lives and growing in and fading out. The controller keeps no
// fixed bound, so loading the scene does not run it.
#pragma once

class NiNode;

// The fountain's numbers, shared with the tests that step it.
struct ParticleSceneSetup
{
    static constexpr unsigned short kCapacity = 32;
    static constexpr float kEmitterHeight = 5.0f; // the emitter node's z
    static constexpr float kBoxWidth = 2.0f;
    static constexpr float kBoxHeight = 1.0f;
    static constexpr float kBoxDepth = 0.5f;
    static constexpr float kSpeed = 2.0f;
    static constexpr float kLifetime = 4.0f;
    static constexpr float kBirthRate = 12.0f;
    static constexpr float kEmitStop = 0.35f;
    static constexpr float kGravityForce = 5.0f; // along -z
    static constexpr float kBounce = 0.5f;
    static constexpr float kGrowTime = 1.0f;
    static constexpr float kFadeTime = 1.0f;
};

// The scene's root, newly built (count 0). Needs the animation library started.
NiNode* BuildParticleScene();
