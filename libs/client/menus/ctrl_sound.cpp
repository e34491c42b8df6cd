/*
 * Forwards sample lookups and playback to the function pointers in a context, turning a missing
 * pointer, an empty name, a negative index or an absent player into silence.
 */
#include "libs/client/menus/ctrl_sound.h"

#include "libs/client/menus/ctrl_context.h"
#include "libs/client/menus/ctrl_shared.h"

const ctrl_context& ctrl_stand_in_context()
{
    // Never changed: scale 1 and an empty sound face.
    static const ctrl_context stand_in;
    return stand_in;
}

int ctrl_sample_index(const ctrl_context& context, c_sound_manager* sound, const QNVString& name)
{
    if (!context.sound.sample_index || name.IsEmpty())
        return -1;
    return context.sound.sample_index(sound, name);
}

void ctrl_play_sample(const ctrl_context& context, int index)
{
    // Read on each call, so a replaced player serves the next sample.
    c_sound_manager* player = ctrl_get_shared().sound_player;
    if (index < 0 || !player || !context.sound.play)
        return;
    context.sound.play(player, index);
}
