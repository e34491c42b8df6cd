#include "libs/client/menus/ctrl_sound.h"

#include "libs/client/menus/ctrl_shared.h"

namespace
{
ctrl_sound_face& face()
{
    static ctrl_sound_face installed;
    return installed;
}
} // namespace

void ctrl_set_sound_face(const ctrl_sound_face& installed)
{
    face() = installed;
}

int ctrl_sample_index(c_sound_manager* sound, const QNVString& name)
{
    if (!face().sample_index || name.IsEmpty())
        return -1;
    return face().sample_index(sound, name);
}

void ctrl_play_sample(int index)
{
    c_sound_manager* player = ctrl_get_shared().sound_player;
    if (index < 0 || !player || !face().play)
        return;
    face().play(player, index);
}
