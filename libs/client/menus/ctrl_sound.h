// What the controls ask of the sound manager, which lives above the toolkit: the index of a
// sample word ("DOWN", "OVER", "KEY") and playing a sample by index through the program-wide
// sound player. The menu manager puts the two calls into the context it gives its windows
// (ctrl_context); without them nothing plays.
#pragma once

#include "libs/foundation/text/QNVString.h"

class c_sound_manager;
struct ctrl_context;

struct ctrl_sound_face
{
    int (*sample_index)(c_sound_manager* sound, const QNVString& name) = nullptr; // -1: none
    int (*play)(c_sound_manager* sound, int index) = nullptr;
};

// The sample's index, -1 for an unknown word, an empty one or without a face.
int ctrl_sample_index(const ctrl_context& context, c_sound_manager* sound, const QNVString& name);
// Plays the sample through the sound player; nothing for -1, without a player or a face.
void ctrl_play_sample(const ctrl_context& context, int index);
