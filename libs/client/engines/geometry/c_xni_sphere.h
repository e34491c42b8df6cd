// c_xni_sphere: a strip vertex buffer filled with an ellipsoid: bands of stacks from pole to
// pole, each one run of a single strip, with the normals of the unit sphere and texture
// coordinates running from 0 to -1 in both directions.
#pragma once

#include "libs/client/engines/geometry/c_xni_strip_vb.h"

class c_xni_sphere : public c_xni_strip_vb
{
public:
    c_xni_sphere();

    // 2 x stacks x (slices + 1) vertices; 0 or 10000.
    int build(const NiPoint3& center, int stacks, int slices, float radius_x, float radius_y, float radius_z);
};
