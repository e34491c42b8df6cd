// The texture flags of decals and vertex buffers: which apply mode and base-map filter a
// texture is drawn with.
#pragma once

#include "libs/engine/core/properties/NiTexturingProperty.h"

enum : unsigned int
{
    XNI_APPLY_MODULATE_BIT = 0x10,
    XNI_APPLY_DECAL_BIT = 0x20,
    XNI_FILTER_NEAREST_BIT = 0x80,
    XNI_FILTER_BILERP_BIT = 0x100,
    XNI_FILTER_TRILERP_BIT = 0x200,
    XNI_FILTER_NEAREST_MIPNEAREST_BIT = 0x400,
    XNI_FILTER_NEAREST_MIPLERP_BIT = 0x800,
    XNI_FILTER_BILERP_MIPNEAREST_BIT = 0x1000
};

// The base map, made first when missing (clamp wrap/wrap, nearest filter, set 0).
NiTexturingProperty::Map& xni_base_map(NiTexturingProperty& texturing);

// Apply mode 2 for the modulate bit, else 1 for the decal bit, else 0; the base map's filter
// by the first filter bit found in the order nearest, bilerp-mipnearest, bilerp, trilerp,
// nearest-mipnearest, nearest-miplerp; nearest without any.
void xni_apply_texture_flags(NiTexturingProperty& texturing, NiTexturingProperty::Map& base,
                             unsigned int flags);
