// c_ctrl_group (script type "group"): draws nothing and holds children, so that a script
// moves, shows, hides, enables or animates them together. It takes its parent's layer, so
// its children are on the layer they would have as the parent's own children.
#pragma once

#include "libs/client/menus/c_control.h"

class c_ctrl_group : public c_control
{
public:
    c_ctrl_group() { name = "c_ctrl_group"; }

    int init(c_control* parent, int x, int y, int width, int height, int id) override;
    int init(c_control* parent) override;
};
