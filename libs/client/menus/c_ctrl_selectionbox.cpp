/*
 * Keeps a list of strings and the index of the one on display, and passes that string to a centred
 * text child. Button clicks and arrow keys both end in select_next or select_previous, which go
 * through show_choice and then report with on_select; edits to the list report with on_change
 * instead. The three children are made in the constructor, handed to the control in init and gone
 * after release, so code that can run later tests their pointers. Focus changes repaint text,
 * background and border through update_colors.
 */
#include "libs/client/menus/c_ctrl_selectionbox.h"

#include "libs/client/menus/c_ctrl_button.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/ctrl_color.h"
#include "libs/client/menus/ctrl_decals.h"
#include "libs/foundation/markup/QNVMLElement.h"

namespace
{
const int kRepeatInterval = 100;
const int kRepeatDelay = 500;
} // namespace

c_ctrl_selectionbox::c_ctrl_selectionbox()
    : m_text(new c_ctrl_text)
    , m_left(new c_ctrl_button)
    , m_right(new c_ctrl_button)
{
    name = "c_ctrl_selectionbox";
    set_flags(FLAG_FOCUS_HOLDER | FLAG_TAB_STOP);
}

c_ctrl_selectionbox::~c_ctrl_selectionbox()
{
    release(false);
    // Before init nobody else owns the children, so they are deleted here. After init they belong
    // to the child list, and deleting them here would free them twice.
    if (!m_children_adopted)
    {
        delete m_text;
        delete m_left;
        delete m_right;
    }
}

// ---- life cycle

int c_ctrl_selectionbox::init(c_control* parent, int x, int y, int width, int height, int id)
{
    const int result = c_ctrl_panel::init(parent, x, y, width, height, id);
    m_text->init(this, 0, 0, width, height, id);
    m_text->set_layer(m_layer - 1);
    // Both buttons are squares as high as the control; place_buttons moves the right one to its
    // end.
    m_left->init(this, 0, 0, height, height, ID_LEFT);
    m_right->init(this, 0, 0, height, height, ID_RIGHT);
    m_children_adopted = 1;
    m_text->set_align(c_ctrl_text::ALIGN_CENTER, 0, 0);
    place_buttons();
    return result;
}

int c_ctrl_selectionbox::init(c_control* parent)
{
    const int result = c_ctrl_panel::init(parent);
    m_text->init(this);
    m_text->set_layer(m_layer - 1);
    m_left->init(this);
    m_right->init(this);
    m_children_adopted = 1;
    m_text->set_align(c_ctrl_text::ALIGN_CENTER, 0, 0);
    return result;
}

bool c_ctrl_selectionbox::release(bool force)
{
    // The pointers are cleared only after the panel's release succeeds, since a refused release
    // leaves the children alive.
    if (!c_ctrl_panel::release(force))
        return false;
    if (m_children_adopted)
    {
        m_text = nullptr; // freed with the children
        m_left = nullptr;
        m_right = nullptr;
    }
    return true;
}

bool c_ctrl_selectionbox::load(QNVMLElement* element, c_sound_manager* sound, c_settings_manager* settings)
{
    // The children are null after a release, so a released box cannot be loaded again.
    if (!element || !m_text || !m_left || !m_right)
        return false;
    c_ctrl_button* const buttons[2] = {m_left, m_right};
    const int ids[2] = {ID_LEFT, ID_RIGHT};
    for (int i = 0; i < 2; ++i)
    {
        buttons[i]->load(element, sound, settings);
        buttons[i]->set_auto_repeat(true, kRepeatInterval, kRepeatDelay);
        // The children load from the box's own element, so the id is set afterwards; on_click
        // tells the buttons apart by it. The text's position and layer are set after its load for
        // the same reason.
        buttons[i]->set_id(ids[i]);
    }
    m_text->load(element, sound, settings);
    m_text->set_position(0, 0);
    m_text->set_layer(m_layer - 1);
    if (!c_ctrl_panel::load(element, sound, settings))
        return false;
    if (const QNVMLElement* text = element->FindChild("text"))
        set_text_colors(parse_rgba_color(text->AttributeValue("color", "FFFFFFBF")),
                        parse_rgba_color(text->AttributeValue("focuscolor", "FFFFFFFF")));
    if (const QNVMLElement* border = element->FindChild("border"))
        set_border_colors(parse_rgba_color(border->AttributeValue("color", "000000BF")),
                          parse_rgba_color(border->AttributeValue("focuscolor", "000000FF")));
    if (const QNVMLElement* background = element->FindChild("background"))
        set_background_colors(parse_rgba_color(background->AttributeValue("color", "4CCC4C66")),
                              parse_rgba_color(background->AttributeValue("focuscolor", "4C994C66")));
    if (const QNVMLElement* textures = element->FindChild("buttons"))
    {
        m_left->set_texture(ctrl_pooled_texture(get_services(), textures->AttributeValue("left", QNVString())));
        m_right->set_texture(ctrl_pooled_texture(get_services(), textures->AttributeValue("right", QNVString())));
    }
    return true;
}

// ---- choices

void c_ctrl_selectionbox::show_choice(int index)
{
    // Index -1 means no choice and shows an empty text. Other indexes are not checked here, so
    // callers must pass one that is in the list.
    m_selected = index;
    if (m_text)
        m_text->set_text(index >= 0 ? m_choices.Key(index) : QNVString());
}

void c_ctrl_selectionbox::clear_choices(bool notify)
{
    m_choices.Clear();
    show_choice(-1);
    if (notify)
        on_change(this);
}

void c_ctrl_selectionbox::add_choice(const QNVString& text, bool notify)
{
    // Adding does not select: the first choice of an empty list stays hidden until something
    // selects it.
    m_choices.Add(text);
    if (notify)
        on_change(this);
}

void c_ctrl_selectionbox::remove_choice(int index, bool notify)
{
    if (index < 0 || index >= m_choices.Count())
        return;
    m_choices.Delete(index);
    // Removing any choice drops the selection, even if another one was shown, so m_selected cannot
    // point at an entry that has shifted.
    show_choice(-1);
    if (notify)
        on_change(this);
}

void c_ctrl_selectionbox::select_next()
{
    const int count = m_choices.Count();
    if (count == 0)
        return;
    // With three choices, 2 wraps to 0, and the unselected state -1 goes to 0. A single choice is
    // selected again and still reported.
    show_choice(m_selected + 1 >= count ? 0 : m_selected + 1);
    on_select(this);
}

void c_ctrl_selectionbox::select_previous()
{
    const int count = m_choices.Count();
    if (count == 0)
        return;
    // With three choices, both 0 and the unselected state -1 go to 2.
    show_choice(m_selected - 1 < 0 ? count - 1 : m_selected - 1);
    on_select(this);
}

void c_ctrl_selectionbox::select_choice(int index, bool notify)
{
    // An index outside the list keeps the current choice and reports nothing.
    if (index < 0 || index >= m_choices.Count())
        return;
    show_choice(index);
    if (notify)
        on_select(this);
}

// ---- colours

void c_ctrl_selectionbox::set_text_colors(const NiColorA& color, const NiColorA& focus)
{
    m_text_color = color;
    m_text_focus_color = focus;
    update_colors();
}

void c_ctrl_selectionbox::set_background_colors(const NiColorA& color, const NiColorA& focus)
{
    m_background_color = color;
    m_background_focus_color = focus;
    update_colors();
}

void c_ctrl_selectionbox::set_border_colors(const NiColorA& color, const NiColorA& focus)
{
    m_border_color = color;
    m_border_focus_color = focus;
    update_colors();
}

void c_ctrl_selectionbox::update_colors()
{
    // The panel holds one colour for background and one for border, so the pair kept here is
    // resolved on each focus or colour change.
    const bool focus = m_has_focus != 0;
    if (m_text)
        m_text->set_text_color(focus ? m_text_focus_color : m_text_color);
    set_background_color(focus ? m_background_focus_color : m_background_color);
    set_border_color(focus ? m_border_focus_color : m_border_color);
}

// ---- input

void c_ctrl_selectionbox::on_click(c_control* control)
{
    if (!control)
        return;
    if (control->get_id() == ID_RIGHT)
        select_next();
    else if (control->get_id() == ID_LEFT)
        select_previous();
}

bool c_ctrl_selectionbox::on_key_down(int key)
{
    if (key == KEY_LEFT)
        select_previous();
    else if (key == KEY_RIGHT)
        select_next();
    // Other keys also return true, though they change nothing.
    return true;
}

c_control* c_ctrl_selectionbox::on_focus(bool gained)
{
    // The base call comes first because update_colors reads m_has_focus. The result is this box,
    // whatever the base answers.
    c_control::on_focus(gained);
    update_colors();
    on_focus_change(this);
    return this;
}

// ---- geometry

void c_ctrl_selectionbox::place_buttons()
{
    if (m_left)
        m_left->set_position(0, 0);
    if (m_right)
        m_right->set_position(m_width - m_height, 0);
}

void c_ctrl_selectionbox::recalc_screen_rect()
{
    c_ctrl_panel::recalc_screen_rect();
    // Uses the width of a button plus 4 pixels, so 24 for a control 20 high, and has to follow the
    // panel's own calculation.
    narrow_pieces(m_height + 4);
}

void c_ctrl_selectionbox::on_moved()
{
    c_ctrl_panel::on_moved();
    place_buttons();
}

void c_ctrl_selectionbox::on_resized()
{
    c_ctrl_panel::on_resized();
    // The buttons stay square, so a new height changes their width too, and place_buttons must
    // then move the right one.
    if (m_left)
        m_left->set_size(m_height, m_height);
    if (m_right)
        m_right->set_size(m_height, m_height);
    place_buttons();
}
