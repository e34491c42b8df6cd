/*
 * Runs screen wipes on three grids of blocks: one over the full screen and two that carry the
 * logos. Each start function first gives every block a basic program and then restarts chosen
 * blocks with other programs or durations, which makes the pattern. The later call for a block
 * decides, so the order of the calls matters. After init and a start, update_wipes moves all three
 * grids on and stop_wipes ends them.
 */
#include "libs/client/engines/shell/c_m3d_transitions.h"

#include "libs/foundation/system/QNVResult.h"

#include <cinttypes>

#define M3D_APP_SOURCE "Engines/m3d_app"

namespace
{
const int FULL_GRID = 24;
const int LOGO_GRID = 16;

// Lets the error message print pointers as plain hexadecimal numbers; a 0 there shows which
// picture is missing.
std::uintptr_t as_number(const void* pointer)
{
    return reinterpret_cast<std::uintptr_t>(pointer);
}
} // namespace

c_m3d_transitions::c_m3d_transitions()
{
    name = "c_m3d_app";
}

int c_m3d_transitions::init()
{
    // All three grids are tried even when an earlier one fails, and any failure makes the result
    // nonzero. stop_wipes and update_wipes then refuse to work until every grid is ready.
    int result = m_full_screen.init_fullscreen(FULL_GRID, FULL_GRID);
    if (m_centre.init(LOGO_GRID, LOGO_GRID, 320, 192, 384, 384) != 0)
        result = kFailure;
    if (m_third.init(LOGO_GRID, LOGO_GRID, 1024, 768, 256, 64) != 0)
        result = kFailure;
    return result;
}

void c_m3d_transitions::release()
{
    m_full_screen.release(0);
    m_centre.release(0);
    m_third.release(0);
}

bool c_m3d_transitions::all_initialized() const
{
    return m_full_screen.is_initialized() && m_centre.is_initialized() && m_third.is_initialized();
}

int c_m3d_transitions::stop_wipes()
{
    // All or nothing: with one grid not ready, none of them is touched.
    if (!all_initialized())
        return kFailure;
    m_centre.stop();
    m_third.stop();
    m_full_screen.stop();
    return 0;
}

int c_m3d_transitions::update_wipes()
{
    if (!all_initialized())
        return kFailure;
    m_centre.update();
    m_third.update();
    m_full_screen.update();
    return 0;
}

// Checks the three pictures a wipe needs before any block is started, so a missing one leaves the
// running wipes alone. The caller passes its own line so that the message tells the two start
// functions apart.
bool c_m3d_transitions::check_pictures(c_xni_texture* picture, int line)
{
    if (picture && m_pictures.logo && m_pictures.maker_logo)
        return true;
    error_msg(" %s(%d) : error : logo or black texture not found %" PRIxPTR "/%" PRIxPTR ",%" PRIxPTR "\n",
              M3D_APP_SOURCE, line, as_number(picture), as_number(m_pictures.logo),
              as_number(m_pictures.maker_logo));
    return false;
}

int c_m3d_transitions::start_transition(int pattern, int variant)
{
    // Variant 1 takes the shutdown picture; any other value takes the background.
    c_xni_texture* picture = variant == 1 ? m_pictures.shutdown : m_pictures.background;
    if (!check_pictures(picture, __LINE__))
        return kFailure;
    c_xni_texture* logo = m_pictures.logo;
    c_xni_texture* maker = m_pictures.maker_logo;

    // The set-up reaches every block of all three grids, so blocks that a pattern leaves out still
    // run a program. It has to come before the switch, or it would overwrite the pattern.
    m_full_screen.start_all(m_programs.cover, picture);
    m_full_screen.restart_block(m_programs.cover, picture, 0, 0, FULL_GRID, FULL_GRID, true);
    m_centre.start_all(m_programs.cover, picture);
    m_centre.restart_block(m_programs.cover_logo, logo, 0, 0, LOGO_GRID, LOGO_GRID, true);
    m_third.start_all(m_programs.cover, picture);
    m_third.restart_block(m_programs.cover_logo2, maker, 0, 0, LOGO_GRID, LOGO_GRID, true);

    switch (pattern)
    {
        case 0:
            // Rows 13 to 23 rise and rows 0 to 10 drop; the two middle rows, 11 and 12, keep the
            // program of the set-up.
            m_full_screen.restart_block(m_programs.rise, picture, 0, 13, FULL_GRID, 11, false);
            m_full_screen.restart_block(m_programs.drop, picture, 0, 0, FULL_GRID, 11, false);
            break;
        case 1: // rings from the edge inward
            // Each pass restarts the whole square inside the previous ring, so a ring keeps the
            // duration of the last pass that reached it: 50 at the edge, 53 for the next. The
            // tenth pass covers a 6 x 6 square, which shares the duration 77.
            for (int i = 0; i < 10; ++i)
            {
                m_programs.cover[0].duration = 50 + 3 * i;
                m_full_screen.restart_block(m_programs.cover, picture, i, i, FULL_GRID - 2 * i,
                                            FULL_GRID - 2 * i, false);
            }
            break;
        case 2: // columns from the sides inward
            for (int i = 0; i < 12; ++i)
            {
                // The duration is written into the shared program just before the blocks are
                // restarted with it. Columns 0 and 23 get 50, and the middle pair, 11 and 12, gets
                // 83.
                m_programs.cover[0].duration = 50 + 3 * i;
                m_full_screen.restart_block(m_programs.cover, picture, i, 0, 1, FULL_GRID, false);
                m_full_screen.restart_block(m_programs.cover, picture, FULL_GRID - 1 - i, 0, 1, FULL_GRID,
                                            false);
            }
            break;
        case 3: // rows from top and bottom inward
            for (int i = 0; i < 12; ++i)
            {
                // The same steps turned by a quarter: rows 0 and 23 get 50, rows 11 and 12 get 83.
                m_programs.cover[0].duration = 50 + 3 * i;
                m_full_screen.restart_block(m_programs.cover, picture, 0, i, FULL_GRID, 1, false);
                m_full_screen.restart_block(m_programs.cover, picture, 0, FULL_GRID - 1 - i, FULL_GRID, 1,
                                            false);
            }
            break;
        case 4: // frames from the edge inward; the corners keep the column programs
            for (int i = 0; i < 12; ++i)
            {
                const int n = FULL_GRID - 2 * i;
                const int j = FULL_GRID - 1 - i;
                // Frame i has n blocks to a side and runs from i to j: 24 blocks from 0 to 23 at
                // first, 2 blocks from 11 to 12 at last. The two columns are restarted after the
                // two rows, which is why they win the corners.
                m_full_screen.restart_block(m_programs.drop, picture, i, i, n, 1, false);
                m_full_screen.restart_block(m_programs.rise, picture, i, j, n, 1, false);
                m_full_screen.restart_block(m_programs.from_left, picture, i, i, 1, n, false);
                m_full_screen.restart_block(m_programs.from_right, picture, j, i, 1, n, false);
            }
            break;
        default: break; // the set-up alone
    }

    if (pattern >= 1 && pattern <= 4)
    {
        // The logos appear column by column from the middle outward.
        for (int j = 0; j < LOGO_GRID / 2; ++j)
        {
            const int k = LOGO_GRID - 1 - j;
            // The outer columns 0 and 15 get 50 and the middle ones, 7 and 8, get 43. Pattern 0
            // does not come here, so its logos keep the durations of the set-up.
            m_programs.cover_logo[0].duration = k + 35;
            m_centre.restart_block(m_programs.cover_logo, logo, j, 0, 1, LOGO_GRID, false);
            m_centre.restart_block(m_programs.cover_logo, logo, k, 0, 1, LOGO_GRID, false);
            m_programs.cover_logo2[0].duration = k + 35;
            m_third.restart_block(m_programs.cover_logo2, maker, j, 0, 1, LOGO_GRID, false);
            m_third.restart_block(m_programs.cover_logo2, maker, k, 0, 1, LOGO_GRID, false);
        }
    }
    return 0;
}

// The counterpart of start_transition, built the same way from the reveal programs. It uses the
// background picture only and has patterns 1 to 3; any other number runs the set-up alone.
int c_m3d_transitions::start_transition_b(int pattern)
{
    c_xni_texture* picture = m_pictures.background;
    if (!check_pictures(picture, __LINE__))
        return kFailure;
    c_xni_texture* logo = m_pictures.logo;
    c_xni_texture* maker = m_pictures.maker_logo;

    m_full_screen.start_all(m_programs.reveal, picture);
    m_full_screen.restart_block(m_programs.reveal, picture, 0, 0, FULL_GRID, FULL_GRID, true);
    m_centre.start_all(m_programs.reveal, picture);
    m_centre.restart_block(m_programs.reveal_logo, logo, 0, 0, LOGO_GRID, LOGO_GRID, true);
    m_third.start_all(m_programs.reveal, picture);
    m_third.restart_block(m_programs.reveal_logo2, maker, 0, 0, LOGO_GRID, LOGO_GRID, true);

    switch (pattern)
    {
        case 1: // rings
            for (int i = 0; i < 10; ++i)
            {
                // The outermost ring gets 100 and the 6 x 6 square in the middle 118, so the
                // durations grow inward.
                m_programs.reveal[0].duration = 100 + 2 * i;
                m_full_screen.restart_block(m_programs.reveal, picture, i, i, FULL_GRID - 2 * i,
                                            FULL_GRID - 2 * i, false);
            }
            break;
        case 2: // columns
            for (int i = 0; i < 12; ++i)
            {
                // Here the durations shrink inward, against the rings above: columns 0 and 23 get
                // 100, columns 11 and 12 get 78. The rows of the next pattern follow the same
                // numbers.
                m_programs.reveal[0].duration = 100 - 2 * i;
                m_full_screen.restart_block(m_programs.reveal, picture, i, 0, 1, FULL_GRID, false);
                m_full_screen.restart_block(m_programs.reveal, picture, FULL_GRID - 1 - i, 0, 1, FULL_GRID,
                                            false);
            }
            break;
        case 3: // rows
            for (int i = 0; i < 12; ++i)
            {
                m_programs.reveal[0].duration = 100 - 2 * i;
                m_full_screen.restart_block(m_programs.reveal, picture, 0, i, FULL_GRID, 1, false);
                m_full_screen.restart_block(m_programs.reveal, picture, 0, FULL_GRID - 1 - i, FULL_GRID, 1,
                                            false);
            }
            break;
        default: break; // the set-up alone
    }

    if (pattern >= 1 && pattern <= 3)
    {
        // The logos leave row by row from the top.
        for (int r = 0; r < LOGO_GRID; ++r)
        {
            // The top row gets 50 and the bottom row, r = 15, gets 80. Both logos use the same
            // steps, so they leave together.
            m_programs.reveal_logo[0].duration = 50 + 2 * r;
            m_centre.restart_block(m_programs.reveal_logo, logo, 0, r, LOGO_GRID, 1, false);
            m_programs.reveal_logo2[0].duration = 50 + 2 * r;
            m_third.restart_block(m_programs.reveal_logo2, maker, 0, r, LOGO_GRID, 1, false);
        }
    }
    return 0;
}
