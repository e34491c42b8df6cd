// What the drawing control kinds share about their decals: the empty texture-slot record
// they initialise them with, the pooled textures they put on them (options 272 unless a
// kind says otherwise), and filing a decal with the window at the control's depth and layer.
#pragma once

#include "libs/engine/core/math/NiColor.h"
#include "libs/foundation/text/QNVString.h"

class c_control;
class c_xni_decal;
class c_xni_texture;
struct xni_texture_slots;
struct xni_services;

enum
{
    CTRL_TEXTURE_OPTIONS = 272,
    CTRL_GRID_TEXTURE_OPTIONS = 144
};

const xni_texture_slots& ctrl_empty_slots();
// The services' pooled texture of that name; none for an empty name, without a pool or
// when it cannot be loaded.
c_xni_texture* ctrl_pooled_texture(const xni_services* services, const QNVString& file);
// Initialises the decal on a pixel rectangle, white and untextured; counts it.
void ctrl_init_decal(c_xni_decal& decal, int x, int y, int width, int height);
// Releases an initialised decal; counts it.
void ctrl_release_decal(c_xni_decal& decal);
// Gives the decal the control's depth and files it in the control's layer; counts it and
// answers the layer, which removing it again needs (the control's layer may change).
int ctrl_file_decal(c_control& owner, c_xni_decal& decal);
// The same in the layer given.
int ctrl_file_decal(c_control& owner, c_xni_decal& decal, int layer);
void ctrl_unfile_decal(c_control& owner, c_xni_decal& decal, int layer);
// The colour given to the decal and uploaded.
void ctrl_color_decal(c_xni_decal& decal, const NiColorA& color);
