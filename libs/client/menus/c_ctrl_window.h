// c_ctrl_window: the root of a control tree and the base of every screen. It builds its
// tree from a menu script (".cml"), keeps 30 draw lists (layers 0..29) of its controls'
// decals, runs its own clock so that animations start when it opens or closes, drives the
// open and close transitions, looks texts up in the language table and runs the
// program's one modal dialog.
//
// A menu script holds one "window" element with nested "control" elements, each with a
// "type" (panel, text, image, line, group ...), the shared attributes (id, left, top,
// width, height, hint, enabled, input, layer, depth, visible, a "hitrect" child) and those
// of its kind:
//   <window
//     <control type=panel id=1 left=100 top=50 width=400 height=300
//       <border size=2 color=FFFFFFFF> <background color=202020E0>
//       <control type=text id=2 left=10 top=10 width=200 height=20
//         <text font=Font12b1s value="Hello" align=CENTER>>>>
#pragma once

#include "libs/client/menus/c_control.h"

#include <vector>

class NiRenderer;
class NiScreenPolygon;
class QNVIniFile;
class QNVMLRoot;
class QNVPackFile;
class c_m3d_state;
class c_xni_texture;

class c_ctrl_window : public c_control
{
public:
    c_ctrl_window();
    ~c_ctrl_window() override;

    virtual int init_window(c_m3d_state* state, int unused, int x, int y, int width, int height);
    virtual void reset_timer();
    virtual void enable_input(int) {}
    virtual void disable_input() {}
    virtual bool refresh() { return true; }
    virtual void show_modal(c_ctrl_window* caller);
    virtual void set_modal_result(int code);
    virtual void clear_modal();
    virtual int draw_layer(NiRenderer* renderer, int layer, bool frame);
    virtual int draw(NiRenderer* renderer, bool frame);
    virtual c_xni_texture* load_texture(const QNVString& name);
    virtual bool load_from_file(const QNVString& path, QNVPackFile* pack, const QNVString& base_folder,
                                c_sound_manager* sound, c_settings_manager* settings);
    virtual bool load_controls(c_control* parent, QNVMLElement* element, c_sound_manager* sound,
                               c_settings_manager* settings);
    virtual void set_name(const QNVString& name) { m_name = name; }
    virtual void set_texture_path(const QNVString& path) { m_texture_path = path; }
    virtual void set_start_time(float ms) { m_start_time = ms; }
    virtual int get_elapsed_time() { return m_elapsed; }
    virtual QNVString get_text(const QNVString& section, const QNVString& key);
    virtual QNVString get_window_text(const QNVString& key);
    virtual bool is_loaded() { return m_loaded != 0; }
    virtual bool is_open() { return (m_state & STATE_OPEN) != 0; }
    virtual bool load_strings(QNVMLRoot*) { return true; }
    virtual bool bind_controls() { return true; }
    virtual void on_closed() {}
    virtual void on_modal_result(int) {}
    // Whether the screen may close now; a screen holding unsaved changes answers false and
    // asks the user about them itself.
    virtual bool may_close() { return true; }
    virtual bool on_window_char(int) { return false; }
    virtual void update_open_state();
    virtual void finish_transition();
    virtual void clear_layers();
    // Owned by the caller; none when "data/menus/" + name cannot be loaded.
    virtual QNVIniFile* load_menu_ini(const QNVString& name);

    bool release(bool force) override;
    bool load(QNVMLElement* element, c_sound_manager* sound, c_settings_manager* settings) override;
    void update(int elapsed_ms) override;
    void open() override;
    void close(bool animate) override;
    void add_decal(c_xni_decal* decal, int layer) override;
    void remove_decal(c_xni_decal* decal, int layer) override;
    bool can_select(c_control*, int) override { return true; }
    void on_notify(c_control*) override {}
    void on_click(c_control*) override {}
    void on_change(c_control*) override {}
    void on_select(c_control*) override {}
    void on_fill_row(c_control*, const ctrl_row_info&) override {}
    void on_opened() override {}

    const QNVString& get_name() const { return m_name; }
    const QNVString& get_texture_path() const { return m_texture_path; }
    c_m3d_state* get_state_owner() const { return m_app_state; }
    c_settings_manager* get_settings() const { return m_settings; }
    float get_start_time() const { return m_start_time; }
    const QNVList& get_draw_list(int layer) const { return m_layers[layer]; }

    // The program's one modal dialog, its caller and its result (-1 while it runs).
    static c_ctrl_window* get_modal_window();
    static c_ctrl_window* get_modal_caller();
    static int get_modal_result();
    // The modal window's result then reaches no caller.
    static void forget_modal_caller();

    // The window's name for a script path: the lower-case file name without a leading
    // "menu_" and cut before ".cml".
    static QNVString name_from_path(const QNVString& path);

protected:
    QNVString m_texture_path;
    c_m3d_state* m_app_state = nullptr;
    c_settings_manager* m_settings = nullptr;
    QNVString m_name;
    float m_start_time = 0.0f;
    int m_elapsed = 0;
    unsigned char m_opened_pending = 0;
    QNVList m_layers[LAYER_COUNT]; // c_xni_decal*, ascending by address, not owned
    unsigned char m_loaded = 0;
    std::vector<NiScreenPolygon*> m_drawn; // a layer's polygons while it is drawn
};
