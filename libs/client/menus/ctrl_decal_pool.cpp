/*
 * Keeps a list of owned decals in step with the owner's draw list. The layer number is the shared
 * state: below 0 the pool is unfiled, and filing or unfiling the decals does nothing. The
 * destructor has no owner to unfile with, so a filed pool must go through unfile or release first.
 */
#include "libs/client/menus/ctrl_decal_pool.h"

#include "libs/client/menus/c_control.h"
#include "libs/client/menus/ctrl_decals.h"
#include "libs/client/engines/textures/c_xni_decal.h"

ctrl_decal_pool::~ctrl_decal_pool()
{
    // Unfiled by the owner's hide before this; only the decals themselves remain.
    free_decals();
}

void ctrl_decal_pool::free_decals()
{
    for (int i = 0; i < m_decals.Count(); ++i)
    {
        c_xni_decal* decal = get(i);
        ctrl_release_decal(*decal);
        delete decal;
    }
    m_decals.Clear();
}

void ctrl_decal_pool::create(c_control& owner, int count, NiTexture* texture)
{
    clear(owner);
    for (int i = 0; i < count; ++i)
    {
        c_xni_decal* decal = new c_xni_decal;
        ctrl_init_decal(*decal, 0, 0, 0, 0);
        if (texture)
            decal->set_ni_texture(texture, CTRL_TEXTURE_OPTIONS, ctrl_empty_slots());
        decal->set_depth(owner.get_depth());
        m_decals.Add(decal);
    }
    // A pool filed in layer 3 stays in 3 through the clear above, so the new decals go there; an
    // unfiled pool files nothing.
    file_decals(owner);
}

void ctrl_decal_pool::clear(c_control& owner)
{
    unfile_decals(owner);
    free_decals();
}

void ctrl_decal_pool::release(c_control& owner)
{
    // Must come before the layer is reset, because unfiling the decals needs the old number.
    clear(owner);
    m_filed_layer = -1;
}

void ctrl_decal_pool::file(c_control& owner, int layer)
{
    // Takes the decals out of their former layer first, so none is filed twice.
    unfile(owner);
    m_filed_layer = layer;
    file_decals(owner);
}

void ctrl_decal_pool::unfile(c_control& owner)
{
    unfile_decals(owner);
    m_filed_layer = -1;
}

void ctrl_decal_pool::file_decals(c_control& owner)
{
    if (m_filed_layer < 0)
        return;
    for (int i = 0; i < m_decals.Count(); ++i)
        ctrl_file_decal(owner, *get(i), m_filed_layer);
}

void ctrl_decal_pool::unfile_decals(c_control& owner)
{
    if (m_filed_layer < 0)
        return;
    for (int i = 0; i < m_decals.Count(); ++i)
        ctrl_unfile_decal(owner, *get(i), m_filed_layer);
}
