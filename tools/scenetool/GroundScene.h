// The ground scene of the scene tool: a plain stadium plane to draw a ball and its shadow on.
#pragma once

class NiNode;

// The root "ground" holds the tri shape "ground_quad", 12 long (x) and 8 wide (z) around its
// origin with its face up (+y), seen from both sides. Its material only glows a 0.7 grey, so
// lights leave it as it is; no texture, fog or wireframe.
NiNode* BuildGroundScene();
