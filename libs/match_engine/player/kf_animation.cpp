/*
 * Builds an animation record, stamping its own size and type id.
 */
#include "libs/match_engine/player/kf_animation.h"

kf_animation_t::kf_animation_t(int id, float r)
    : animation_id(id)
    , rate(r)
{
    size = sizeof(kf_animation_t);
    type_id = KF_TYPE_STATE;
}
