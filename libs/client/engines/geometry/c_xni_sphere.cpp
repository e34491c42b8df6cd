/*
 * Fills a strip buffer with an ellipsoid by walking it in bands from the +y pole to the -y pole.
 * The base class's create allocates the arrays and builds the mesh first; the loops then write
 * positions, normals and texture coordinates straight into them. The bounding volume comes last
 * because it needs the final points.
 */
#include "libs/client/engines/geometry/c_xni_sphere.h"

#include "libs/engine/core/math/NiMath.h"

#include "libs/foundation/system/QNVResult.h"

#define XNI_SPHERE_SOURCE "Engines/Xni_Sphere"

c_xni_sphere::c_xni_sphere()
{
    name = "c_xni_sphere";
}

int c_xni_sphere::build(const NiPoint3& center, int stacks, int slices, float radius_x, float radius_y,
                        float radius_z)
{
    // The count is checked in a wide type: the mesh keeps it in 16 bits.
    const long long wanted = stacks > 0 && slices > 0 ? 2LL * stacks * (slices + 1LL) : 0;
    // A count that is zero or too large becomes 0, so create is not called. With 8 stacks and 16
    // slices it is 2 * 8 * 17 = 272.
    const int vertex_count = wanted > 65535 ? 0 : static_cast<int>(wanted);
    if (vertex_count == 0 || create(vertex_count, FLAG_NORMALS) != 0)
    {
        error_msg(" %s(%d) : error allocating %d vertices.\n", XNI_SPHERE_SOURCE, __LINE__,
                  static_cast<int>(wanted > 0x7FFFFFFF ? 0x7FFFFFFF : wanted));
        return kFailure;
    }
    const float d_theta = kPi / static_cast<float>(stacks);
    const float d_phi = kTwoPi / static_cast<float>(slices);
    int k = 0;
    for (int i = 0; i < stacks; ++i)
    {
        const float theta[2] = {static_cast<float>(i) * d_theta, static_cast<float>(i + 1) * d_theta};
        // Runs to slices inclusive: the last column repeats the first position but needs its own u
        // of -1. That end point also coincides with the next band's first vertex, so the triangles
        // joining two bands have no area.
        for (int j = 0; j <= slices; ++j)
        {
            const float phi = static_cast<float>(j) * d_phi;
            const float sin_phi = NiSin(phi);
            const float cos_phi = NiCos(phi);
            for (int ring = 0; ring < 2; ++ring)
            {
                const float sin_theta = NiSin(theta[ring]);
                const float cos_theta = NiCos(theta[ring]);
                const NiPoint3 normal(sin_phi * sin_theta, cos_theta, cos_phi * sin_theta);
                m_vertices[k] = NiPoint3(center.x + radius_x * normal.x, center.y + radius_y * normal.y,
                                         center.z + radius_z * normal.z);
                m_normals[k] = normal;
                m_texture_coordinates[k] =
                    NiPoint2(-static_cast<float>(j) / static_cast<float>(slices),
                             -static_cast<float>(i + ring) / static_cast<float>(stacks));
                ++k;
            }
        }
    }
    NiBound bound;
    bound.ComputeFromPoints(vertex_count, m_vertices);
    m_shape->GetModelData()->SetBound(bound);
    return 0;
}
