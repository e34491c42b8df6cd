// The skinned scene of the scene tool: an arm of two bones with a skinned strip of skin.
#pragma once

class NiNode;

// The root "arm" holds the bone "upper_arm" (with "forearm" below it, bent at the elbow) and
// the tri shape "sleeve", skinned to both bones and partitioned (4 bones per partition, 2 per
// vertex).
NiNode* BuildSkinnedScene();
