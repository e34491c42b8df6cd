// c_ctrl_panel (script type "panel"): a framed rectangle of nine decals, four border edges
// and four corners around a background. The border takes its pieces from one texture cut
// on a 4 x 4 grid or from a nine-slice frame texture; the whole panel can blink. Its client
// rectangle (inside border, inset and spacing) is where the kinds built on it put content.
//   <border size=2 file=frame.tga color=077C6CFF>  <background file=bg.tga color=...>
//   <texture bordersize=6 file=frame.tga color=FFFFFFE5>  (wins over both)
//   <spacing left=4 top=2 right=4 bottom=2>  <blink color=FF0000FF speed=500 on=1>
#pragma once

#include "libs/client/menus/c_control.h"
#include "libs/client/menus/ctrl_blink.h"
#include "libs/client/engines/textures/c_xni_decal.h"
#include "libs/engine/core/math/NiColor.h"

class c_xni_texture;

class c_ctrl_panel : public c_control
{
public:
    // Border pieces in order.
    enum
    {
        PIECE_TOP = 0,
        PIECE_RIGHT,
        PIECE_BOTTOM,
        PIECE_LEFT,
        PIECE_TOP_LEFT,
        PIECE_TOP_RIGHT,
        PIECE_BOTTOM_RIGHT,
        PIECE_BOTTOM_LEFT,
        BORDER_PIECES
    };

    c_ctrl_panel();
    ~c_ctrl_panel() override;

    virtual void set_frame_texture(c_xni_texture* texture);
    virtual void set_colors(const NiColorA& color);
    virtual void set_border_texture(c_xni_texture* texture);
    virtual void set_border_color(const NiColorA& color);
    virtual void set_border_on(bool on);
    virtual void set_border_size(int size);
    virtual void set_background_texture(c_xni_texture* texture);
    virtual void set_background_color(const NiColorA& color);
    virtual void set_inset(int left, int top, int right, int bottom);
    virtual void set_background_on(bool on);
    virtual void set_spacing(int left, int top, int right, int bottom);
    virtual void set_blink(bool on);
    virtual void set_blink_speed(int ms);
    virtual void set_blink_color(const NiColorA& color);
    virtual void apply_colors();
    virtual void create_decals();
    virtual void release_decals();

    int init(c_control* parent, int x, int y, int width, int height, int id) override;
    int init(c_control* parent) override;
    bool release(bool force) override;
    bool load(QNVMLElement* element, c_sound_manager* sound, c_settings_manager* settings) override;
    void show() override;
    void hide() override;
    void set_color(float alpha) override;
    void on_moved() override;
    void on_resized() override;
    void set_alpha(float alpha) override;
    void set_tint(float red, float green, float blue) override;
    void update(int elapsed_ms) override;
    void recalc_screen_rect() override;

    const ctrl_rect& get_client_rect() const { return m_client_rect; }
    const ctrl_rect& get_background_rect() const { return m_background_rect; }
    int get_border_size() const { return m_border_size; }
    int get_border_pixels() const { return m_border_pixels; }
    bool is_border_on() const { return m_border_on != 0; }
    bool is_background_on() const { return m_background_on != 0; }
    const NiColorA& get_border_color() const { return m_border_color; }
    const NiColorA& get_background_color() const { return m_background_color; }
    const NiColorA& get_blink_color() const { return m_blink_color; }
    int get_blink_state() const { return m_blink_state; }
    const ctrl_rect& get_inset() const { return m_inset; }
    const ctrl_rect& get_spacing() const { return m_spacing; }
    c_xni_decal& get_border_piece(int piece) { return m_border_pieces[piece]; }
    c_xni_decal& get_background_piece() { return m_background_piece; }

protected:
    // Narrows where border and background are drawn by some pixels at the left and the right
    // (for kinds that put something beside them); the next placing of the pieces uses it.
    void narrow_pieces(int pixels);

private:
    void place_pieces(bool resize);
    void set_piece_rect(c_xni_decal& piece, bool resize, int x, int y, int width, int height);
    NiColorA shown_border_color() const;
    NiColorA shown_background_color() const;

    ctrl_rect m_client_rect;
    int m_border_size = 4;
    int m_border_pixels = 0;
    c_xni_texture* m_frame_texture = nullptr;
    unsigned char m_border_on = 1;
    c_xni_texture* m_border_texture = nullptr;
    NiColorA m_border_color{1.0f, 1.0f, 1.0f, 1.0f};
    c_xni_decal m_border_pieces[BORDER_PIECES];
    ctrl_rect m_screen_copy;
    unsigned char m_background_on = 1;
    NiColorA m_background_color{1.0f, 1.0f, 1.0f, 1.0f};
    c_xni_texture* m_background_texture = nullptr;
    c_xni_decal m_background_piece;
    ctrl_rect m_inset;
    ctrl_rect m_background_rect;
    ctrl_rect m_spacing;
    int m_blink_state = 0;
    NiColorA m_blink_color{0.0f, 0.0f, 0.0f, 0.0f};
    unsigned char m_blink_on = 0;
    ctrl_blink_clock m_blink_clock;
    int m_blink_speed = 110;
    // Layers the pieces were filed in while shown; -1 when not filed.
    int m_border_filed = -1;
    int m_background_filed = -1;
};
