// The special-nodes scene of the scene tool: one node of each kind that changes how its
// subtree is chosen, turned, ordered or collided.
#pragma once

class NiNode;

// Pitch-side dressing: advertising boards on a switch, a corner flag with levels of detail,
// crowd sprites on a billboard, a stand split by a plane, a goal net without collisions, a
// glass box sorted on its own and a flip-book scoreboard.
NiNode* BuildSpecialNodesScene();
