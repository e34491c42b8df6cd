/*
 * Shows the sound settings and passes each change straight to the sound manager, so there is
 * nothing to save or undo on closing. open loads the controls from the manager and slides the
 * panel in, on_opened releases the close button, and a click on it sets the modal result. The area
 * screens are disabled in open and enabled again in close, so the two must stay paired.
 */
#include "libs/client/screens/main/c_menu_options.h"

#include "libs/client/menus/c_ctrl_button.h"
#include "libs/client/menus/c_ctrl_checkbox.h"
#include "libs/client/menus/c_ctrl_trackbar.h"
#include "libs/client/screens/common/dialog_tracks.h"
#include "libs/client/screens/main/area_screens.h"
#include "libs/client/screens/state/c_menu_state.h"
#include "libs/client/sound_manager/c_sound_manager.h"

namespace
{
enum
{
    MUSIC_VOLUME = 0,
    EFFECTS_VOLUME = 1,
    MUSIC_OFF = 3,
    EFFECTS_OFF = 4,
    PANEL = 100,
    CLOSE = 160
};
} // namespace

c_menu_options::c_menu_options()
    : c_menu_screen("options")
{
}

bool c_menu_options::bind_controls()
{
    bind(m_panel, PANEL);
    bind(m_music_off, MUSIC_OFF);
    bind(m_effects_off, EFFECTS_OFF);
    bind(m_music_volume, MUSIC_VOLUME);
    bind(m_effects_volume, EFFECTS_VOLUME);
    bind(m_close, CLOSE);
    // All six are required, because open, close and on_opened use their controls without null
    // tests.
    return m_panel && m_music_off && m_effects_off && m_music_volume && m_effects_volume && m_close;
}

// Fetched anew on each use and null without a menu state, so every caller tests it.
c_sound_manager* c_menu_options::sound() const
{
    c_menu_state* state = menu_state();
    return state ? state->get_sound_manager() : nullptr;
}

void c_menu_options::open()
{
    if (!is_initialized() || !is_loaded())
        return;
    if (c_sound_manager* manager = sound())
    {
        // The boxes say "off", so the manager's value is negated here and again in on_click: music
        // on means an empty box.
        m_music_off->set_checked(!manager->music_on(), false);
        m_effects_off->set_checked(!manager->effects_on(), false);
        m_music_volume->set_value(manager->music_volume());
        m_effects_volume->set_value(manager->effects_volume());
    }
    // Stays off until on_opened, so the dialog cannot be closed by this button while it slides in.
    m_close->set_enabled(false);
    reset_timer();
    m_panel->start_animation(DIALOG_SLIDE_IN, nullptr, nullptr, nullptr);
    disable_area_screens(menu_state());
    c_ctrl_window::open();
}

void c_menu_options::on_opened()
{
    m_close->set_enabled(true);
}

void c_menu_options::close(bool animate)
{
    // Guards against a second close, which would start the slide again and enable the area screens
    // once more. The base close below runs in either case.
    if (is_loaded() && !(m_state & STATE_CLOSED))
    {
        m_close->set_enabled(false);
        if (animate)
        {
            reset_timer();
            m_panel->start_animation(DIALOG_SLIDE_OUT, nullptr, nullptr, nullptr);
        }
        // The screens follow the dialog: an animated close lets them fade back, one without
        // animation brings them back at once.
        enable_area_screens(menu_state(), !animate);
    }
    c_ctrl_window::close(animate);
}

void c_menu_options::on_click(c_control* control)
{
    c_sound_manager* manager = sound();
    if (control == m_music_off && manager)
        manager->set_music_on(!m_music_off->is_checked());
    else if (control == m_effects_off && manager)
        manager->set_effects_on(!m_effects_off->is_checked());
    else if (control == m_close)
        set_modal_result(0);
}

void c_menu_options::on_change(c_control* control)
{
    c_sound_manager* manager = sound();
    if (!manager)
        return;
    if (control == m_music_volume)
        manager->set_music_volume(m_music_volume->get_value());
    else if (control == m_effects_volume)
        manager->set_effects_volume(m_effects_volume->get_value());
}
