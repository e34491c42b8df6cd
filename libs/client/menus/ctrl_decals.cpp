/*
 * Wraps the decal calls that controls share, so that each initialisation and each filing is
 * matched in the counters c_control keeps. Init and release move one counter, file and unfile the
 * other. A caller keeps the layer that filing answers and hands it back to unfile.
 */
#include "libs/client/menus/ctrl_decals.h"

#include "libs/client/menus/c_control.h"
#include "libs/client/menus/ctrl_shared.h"
#include "libs/client/engines/textures/c_xni_decal.h"
#include "libs/client/engines/textures/c_xni_texture_pool.h"

const xni_texture_slots& ctrl_empty_slots()
{
    // Empty and never written (a decal only reads the slots it is given).
    static const xni_texture_slots slots{};
    return slots;
}

c_xni_texture* ctrl_pooled_texture(const xni_services* services, const QNVString& file)
{
    c_xni_texture_pool* pool = ctrl_texture_pool(services);
    if (!pool || file.IsEmpty())
        return nullptr;
    return pool->get_texture(file.c_str());
}

void ctrl_init_decal(c_xni_decal& decal, int x, int y, int width, int height)
{
    decal.init(x, y, width, height, ctrl_empty_slots());
    c_control::count_decal_init(1);
}

void ctrl_release_decal(c_xni_decal& decal)
{
    // The count drops only when the decal reports a release, so a call that releases nothing
    // leaves it unchanged.
    if (decal.release(0))
        c_control::count_decal_init(-1);
}

int ctrl_file_decal(c_control& owner, c_xni_decal& decal)
{
    return ctrl_file_decal(owner, decal, owner.get_layer());
}

int ctrl_file_decal(c_control& owner, c_xni_decal& decal, int layer)
{
    // Depth is set before the upload and before the owner receives the decal.
    decal.set_depth(owner.get_depth());
    decal.upload();
    owner.add_decal(&decal, layer);
    c_control::count_decal_show(1);
    return layer;
}

void ctrl_unfile_decal(c_control& owner, c_xni_decal& decal, int layer)
{
    owner.remove_decal(&decal, layer);
    c_control::count_decal_show(-1);
}

void ctrl_color_decal(c_xni_decal& decal, const NiColorA& color)
{
    // A decal not yet initialised is skipped and the colour is not kept, so colour it after
    // ctrl_init_decal.
    if (!decal.is_initialized())
        return;
    decal.set_color(color);
    decal.upload();
}
