// c_xni_vb: direct write access to the vertex data of one triangle mesh: either a mesh it
// builds over arrays it allocates (a dynamic buffer, kind 256) or an existing mesh of a loaded
// scene whose arrays it takes over for editing (kind 512). The mesh's data owns the arrays;
// the scene node holding the mesh keeps it alive, so a buffer must not be written through
// after its mesh is gone.
#pragma once

#include "libs/engine/core/geometry/NiTriBasedGeom.h"
#include "libs/engine/core/geometry/NiTriShape.h"
#include "libs/engine/core/properties/NiMaterialProperty.h"
#include "libs/foundation/log/c_xni_debug.h"
#include "libs/foundation/log/c_xni_str.h"

class c_xni_texture;

class c_xni_vb : public c_xni_debug
{
public:
    enum
    {
        KIND_DYNAMIC = 256,
        KIND_ATTACHED = 512,
        FLAG_NORMALS = 0x04,
        FLAG_COLORS = 0x10
    };

    c_xni_vb();
    ~c_xni_vb();
    c_xni_vb(const c_xni_vb&) = delete;
    c_xni_vb& operator=(const c_xni_vb&) = delete;

    // 0, 10000 for a bad count, 2000 when out of memory. Texture coordinates always.
    int create(int vertex_count, int triangle_count, int flags);
    // Takes over the mesh's arrays and triangle count; any array may be none.
    int attach(NiTriShape* shape);
    int release(int force);

    // 0, or 10000 for an index outside [0, vertex count) or a buffer without that array
    // (set_color then answers 0 and writes nothing).
    int set_vertex(int index, const NiPoint3& position);
    int set_normal(int index, const NiPoint3& normal);
    int set_texture_coordinate(int index, float u, float v);
    int set_color(int index, const NiColorA& color);
    int set_triangle(int index, int first, int second, int third);

    int add_property(NiProperty* property);
    int remove_property(NiProperty* property);
    NiMaterialProperty* get_material_property() const;
    // texture flags as for the screen decal (apply mode and base-map filter).
    int set_texture(c_xni_texture* texture, int texture_flags);

    NiTriBasedGeom* get_shape() const { return m_shape; }
    int get_kind() const { return m_kind; }
    int get_vertex_count() const { return m_vertex_count; }
    unsigned short get_triangle_count() const { return m_triangle_count; }
    c_xni_str& get_name() { return m_name; }

protected:
    // Steps 1 to 3 of a creation: vertices, texture coordinates, colours and normals.
    int make_vertex_arrays(int vertex_count, int flags, const char* source, bool announce);
    void forget_arrays();
    // A failed creation gives back the arrays it made (nothing took them over).
    void free_arrays();
    // The last step of a creation: the mesh over the arrays becomes the buffer's.
    void take_dynamic_shape(NiTriBasedGeom* shape, int vertex_count, unsigned short triangle_count);
    // Whether the index is one of the vertices and the array is there; logs when not.
    bool writable_vertex(int index, bool has_array);

    c_xni_str m_name;
    int m_kind = 0;
    NiPoint3* m_vertices = nullptr;
    NiPoint2* m_texture_coordinates = nullptr;
    NiPoint3* m_normals = nullptr;
    NiColorA* m_colors = nullptr;
    unsigned short* m_triangles = nullptr;
    NiTriBasedGeom* m_shape = nullptr; // kept alive by its scene node
    unsigned short m_triangle_count = 0;
    int m_vertex_count = 0;
};
