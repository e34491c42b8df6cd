/*
 * Turns a push button into a toggle by keeping a checked flag beside the button's own state and
 * choosing the face texture from both. Changes of flag, texture or icon end in refresh, which
 * tints the icon and uploads the face. A click flips the flag, redraws, applies the group rule to
 * the siblings and then goes on to the button's click handling. The icon is separate from the
 * face, so it has to be carried along through init, show, move, resize, hide and release.
 */
#include "libs/client/menus/c_ctrl_checkbox.h"

#include "libs/client/menus/ctrl_decals.h"
#include "libs/client/menus/ctrl_sound.h"
#include "libs/foundation/markup/QNVMLElement.h"

c_ctrl_checkbox::c_ctrl_checkbox()
{
    name = "c_ctrl_checkbox";
}

c_ctrl_checkbox::~c_ctrl_checkbox()
{
    // Inside a destructor the call resolves to this class's release, and m_icon still exists at
    // this point.
    release(false);
}

int c_ctrl_checkbox::init(c_control* parent, int x, int y, int width, int height, int id)
{
    const int result = c_ctrl_button::init(parent, x, y, width, height, id);
    m_icon.init();
    return result;
}

int c_ctrl_checkbox::init(c_control* parent)
{
    const int result = c_ctrl_button::init(parent);
    m_icon.init();
    return result;
}

bool c_ctrl_checkbox::release(bool force)
{
    // When the button refuses to be released the icon is kept too, so the two stay in step.
    if (!c_ctrl_button::release(force))
        return false;
    m_icon.release(*this);
    return true;
}

bool c_ctrl_checkbox::load(QNVMLElement* element, c_sound_manager* sound, c_settings_manager* settings)
{
    if (!element)
        return false;
    set_can_unselect(element->AttributeInt("canunselect", 1) != 0);
    set_group(element->AttributeInt("group", -1));
    if (const QNVMLElement* textures = element->FindChild("textures"))
        set_textures(ctrl_pooled_texture(get_services(), textures->AttributeValue("normal", QNVString())),
                     ctrl_pooled_texture(get_services(), textures->AttributeValue("selected", QNVString())),
                     ctrl_pooled_texture(get_services(), textures->AttributeValue("disabled", QNVString())));
    if (const QNVMLElement* icon = element->FindChild("icon"))
        set_icon(ctrl_pooled_texture(get_services(), icon->AttributeValue("file", QNVString())),
                 icon->AttributeInt("left", 0), icon->AttributeInt("top", 0), icon->AttributeInt("width", 0),
                 icon->AttributeInt("height", 0));
    return c_ctrl_button::load(element, sound, settings);
}

void c_ctrl_checkbox::set_textures(c_xni_texture* normal, c_xni_texture* selected, c_xni_texture* disabled)
{
    m_texture = normal;
    m_selected_texture = selected;
    m_disabled_texture = disabled;
    refresh();
}

void c_ctrl_checkbox::set_icon(c_xni_texture* texture, int left, int top, int width, int height)
{
    m_icon.set(*this, texture, left, top, width, height);
    refresh();
}

void c_ctrl_checkbox::set_can_unselect(bool on)
{
    m_can_unselect = on ? 1 : 0;
}

void c_ctrl_checkbox::set_checked(bool checked, bool notify_group)
{
    m_checked = checked ? 1 : 0;
    // The group rule calls back into this method on the siblings with notify_group false, which
    // keeps it from starting again for each of them.
    if (checked && notify_group)
        apply_group_rule();
    refresh();
}

void c_ctrl_checkbox::set_group(int group)
{
    m_group = group;
}

void c_ctrl_checkbox::place_icon()
{
    m_icon.place(*this);
}

void c_ctrl_checkbox::apply_group_rule()
{
    // With canunselect=0 and group=20 the rule runs only under a parent whose id is 20; group -1
    // means no group.
    if (m_group == -1 || m_can_unselect || !m_parent || m_parent->get_id() != m_group)
        return;
    for (int i = 0; i < m_parent->get_control_count(); ++i)
    {
        c_control* sibling = m_parent->get_control(i);
        // A sibling that shares this box's id keeps its flag as well.
        if (sibling == this || sibling->get_id() == m_id)
            continue;
        if (c_ctrl_checkbox* box = dynamic_cast<c_ctrl_checkbox*>(sibling))
            box->set_checked(false, false);
    }
}

// ---- look

void c_ctrl_checkbox::refresh()
{
    // Done before the face check, so the icon gets its colour even while the face is not
    // initialized.
    m_icon.color(m_colors[m_button_state]);
    if (!m_face.is_initialized())
        return;
    c_xni_texture* wanted = nullptr;
    if (m_enabled)
    {
        m_face.set_color(m_colors[m_button_state]);
        wanted = m_checked ? m_selected_texture : m_texture;
    }
    else if (m_disabled_texture)
        wanted = m_disabled_texture;
    else
    {
        // Without a disabled texture, a disabled box shows the normal one even when it is checked.
        m_face.set_color(m_colors[m_button_state]);
        wanted = m_texture;
    }
    show_face_texture(wanted);
    m_face.upload();
}

void c_ctrl_checkbox::show()
{
    if (m_shown || !m_visible)
        return;
    c_ctrl_button::show();
    m_icon.show(*this, m_layer - 1);
}

void c_ctrl_checkbox::hide()
{
    if (m_shown)
        m_icon.hide(*this);
    c_ctrl_button::hide();
}

void c_ctrl_checkbox::on_moved()
{
    c_ctrl_button::on_moved();
    place_icon();
}

void c_ctrl_checkbox::on_resized()
{
    c_ctrl_button::on_resized();
    place_icon();
}

// ---- input

void c_ctrl_checkbox::on_mouse_enter(c_control*, int, int)
{
    if (!m_enabled || m_button_state == BUTTON_HIGHLIGHT)
        return;
    m_button_state = BUTTON_HIGHLIGHT;
    refresh();
    c_control::set_color(m_colors[BUTTON_HIGHLIGHT].a);
    // A checked box that cannot be unselected stays silent, because a click on it changes nothing.
    if (m_can_unselect || !m_checked)
        play(m_highlight_sample);
}

void c_ctrl_checkbox::on_mouse_leave(c_control* control, int x, int y)
{
    c_ctrl_button::on_mouse_leave(control, x, y);
    if (m_enabled && m_button_state == BUTTON_NORMAL)
        c_control::set_color(m_colors[BUTTON_NORMAL].a);
}

void c_ctrl_checkbox::on_click(c_control* control)
{
    if (!m_can_unselect && m_checked)
        return;
    m_checked = m_checked ? 0 : 1;
    refresh();
    // The flag needs no test here: the rule acts only when m_can_unselect is 0, and then the
    // return above lets through just the change from 0 to 1.
    apply_group_rule();
    // Comes last so that whoever hears of the click finds the flags of this box and its siblings
    // already settled.
    c_ctrl_button::on_click(control);
}

void c_ctrl_checkbox::on_double_click(c_control* control)
{
    on_click(control);
}
