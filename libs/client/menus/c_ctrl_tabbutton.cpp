/*
 * Chooses the look of a tab from its button state, its selected flag and its place, all in
 * refresh(). The setters for textures and selection call refresh() themselves, while set_place()
 * only stores its value. Hovering changes the text and icon colour but not the face, which has
 * separate looks only for normal, selected and disabled.
 */
#include "libs/client/menus/c_ctrl_tabbutton.h"

#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/ctrl_decals.h"
#include "libs/foundation/markup/QNVMLElement.h"

c_ctrl_tabbutton::c_ctrl_tabbutton()
    : c_ctrl_labelbutton({1.0f, 1.0f, 1.0f, 1.0f}, true)
{
    name = "c_ctrl_tabbutton";
}

bool c_ctrl_tabbutton::load(QNVMLElement* element, c_sound_manager* sound, c_settings_manager* settings)
{
    if (!c_ctrl_labelbutton::load(element, sound, settings))
        return false;
    set_place(element->AttributeValue("place", "TOP"));
    if (const QNVMLElement* textures = element->FindChild("textures"))
        set_textures(textures->AttributeValue("normal", QNVString()),
                     textures->AttributeValue("pressed", QNVString()),
                     textures->AttributeValue("disabled", QNVString()));
    if (const QNVMLElement* states = element->FindChild("states"))
        set_selected(states->AttributeInt("selected", 0) != 0);
    // Needed for the place, which does not refresh by itself, when the element has neither
    // textures nor states.
    refresh();
    return true;
}

void c_ctrl_tabbutton::set_textures(const QNVString& normal, const QNVString& pressed,
                                    const QNVString& disabled)
{
    if (!normal.IsEmpty())
        m_texture = ctrl_pooled_texture(get_services(), normal);
    if (!pressed.IsEmpty())
        m_pressed_texture = ctrl_pooled_texture(get_services(), pressed);
    if (!disabled.IsEmpty())
        m_disabled_texture = ctrl_pooled_texture(get_services(), disabled);
    refresh();
}

void c_ctrl_tabbutton::set_selected(bool selected)
{
    m_selected = selected ? 1 : 0;
    m_sounds_on = selected ? 0 : 1;
    refresh();
}

void c_ctrl_tabbutton::set_place(const QNVString& place)
{
    // The comparison is exact, so any other spelling, such as "top", gives PLACE_OTHER.
    m_place = place == "TOP" ? PLACE_TOP : PLACE_OTHER;
}

// ---- look

void c_ctrl_tabbutton::refresh()
{
    c_xni_texture* texture = m_texture;
    int trim = 3;
    int text_index = m_button_state;
    int face_index = BUTTON_NORMAL;
    // Disabled is tested first and therefore wins over selected.
    if (m_button_state == BUTTON_DISABLED)
    {
        trim = 4;
        text_index = face_index = BUTTON_DISABLED;
    }
    else if (m_selected)
    {
        texture = m_pressed_texture;
        trim = 1;
        text_index = BUTTON_HIGHLIGHT;
        face_index = BUTTON_PRESSED;
    }
    if (m_label)
        m_label->set_text_color(m_text_colors[text_index]);
    if (!m_face.is_initialized())
        return;
    m_face.set_color(m_colors[face_index]);
    if (m_place == PLACE_TOP)
    {
        // The texture is cut by as many 64ths as the face loses pixels. A tab 64 pixels high is
        // drawn 61 high when normal, 60 when disabled and 63 when selected; the normal one uses 1
        // - 3/64 = 0.953125 of the texture.
        m_face.set_texture_rect(0.0f, 0.0f, 1.0f, 1.0f - static_cast<float>(trim) / 64.0f);
        m_face.set_size(m_pixel_width, m_pixel_height - trim);
    }
    else
    {
        // Here the trim does not depend on the state: the numbers are 1/64 and 63/64, and the face
        // is always 2 pixels shorter.
        m_face.set_texture_rect(0.0f, 0.015625f, 1.0f, 0.984375f);
        m_face.set_size(m_pixel_width, m_pixel_height - 2);
    }
    show_face_texture(texture);
    m_icon.color(m_text_colors[text_index]);
    m_face.upload();
}

void c_ctrl_tabbutton::show()
{
    // Without this test a repeated call, or one on an invisible tab, would still show the icon.
    if (m_shown || !m_visible)
        return;
    c_ctrl_button::show();
    m_icon.show(*this, m_layer);
}

// ---- input and geometry

void c_ctrl_tabbutton::on_mouse_leave(c_control* control, int x, int y)
{
    if (!m_enabled || m_button_state == BUTTON_NORMAL)
        return;
    c_ctrl_button::on_mouse_leave(control, x, y);
    // Leaving ends in the normal state whatever the base handler set; a selected tab keeps its
    // selected look, since refresh() tests m_selected.
    m_button_state = BUTTON_NORMAL;
    refresh();
}
