// c_xni_strip_vb: the vertex buffer over a triangle-strip mesh. Its index list holds one
// index per strip vertex, the strips one after the other; a strip of L indices draws L - 2
// triangles.
#pragma once

#include "libs/client/engines/geometry/c_xni_vb.h"
#include "libs/engine/core/geometry/NiTriStrips.h"

class c_xni_strip_vb : public c_xni_vb
{
public:
    c_xni_strip_vb();
    ~c_xni_strip_vb();

    // One strip through all vertices in order.
    int create(int vertex_count, int flags);
    // 0, 10000 or 2000. Index i is set to i for the first vertices (as many as the strips
    // have indices); the rest of the list is left for the owner.
    int create_strips(int strip_count, const unsigned short* lengths, int vertex_count, int flags);
    // Marks the buffer uninitialised; nothing is freed.
    int release(int force);

    unsigned short* get_strip_lengths() const { return m_strip_lengths; }
    int get_strip_count() const { return m_strip_count; }
    unsigned short* get_indices() const { return m_triangles; }

protected:
    unsigned short* m_strip_lengths = nullptr;
    int m_strip_count = 0;
};
