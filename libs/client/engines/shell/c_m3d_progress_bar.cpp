/*
 * Draws a value as a bar made of two decals, a background and a fill inset by the border. init
 * lays both out, show puts them into the screen layer or takes them out as a pair, and set_value
 * recolours them and resizes the fill. show and set_value do nothing and return 0 until init has
 * succeeded.
 */
#include "libs/client/engines/shell/c_m3d_progress_bar.h"

#include "libs/client/engines/screen/xni_screen.h"

#include "libs/foundation/system/QNVResult.h"

#define M3D_PROGRESS_SOURCE "Engines/m3d_progress"

c_m3d_progress_bar::c_m3d_progress_bar()
{
    name = "c_m3d_progress_bar";
}

c_m3d_progress_bar::~c_m3d_progress_bar()
{
    release(0);
}

int c_m3d_progress_bar::init(int x, int y, int width, int height, c_xni_texture* fill_texture)
{
    if (width * height <= 2 * m_border_width * m_border_height)
    {
        error_msg(" %s(%d) : error : illegal width or height %dx%d\n", M3D_PROGRESS_SOURCE, __LINE__, width,
                  height);
        return kFailure;
    }
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    xni_texture_slots background_slots;
    if (m_background.init(x, y, width, height, background_slots) != 0)
    {
        error_msg(" %s(%d) : error : bkg decal failure\n", M3D_PROGRESS_SOURCE, __LINE__);
        return kFailure;
    }
    xni_texture_slots fill_slots;
    // The border comes off on both sides: a 200 x 20 bar at (10, 10) gets a 196 x 16 fill at (12,
    // 12).
    if (m_fill.init(x + m_border_width, y + m_border_height, width - 2 * m_border_width,
                    height - 2 * m_border_height, fill_slots) != 0)
    {
        error_msg(" %s(%d) : error : progress decal failure\n", M3D_PROGRESS_SOURCE, __LINE__);
        return kFailure;
    }
    m_background.set_depth(0.5f);
    m_background.set_color(NiColorA(0.0f, 0.0f, 0.0f, 0.7f));
    // The smaller depth puts the fill in front of the background.
    m_fill.set_depth(0.4f);
    m_fill.set_color(NiColorA(0.8f, 0.8f, 0.3f, 0.7f));
    if (fill_texture)
    {
        xni_texture_slots slots;
        m_fill.set_texture(fill_texture, 272, slots);
    }
    state = 1;
    m_background.upload();
    m_fill.upload();
    return 0;
}

int c_m3d_progress_bar::show(bool on)
{
    if (!is_initialized())
        return 0;
    // Acts only on a change, so repeated calls do not add the polygons twice. Both go through the
    // background's screen, which set_screen keeps the same as the fill's.
    if (!m_shown && on)
    {
        m_background.get_screen().add_to_layer(LAYER, m_background.get_polygon());
        m_background.get_screen().add_to_layer(LAYER, m_fill.get_polygon());
        m_shown = 1;
    }
    else if (m_shown && !on)
    {
        m_background.get_screen().remove_from_layers(m_background.get_polygon());
        m_background.get_screen().remove_from_layers(m_fill.get_polygon());
        m_shown = 0;
    }
    return 0;
}

// Takes the value's share of the range and makes the fill that wide. A value outside the range or
// an empty range is refused before anything changes, so the bar keeps its last picture.
int c_m3d_progress_bar::set_value(float value, float minimum, float maximum, float alpha)
{
    if (!is_initialized())
        return 0;
    const float range = maximum - minimum;
    if (range == 0.0f)
    {
        error_msg(" %s(%d) : error : divide by zero\n", M3D_PROGRESS_SOURCE, __LINE__);
        return kFailure;
    }
    // Value 30 in a range from 20 to 40 gives 0.5. A range that runs backwards works too, since
    // both differences change sign: 2 between 10 and 0 gives 0.8.
    const float f = (value - minimum) / range;
    if (f < 0.0f || f > 1.0f)
    {
        error_msg(" %s(%d) : error : illegal progress bar size %f\n", M3D_PROGRESS_SOURCE, __LINE__,
                  static_cast<double>(f));
        return kFailure;
    }
    // An alpha of 1 gives 0.8, so the bar stays slightly transparent even at full strength. These
    // colours replace the ones init gave.
    const float a = alpha * 0.8f;
    m_background.set_color(NiColorA(0.2f, 0.2f, 0.2f, a));
    m_background.upload();
    m_fill.set_color(NiColorA(0.8f, 0.8f, 0.3f, a));
    // At the minimum the border would leave a negative width: the fill is then empty.
    int fill_width = static_cast<int>(static_cast<float>(m_width) * f) - 2 * m_border_width;
    // For a bar 200 wide with a border of 2, a share of 0.5 gives 96 and a full share gives 196,
    // the width init gave the fill. A share of 0.01 gives 2 - 4 = -2, which becomes 0.
    if (fill_width < 0)
        fill_width = 0;
    m_fill.set_size(fill_width, m_height - 2 * m_border_height);
    // The texture is cut at the same share as the bar, so its picture keeps its scale as the fill
    // grows, apart from the border's few pixels.
    m_fill.set_texture_rect(0.0f, 0.0f, f, 1.0f);
    m_fill.upload();
    return 0;
}

int c_m3d_progress_bar::release(int force)
{
    if (!force && !is_initialized())
        return 0;
    debug_msg("Releasing progress bar\n");
    // The polygons have to leave the layer while the decals still own them. Clearing m_shown lets
    // a bar that is set up again start out hidden.
    if (m_shown)
    {
        m_background.get_screen().remove_from_layers(m_background.get_polygon());
        m_background.get_screen().remove_from_layers(m_fill.get_polygon());
        m_shown = 0;
    }
    m_background.release(1);
    m_fill.release(1);
    set_uninitialized();
    return 1;
}
