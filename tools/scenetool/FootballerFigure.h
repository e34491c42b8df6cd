// The footballer figure "player1.nif": the skeleton of FootballerSkeleton ("Bip01" the hips,
// "Bip01 Head" the head), two skinned bodies that are its levels of detail, "Footballer_Low01"
// (four-sided limbs) and "Footballer_Med01" (eight-sided), each vertex moved by one bone, and
// the node "ball" in front of the feet. The bodies map one 64 x 64 shirt picture: shirt,
// skin, shorts, socks, boots and the head with its hair each in a region of their own (the
// shirt pictures of data/figures/shirts.txt). The sources face +y; all of it hangs under the
// node kFootballerFacingNode below the root, which turns that front to +x, the front the game
// turns a figure from.
#pragma once

class NiNode;

static const char* const kFootballerFacingNode = "facing";

// Newly built (count 0), updated at time 0.
NiNode* BuildFootballerFigure();
