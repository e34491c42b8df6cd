/*
 * Builds a triangle-strip mesh over arrays shared with the base class. create_strips makes the
 * vertex arrays, copies the strip lengths, allocates the index list and hands all of them to a new
 * NiTriStrips; create is the one-strip case on top of it. A status variable carries the first
 * failure past the remaining steps to a single cleanup point.
 */
#include "libs/client/engines/geometry/c_xni_strip_vb.h"

#include "libs/foundation/system/QNVResult.h"

#include <new>

#define XNI_VBSTRIP_SOURCE "Engines/Xni_vbstrip"

c_xni_strip_vb::c_xni_strip_vb()
{
    name = "c_xni_strip_vb";
}

c_xni_strip_vb::~c_xni_strip_vb()
{
    release(0);
}

int c_xni_strip_vb::create_strips(int strip_count, const unsigned short* lengths, int vertex_count, int flags)
{
    int status = make_vertex_arrays(vertex_count, flags, XNI_VBSTRIP_SOURCE, true);
    if (status == 0 && (strip_count <= 0 || strip_count > 65535 || !lengths))
    {
        error_msg(" %s(%d) : error : illegal strip count %d\n", XNI_VBSTRIP_SOURCE, __LINE__, strip_count);
        status = kFailure;
    }
    unsigned short* copied = nullptr;
    unsigned int index_count = 0;
    unsigned int triangles = 0;
    if (status == 0)
    {
        // The lengths are copied because the mesh and m_strip_lengths go on using them after the
        // call; create, for one, passes the address of a local.
        copied = new (std::nothrow) unsigned short[static_cast<unsigned int>(strip_count)];
        if (!copied)
        {
            error_msg(" %s(%d) : error : not enough memory for %d triangle(s)\n", XNI_VBSTRIP_SOURCE,
                      __LINE__, strip_count);
            status = 2000;
        }
    }
    if (status == 0)
    {
        for (int i = 0; i < strip_count; ++i)
        {
            copied[i] = lengths[i];
            // At most 65535 strips of 65535 indices add up to 4294836225, which still fits in 32
            // bits.
            index_count += lengths[i];
            // Strips of two or fewer indices draw nothing, and the test keeps the unsigned
            // subtraction from wrapping. Lengths 5, 2 and 4 give 11 indices and 3 + 0 + 2 = 5
            // triangles.
            if (lengths[i] > 2)
                triangles += lengths[i] - 2u;
        }
        if (triangles > 65535 || index_count == 0)
        {
            error_msg(" %s(%d) : error : illegal strip lengths\n", XNI_VBSTRIP_SOURCE, __LINE__);
            status = kFailure;
        }
    }
    if (status == 0)
    {
        m_triangles = new (std::nothrow) unsigned short[index_count];
        if (!m_triangles)
        {
            error_msg(" %s(%d) : error : not enough memory for %d triangle(s)\n", XNI_VBSTRIP_SOURCE,
                      __LINE__, static_cast<int>(index_count));
            status = 2000;
        }
    }
    NiTriStrips* strips = nullptr;
    if (status == 0)
    {
        // Only as many entries as the list has: a vertex count above the index count must not
        // write past it.
        const unsigned int fill = index_count < static_cast<unsigned int>(vertex_count)
                                      ? index_count
                                      : static_cast<unsigned int>(vertex_count);
        // With lengths 5 and 4 over 6 vertices, entries 0 to 5 are set and 6 to 8 are left
        // unwritten.
        for (unsigned int i = 0; i < fill; ++i)
            m_triangles[i] = static_cast<unsigned short>(i);
        strips = new (std::nothrow)
            NiTriStrips(static_cast<unsigned short>(vertex_count), m_vertices, m_normals, m_colors,
                        m_texture_coordinates, static_cast<unsigned short>(triangles),
                        static_cast<unsigned short>(strip_count), copied, m_triangles);
        if (!strips)
        {
            error_msg(" %s(%d) : error : not enough memory for NiStrips\n", XNI_VBSTRIP_SOURCE, __LINE__);
            status = 2000;
        }
    }
    if (status != 0)
    {
        // Each failure gets here before a mesh exists, so the arrays still belong to this object
        // and can be deleted.
        free_arrays();
        delete[] copied;
        return status;
    }
    take_dynamic_shape(strips, vertex_count, static_cast<unsigned short>(triangles));
    m_strip_lengths = copied;
    m_strip_count = strip_count;
    return 0;
}

int c_xni_strip_vb::create(int vertex_count, int flags)
{
    // A count outside 1 to 65535 gives length 0, but make_vertex_arrays rejects that count before
    // the length is read.
    const unsigned short length =
        static_cast<unsigned short>(vertex_count > 0 && vertex_count <= 65535 ? vertex_count : 0);
    const int status = create_strips(1, &length, vertex_count, flags);
    if (status != 0)
    {
        error_msg(" %s(%d) : error : failed to init strip vb\n", XNI_VBSTRIP_SOURCE, __LINE__);
        return status;
    }
    for (int i = 0; i < vertex_count; ++i)
        m_triangles[i] = static_cast<unsigned short>(i);
    return 0;
}

int c_xni_strip_vb::release(int force)
{
    // Returns 0 when there was nothing to release and 1 otherwise; a nonzero force skips the state
    // test.
    if (!force && !is_initialized())
        return 0;
    set_uninitialized();
    return 1;
}
