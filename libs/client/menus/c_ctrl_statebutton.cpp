/*
 * Drives a button whose look has two independent parts: m_button_state picks the face colour and
 * m_visual_state the face texture, both applied by refresh(). on_click() toggles through
 * set_visual_state(), which may start a colour track and set m_animating; until on_notify() clears
 * that flag, clicks leave the visual state alone. The label is created with the button, and init()
 * makes it a child, which hands its ownership to the child list.
 */
#include "libs/client/menus/c_ctrl_statebutton.h"

#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/ctrl_decals.h"
#include "libs/client/menus/ctrl_shared.h"
#include "libs/foundation/markup/QNVMLElement.h"

#include <cstdio>

c_ctrl_statebutton::c_ctrl_statebutton()
    : m_label(new c_ctrl_text)
{
    name = "c_ctrl_statebutton";
}

// A label that init() never adopted has no parent to free it and is deleted here. An adopted one
// belongs to the child list, and deleting it here as well would free it twice.
c_ctrl_statebutton::~c_ctrl_statebutton()
{
    release(false);
    if (!m_label_adopted)
        delete m_label;
}

int c_ctrl_statebutton::init(c_control* parent, int x, int y, int width, int height, int id)
{
    const int result = c_ctrl_button::init(parent, x, y, width, height, id);
    m_label->init(this, 0, 0, width, height, id);
    m_label_adopted = 1;
    m_label->set_layer(m_layer - 1);
    return result;
}

int c_ctrl_statebutton::init(c_control* parent)
{
    const int result = c_ctrl_button::init(parent);
    m_label->init(this);
    m_label_adopted = 1;
    m_label->set_layer(m_layer - 1);
    return result;
}

bool c_ctrl_statebutton::release(bool force)
{
    if (!c_ctrl_button::release(force))
        return false;
    if (m_label_adopted)
        m_label = nullptr; // freed with the children
    return true;
}

bool c_ctrl_statebutton::load(QNVMLElement* element, c_sound_manager* sound, c_settings_manager* settings)
{
    if (!element)
        return false;
    if (const QNVMLElement* textures = element->FindChild("textures"))
        set_textures(textures->AttributeValue("normal", QNVString()),
                     textures->AttributeValue("selected", QNVString()),
                     textures->AttributeValue("disabled", QNVString()));
    if (QNVMLElement* anims = element->FindChild("anims"))
    {
        static const char* const kStates[VISUAL_COUNT] = {"normal", "selected", "disabled"};
        for (int i = 0; i < VISUAL_COUNT; ++i)
            if (const QNVMLElement* anim = anims->FindChild(kStates[i]))
                set_anim(i, anim->AttributeInt("speed", 0), anim->AttributeValue("color", QNVString()));
    }
    if (!c_ctrl_button::load(element, sound, settings))
        return false;
    if (m_label)
    {
        // The label reads the same element as the button, so its position is put back to 0, 0
        // afterwards.
        m_label->load(element, sound, settings);
        m_label->set_position(0, 0);
        m_label->set_layer(m_layer - 1);
    }
    return true;
}

// An empty name keeps the texture already held, so a caller can replace just one of the three.
void c_ctrl_statebutton::set_textures(const QNVString& normal, const QNVString& selected,
                                      const QNVString& disabled)
{
    if (!normal.IsEmpty())
        m_texture = ctrl_pooled_texture(get_services(), normal);
    if (!selected.IsEmpty())
        m_selected_texture = ctrl_pooled_texture(get_services(), selected);
    if (!disabled.IsEmpty())
        m_disabled_texture = ctrl_pooled_texture(get_services(), disabled);
    refresh();
}

void c_ctrl_statebutton::set_anim(int index, int duration_ms, const QNVString& color)
{
    // An entry without a speed or a colour adds no animation, and one set earlier for that state
    // stays.
    if (index < 0 || index >= VISUAL_COUNT || duration_ms == 0 || color.IsEmpty())
        return;
    m_anims[index].color = color;
    m_anims[index].duration = duration_ms;
    m_anims[index].present = 1;
}

int c_ctrl_statebutton::get_visual_state()
{
    return m_visual_state;
}

void c_ctrl_statebutton::set_visual_state(int index)
{
    if (index < 0 || index >= VISUAL_COUNT)
        return;
    // The track runs from the colour of the state being left to that of the new one, so
    // m_visual_state may change only after it is built. With normal FFFFFF and selected FF8000 at
    // speed 300, a click on a normal button builds "c: FFFFFF, FF8000, 300". If the old state has
    // no animation, both colours are the target's.
    const state_anim& target = m_anims[index];
    if (target.present)
    {
        const state_anim& current = m_anims[m_visual_state];
        const QNVString& from = current.present ? current.color : target.color;
        char track[256];
        std::snprintf(track, sizeof(track), "c: %s, %s, %d", from.c_str(), target.color.c_str(),
                      target.duration);
        start_animation("", "", "", track);
        m_animating = 1;
        m_animation_start = ctrl_clock_ms(get_services());
    }
    else
        m_animating = 0;
    m_visual_state = index;
    refresh();
}

// ---- look

void c_ctrl_statebutton::refresh()
{
    if (!m_face.is_initialized())
        return;
    m_face.set_color(m_colors[m_button_state]);
    // The order must match the VISUAL_ values, because m_visual_state is the index.
    c_xni_texture* const wanted[VISUAL_COUNT] = {m_texture, m_selected_texture, m_disabled_texture};
    show_face_texture(wanted[m_visual_state]);
    m_face.upload();
}

void c_ctrl_statebutton::set_tint(float red, float green, float blue)
{
    c_control::set_tint(red, green, blue);
    ctrl_color_decal(m_face, NiColorA(red, green, blue, m_colors[m_button_state].a));
}

// ---- time and input

void c_ctrl_statebutton::update(int)
{
    // The caller's elapsed time is replaced by the milliseconds since the last animated state
    // change.
    c_ctrl_button::update(static_cast<int>(ctrl_clock_ms(get_services()) - m_animation_start));
}

void c_ctrl_statebutton::on_notify(c_control* control)
{
    c_control::on_notify(control);
    m_animating = 0;
}

void c_ctrl_statebutton::on_click(c_control* control)
{
    // In the disabled visual state, or while animating, nothing toggles, yet the click still
    // reaches the base handler.
    if (!m_animating)
    {
        if (m_visual_state == VISUAL_NORMAL)
            set_visual_state(VISUAL_SELECTED);
        else if (m_visual_state == VISUAL_SELECTED)
            set_visual_state(VISUAL_NORMAL);
    }
    c_ctrl_button::on_click(control);
}

void c_ctrl_statebutton::on_double_click(c_control* control)
{
    on_click(control);
}
