/*
 * Takes over the parent's layer once the base class has initialized the control; without a parent
 * the layer stays as the base left it.
 */
#include "libs/client/menus/c_ctrl_group.h"

int c_ctrl_group::init(c_control* parent, int x, int y, int width, int height, int id)
{
    const int result = c_control::init(parent, x, y, width, height, id);
    if (parent)
        m_layer = parent->get_layer();
    return result;
}

int c_ctrl_group::init(c_control* parent)
{
    const int result = c_control::init(parent);
    if (parent)
        m_layer = parent->get_layer();
    return result;
}
