// A coloured box for the scene tool's simple scenes.
#pragma once

class NiColorA;
class NiNode;
class NiPoint3;

// A node of that name at the place holding an unlit box of the half size around it, every
// vertex of one colour.
NiNode* BuildBox(const char* pcName, const NiPoint3& kPlace, float fHalf, const NiColorA& kColor);
