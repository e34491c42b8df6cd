// The figure scene of the scene tool: a small footballer with named bones, a skinned body and
// one of each animation controller the game's figures use.
#pragma once

class NiNode;

// Root "figure" (bone level-of-detail controller with levels 0 and 1, level 0 applied) holds:
// - "pelvis" (key frames: up 2 along z, a quarter turn about z and scale 1 to 3 over 0..2 s)
//   with child "spine" at (0, 0, 1) (visibility: shown, hidden from 1 s, shown from 1.5 s);
// - "body", skinned: vertices 0 and 1 follow the pelvis, vertex 2 the spine;
// - "shirt" with a morph (lift along z, weight 0 to 1 over 0..2 s), a u-offset curve (tiling 1
//   to 3), a material whose alpha fades 1 to 0 and four flip textures of 0.5 s each;
// - "ball", moved along a path from (0,0,0) to (10,0,0) over 0..2 s.
NiNode* BuildFigureScene();
