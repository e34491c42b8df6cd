// A bar of our scripts keeps its segments inside its own control (its width holds the whole
// range, the lit ones up to its level) and, when a frame is given, the control inside it.
#pragma once

#include "libs/client/engines/textures/c_xni_decal.h"
#include "libs/client/menus/c_ctrl_progress.h"

#include <doctest/doctest.h>

inline void check_bar_inside(c_control* control, const c_control* frame = nullptr)
{
    c_ctrl_progress* bar = dynamic_cast<c_ctrl_progress*>(control);
    REQUIRE(bar);
    REQUIRE(bar->get_segment_count() == bar->get_total());
    const c_xni_decal* last = bar->get_segment(bar->get_segment_count() - 1);
    CHECK(bar->get_segment(0)->get_x() >= bar->get_pixel_x());
    CHECK(last->get_x() + last->get_width() <= bar->get_pixel_x() + bar->get_pixel_width());
    if (!frame)
        return;
    CHECK(bar->get_pixel_x() >= frame->get_pixel_x());
    CHECK(bar->get_pixel_x() + bar->get_pixel_width() <= frame->get_pixel_x() + frame->get_pixel_width());
}
