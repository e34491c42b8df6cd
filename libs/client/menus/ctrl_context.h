// ctrl_context: what the menu manager gives the windows it runs, and through them every
// control of theirs: the design scale (pixels per design unit of the 1024 x 768 design
// screen, from the screen the menus start on) and the sound face. A control reads the
// context of the nearest of its ancestors (itself first) that was given one; a control in no
// such tree reads the stand-in: scale 1, no sample known, nothing played.
#pragma once

#include "libs/client/menus/ctrl_sound.h"

struct ctrl_context
{
    float scale_x = 1.0f;
    float scale_y = 1.0f;
    ctrl_sound_face sound;

    // Screen width / 1024 and screen height / 768, set when the menus start on a screen.
    void set_design_scale(float horizontal, float vertical)
    {
        scale_x = horizontal;
        scale_y = vertical;
    }
    void set_sound_face(const ctrl_sound_face& face) { sound = face; }
};

// The context of a control in no tree that was given one.
const ctrl_context& ctrl_stand_in_context();
