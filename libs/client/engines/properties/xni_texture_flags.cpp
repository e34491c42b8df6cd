/*
 * Turns a word of texture flags into the apply mode of a texturing property and the filter of its
 * base map; xni_base_map yields a map whose filter xni_apply_texture_flags can then set.
 */
#include "libs/client/engines/properties/xni_texture_flags.h"

NiTexturingProperty::Map& xni_base_map(NiTexturingProperty& texturing)
{
    // GetMap is reached only when the map array is long enough to have a base slot; a short array
    // and an empty slot both end in making a new map.
    NiTexturingProperty::Map* map = texturing.GetMapCount() > NiTexturingProperty::BASE_INDEX
                                        ? texturing.GetMap(NiTexturingProperty::BASE_INDEX)
                                        : nullptr;
    if (!map)
    {
        map = new NiTexturingProperty::Map;
        texturing.SetMap(NiTexturingProperty::BASE_INDEX, map);
    }
    return *map;
}

void xni_apply_texture_flags(NiTexturingProperty& texturing, NiTexturingProperty::Map& base,
                             unsigned int flags)
{
    if (flags & XNI_APPLY_MODULATE_BIT)
        texturing.SetApplyMode(2);
    else if (flags & XNI_APPLY_DECAL_BIT)
        texturing.SetApplyMode(1);
    else
        texturing.SetApplyMode(0);

    // The order decides when several bits are set: 0x1100 holds both bilerp bits and gives
    // FILTER_BILERP_MIPNEAREST, since 0x1000 is tested before 0x100.
    if (flags & XNI_FILTER_NEAREST_BIT)
        base.m_eFilter = NiTexturingProperty::FILTER_NEAREST;
    else if (flags & XNI_FILTER_BILERP_MIPNEAREST_BIT)
        base.m_eFilter = NiTexturingProperty::FILTER_BILERP_MIPNEAREST;
    else if (flags & XNI_FILTER_BILERP_BIT)
        base.m_eFilter = NiTexturingProperty::FILTER_BILERP;
    else if (flags & XNI_FILTER_TRILERP_BIT)
        base.m_eFilter = NiTexturingProperty::FILTER_TRILERP;
    else if (flags & XNI_FILTER_NEAREST_MIPNEAREST_BIT)
        base.m_eFilter = NiTexturingProperty::FILTER_NEAREST_MIPNEAREST;
    else if (flags & XNI_FILTER_NEAREST_MIPLERP_BIT)
        base.m_eFilter = NiTexturingProperty::FILTER_NEAREST_MIPLERP;
    else
        base.m_eFilter = NiTexturingProperty::FILTER_NEAREST;
}
