// ctrl_decal_pool: a list of decals a drawing control owns (one per glyph, segment or
// picture), made, filed with the window while the control is shown, and released together.
// Decals filed in a draw list leave it before they are freed, so a pool may be rebuilt or
// emptied while its control is shown: it keeps its layer, and new decals are filed there at once.
#pragma once

#include "libs/foundation/containers/QNVList.h"

class NiTexture;
class c_control;
class c_xni_decal;

class ctrl_decal_pool
{
public:
    ctrl_decal_pool() = default;
    ~ctrl_decal_pool();
    ctrl_decal_pool(const ctrl_decal_pool&) = delete;
    ctrl_decal_pool& operator=(const ctrl_decal_pool&) = delete;

    // Clears the pool, then makes count new ones at (0, 0) with size 0, textured with the
    // texture when one is given (options 272); each is counted, and filed when the pool is.
    void create(c_control& owner, int count, NiTexture* texture);
    // Every decal released, deleted and uncounted; a filed pool stays filed in its layer.
    void clear(c_control& owner);
    // Cleared and unfiled.
    void release(c_control& owner);
    // Files every decal in the layer at the owner's depth; counted.
    void file(c_control& owner, int layer);
    void unfile(c_control& owner);

    int count() const { return m_decals.Count(); }
    c_xni_decal* get(int index) const { return static_cast<c_xni_decal*>(m_decals.Get(index)); }
    bool is_filed() const { return m_filed_layer >= 0; }

private:
    void free_decals();
    void file_decals(c_control& owner);
    void unfile_decals(c_control& owner);

    QNVList m_decals; // c_xni_decal*, owned
    int m_filed_layer = -1;
};
