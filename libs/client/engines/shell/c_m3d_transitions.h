// c_m3d_transitions: the shell's three wipes and the screen transitions run over them: the
// covering transition, in which the background picture comes in tile by tile and the two
// logos appear over it, and the revealing transition, in which the shown picture shrinks and
// fades away tile by tile. Patterns differ in the order in which the tiles start. The
// transitions own the programs their tiles run.
#pragma once

#include "libs/client/engines/shell/c_m3d_wipe.h"
#include "libs/client/engines/shell/m3d_wipe_programs.h"

class c_xni_texture;

class c_m3d_transitions : public c_xni_debug
{
public:
    // The pictures, from the shell's graphics folder (none: missing).
    struct pictures
    {
        c_xni_texture* background = nullptr;
        c_xni_texture* logo = nullptr;
        c_xni_texture* maker_logo = nullptr;
        c_xni_texture* shutdown = nullptr;
    };

    c_m3d_transitions();

    // The screen and effect clock of the three wipes (none: the stand-ins); given before init.
    void set_services(const xni_services* services)
    {
        m_full_screen.set_services(services);
        m_centre.set_services(services);
        m_third.set_services(services);
    }
    // Creates the full-screen (24 x 24), centre (16 x 16) and third (16 x 16) wipes.
    int init();
    void release();
    void set_pictures(const pictures& pictures) { m_pictures = pictures; }

    // Stops every wipe; 10000 when one is not initialised.
    int stop_wipes();
    int update_wipes();
    // Covering transition, patterns 0..4; variant 1 shows the shut-down picture.
    int start_transition(int pattern, int variant);
    // Revealing transition, patterns 0..3.
    int start_transition_b(int pattern);

    c_m3d_wipe& get_full_screen() { return m_full_screen; }
    c_m3d_wipe& get_centre() { return m_centre; }
    c_m3d_wipe& get_third() { return m_third; }
    // The programs the transitions run, with the first durations they last wrote.
    const m3d_wipe_programs& get_programs() const { return m_programs; }

private:
    bool all_initialized() const;
    bool check_pictures(c_xni_texture* picture, int line);

    c_m3d_wipe m_full_screen;
    c_m3d_wipe m_centre;
    c_m3d_wipe m_third;
    pictures m_pictures;
    m3d_wipe_programs m_programs;
};
