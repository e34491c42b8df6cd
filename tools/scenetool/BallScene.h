// The ball scene of the scene tool: a textured, lit match ball.
#pragma once

class NiNode;

// The root "ball" holds the tri shape "ball_mesh", a sphere of radius 0.5 around its origin
// (poles on the y axis, 12 stacks of 16 slices) with outward normals and texture coordinates
// wrapped once round it. Its skin is the texture file "ball.tga" modulated by a white material
// (ambient 0.2), so lights shade it.
NiNode* BuildBallScene();
