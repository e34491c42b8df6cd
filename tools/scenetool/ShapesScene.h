// The shapes scene of the scene tool: every drawable layout the tool can build in code, and a
// camera with screen overlays.
#pragma once

class NiNode;

// A training pitch: a tri-shape pitch, independent triangle flags, a strip-built goal, chalk
// lines, and a camera carrying a score-board polygon and a screen texture with two rectangles.
NiNode* BuildShapesScene();
