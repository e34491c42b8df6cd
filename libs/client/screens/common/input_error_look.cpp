/*
 * Swaps a panel's frame texture between an error and a normal picture; a null field fails the cast
 * like a control of another kind, and a null texture leaves the old frame.
 */
#include "libs/client/screens/common/input_error_look.h"

#include "libs/client/menus/c_ctrl_panel.h"
#include "libs/client/menus/ctrl_decals.h"

namespace
{
const char* const kErrorFrame = "data/menus/graphics/panel_input_green_error_0.tga";
const char* const kNormalFrame = "data/menus/graphics/panel_input_green_normal_0.tga";
} // namespace

void set_input_error(c_control* field, bool error)
{
    c_ctrl_panel* panel = dynamic_cast<c_ctrl_panel*>(field);
    if (!panel)
        return;
    if (c_xni_texture* texture = ctrl_pooled_texture(panel->get_services(), error ? kErrorFrame : kNormalFrame))
        panel->set_frame_texture(texture);
}
