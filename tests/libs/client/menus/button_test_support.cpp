/*
 * Stands in for the sound manager and the pointer input in tests of controls. Samples played go
 * into one list shared by the whole file, which a new recorder empties, so two recorders alive
 * together would mix their results.
 */
#include "tests/libs/client/menus/button_test_support.h"

#include "libs/client/menus/c_control.h"
#include "libs/client/menus/ctrl_sound.h"

namespace
{
std::vector<int> g_played;
// Only its address is used, as a non-null player; the stubs below ignore the pointer, so it must
// never be dereferenced.
char g_player;

int test_sample_index(c_sound_manager*, const QNVString& name)
{
    const QNVString word = name.ToUpper();
    if (word == "DOWN")
        return 0;
    if (word == "OVER")
        return 1;
    if (word == "KEY")
        return 2;
    return -1;
}

int test_play(c_sound_manager*, int index)
{
    g_played.push_back(index);
    return 0;
}
} // namespace

SoundRecorder::SoundRecorder(ctrl_context& context)
    : m_context(context)
{
    ctrl_sound_face face;
    face.sample_index = &test_sample_index;
    face.play = &test_play;
    context.set_sound_face(face);
    // Set through a temporary control, so it relies on controls sharing one player.
    c_control().set_sound_player(reinterpret_cast<c_sound_manager*>(&g_player));
    g_played.clear();
}

SoundRecorder::~SoundRecorder()
{
    m_context.set_sound_face(ctrl_sound_face());
    c_control().set_sound_player(nullptr);
}

std::vector<int> SoundRecorder::Take()
{
    std::vector<int> played;
    // The swap leaves the shared list empty, so the next call starts afresh.
    played.swap(g_played);
    return played;
}

void ButtonWindow::on_select(c_control* control)
{
    events.push_back("select " + std::to_string(control->get_id()));
}

void ButtonWindow::on_focus_change(c_control* control)
{
    events.push_back("focus " + std::to_string(control->get_id()));
}

void ButtonWindow::on_change(c_control* control)
{
    events.push_back("change " + std::to_string(control->get_id()));
}

std::string ButtonWindow::Take()
{
    std::string text;
    for (const std::string& event : events)
        text += (text.empty() ? "" : " ") + event;
    events.clear();
    return text;
}

void Enter(c_control& control)
{
    control.on_mouse_enter(&control, 1, 1);
}

void Leave(c_control& control, int x, int y)
{
    control.on_mouse_leave(&control, x, y);
}

void Press(c_control& control, int x, int y)
{
    control.on_mouse_down(x, y, 1);
}

void Release(c_control& control, bool inside)
{
    // The click follows only a release inside; outside, the pointer leaves from the release point,
    // x = -20.
    control.on_mouse_up(inside ? 2 : -20, 2, 1);
    if (inside)
        control.on_click(&control);
    else
        control.on_mouse_leave(&control, -20, 2);
}

void Click(c_control& control)
{
    Enter(control);
    Press(control);
    Release(control);
}
