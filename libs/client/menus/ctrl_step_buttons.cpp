/*
 * Creates a pair of square buttons and owns them until they are initialised as children of a
 * control; after that it only refers to them. Loading, texturing, fitting and placing skip a
 * button whose pointer has been cleared. Clicks are turned into directions by comparing ids, which
 * needs no button pointers.
 */
#include "libs/client/menus/ctrl_step_buttons.h"

#include "libs/client/menus/c_ctrl_button.h"
#include "libs/client/menus/ctrl_decals.h"

namespace
{
const int kRepeatInterval = 100;
const int kRepeatDelay = 500;
} // namespace

ctrl_step_buttons::ctrl_step_buttons(axis along, int back_id, int forward_id)
    : m_axis(along)
    , m_back_id(back_id)
    , m_forward_id(forward_id)
    , m_back(new c_ctrl_button)
    , m_forward(new c_ctrl_button)
{
}

ctrl_step_buttons::~ctrl_step_buttons()
{
    // Adopted buttons are freed with the owner's children, so deleting them here as well would
    // free them twice.
    if (!m_adopted)
    {
        delete m_back;
        delete m_forward;
    }
}

int ctrl_step_buttons::side(const c_control& owner) const
{
    // The side is the owner's short dimension in the usual layout: a vertical owner 16 wide and
    // 200 high gives 16.
    return m_axis == VERTICAL ? owner.get_width() : owner.get_height();
}

void ctrl_step_buttons::init(c_control& owner)
{
    const int size = side(owner);
    m_back->init(&owner, 0, 0, size, size, m_back_id);
    m_forward->init(&owner, 0, 0, size, size, m_forward_id);
    m_adopted = true;
}

void ctrl_step_buttons::init_children(c_control& owner)
{
    m_back->init(&owner);
    m_forward->init(&owner);
    m_adopted = true;
}

void ctrl_step_buttons::forget()
{
    // Buttons not yet adopted keep their pointers, because the destructor still has to delete
    // them.
    if (!m_adopted)
        return;
    m_back = nullptr;
    m_forward = nullptr;
}

void ctrl_step_buttons::load(QNVMLElement* element, c_sound_manager* sound, c_settings_manager* settings)
{
    c_ctrl_button* const buttons[2] = {m_back, m_forward};
    const int ids[2] = {m_back_id, m_forward_id};
    for (int i = 0; i < 2; ++i)
        if (buttons[i])
        {
            buttons[i]->load(element, sound, settings);
            buttons[i]->set_auto_repeat(true, kRepeatInterval, kRepeatDelay);
            // Both buttons load from the same element, so the id is set afterwards to keep them
            // distinct for step_of.
            buttons[i]->set_id(ids[i]);
        }
}

void ctrl_step_buttons::set_textures(const QNVString& back_file, const QNVString& forward_file)
{
    if (m_back)
        m_back->set_texture(ctrl_pooled_texture(m_back->get_services(), back_file));
    if (m_forward)
        m_forward->set_texture(ctrl_pooled_texture(m_forward->get_services(), forward_file));
}

void ctrl_step_buttons::fit(const c_control& owner)
{
    const int size = side(owner);
    if (m_back)
        m_back->set_size(size, size);
    if (m_forward)
        m_forward->set_size(size, size);
}

void ctrl_step_buttons::place(const c_control& owner)
{
    if (m_back)
        m_back->set_position(0, 0);
    if (!m_forward)
        return;
    // The far end less one button side: a vertical owner 16 wide and 200 high puts the forward
    // button at y 184.
    if (m_axis == VERTICAL)
        m_forward->set_position(0, owner.get_height() - owner.get_width());
    else
        m_forward->set_position(owner.get_width() - owner.get_height(), 0);
}

ctrl_step_buttons::step ctrl_step_buttons::step_of(const c_control* control) const
{
    if (!control)
        return STEP_NONE;
    if (control->get_id() == m_back_id)
        return STEP_BACK;
    if (control->get_id() == m_forward_id)
        return STEP_FORWARD;
    return STEP_NONE;
}
