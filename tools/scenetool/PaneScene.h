// The pane scene of the scene tool: a see-through backdrop for alpha-sorted drawing.
#pragma once

class NiNode;

// The root "pane" holds the tri shape "pane_quad", a unit square around its origin in the y-z
// plane facing -x, seen from both sides and blended by its alpha (source alpha over inverse
// source alpha). It has no material: whoever shows it gives it its colour and alpha.
NiNode* BuildPaneScene();
