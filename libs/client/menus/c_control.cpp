/*
 * Provides the shared behaviour of the menu controls: a tree in which each parent owns its
 * children, hands enabling, showing and layout down to them, and receives their clicks and
 * changes. A control joins the tree in init, and release frees its children. Positions and sizes
 * are in design units; recalc_screen_rect turns them into the pixel rectangles that hit tests and
 * mouse events use, and so runs after a move or a resize. open and close set state bits, and
 * update plays the animation until it ends and the parent is notified. Focus, Tab stops, the sound
 * player and counters are shared by all controls.
 */
#include "libs/client/menus/c_control.h"

#include "libs/client/menus/ctrl_context.h"
#include "libs/client/menus/ctrl_shared.h"
#include "libs/foundation/markup/QNVMLElement.h"

c_control::c_control()
    : m_children(new QNVList)
{
    name = "c_control";
    set_uninitialized();
}

c_control::~c_control()
{
    // For an initialized control this already deletes the child list and clears the pointer, so
    // the delete below then does nothing. It matters for a control never initialized, whose
    // release returns early.
    c_control::release(false);
    delete m_children;
}

// ---- program-wide values

c_control* c_control::get_focused()
{
    return ctrl_get_shared().focused;
}

int c_control::get_decal_init_count()
{
    return ctrl_get_shared().decal_init_count;
}

int c_control::get_base_init_count()
{
    return ctrl_get_shared().base_init_count;
}

int c_control::get_decal_show_count()
{
    return ctrl_get_shared().decal_show_count;
}

void c_control::count_decal_init(int change)
{
    ctrl_get_shared().decal_init_count += change;
}

void c_control::count_decal_show(int change)
{
    ctrl_get_shared().decal_show_count += change;
}

QNVList& c_control::get_tab_stops()
{
    return ctrl_get_shared().tab_stops;
}

c_sound_manager* c_control::get_sound_player()
{
    return ctrl_get_shared().sound_player;
}

const ctrl_context& c_control::get_context() const
{
    for (const c_control* c = this; c; c = c->m_parent)
        if (c->m_context)
            return *c->m_context;
    return ctrl_stand_in_context();
}

// ---- life cycle

int c_control::init(c_control* parent, int x, int y, int width, int height, int id)
{
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    m_id = id;
    m_parent = parent;
    // Needs the parent already set: the position adds up the ancestors' offsets, and the scale
    // comes from their context.
    recalc_screen_rect();
    if (parent)
    {
        m_services = parent->m_services;
        m_depth = parent->m_depth;
        // One layer below the parent, and the menu manager draws lower layers later, so a child
        // appears after its parent: under a parent on layer 5 it gets 4. Here the floor is 1, in
        // the shorter init it is 0.
        m_layer = parent->m_layer - 1;
        if (m_layer < 1)
        {
            error_msg("ERROR - init(c_control)(layer is below 1, check layers!)\r\n");
            m_layer = 1;
        }
        // From here on the parent owns this control and deletes it in its own release.
        if (parent->m_children)
            parent->m_children->Add(this);
    }
    ++ctrl_get_shared().base_init_count;
    state = 1;
    return 0;
}

int c_control::init(c_control* parent)
{
    // Leaves position, size and id alone and computes no rectangles. load fills them in
    // afterwards, and its set_size brings the rectangles up to date.
    m_parent = parent;
    if (parent)
    {
        m_services = parent->m_services;
        m_depth = parent->m_depth;
        m_layer = parent->m_layer - 1;
        if (m_layer < 0)
        {
            error_msg("ERROR - init(c_control)(layer is below 0, check layers!)\r\n");
            m_layer = 0;
        }
        if (parent->m_children)
            parent->m_children->Add(this);
    }
    ++ctrl_get_shared().base_init_count;
    state = 1;
    return 0;
}

void c_control::forget_shared()
{
    ctrl_shared& shared = ctrl_get_shared();
    if (shared.focused == this)
        shared.focused = nullptr;
    // Looks at the whole list instead of stopping at the first match, because register_tab_stop
    // adds without checking for an earlier entry. Backwards, since deleting shifts the later
    // entries.
    for (int i = shared.tab_stops.Count() - 1; i >= 0; --i)
        if (shared.tab_stops.Get(i) == this)
            shared.tab_stops.Delete(i);
}

// Answers false for a control that is not initialized, unless forced. The children are deleted
// here, so nobody else may delete a control that has a parent.
bool c_control::release(bool force)
{
    if (!force && !is_initialized())
        return false;
    debug_msg("Releasing menu control\n");
    if (m_children)
    {
        for (int i = 0; i < m_children->Count(); ++i)
        {
            c_control* child = static_cast<c_control*>(m_children->Get(i));
            child->release(false);
            delete child;
        }
        m_children->Clear();
        delete m_children;
        // Null from here on: the methods that walk the children find a count of 0, and a control
        // initialized with this one as parent is not added to it.
        m_children = nullptr;
    }
    // No shared value may point at a released control.
    forget_shared();
    --ctrl_get_shared().base_init_count;
    set_uninitialized();
    debug_msg("done releasing menu control\n");
    return true;
}

bool c_control::load(QNVMLElement* element, c_sound_manager*, c_settings_manager*)
{
    if (!element)
        return false;
    set_id(element->AttributeInt("id", -1));
    set_position(element->AttributeInt("left", 0), element->AttributeInt("top", 0));
    const int width = element->AttributeInt("width", 0);
    const int height = element->AttributeInt("height", 0);
    set_size(width, height);
    set_hint(element->AttributeValue("hint", QNVString()));
    // Only exactly 1 enables a control, and the same holds for visible below; input takes any
    // nonzero number as yes.
    set_enabled(element->AttributeInt("enabled", 1) == 1);
    set_input(element->AttributeInt("input", 1) != 0);
    // Has to follow set_size, which moves the right and bottom edges of the hit rectangle and
    // would overwrite the ones given here.
    if (const QNVMLElement* hit = element->FindChild("hitrect"))
        set_hit_rect(hit->AttributeInt("left", 0), hit->AttributeInt("top", 0), hit->AttributeInt("right", 0),
                     hit->AttributeInt("bottom", 0));
    else
        set_hit_rect(0, 0, width, height);
    // A layer of -1 and a depth of 0 count as not given and keep what init took from the parent.
    // The depth is also handed to the children, the layer is not.
    const int layer = element->AttributeInt("layer", -1);
    if (layer != -1)
        set_layer(layer);
    const float depth = element->AttributeFloat("depth", 0.0f);
    if (depth != 0.0f)
        set_depth(depth);
    // Written directly, so loading triggers no show or hide; a later show passes over a control
    // that is not visible.
    m_visible = element->AttributeInt("visible", 1) == 1 ? 1 : 0;
    return true;
}

// ---- tree and hit search

c_control* c_control::find_control_at(c_control* container, int x, int y)
{
    if (!container || !container->m_children)
        return nullptr;
    // The search goes down before it goes on. Of two overlapping children without a hit below
    // them, the later one in the list wins; but if the earlier one has a control of its own under
    // the point, that control is returned at once.
    c_control* last = nullptr;
    QNVList& children = *container->m_children;
    for (int i = 0; i < children.Count(); ++i)
    {
        c_control* child = static_cast<c_control*>(children.Get(i));
        // Skips the child with its whole subtree, so a control reaching outside its parent's hit
        // rectangle cannot be hit out there.
        if (!child->m_enabled || !child->hit_test(x, y) || !child->m_visible)
            continue;
        if (c_control* deeper = find_control_at(child, x, y))
            return deeper;
        last = child;
    }
    return last;
}

c_control* c_control::find_control(int id, bool recursive)
{
    // -1 is what load gives a control without an id, so it never names one.
    if (id == -1 || !m_children)
        return nullptr;
    for (int i = 0; i < m_children->Count(); ++i)
    {
        c_control* child = static_cast<c_control*>(m_children->Get(i));
        if (child->m_id == id)
            return child;
        // The child's whole subtree is searched before its next sibling, so of two controls with
        // the same id the one in the earlier branch is found.
        if (recursive)
            if (c_control* found = child->find_control(id, true))
                return found;
    }
    return nullptr;
}

int c_control::get_control_count()
{
    return m_children ? m_children->Count() : 0;
}

c_control* c_control::get_control(int index)
{
    return m_children ? static_cast<c_control*>(m_children->Get(index)) : nullptr;
}

// The edges themselves do not count: with left 100 and right 200, x hits from 101 to 199.
bool c_control::hit_test(int x, int y)
{
    return m_input && m_shown && m_screen_hit_rect.left < x && x < m_screen_hit_rect.right &&
           m_screen_hit_rect.top < y && y < m_screen_hit_rect.bottom;
}

// True while this control or anything below it is animating.
bool c_control::is_animating()
{
    if (m_state & STATE_ANIMATING)
        return true;
    for (int i = 0; i < get_control_count(); ++i)
        if (get_control(i)->is_animating())
            return true;
    return false;
}

// ---- showing

void c_control::show()
{
    // m_visible says whether the control may be shown, m_shown whether it is. One that may not
    // stays hidden, with its subtree, when its parent is shown.
    if (!m_visible)
        return;
    m_shown = 1;
    for (int i = 0; i < get_control_count(); ++i)
        get_control(i)->show();
}

void c_control::hide()
{
    ctrl_shared& shared = ctrl_get_shared();
    // Comes before the check below, so even a control already hidden gives up the focus. on_focus
    // does not touch the shared pointer, hence the separate reset.
    if (shared.focused == this)
    {
        on_focus(false);
        shared.focused = nullptr;
    }
    if (!m_shown)
        return;
    m_shown = 0;
    for (int i = 0; i < get_control_count(); ++i)
        get_control(i)->hide();
}

// ---- setters

void c_control::set_window(c_ctrl_window* window)
{
    m_window = window;
}

void c_control::set_id(int id)
{
    m_id = id;
}

// Whoever holds the focus loses it first in either case. With take false nobody holds it
// afterwards, even if the holder was another control.
void c_control::set_focus(bool take)
{
    ctrl_shared& shared = ctrl_get_shared();
    if (shared.focused)
        shared.focused->on_focus(false);
    if (take)
    {
        shared.focused = this;
        on_focus(true);
    }
    else
    {
        shared.focused = nullptr;
        on_focus(false);
    }
}

void c_control::set_user_flag(unsigned char flag)
{
    m_user_flag = flag;
}

void c_control::set_enabled(bool enabled)
{
    // An unchanged value stops here and does not reach the children. A real change overwrites
    // theirs: a child disabled on its own is enabled again when its parent goes from disabled to
    // enabled.
    if ((m_enabled != 0) == enabled)
        return;
    m_enabled = enabled ? 1 : 0;
    on_enable(enabled);
    for (int i = 0; i < get_control_count(); ++i)
        get_control(i)->set_enabled(enabled);
}

void c_control::set_visible(bool visible)
{
    if ((m_visible != 0) == visible)
        return;
    // Has to change before show runs, which returns at once for a control that is not visible.
    m_visible = visible ? 1 : 0;
    if (visible)
        show();
    else
        hide();
}

void c_control::set_depth(float depth)
{
    m_depth = depth;
    for (int i = 0; i < get_control_count(); ++i)
        get_control(i)->set_depth(depth);
}

// Unlike the depth, the layer is not handed down: children keep the one they took at init.
void c_control::set_layer(int layer)
{
    m_layer = layer;
}

void c_control::set_input(bool input)
{
    m_input = input ? 1 : 0;
}

// The topmost ancestor decides for its whole tree; a control without a parent may always animate.
bool c_control::tree_allows_animations() const
{
    const c_control* root = m_parent;
    if (!root)
        return true;
    while (root->m_parent)
        root = root->m_parent;
    return root->get_animations_allowed();
}

void c_control::start_animation(const char* x_track, const char* y_track, const char* fade_track,
                                const char* color_track)
{
    // Only a control assigned to a window asks its tree; when the answer is no, the tracks and the
    // animating bit stay untouched.
    if (m_window && !tree_allows_animations())
        return;
    m_state |= STATE_ANIMATING;
    m_animation.set_tracks(QNVString(x_track), QNVString(y_track), QNVString(fade_track),
                           QNVString(color_track));
    // Applies the first moment at once, so the control is not drawn in its old place until the
    // next update.
    if (m_animation.has_length())
        apply_animation(0);
}

void c_control::set_hit_rect(int left, int top, int right, int bottom)
{
    m_hit_rect.left = left;
    m_hit_rect.top = top;
    m_hit_rect.right = right;
    m_hit_rect.bottom = bottom;
    recalc_screen_rect();
}

void c_control::set_position(int x, int y)
{
    // KEEP_POSITION holds one axis, so a call can move the control along the other alone.
    const int new_x = x == KEEP_POSITION ? m_x : x;
    const int new_y = y == KEEP_POSITION ? m_y : y;
    // Spares the whole subtree a recalculation when nothing moves, for instance on frames where an
    // animation stands still.
    if (new_x == m_x && new_y == m_y)
        return;
    m_x = new_x;
    m_y = new_y;
    on_moved();
}

void c_control::set_size(int width, int height)
{
    m_width = width;
    m_height = height;
    // The hit rectangle keeps its left and top and takes the new size: with left 10 and a width of
    // 80 its right edge becomes 90. A hit area of a different size must therefore be set again
    // after each resize.
    m_hit_rect.right = m_hit_rect.left + width;
    m_hit_rect.bottom = m_hit_rect.top + height;
    on_resized();
}

void c_control::set_anchor_mode(int mode)
{
    m_anchor_mode = mode;
}

void c_control::set_flags(int flags)
{
    m_flags = flags;
}

void c_control::set_color(float alpha)
{
    for (int i = 0; i < get_control_count(); ++i)
        get_control(i)->set_color(alpha);
}

void c_control::set_scale(float scale)
{
    m_scale = scale;
    on_resized();
    for (int i = 0; i < get_control_count(); ++i)
        get_control(i)->set_scale(scale);
}

void c_control::set_hint(const QNVString& hint)
{
    m_hint = hint;
}

void c_control::set_user_data(void* data)
{
    m_user_data = data;
}

// Changes the player for all controls, not just for this one.
void c_control::set_sound_player(c_sound_manager* sound)
{
    ctrl_get_shared().sound_player = sound;
}

void c_control::get_size(int& width, int& height)
{
    width = m_width;
    height = m_height;
}

// ---- events

void c_control::on_show()
{
    for (int i = 0; i < get_control_count(); ++i)
        get_control(i)->on_show();
}

void c_control::on_hide()
{
    for (int i = 0; i < get_control_count(); ++i)
        get_control(i)->on_hide();
}

void c_control::on_enable(bool)
{
}

void c_control::on_mouse_enter(c_control* control, int x, int y)
{
    if (m_parent)
        m_parent->on_mouse_enter(control, x, y);
}

void c_control::on_mouse_leave(c_control* control, int x, int y)
{
    // Passed up in the parent's pixel frame, as a press is.
    if (m_parent)
        m_parent->on_mouse_leave(control, x + m_pixel_x - m_parent->m_pixel_x,
                                 y + m_pixel_y - m_parent->m_pixel_y);
}

void c_control::on_mouse_move(int, int)
{
}

void c_control::on_mouse_down(int x, int y, int button)
{
    // Turns the control's own pixels into the parent's: with the control at pixel 250 and its
    // parent at 200, x 10 becomes 10 + 250 - 200 = 60.
    if (m_parent)
        m_parent->on_mouse_down(x + m_pixel_x - m_parent->m_pixel_x, y + m_pixel_y - m_parent->m_pixel_y,
                                button);
}

void c_control::on_mouse_up(int, int, int)
{
}

void c_control::on_mouse_wheel(int)
{
}

bool c_control::on_key_down(int)
{
    return false;
}

bool c_control::on_key_up(int)
{
    return false;
}

bool c_control::on_char(int)
{
    return false;
}

// A control without the holder flag passes the question up to its parent. The answer here is null
// even for a holder, so the menu manager's take_focus records a new holder only where a derived
// class answers with a control.
c_control* c_control::on_focus(bool gained)
{
    if (m_flags & FLAG_FOCUS_HOLDER)
    {
        m_has_focus = gained ? 1 : 0;
        return nullptr;
    }
    return m_parent ? m_parent->on_focus(gained) : nullptr;
}

// The children's pixel rectangles include this control's offset, so the whole subtree has to
// follow; a child left out would still be hit at its old place.
void c_control::on_moved()
{
    recalc_screen_rect();
    for (int i = 0; i < get_control_count(); ++i)
        get_control(i)->on_moved();
}

void c_control::on_resized()
{
    recalc_screen_rect();
    for (int i = 0; i < get_control_count(); ++i)
        get_control(i)->on_resized();
}

// There is nothing to fade at this level, so the value is only handed down; the same goes for
// set_tint and set_color.
void c_control::set_alpha(float alpha)
{
    for (int i = 0; i < get_control_count(); ++i)
        get_control(i)->set_alpha(alpha);
}

void c_control::set_tint(float red, float green, float blue)
{
    for (int i = 0; i < get_control_count(); ++i)
        get_control(i)->set_tint(red, green, blue);
}

void c_control::on_notify(c_control* control)
{
    if (m_parent)
        m_parent->on_notify(control);
}

// The question climbs as long as there is a parent and the control is enabled; where the climb
// ends, the answer is yes.
bool c_control::on_word_hover(c_control* control)
{
    if (m_parent && control && control->m_enabled)
        return m_parent->on_word_hover(control);
    return true;
}

// The control passed up stays the one that was clicked, so a screen at the top can tell which it
// was. A click on a disabled control goes no further.
void c_control::on_click(c_control* control)
{
    if (m_parent && control && control->m_enabled)
        m_parent->on_click(control);
}

void c_control::on_double_click(c_control* control)
{
    if (m_parent && control && control->m_enabled)
        m_parent->on_double_click(control);
}

void c_control::on_change(c_control* control)
{
    if (m_parent)
        m_parent->on_change(control);
}

void c_control::on_select(c_control* control)
{
    if (m_parent)
        m_parent->on_select(control);
}

// Without a parent to object, any index may be selected.
bool c_control::can_select(c_control* control, int index)
{
    return m_parent ? m_parent->can_select(control, index) : true;
}

void c_control::on_focus_change(c_control* control)
{
    if (m_parent)
        m_parent->on_focus_change(control);
}

void c_control::on_fill_row(c_control* list, const ctrl_row_info& row)
{
    if (m_parent)
        m_parent->on_fill_row(list, row);
}

c_control::msg_result c_control::handle_message(const msg&)
{
    return msg_result();
}

// ---- time, animation and transitions

void c_control::update(int elapsed_ms)
{
    // The control moves before its children are updated, so they already see its new position.
    animate(elapsed_ms);
    for (int i = 0; i < get_control_count(); ++i)
        get_control(i)->update(elapsed_ms);
}

void c_control::apply_animation(int t)
{
    const NiColor color = m_animation.color_at(t);
    // Black counts as no colour, so an animation cannot tint a control to pure black; NO_ALPHA
    // below likewise leaves the fade alone.
    if (color.r != 0.0f || color.g != 0.0f || color.b != 0.0f)
        set_tint(color.r, color.g, color.b);
    const float alpha = m_animation.alpha_at(t);
    if (alpha != c_control_animation::NO_ALPHA)
        set_alpha(alpha);
    set_position(m_animation.position_at(c_control_animation::TRACK_X, t),
                 m_animation.position_at(c_control_animation::TRACK_Y, t));
}

// The time is used directly as the position on the tracks, so it has to count from the start of
// the animation, not from the last frame.
void c_control::animate(int elapsed_ms)
{
    if (!(m_state & STATE_ANIMATING))
        return;
    if (m_animation.runs_at(elapsed_ms))
    {
        apply_animation(elapsed_ms);
        return;
    }
    // One more step is applied for the time past the run. It has to come before clear, which drops
    // the tracks it reads.
    if (m_animation.has_length())
    {
        apply_animation(elapsed_ms);
        m_animation.clear();
    }
    m_state &= ~STATE_ANIMATING;
    // Sent after the bit is cleared, so a parent that looks at this control's state finds it no
    // longer animating.
    on_notify(this);
}

void c_control::open()
{
    // An open control only starts its opening over. Returning here keeps it from being added to
    // the Tab stops a second time.
    if (m_state & STATE_OPEN)
    {
        m_state = STATE_OPENING | STATE_ANIMATING;
        return;
    }
    // Assigned, not added, so that the closed bit goes; the pending bit then stands beside the
    // opening and animating ones.
    if (m_state & STATE_CLOSED)
        m_state = STATE_SHOW_PENDING;
    m_state |= STATE_OPENING | STATE_ANIMATING;
    register_tab_stop();
}

void c_control::close(bool animate)
{
    if (m_state & STATE_CLOSED)
        return;
    // Replaces all the bits, so an opening still under way is dropped. Without animation only the
    // closing bit remains.
    m_state = animate ? (STATE_CLOSING | STATE_ANIMATING) : STATE_CLOSING;
    // The stops go as soon as closing begins, so Tab cannot reach a control on its way out.
    unregister_tab_stop();
}

void c_control::on_opened()
{
    if (m_parent)
        m_parent->on_opened();
}

void c_control::add_decal(c_xni_decal* decal, int layer)
{
    if (m_parent)
        m_parent->add_decal(decal, layer);
}

void c_control::remove_decal(c_xni_decal* decal, int layer)
{
    if (m_parent)
        m_parent->remove_decal(decal, layer);
}

// Adds itself before its children and these in list order, so Tab follows the order in which the
// controls were added to their parents.
void c_control::register_tab_stop()
{
    if (m_flags & FLAG_TAB_STOP)
        ctrl_get_shared().tab_stops.Add(this);
    for (int i = 0; i < get_control_count(); ++i)
        get_control(i)->register_tab_stop();
}

void c_control::unregister_tab_stop()
{
    QNVList& stops = ctrl_get_shared().tab_stops;
    const int index = stops.IndexOf(this);
    if (index >= 0)
        stops.Delete(index);
    for (int i = 0; i < get_control_count(); ++i)
        get_control(i)->unregister_tab_stop();
}

void c_control::recalc_screen_rect()
{
    // The scale changes only the size: the control's own position and the ancestors' offsets are
    // not multiplied by it.
    const int scaled_width = static_cast<int>(static_cast<float>(m_width) * m_scale);
    const int scaled_height = static_cast<int>(static_cast<float>(m_height) * m_scale);
    int x = m_x;
    int y = m_y;
    for (const c_control* ancestor = m_parent; ancestor; ancestor = ancestor->m_parent)
    {
        x += ancestor->m_x;
        y += ancestor->m_y;
    }
    // In this mode the position names the centre: x 200 with a scaled width of 50 starts at 175.
    if (m_anchor_mode == 1)
    {
        x -= scaled_width / 2;
        y -= scaled_height / 2;
    }
    const ctrl_context& context = get_context();
    // Design units become pixels here, cut to whole numbers. At a horizontal scale of 1.25 a
    // control at 40 inside a parent at 100 starts at 140 * 1.25 = 175, and a width of 81 becomes
    // 101.
    m_pixel_x = static_cast<int>(static_cast<float>(x) * context.scale_x);
    m_pixel_y = static_cast<int>(static_cast<float>(y) * context.scale_y);
    m_pixel_width = static_cast<int>(static_cast<float>(scaled_width) * context.scale_x);
    m_pixel_height = static_cast<int>(static_cast<float>(scaled_height) * context.scale_y);

    // Stays in design units, relative to the parent and without the control's scale; the screen
    // rectangle below is in pixels.
    m_layout_rect.left = m_x;
    m_layout_rect.right = m_x + m_width;
    m_layout_rect.top = m_y;
    m_layout_rect.bottom = m_y + m_height;
    m_screen_rect.left = m_pixel_x;
    m_screen_rect.right = m_pixel_x + m_pixel_width;
    m_screen_rect.top = m_pixel_y;
    m_screen_rect.bottom = m_pixel_y + m_pixel_height;
    m_screen_hit_rect.left = m_pixel_x + m_hit_rect.left;
    m_screen_hit_rect.right = m_pixel_x + m_hit_rect.right;
    m_screen_hit_rect.top = m_pixel_y + m_hit_rect.top;
    m_screen_hit_rect.bottom = m_pixel_y + m_hit_rect.bottom;
}
