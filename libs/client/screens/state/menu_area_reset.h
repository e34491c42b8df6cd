// menu_area_reset: what an area's screen offers the menu state when the area opens afresh
// (a new lobby visit, not the way back from a match): the screen forgets what it kept of the
// last visit.
#pragma once

class menu_area_reset
{
public:
    virtual ~menu_area_reset() = default;
    virtual void reset() = 0;
};
