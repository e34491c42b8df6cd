// A flat four-cornered shape for the scene tool's simple scenes.
#pragma once

class NiPoint3;
class NiTriShape;

// Two triangles over the corners (in order round the edge), one normal for all four vertices
// and texture coordinates (0,0), (1,0), (1,1), (0,1) at the corners.
NiTriShape* BuildQuad(const NiPoint3 (&akCorners)[4], const NiPoint3& kNormal);
