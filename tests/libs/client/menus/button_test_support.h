// What the button-family tests share: a sound face that records the samples played, a window
// that also records selections and focus changes, and the press, release and hover steps
// the menu manager sends.
#pragma once

#include "tests/libs/client/menus/menu_test_support.h"

#include <string>
#include <vector>

class c_control;

class SoundRecorder
{
public:
    // Installs the face into the context and a sound player; the words map as the game's
    // sound manager maps them.
    explicit SoundRecorder(ctrl_context& context);
    ~SoundRecorder();
    // The samples played since the last call.
    std::vector<int> Take();

private:
    ctrl_context& m_context;
};

class ButtonWindow : public RecordingWindow
{
public:
    void on_select(c_control* control) override;
    void on_focus_change(c_control* control) override;
    void on_change(c_control* control) override;
    // Events since the last call, joined by spaces.
    std::string Take();
};

// The pointer enters / leaves the control (points relative to its top-left pixel).
void Enter(c_control& control);
void Leave(c_control& control, int x = -5, int y = -5);
// A left press and its release inside (a click) or outside.
void Press(c_control& control, int x = 2, int y = 2);
void Release(c_control& control, bool inside = true);
void Click(c_control& control);
