// tab_choice: which of a screen's tab buttons a click landed on.
#pragma once

#include <cstddef>

class c_control;

// The index of the control among the tabs; -1 when it is none of them.
template <class Tab, std::size_t N>
int tab_index(const c_control* control, Tab* const (&tabs)[N])
{
    for (std::size_t i = 0; control && i < N; ++i)
        if (control == tabs[i])
            return static_cast<int>(i);
    return -1;
}
