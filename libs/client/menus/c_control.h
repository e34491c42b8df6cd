// c_control: a node of the menus' control tree and the base of every control kind and of
// the screen window. It keeps its place in design units of the 1024 x 768 design screen
// (relative to its parent) and derives its pixel rectangles from them; it takes part in hit
// testing, focus and tab order, in its window's open and close transitions and in control
// animations, and passes its notifications up the tree to the window. It draws nothing:
// the drawing kinds file their decals with their window through add_decal.
#pragma once

#include "libs/client/menus/c_control_animation.h"
#include "libs/foundation/containers/QNVList.h"
#include "libs/foundation/log/c_xni_debug.h"
#include "libs/foundation/text/QNVString.h"

class QNVMLElement;
class c_control;
class c_ctrl_window;
class c_settings_manager;
class c_sound_manager;
class c_xni_decal;
struct xni_services;
struct ctrl_context;

// What a list asks its window to show in one cell (on_fill_row).
struct ctrl_row_info
{
    int index = -1;            // the item
    c_control* cell = nullptr; // the cell to fill; none when it was not found
    bool selected = false;     // the item is the selected one
    int visible = 0;           // the number of cells
};

struct ctrl_rect
{
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

class c_control : public c_xni_debug
{
public:
    // State bits.
    enum
    {
        STATE_CLOSED = 1,
        STATE_OPEN = 2,
        STATE_OPENING = 4,
        STATE_CLOSING = 8,
        STATE_ANIMATING = 16,
        STATE_SHOW_PENDING = 32
    };
    // Behaviour flags.
    enum
    {
        FLAG_FOCUS_HOLDER = 4,
        FLAG_TAB_STOP = 8
    };
    enum
    {
        DEFAULT_LAYER = 18,
        LAYER_COUNT = 30,
        // A coordinate that keeps the current one.
        KEEP_POSITION = 9999
    };

    struct msg
    {
        QNVString name;
        unsigned char flag = 0;
        virtual ~msg() {}
    };
    struct msg_result
    {
        QNVString text;
        unsigned char handled = 0;
    };

    c_control();
    virtual ~c_control();
    c_control(const c_control&) = delete;
    c_control& operator=(const c_control&) = delete;

    virtual int init(c_control* parent, int x, int y, int width, int height, int id);
    virtual int init(c_control* parent);
    virtual bool release(bool force);
    virtual bool load(QNVMLElement* element, c_sound_manager* sound, c_settings_manager* settings);
    virtual c_control* find_control_at(c_control* container, int x, int y);
    virtual c_control* find_control(int id, bool recursive);
    virtual int get_control_count();
    virtual c_control* get_control(int index);
    virtual void show();
    virtual void hide();
    virtual bool hit_test(int x, int y);
    virtual bool is_animating();
    virtual void set_window(c_ctrl_window* window);
    virtual void set_id(int id);
    virtual void set_focus(bool take);
    virtual void set_user_flag(unsigned char flag);
    virtual void set_enabled(bool enabled);
    virtual void set_visible(bool visible);
    virtual void set_depth(float depth);
    virtual void set_layer(int layer);
    virtual void set_input(bool input);
    virtual void start_animation(const char* x_track, const char* y_track, const char* fade_track,
                                 const char* color_track);
    virtual void set_hit_rect(int left, int top, int right, int bottom);
    virtual void set_position(int x, int y);
    virtual void set_size(int width, int height);
    virtual void set_anchor_mode(int mode);
    virtual void set_flags(int flags);
    virtual void set_color(float alpha);
    virtual void set_scale(float scale);
    virtual void set_hint(const QNVString& hint);
    virtual void set_user_data(void* data);
    virtual void set_sound_player(c_sound_manager* sound);
    virtual void get_size(int& width, int& height);
    virtual void on_show();
    virtual void on_hide();
    virtual void on_enable(bool enabled);
    virtual void on_mouse_enter(c_control* control, int x, int y);
    virtual void on_mouse_leave(c_control* control, int x, int y);
    virtual void on_mouse_move(int x, int y);
    virtual void on_mouse_down(int x, int y, int button);
    virtual void on_mouse_up(int x, int y, int button);
    virtual void on_mouse_wheel(int delta);
    virtual bool on_key_down(int key);
    virtual bool on_key_up(int key);
    virtual bool on_char(int character);
    virtual c_control* on_focus(bool gained);
    virtual void on_moved();
    virtual void on_resized();
    virtual void set_alpha(float alpha);
    virtual void set_tint(float red, float green, float blue);
    virtual void on_notify(c_control* control);
    virtual bool on_word_hover(c_control* control);
    virtual void on_click(c_control* control);
    virtual void on_double_click(c_control* control);
    virtual void on_change(c_control* control);
    virtual void on_select(c_control* control);
    virtual bool can_select(c_control* control, int index);
    virtual void on_focus_change(c_control* control);
    virtual void on_fill_row(c_control* list, const ctrl_row_info& row);
    virtual msg_result handle_message(const msg& message);
    virtual void update(int elapsed_ms);
    virtual void animate(int elapsed_ms);
    virtual void open();
    virtual void close(bool animate);
    virtual void on_opened();
    virtual void add_decal(c_xni_decal* decal, int layer);
    virtual void remove_decal(c_xni_decal* decal, int layer);
    virtual void register_tab_stop();
    virtual void unregister_tab_stop();
    virtual void recalc_screen_rect();

    // Plain readers.
    const ctrl_rect& get_screen_rect() const { return m_screen_rect; }
    const ctrl_rect& get_layout_rect() const { return m_layout_rect; }
    const ctrl_rect& get_hit_rect() const { return m_hit_rect; }
    const ctrl_rect& get_screen_hit_rect() const { return m_screen_hit_rect; }
    float get_depth() const { return m_depth; }
    float get_scale() const { return m_scale; }
    bool get_user_flag() const { return m_user_flag != 0; }
    bool is_enabled() const { return m_enabled != 0; }
    bool has_focus() const { return m_has_focus != 0; }
    bool is_shown() const { return m_shown != 0; }
    bool is_visible() const { return m_visible != 0; }
    bool get_input() const { return m_input != 0; }
    int get_anchor_mode() const { return m_anchor_mode; }
    int get_state() const { return m_state; }
    int get_flags() const { return m_flags; }
    int get_id() const { return m_id; }
    int get_layer() const { return m_layer; }
    const QNVString& get_hint() const { return m_hint; }
    c_control* get_parent() const { return m_parent; }
    c_ctrl_window* get_window() const { return m_window; }
    // The application's services the control reads its clocks and pictures from: a child
    // takes its parent's at init, a window its state's; none gives the stand-ins.
    const xni_services* get_services() const { return m_services; }
    void set_services(const xni_services* services) { m_services = services; }
    // The menu manager's design scale and sound face: the context of the nearest ancestor
    // (this control first) that was given one, else the stand-in (scale 1, no sound).
    const ctrl_context& get_context() const;
    void set_context(const ctrl_context* context) { m_context = context; }
    void* get_user_data() const { return m_user_data; }
    int get_x() const { return m_x; }
    int get_y() const { return m_y; }
    int get_width() const { return m_width; }
    int get_height() const { return m_height; }
    int get_pixel_x() const { return m_pixel_x; }
    int get_pixel_y() const { return m_pixel_y; }
    int get_pixel_width() const { return m_pixel_width; }
    int get_pixel_height() const { return m_pixel_height; }
    bool get_animations_allowed() const { return m_animations_allowed != 0; }
    // Whether the root of the control's tree (its window) lets animations start; a control
    // without a parent answers yes.
    bool tree_allows_animations() const;
    c_control_animation& get_animation() { return m_animation; }

    // The program-wide focused control and the live counters.
    static c_control* get_focused();
    static int get_decal_init_count();
    static int get_base_init_count();
    static int get_decal_show_count();
    // Decal counters kept by the drawing kinds.
    static void count_decal_init(int change);
    static void count_decal_show(int change);
    static QNVList& get_tab_stops();
    static c_sound_manager* get_sound_player();

protected:
    // Applies the tracks' values at t (colour, fade, then position).
    void apply_animation(int t);
    // Removes every entry of this control and its subtree from the shared lists.
    void forget_shared();

    ctrl_rect m_screen_rect;
    ctrl_rect m_layout_rect;
    ctrl_rect m_hit_rect;
    float m_depth = 0.003f;
    float m_scale = 1.0f;
    unsigned char m_user_flag = 0;
    unsigned char m_enabled = 1;
    unsigned char m_has_focus = 0;
    int m_shown = 0;
    int m_anchor_mode = 0;
    int m_state = STATE_CLOSED;
    int m_flags = 0;
    int m_id = -1;
    int m_layer = DEFAULT_LAYER;
    QNVString m_hint;
    c_control* m_parent = nullptr;
    c_ctrl_window* m_window = nullptr;
    const xni_services* m_services = nullptr;
    const ctrl_context* m_context = nullptr;
    void* m_user_data = nullptr;
    int m_x = 0;
    int m_y = 0;
    int m_width = 0;
    int m_height = 0;
    int m_pixel_x = 0;
    int m_pixel_y = 0;
    int m_pixel_width = 0;
    int m_pixel_height = 0;
    QNVList* m_children;
    c_control_animation m_animation;
    unsigned char m_animations_allowed = 1;
    unsigned char m_input = 1;
    ctrl_rect m_screen_hit_rect;
    unsigned char m_visible = 1;
};
