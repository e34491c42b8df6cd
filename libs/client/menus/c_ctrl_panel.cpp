/*
 * Draws a panel from nine decals: eight border pieces around one background piece. load and the
 * setters store switches, sizes and colours; recalc_screen_rect turns sizes into rectangles, and
 * place_pieces puts the decals there. Decals must be created by init before they can be placed,
 * and show and hide put them into the window's draw lists and take them out. Blinking swaps the
 * colour painted on the decals and leaves the panel's own colours stored, so they can be brought
 * back.
 */
#include "libs/client/menus/c_ctrl_panel.h"

#include "libs/client/menus/ctrl_color.h"
#include "libs/client/menus/ctrl_decals.h"
#include "libs/client/menus/ctrl_context.h"
#include "libs/client/engines/textures/c_xni_texture.h"
#include "libs/foundation/markup/QNVMLElement.h"

#include <algorithm>

namespace
{
NiColorA with_alpha(NiColorA color, float alpha)
{
    color.a = alpha;
    return color;
}
} // namespace

c_ctrl_panel::c_ctrl_panel()
{
    name = "c_ctrl_panel";
}

c_ctrl_panel::~c_ctrl_panel()
{
    // Does nothing for a panel that was not initialised or is already released. Virtual calls made
    // from a destructor reach this class's versions, not those of a derived class.
    release(false);
}

int c_ctrl_panel::init(c_control* parent, int x, int y, int width, int height, int id)
{
    const int result = c_control::init(parent, x, y, width, height, id);
    // Follows the base init; until it has run, set_piece_rect passes over the pieces, so layout
    // calls made earlier do no harm to them.
    create_decals();
    return result;
}

int c_ctrl_panel::init(c_control* parent)
{
    const int result = c_control::init(parent);
    create_decals();
    return result;
}

bool c_ctrl_panel::release(bool force)
{
    // force runs the whole teardown even on a panel that was not initialised.
    if (!force && !is_initialized())
        return false;
    hide(); // the pieces leave the window's draw lists before they go
    c_control::release(force);
    release_decals();
    return true;
}

void c_ctrl_panel::create_decals()
{
    for (c_xni_decal& piece : m_border_pieces)
    {
        // Pieces start as empty rectangles and get their real place from the next on_resized.
        ctrl_init_decal(piece, 0, 0, 0, 0);
        ctrl_color_decal(piece, m_border_color);
    }
    ctrl_init_decal(m_background_piece, 0, 0, 0, 0);
    ctrl_color_decal(m_background_piece, m_background_color);
}

void c_ctrl_panel::release_decals()
{
    for (c_xni_decal& piece : m_border_pieces)
        ctrl_release_decal(piece);
    ctrl_release_decal(m_background_piece);
}

bool c_ctrl_panel::load(QNVMLElement* element, c_sound_manager* sound, c_settings_manager* settings)
{
    if (!element)
        return false;
    if (const QNVMLElement* border = element->FindChild("border"))
    {
        set_border_on(true);
        set_border_size(border->AttributeInt("size", 0));
        set_border_texture(ctrl_pooled_texture(get_services(), border->AttributeValue("file", QNVString())));
        set_border_color(parse_rgba_color(border->AttributeValue("color", "077C6CFF")));
    }
    else
        set_border_on(false);
    if (const QNVMLElement* background = element->FindChild("background"))
    {
        set_background_on(true);
        set_background_texture(ctrl_pooled_texture(get_services(), background->AttributeValue("file", QNVString())));
        set_background_color(parse_rgba_color(background->AttributeValue("color", "077C6CFF")));
    }
    else
        set_background_on(false);
    // Read after border and background, so its switches, size and colours replace theirs when a
    // script gives several of them.
    if (const QNVMLElement* texture = element->FindChild("texture"))
    {
        set_background_on(true);
        set_border_on(true);
        // Must come before set_frame_texture, which cuts the picture by the border size stored at
        // that moment.
        set_border_size(texture->AttributeInt("bordersize", 6));
        set_frame_texture(ctrl_pooled_texture(get_services(), texture->AttributeValue("file", QNVString())));
        const NiColorA color = parse_rgba_color(texture->AttributeValue("color", "FFFFFFE5"));
        set_background_color(color);
        set_border_color(color);
    }
    if (const QNVMLElement* spacing = element->FindChild("spacing"))
        set_spacing(spacing->AttributeInt("left", 0), spacing->AttributeInt("top", -1),
                    spacing->AttributeInt("right", -1), spacing->AttributeInt("bottom", -1));
    ctrl_load_blink(*this, *element);
    c_control::load(element, sound, settings);
    return true;
}

// ---- textures and colours

void c_ctrl_panel::set_border_texture(c_xni_texture* texture)
{
    // A null texture is stored, but the pieces keep the picture they already have.
    m_border_texture = texture;
    if (!texture)
        return;
    // Left, top, width and height as fractions: corners take a quarter of the picture each way,
    // edges the middle half. In a 64 x 64 picture the top-left corner is 16 x 16 and the top edge
    // 32 x 16 from x = 16. Rows run top, right, bottom, left, then the corners clockwise from top
    // left, and must stay in the order of the PIECE_ indices.
    static const float kGrid[BORDER_PIECES][4] = {{0.25f, 0.0f, 0.5f, 0.25f},   {0.75f, 0.25f, 0.25f, 0.5f},
                                                  {0.25f, 0.75f, 0.5f, 0.25f},  {0.0f, 0.25f, 0.25f, 0.5f},
                                                  {0.0f, 0.0f, 0.25f, 0.25f},   {0.75f, 0.0f, 0.25f, 0.25f},
                                                  {0.75f, 0.75f, 0.25f, 0.25f}, {0.0f, 0.75f, 0.25f, 0.25f}};
    for (int i = 0; i < BORDER_PIECES; ++i)
    {
        c_xni_decal& piece = m_border_pieces[i];
        piece.set_texture(texture, CTRL_GRID_TEXTURE_OPTIONS, ctrl_empty_slots());
        piece.set_texture_rect(kGrid[i][0], kGrid[i][1], kGrid[i][2], kGrid[i][3]);
        piece.upload();
    }
}

void c_ctrl_panel::set_frame_texture(c_xni_texture* texture)
{
    m_frame_texture = texture;
    // The sizes are divisors below, so an empty picture is turned away here.
    if (!texture || texture->get_width() <= 0 || texture->get_height() <= 0)
        return;
    const float w = static_cast<float>(texture->get_width());
    const float h = static_cast<float>(texture->get_height());
    // The border size counts picture pixels here, without the screen scale. For a 64 pixel wide
    // picture and a border of 6, cu is 6/64 = 0.094 and mu 52/64 = 0.8125, so the right column
    // starts at 58/64. The border must be less than half the picture's width and height, or mu and
    // mv are not positive.
    const float b = static_cast<float>(m_border_size);
    const float cu = b / w;
    const float cv = b / h;
    const float mu = (w - 2.0f * b) / w;
    const float mv = (h - 2.0f * b) / h;
    // Same row order as the grid in set_border_texture, but the cuts follow the border size
    // instead of fixed quarters.
    const float rects[BORDER_PIECES][4] = {
        {cu, 0.0f, mu, cv},   {cu + mu, cv, cu, mv},   {cu, cv + mv, mu, cv},      {0.0f, cv, cu, mv},
        {0.0f, 0.0f, cu, cv}, {cu + mu, 0.0f, cu, cv}, {cu + mu, cv + mv, cu, cv}, {0.0f, cv + mv, cu, cv}};
    for (int i = 0; i < BORDER_PIECES; ++i)
    {
        c_xni_decal& piece = m_border_pieces[i];
        piece.set_texture(texture, CTRL_TEXTURE_OPTIONS, ctrl_empty_slots());
        piece.set_texture_rect(rects[i][0], rects[i][1], rects[i][2], rects[i][3]);
        piece.upload();
    }
    // The background takes what the border cuts leave in the middle of the same picture.
    m_background_piece.set_texture(texture, CTRL_TEXTURE_OPTIONS, ctrl_empty_slots());
    m_background_piece.set_texture_rect(cu, cv, mu, mv);
    m_background_piece.upload();
}

void c_ctrl_panel::set_background_texture(c_xni_texture* texture)
{
    m_background_texture = texture;
    if (!texture)
        return;
    m_background_piece.set_texture(texture, CTRL_TEXTURE_OPTIONS, ctrl_empty_slots());
    m_background_piece.upload();
}

void c_ctrl_panel::set_colors(const NiColorA& color)
{
    // Compares the stored colours, not the painted ones, so a repeated call leaves an alpha or
    // tint painted since then in place.
    if (m_border_color == color && m_background_color == color)
        return;
    set_border_color(color);
    set_background_color(color);
}

void c_ctrl_panel::set_border_color(const NiColorA& color)
{
    // Stored and painted at once, even in the blink colour's turn; the next turn of the blink
    // repaints from the stored values.
    m_border_color = color;
    for (c_xni_decal& piece : m_border_pieces)
        ctrl_color_decal(piece, color);
}

void c_ctrl_panel::set_background_color(const NiColorA& color)
{
    m_background_color = color;
    ctrl_color_decal(m_background_piece, color);
}

NiColorA c_ctrl_panel::shown_border_color() const
{
    // The one test of which colour is due, shared by apply_colors, set_color and set_alpha for the
    // border.
    return m_blink_state ? m_blink_color : m_border_color;
}

NiColorA c_ctrl_panel::shown_background_color() const
{
    return m_blink_state ? m_blink_color : m_background_color;
}

void c_ctrl_panel::apply_colors()
{
    // Repaints from the stored colours, which drops an alpha or tint that was only painted on the
    // decals.
    for (c_xni_decal& piece : m_border_pieces)
        ctrl_color_decal(piece, shown_border_color());
    ctrl_color_decal(m_background_piece, shown_background_color());
}

void c_ctrl_panel::set_color(float alpha)
{
    c_control::set_color(alpha);
    // Changes the painted alpha and not m_border_color, so the panel's own alpha comes back with
    // the next apply_colors.
    if (m_border_on)
        for (c_xni_decal& piece : m_border_pieces)
            ctrl_color_decal(piece, with_alpha(shown_border_color(), alpha));
    if (m_background_on)
        ctrl_color_decal(m_background_piece, with_alpha(shown_background_color(), alpha));
}

void c_ctrl_panel::set_alpha(float alpha)
{
    c_control::set_alpha(alpha);
    if (m_border_on)
    {
        NiColorA color = shown_border_color();
        // An alpha equal to the border's own means "as designed", so the due colour keeps its
        // alpha. With a border alpha of 1.0 and a blink alpha of 0.5, set_alpha(1.0) paints the
        // blink colour at 0.5, while set_alpha(0.3) paints either colour at 0.3.
        if (alpha != m_border_color.a)
            color.a = alpha;
        for (c_xni_decal& piece : m_border_pieces)
            ctrl_color_decal(piece, color);
    }
    if (m_background_on)
    {
        NiColorA color = shown_background_color();
        if (alpha != m_background_color.a)
            color.a = alpha;
        ctrl_color_decal(m_background_piece, color);
    }
}

void c_ctrl_panel::set_tint(float red, float green, float blue)
{
    c_control::set_tint(red, green, blue);
    // A tint replaces red, green and blue and keeps the alpha of the colour now due. It is not
    // stored, so the next blink turn paints over it.
    const float border_alpha = m_blink_state ? m_blink_color.a : m_border_color.a;
    for (c_xni_decal& piece : m_border_pieces)
        ctrl_color_decal(piece, NiColorA(red, green, blue, border_alpha));
    const float background_alpha = m_blink_state ? m_blink_color.a : m_background_color.a;
    ctrl_color_decal(m_background_piece, NiColorA(red, green, blue, background_alpha));
}

// ---- switches

void c_ctrl_panel::set_border_on(bool on)
{
    m_border_on = on ? 1 : 0;
    // The border's width is part of the background and client rectangles, so switching it means a
    // new layout and not just a repaint.
    on_resized();
}

void c_ctrl_panel::set_border_size(int size)
{
    m_border_size = size;
    on_resized();
}

void c_ctrl_panel::set_background_on(bool on)
{
    m_background_on = on ? 1 : 0;
    on_resized();
}

void c_ctrl_panel::set_inset(int left, int top, int right, int bottom)
{
    // The left value fills in for a side given as -1: set_inset(4, -1, 10, -1) gives left 4, top
    // 4, right 10, bottom 4.
    m_inset.left = m_inset.top = m_inset.right = m_inset.bottom = left;
    if (top != -1)
        m_inset.top = top;
    if (right != -1)
        m_inset.right = right;
    if (bottom != -1)
        m_inset.bottom = bottom;
    on_resized();
}

void c_ctrl_panel::set_spacing(int left, int top, int right, int bottom)
{
    m_spacing.left = m_spacing.top = m_spacing.right = m_spacing.bottom = left;
    if (left != -1)
    {
        m_spacing.top = top;
        m_spacing.right = right;
        m_spacing.bottom = bottom;
    }
    on_resized();
}

void c_ctrl_panel::set_blink(bool on)
{
    m_blink_on = on ? 1 : 0;
    if (!on)
    {
        // Stopping during the blink colour's turn must bring the own colours back here, because
        // update no longer repaints once blinking is off.
        m_blink_state = 0;
        apply_colors();
    }
}

void c_ctrl_panel::set_blink_speed(int ms)
{
    m_blink_speed = ms;
}

void c_ctrl_panel::set_blink_color(const NiColorA& color)
{
    if (color == m_blink_color)
        return;
    m_blink_color = color;
    // Shows the new colour at once when the blink colour is due; otherwise the own colours are
    // painted again.
    apply_colors();
}

void c_ctrl_panel::update(int elapsed_ms)
{
    c_control::update(elapsed_ms);
    // The clock is asked only while blinking is on, so time spent with it off does not count
    // towards the next turn.
    if (m_blink_on && m_blink_clock.turns(elapsed_ms, m_blink_speed))
    {
        m_blink_state = m_blink_state ? 0 : 1;
        apply_colors();
    }
}

// ---- showing and geometry

void c_ctrl_panel::show()
{
    // Keeps a panel that is already shown from filing its decals a second time.
    if (m_shown || !m_visible)
        return;
    if (m_border_on)
    {
        // One number is kept for all the border pieces, the one from the last filing; hide hands
        // it back for each of them.
        for (c_xni_decal& piece : m_border_pieces)
            m_border_filed = ctrl_file_decal(*this, piece);
    }
    if (m_background_on)
        m_background_filed = ctrl_file_decal(*this, m_background_piece);
    c_control::show();
}

void c_ctrl_panel::hide()
{
    if (!m_shown)
    {
        c_control::hide();
        return;
    }
    // Goes by what show filed, not by the switches: a border turned off while the panel is shown
    // must still leave the draw lists. -1 marks a group that is not filed.
    if (m_border_filed >= 0)
        for (c_xni_decal& piece : m_border_pieces)
            ctrl_unfile_decal(*this, piece, m_border_filed);
    if (m_background_filed >= 0)
        ctrl_unfile_decal(*this, m_background_piece, m_background_filed);
    m_border_filed = -1;
    m_background_filed = -1;
    c_control::hide();
}

void c_ctrl_panel::recalc_screen_rect()
{
    c_control::recalc_screen_rect();
    // A border that is on is at least one pixel wide: size 6 at scale 0.5 gives 3, while size 1
    // would round down to 0 and is raised to 1. The horizontal scale is used for all four sides.
    m_border_pixels =
        m_border_on
            ? std::max(1, static_cast<int>(static_cast<float>(m_border_size) * get_context().scale_x))
            : 0;
    // The border is laid out from this copy, so narrow_pieces can shrink it without touching the
    // control's own rectangle.
    m_screen_copy = m_screen_rect;
    const int p = m_border_pixels;
    // In screen coordinates: a panel from 100 to 300 with insets of 4 and a 3 pixel border has its
    // background from 107 to 293.
    m_background_rect.left = m_screen_rect.left + m_inset.left + p;
    m_background_rect.right = m_screen_rect.right - m_inset.right - p;
    m_background_rect.top = m_screen_rect.top + m_inset.top + p;
    m_background_rect.bottom = m_screen_rect.bottom - m_inset.bottom - p;
    // Relative to the control's own corner, unlike the background rectangle, and with the spacing
    // taken off as well.
    m_client_rect.left = m_inset.left + m_spacing.left + p;
    m_client_rect.right = m_width - m_spacing.right - m_inset.right - p;
    m_client_rect.top = m_inset.top + m_spacing.top + p;
    m_client_rect.bottom = m_height - m_spacing.bottom - m_inset.bottom - p;
}

void c_ctrl_panel::narrow_pieces(int pixels)
{
    // Both sides move in, so 10 pixels turn 100 to 300 into 110 to 290. Only the rectangles
    // change: the decals follow at the next place_pieces, and recalc_screen_rect undoes the
    // narrowing.
    m_screen_copy.left += pixels;
    m_screen_copy.right -= pixels;
    m_background_rect.left += pixels;
    m_background_rect.right -= pixels;
}

void c_ctrl_panel::set_piece_rect(c_xni_decal& piece, bool resize, int x, int y, int width, int height)
{
    // Setters lay the panel out even before init has created the decals.
    if (!piece.is_initialized())
        return;
    if (resize)
        piece.set_rect(x, y, width, height);
    else
        piece.set_position(x, y);
    piece.upload();
}

void c_ctrl_panel::place_pieces(bool resize)
{
    const int l = m_screen_copy.left;
    const int r = m_screen_copy.right;
    const int t = m_screen_copy.top;
    const int b = m_screen_copy.bottom;
    const int p = m_border_pixels;
    if (m_border_on)
    {
        // Corners are p x p squares and the edges run between them without overlap, so a
        // translucent border is not drawn twice at the corners. For a 200 x 100 panel at 0, 0 with
        // p = 6, the top edge starts at x = 6 and is 188 wide, and the left edge starts at y = 6
        // and is 88 high.
        set_piece_rect(m_border_pieces[PIECE_TOP], resize, l + p, t, r - l - 2 * p, p);
        set_piece_rect(m_border_pieces[PIECE_RIGHT], resize, r - p, t + p, p, b - t - 2 * p);
        set_piece_rect(m_border_pieces[PIECE_BOTTOM], resize, l + p, b - p, r - l - 2 * p, p);
        set_piece_rect(m_border_pieces[PIECE_LEFT], resize, l, t + p, p, b - t - 2 * p);
        set_piece_rect(m_border_pieces[PIECE_TOP_LEFT], resize, l, t, p, p);
        set_piece_rect(m_border_pieces[PIECE_TOP_RIGHT], resize, r - p, t, p, p);
        set_piece_rect(m_border_pieces[PIECE_BOTTOM_RIGHT], resize, r - p, b - p, p, p);
        set_piece_rect(m_border_pieces[PIECE_BOTTOM_LEFT], resize, l, b - p, p, p);
    }
    // A piece that is switched off keeps its old place; set_background_on lays the panel out again
    // when it is turned on.
    if (m_background_on)
        set_piece_rect(m_background_piece, resize, m_background_rect.left, m_background_rect.top,
                       m_background_rect.right - m_background_rect.left,
                       m_background_rect.bottom - m_background_rect.top);
}

void c_ctrl_panel::on_resized()
{
    c_control::on_resized();
    // place_pieces only reads the stored rectangles, so the base class has its turn first.
    place_pieces(true);
}

void c_ctrl_panel::on_moved()
{
    c_control::on_moved();
    // Positions only: the pieces keep their width and height, so a change of size has to go
    // through on_resized.
    place_pieces(false);
}
