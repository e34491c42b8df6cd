/*
 * Takes a screen from its script to its closing. load_from_file parses the script; load builds the
 * control tree, lets the screen bind its controls and shows it. After that update drives the
 * window: it measures the time since m_start_time, updates the controls, and has update_open_state
 * and finish_transition turn state bits into on_show, on_hide, on_opened and on_closed. open and
 * close restart that clock and run one update at once. The modal slots are shared between windows:
 * show_modal fills them, and the end of the closing transition hands the result to the caller.
 */
#include "libs/client/menus/c_ctrl_window.h"

#include "libs/client/menus/ctrl_factory.h"
#include "libs/client/menus/ctrl_shared.h"
#include "libs/client/engines/textures/c_xni_decal.h"
#include "libs/client/engines/textures/c_xni_texture_pool.h"
#include "libs/client/engines/xni_services.h"
#include "libs/engine/core/render/NiRenderer.h"
#include "libs/foundation/markup/QNVMLElement.h"
#include "libs/foundation/markup/QNVMLRoot.h"
#include "libs/foundation/pack/QNVOpenFile.h"
#include "libs/foundation/streams/QNVStream.h"
#include "libs/foundation/system/QNVResult.h"
#include "libs/foundation/tables/QNVIniFile.h"
#include "libs/gamedata/settings/c_settings_manager.h"

#include <cstdint>
#include <memory>

#define CTRL_WINDOW_SOURCE "libs/client/engines/ctrl_window"

namespace
{
// Adding and removing must use the same order, or the sorted search could miss a decal. Comparing
// integers avoids <, whose result C++ leaves unspecified for pointers to unrelated objects.
int compare_address(const void* item, const void* key)
{
    const std::uintptr_t a = reinterpret_cast<std::uintptr_t>(item);
    const std::uintptr_t b = reinterpret_cast<std::uintptr_t>(key);
    return a < b ? -1 : (a > b ? 1 : 0);
}
} // namespace

c_ctrl_window::c_ctrl_window()
{
    name = "c_ctrl_window";
}

c_ctrl_window::~c_ctrl_window()
{
    release(false);
}

c_ctrl_window* c_ctrl_window::get_modal_window()
{
    return ctrl_get_shared().modal_window;
}

c_ctrl_window* c_ctrl_window::get_modal_caller()
{
    return ctrl_get_shared().modal_caller;
}

int c_ctrl_window::get_modal_result()
{
    return ctrl_get_shared().modal_result;
}

void c_ctrl_window::forget_modal_caller()
{
    ctrl_get_shared().modal_caller = nullptr;
}

int c_ctrl_window::init_window(c_m3d_state* app_state, int, int x, int y, int width, int height)
{
    m_app_state = app_state;
    if (!app_state)
    {
        error_msg(" %s(%d) : error : invalid state pointer = NULL\n", CTRL_WINDOW_SOURCE, __LINE__);
        return kFailure;
    }
    // A window is the root of its tree, so it has no parent and takes the id -1. Zero means
    // success, here and in this method's own result.
    if (c_control::init(nullptr, x, y, width, height, -1) != 0)
    {
        error_msg(" %s(%d) : error : initializing base class\n", CTRL_WINDOW_SOURCE, __LINE__);
        return kFailure;
    }
    return 0;
}

bool c_ctrl_window::release(bool force)
{
    if (!force && !is_initialized())
        return false;
    // Forced in either case: the check above has already settled that the release goes ahead.
    c_control::release(true);
    // The lists hold plain pointers to decals they do not own, so none may stay behind once the
    // controls are released.
    clear_layers();
    // The shared slots outlive the window and must not keep pointing at it. If the caller goes
    // first, finish_transition finds null and the result reaches nobody.
    if (ctrl_get_shared().modal_window == this)
        ctrl_get_shared().modal_window = nullptr;
    if (ctrl_get_shared().modal_caller == this)
        ctrl_get_shared().modal_caller = nullptr;
    m_loaded = 0;
    set_uninitialized();
    return true;
}

void c_ctrl_window::reset_timer()
{
    // Zero means not started: the next update takes its own time as the start, so the elapsed time
    // begins at 0 again.
    m_start_time = 0.0f;
}

// ---- modal dialog

void c_ctrl_window::show_modal(c_ctrl_window* caller)
{
    ctrl_shared& shared = ctrl_get_shared();
    // A second dialog is refused, not queued, and the running one is left as it is.
    if (shared.modal_window)
    {
        error_msg("can't show modal for dialog: %s (%s)\n", name.c_str(), shared.modal_window->name.c_str());
        return;
    }
    debug_msg("show modal for dialog: %s\n", name.c_str());
    if (c_control* focused = shared.focused)
    {
        // The control is told before the slot is emptied, so nothing behind the dialog keeps the
        // focus.
        focused->on_focus(false);
        shared.focused = nullptr;
    }
    // The slots are filled before open, which runs an update at once: an on_show that calls
    // set_modal_result is heard only if this window is already the modal one.
    shared.modal_window = this;
    shared.modal_caller = caller;
    shared.modal_result = -1;
    open();
}

void c_ctrl_window::set_modal_result(int code)
{
    if (ctrl_get_shared().modal_window != this)
        return;
    debug_msg("modal result for dialog: (%d) %s\n", code, name.c_str());
    // Stored before close, which runs an update and, when nothing is animating, can deliver the
    // result before it returns.
    ctrl_get_shared().modal_result = code;
    close(true);
}

void c_ctrl_window::clear_modal()
{
    // Empties the slots whichever window holds them, and delivers no result.
    ctrl_get_shared().modal_window = nullptr;
    ctrl_get_shared().modal_caller = nullptr;
}

// ---- drawing

void c_ctrl_window::add_decal(c_xni_decal* decal, int layer)
{
    if (layer < 0 || layer >= LAYER_COUNT || !decal)
        return;
    // The window draws on its services' screen: the decal's pixels are that screen's.
    decal->set_screen(get_services() ? get_services()->screen : nullptr);
    m_layers[layer].AddSorted(&compare_address, decal);
}

void c_ctrl_window::remove_decal(c_xni_decal* decal, int layer)
{
    if (layer < 0 || layer >= LAYER_COUNT || !decal)
        return;
    // The layer has to be the one the decal was added to; the others are not searched.
    m_layers[layer].RemoveSorted(&compare_address, decal);
}

void c_ctrl_window::clear_layers()
{
    for (QNVList& layer : m_layers)
        layer.Clear();
}

// Returns the length of the layer's list, not the number drawn: with 10 decals, 4 of them off
// screen, the result is 10. It is the same while the application is inactive.
int c_ctrl_window::draw_layer(NiRenderer* renderer, int layer, bool frame)
{
    if (!renderer || layer < 0 || layer >= LAYER_COUNT)
        return 0;
    const QNVList& list = m_layers[layer];
    const int count = list.Count();
    if (count == 0 || !ctrl_application_active(get_services()))
        return count;
    // Comes after the early returns, so that BeginFrame is always matched by the EndFrame below.
    if (frame)
        renderer->BeginFrame();
    // Handed over together: the renderer draws alike neighbours (a text's glyphs, a bar's
    // segments) in one call.
    m_drawn.clear();
    for (int i = 0; i < count; ++i)
    {
        c_xni_decal* decal = static_cast<c_xni_decal*>(list.Get(i));
        if (decal->is_on_screen() && decal->get_polygon())
            m_drawn.push_back(decal->get_polygon());
    }
    if (!m_drawn.empty())
        renderer->DrawScreenPolygons(m_drawn.data(), static_cast<unsigned int>(m_drawn.size()));
    if (frame)
        renderer->EndFrame();
    return count;
}

int c_ctrl_window::draw(NiRenderer* renderer, bool frame)
{
    if (!renderer)
        return 0;
    if (frame)
        renderer->BeginFrame();
    int total = 0;
    // One frame spans the layers, hence the false. They go in rising order, so a higher layer is
    // drawn later.
    for (int layer = 0; layer < LAYER_COUNT; ++layer)
        total += draw_layer(renderer, layer, false);
    if (frame)
        renderer->EndFrame();
    return total;
}

c_xni_texture* c_ctrl_window::load_texture(const QNVString& texture_name)
{
    c_xni_texture_pool* pool = ctrl_texture_pool(get_services());
    if (!pool || texture_name.IsEmpty())
        return nullptr;
    // The two parts are simply joined, so m_texture_path has to end with its separator.
    return pool->get_texture((m_texture_path + texture_name).c_str());
}

// ---- loading

QNVString c_ctrl_window::name_from_path(const QNVString& path)
{
    int cut = -1;
    for (int i = 0; i < path.Length(); ++i)
        if (path[i] == '\\' || path[i] == '/')
            cut = i;
    // Lower-cased first, so that prefix and extension match in any case. For
    // "data/menus/Menu_Options.cml" cut is 10, and the name goes from "menu_options.cml" over
    // "options.cml" to "options". Without a separator cut stays -1 and the whole path is taken.
    QNVString file = path.SubString(cut + 1, path.Length() - cut - 1).ToLower();
    if (file.SubString(0, 5) == "menu_")
        file = file.SubString(5, file.Length() - 5);
    const int extension = file.Find(".cml");
    if (extension >= 0)
        file = file.SubString(0, extension);
    return file;
}

bool c_ctrl_window::load_from_file(const QNVString& path, QNVPackFile* pack, const QNVString& base_folder,
                                   c_sound_manager* sound, c_settings_manager* settings)
{
    std::unique_ptr<QNVStream> stream(QNVOpenFile(path, pack, base_folder, true));
    if (!stream)
    {
        error_msg("ERROR - load_from_file(c_ctrl_window)(Unable to open script file %s)\n", path.c_str());
        return false;
    }
    int cut = -1;
    for (int i = 0; i < path.Length(); ++i)
        if (path[i] == '\\' || path[i] == '/')
            cut = i;
    QNVMLRoot document;
    if (!document.LoadFromStreamNamed(stream.get(), path.SubString(cut + 1, path.Length() - cut - 1)))
    {
        error_msg("ERROR - load_from_file(c_ctrl_window)(Error parsing SCRIPT %s - %s)\n", path.c_str(),
                  document.ErrorText().c_str());
        return false;
    }
    // The document is parsed by now, so the script need not stay open while the controls are
    // built.
    stream.reset();
    QNVMLElement* window = document.Root()->FindChild("window");
    if (!window)
    {
        error_msg("ERROR - load_from_file(c_ctrl_window)(No WINDOW ELEMENT in SCRIPT %s - %s)\n",
                  path.c_str(), document.ErrorText().c_str());
        return false;
    }
    if (!load(window, sound, settings))
        return false;
    if (!load_strings(&document))
        return false;
    // Set only after both steps succeeded. During a first load get_text therefore still returns
    // empty strings, also when called from bind_controls or load_strings.
    m_loaded = 1;
    m_settings = settings;
    m_name = name_from_path(path);
    return true;
}

bool c_ctrl_window::load(QNVMLElement* element, c_sound_manager* sound, c_settings_manager* settings)
{
    // Binding needs the finished tree, and show comes last so that a window whose binding failed
    // is not shown.
    if (!load_controls(this, element, sound, settings))
        return false;
    if (!bind_controls())
        return false;
    show();
    return true;
}

bool c_ctrl_window::load_controls(c_control* parent, QNVMLElement* element, c_sound_manager* sound,
                                  c_settings_manager* settings)
{
    if (!parent || !element)
        return false;
    const QNVString control_name("control");
    const int count = element->CountChildren(control_name);
    for (int i = 0; i < count; ++i)
    {
        QNVMLElement* child = element->FindChild(control_name, i);
        if (!child)
            return false;
        const QNVString type = child->AttributeValue("type", QNVString());
        c_control* control = ctrl_create_control(type);
        if (!control)
        {
            error_msg("ERROR - load_controls(c_ctrl_window)(Unknown Control in SCRIPT %s)\n", type.c_str());
            return false;
        }
        // Parent, window and user data are in place before load, so that the control can use them
        // while it reads its attributes.
        control->init(parent);
        control->set_window(this);
        control->set_user_data(m_user_data);
        if (!control->load(child, sound, settings))
            return false;
        // Nested controls are built after their parent has loaded. A failure at any depth stops
        // the whole build and is passed up as false.
        if (!load_controls(control, child, sound, settings))
            return false;
    }
    return true;
}

QNVString c_ctrl_window::get_text(const QNVString& section, const QNVString& key)
{
    if (!m_loaded || !m_settings)
        return QNVString();
    return m_settings->m_main_texts.GetText(section, key);
}

QNVString c_ctrl_window::get_window_text(const QNVString& key)
{
    // The section is the window's name, so a script "menu_options.cml" finds its texts under
    // "options".
    return get_text(m_name, key);
}

QNVIniFile* c_ctrl_window::load_menu_ini(const QNVString& ini_name)
{
    std::unique_ptr<QNVIniFile> ini(new QNVIniFile);
    if (!ini->LoadFromFile(QNVString("data/menus/") + ini_name))
        return nullptr;
    return ini.release();
}

// ---- time and transitions

void c_ctrl_window::update(int)
{
    const float now = ctrl_clock_ms(get_services());
    // With a first update at 5000 and a later one at 5250, m_elapsed goes from 0 to 250. The
    // controls receive this total, not the step since the last update.
    if (m_start_time == 0.0f)
        m_start_time = now;
    m_elapsed = static_cast<int>(now - m_start_time);
    animate(m_elapsed);
    for (int i = 0; i < get_control_count(); ++i)
        get_control(i)->update(m_elapsed);
    // Has to run before finish_transition, which replaces the closing bit with STATE_CLOSED;
    // on_hide would otherwise be missed.
    update_open_state();
    finish_transition();
}

void c_ctrl_window::open()
{
    m_start_time = 0.0f;
    // An on_opened still due from an earlier opening is dropped.
    m_opened_pending = 0;
    m_animations_allowed = 1;
    c_control::open();
    update(0);
}

void c_ctrl_window::close(bool animate)
{
    m_start_time = 0.0f;
    m_opened_pending = 0;
    // With nothing animating, the update below can finish the closing, so on_closed and a modal
    // result may arrive before close returns.
    m_animations_allowed = animate ? 1 : 0;
    c_control::close(animate);
    update(0);
}

void c_ctrl_window::update_open_state()
{
    if (m_state & STATE_SHOW_PENDING)
    {
        // Cleared before the call, so that an on_show that leads to another update is not run
        // twice.
        m_state &= ~STATE_SHOW_PENDING;
        on_show();
    }
    // A closing window opened again is opening: it does not hide.
    if ((m_state & STATE_CLOSING) && !(m_state & STATE_OPENING) && !is_animating())
        on_hide();
}

void c_ctrl_window::finish_transition()
{
    // Tested before the state changes below, so on_opened comes one update after the window became
    // open.
    if (m_opened_pending)
    {
        m_opened_pending = 0;
        on_opened();
    }
    if ((m_state & STATE_OPENING) && !is_animating())
    {
        // The assignment drops the other bits as well, so a window reopened while closing does not
        // enter the closing block below.
        m_state = STATE_OPEN;
        m_opened_pending = 1;
    }
    if ((m_state & STATE_CLOSING) && !is_animating())
    {
        m_state = STATE_CLOSED;
        on_closed();
        if (ctrl_get_shared().modal_window == this)
        {
            debug_msg("reset modal for dialog: %s\n", name.c_str());
            // Emptied before the caller hears the result, so that its on_modal_result can show
            // another dialog.
            ctrl_get_shared().modal_window = nullptr;
            if (ctrl_get_shared().modal_caller)
            {
                debug_msg("giving modal result: %s\n", ctrl_get_shared().modal_caller->name.c_str());
                ctrl_get_shared().modal_caller->on_modal_result(ctrl_get_shared().modal_result);
            }
        }
    }
}
