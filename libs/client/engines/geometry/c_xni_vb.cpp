/*
 * Creates or attaches a triangle mesh and then edits its arrays in place through bounds-checked
 * setters. A creation allocates vertex arrays, then the index list, then the NiTriShape over them,
 * and take_dynamic_shape records the result; from then on the arrays belong to the mesh data and
 * are no longer deleted here. attach instead points the same members at an existing mesh's arrays.
 * The setters rely on the stored counts and on null pointers for arrays that are absent, so both
 * must stay in step with the mesh. Properties and textures go to the shape itself.
 */
#include "libs/client/engines/geometry/c_xni_vb.h"

#include "libs/client/engines/properties/xni_texture_flags.h"
#include "libs/client/engines/textures/c_xni_texture.h"
#include "libs/engine/core/properties/NiTexturingProperty.h"

#include "libs/foundation/system/QNVResult.h"

#include <new>

#define XNI_VB_SOURCE "Engines/Xni_vb"

c_xni_vb::c_xni_vb()
{
    name = "c_xni_vb";
    set_uninitialized();
}

c_xni_vb::~c_xni_vb()
{
    release(0);
}

// Drops the pointers without deleting, for arrays that a mesh owns. Null pointers also make the
// setters refuse a write, or skip it in the case of colours.
void c_xni_vb::forget_arrays()
{
    m_vertices = nullptr;
    m_texture_coordinates = nullptr;
    m_normals = nullptr;
    m_colors = nullptr;
    m_triangles = nullptr;
}

// Valid only before a mesh has been built over the arrays; afterwards it would delete memory the
// mesh still uses. A partly completed creation is fine, since deleting a null pointer does
// nothing.
void c_xni_vb::free_arrays()
{
    delete[] m_vertices;
    delete[] m_texture_coordinates;
    delete[] m_colors;
    delete[] m_normals;
    delete[] m_triangles;
    forget_arrays();
}

void c_xni_vb::take_dynamic_shape(NiTriBasedGeom* shape, int vertex_count, unsigned short triangle_count)
{
    m_shape = shape;
    m_vertex_count = vertex_count;
    m_triangle_count = triangle_count;
    m_kind = KIND_DYNAMIC;
    state = 1;
}

// The caller passes has_array so that one test covers both a bad index and a missing array.
bool c_xni_vb::writable_vertex(int index, bool has_array)
{
    if (index >= 0 && index < m_vertex_count && has_array)
        return true;
    error_msg(" %s(%d) : error : setting out of bounds vertex\n", XNI_VB_SOURCE, __LINE__);
    return false;
}

int c_xni_vb::make_vertex_arrays(int vertex_count, int flags, const char* source, bool announce)
{
    // Arrays from an earlier creation or attach belong to their mesh, so they are forgotten, not
    // deleted. This also leaves nulls for whatever is not allocated below, which free_arrays
    // depends on after a failure.
    forget_arrays();
    // The mesh constructors take the vertex count as an unsigned short, so a larger value would be
    // cut off by the cast.
    if (vertex_count <= 0 || vertex_count > 65535)
    {
        error_msg(" %s(%d) : error : illegal vertex count %d\n", source, __LINE__, vertex_count);
        return kFailure;
    }
    const unsigned int n = static_cast<unsigned int>(vertex_count);
    m_vertices = new (std::nothrow) NiPoint3[n];
    m_texture_coordinates = new (std::nothrow) NiPoint2[n];
    // On failure the arrays made so far stay in the members; the caller must call free_arrays.
    if (!m_vertices || !m_texture_coordinates)
    {
        error_msg(" %s(%d) : error : not enough memory for %d vector(s)\n", source, __LINE__, vertex_count);
        return 2000;
    }
    for (unsigned int i = 0; i < n; ++i)
        m_vertices[i] = NiPoint3(0.0f, 0.0f, 0.0f);
    if (flags & FLAG_COLORS)
    {
        if (announce)
            debug_msg("Colors\n");
        m_colors = new (std::nothrow) NiColorA[n];
        if (!m_colors)
        {
            error_msg(" %s(%d) : error : not enough memory for %d color(s)\n", source, __LINE__,
                      vertex_count);
            return 2000;
        }
        for (unsigned int i = 0; i < n; ++i)
            m_colors[i] = NiColorA(0.0f, 0.0f, 0.0f, 0.0f);
    }
    if (flags & FLAG_NORMALS)
    {
        if (announce)
            debug_msg("Normals\n");
        m_normals = new (std::nothrow) NiPoint3[n];
        if (!m_normals)
        {
            error_msg(" %s(%d) : error : not enough memory for %d normal(s)\n", source, __LINE__,
                      vertex_count);
            return 2000;
        }
    }
    return 0;
}

// Zero triangles are accepted. The index list is not filled here, so each triangle needs a
// set_triangle call before the mesh is drawn.
int c_xni_vb::create(int vertex_count, int triangle_count, int flags)
{
    int status = make_vertex_arrays(vertex_count, flags, XNI_VB_SOURCE, false);
    if (status == 0 && (triangle_count < 0 || triangle_count > 65535))
    {
        error_msg(" %s(%d) : error : illegal triangle count %d\n", XNI_VB_SOURCE, __LINE__, triangle_count);
        status = kFailure;
    }
    if (status == 0)
    {
        // Three indices per triangle plus one spare entry, so the request is never for zero
        // elements: 12 triangles give 37 entries, of which 36 are used.
        m_triangles = new (std::nothrow) unsigned short[static_cast<unsigned int>(triangle_count) * 3 + 1];
        if (!m_triangles)
        {
            error_msg(" %s(%d) : error : not enough memory for %d triangle(s)\n", XNI_VB_SOURCE, __LINE__,
                      triangle_count);
            status = 2000;
        }
    }
    NiTriShape* shape = nullptr;
    if (status == 0)
    {
        shape = new (std::nothrow)
            NiTriShape(static_cast<unsigned short>(vertex_count), m_vertices, m_normals, m_colors,
                       m_texture_coordinates, static_cast<unsigned short>(triangle_count), m_triangles);
        if (!shape)
        {
            error_msg(" %s(%d) : error : not enough memory for %d NiTriShape\n", XNI_VB_SOURCE, __LINE__, 1);
            status = 2000;
        }
    }
    if (status != 0)
    {
        free_arrays();
        return status;
    }
    take_dynamic_shape(shape, vertex_count, static_cast<unsigned short>(triangle_count));
    return 0;
}

// Allocates and copies nothing: later writes go directly into the attached mesh. A shape without
// model data is still accepted, but its counts become 0, so the setters reject every index.
int c_xni_vb::attach(NiTriShape* shape)
{
    if (!shape)
    {
        error_msg(" %s(%d) : error : NULL shape ptr\n", XNI_VB_SOURCE, __LINE__);
        return kFailure;
    }
    m_shape = shape;
    m_kind = KIND_ATTACHED;
    NiTriShapeData* data = static_cast<NiTriShapeData*>(shape->GetModelData());
    m_vertex_count = data ? data->GetVertexCount() : 0;
    m_vertices = data ? data->GetVertices() : nullptr;
    m_normals = data ? data->GetNormals() : nullptr;
    m_colors = data ? data->GetColors() : nullptr;
    m_texture_coordinates = data ? data->GetTextures() : nullptr;
    m_triangles = data ? data->GetTriList() : nullptr;
    // The mesh's own triangle count, so that set_triangle stays inside its list.
    m_triangle_count = data && m_triangles ? data->GetTriangleCount() : 0;
    state = 1;
    return 0;
}

int c_xni_vb::set_vertex(int index, const NiPoint3& position)
{
    if (!writable_vertex(index, m_vertices != nullptr))
        return kFailure;
    m_vertices[index] = position;
    return 0;
}

int c_xni_vb::set_normal(int index, const NiPoint3& normal)
{
    if (!writable_vertex(index, m_normals != nullptr))
        return kFailure;
    m_normals[index] = normal;
    return 0;
}

int c_xni_vb::set_texture_coordinate(int index, float u, float v)
{
    if (!writable_vertex(index, m_texture_coordinates != nullptr))
        return kFailure;
    m_texture_coordinates[index] = NiPoint2(u, v);
    return 0;
}

int c_xni_vb::set_color(int index, const NiColorA& color)
{
    // Passing true leaves only the index check, so colouring a mesh that has no colour array is a
    // harmless success, while a bad index still fails.
    if (!writable_vertex(index, true))
        return kFailure;
    if (m_colors)
        m_colors[index] = color;
    return 0;
}

int c_xni_vb::set_triangle(int index, int first, int second, int third)
{
    if (index < 0 || index >= m_triangle_count || !m_triangles)
    {
        error_msg(" %s(%d) : error : setting out of bounds vertex\n", XNI_VB_SOURCE, __LINE__);
        return kFailure;
    }
    // All three corners are checked before the first write, so a rejected call leaves the triangle
    // as it was.
    const int corners[3] = {first, second, third};
    for (int corner : corners)
    {
        if (corner < 0 || corner >= m_vertex_count)
        {
            error_msg(" %s(%d) : error : referencing out of bounds vertex %d of 0..%d\n", XNI_VB_SOURCE,
                      __LINE__, corner, m_vertex_count);
            return kFailure;
        }
    }
    // Triangle 5 occupies entries 15 to 17.
    unsigned short* triangle = m_triangles + 3 * index;
    for (int i = 0; i < 3; ++i)
        triangle[i] = static_cast<unsigned short>(corners[i]);
    return 0;
}

int c_xni_vb::add_property(NiProperty* property)
{
    // A missing shape or property counts as success and changes nothing.
    if (!m_shape || !property)
        return 0;
    debug_msg("Adding Property\n");
    m_shape->AddProperty(property);
    m_shape->RefreshPropertyState();
    return 0;
}

int c_xni_vb::remove_property(NiProperty* property)
{
    if (!m_shape || !property)
        return 0;
    debug_msg("Removing property\n");
    m_shape->RemoveProperty(property);
    return 0;
}

NiMaterialProperty* c_xni_vb::get_material_property() const
{
    // The cast relies on the lookup being made by the MATERIAL type.
    return m_shape ? static_cast<NiMaterialProperty*>(m_shape->FindPropertyByType(NiProperty::MATERIAL))
                   : nullptr;
}

// Sets the base map of the shape's texturing property, reusing the one already there and creating
// one only if none is found. A missing shape or an uninitialised texture returns 0 without any
// change.
int c_xni_vb::set_texture(c_xni_texture* texture, int texture_flags)
{
    if (!m_shape || !texture || !texture->is_initialized())
        return 0;
    const char* label = m_name.get();
    debug_msg("Setting texture VB<%s>\n", label && *label ? label : "<string not initialized>");
    NiPointer<NiTexturingProperty> texturing =
        static_cast<NiTexturingProperty*>(m_shape->FindPropertyByType(NiProperty::TEXTURING));
    // Recorded before the pointer is filled below, because afterwards a new property could not be
    // told from a found one.
    const bool made = !texturing;
    if (texturing)
    {
        debug_msg("Found on tri shape\n");
    }
    else
    {
        debug_msg("No Texturing property on trishape, Creating and adding NiTexturingProperty\n");
        texturing = new (std::nothrow) NiTexturingProperty;
        if (!texturing)
        {
            error_msg(" %s(%d) : error : not enough memory for NiTexturingProperty\n", XNI_VB_SOURCE,
                      __LINE__);
            return kFailure;
        }
    }
    debug_msg("Setting base texture\n");
    NiTexturingProperty::Map& base = xni_base_map(*texturing);
    base.m_spTexture = texture->get_texture();
    xni_apply_texture_flags(*texturing, base, static_cast<unsigned int>(texture_flags));
    // A new property is added only once its texture and flags are set, so the state refresh in
    // add_property works on the finished property. One that was found is already on the shape.
    if (made)
    {
        debug_msg("Adding texture\n");
        add_property(texturing);
    }
    return 0;
}

int c_xni_vb::release(int force)
{
    if (!force && !is_initialized())
        return 0;
    // For a dynamic buffer the pointers are dropped, not deleted, because the mesh data owns the
    // arrays. With both counts at 0, later setter calls fail their bounds check.
    if (m_shape && m_kind == KIND_DYNAMIC)
    {
        debug_msg("Releasing dynamic VB\n");
        m_shape = nullptr;
        forget_arrays();
        m_vertex_count = 0;
        m_triangle_count = 0;
    }
    set_uninitialized();
    return 1;
}
