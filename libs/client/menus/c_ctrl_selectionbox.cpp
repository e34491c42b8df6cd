#include "libs/client/menus/c_ctrl_selectionbox.h"

#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/ctrl_color.h"
#include "libs/client/menus/ctrl_frame_colors.h"
#include "libs/foundation/markup/QNVMLElement.h"

c_ctrl_selectionbox::c_ctrl_selectionbox()
    : m_text(new c_ctrl_text)
{
    name = "c_ctrl_selectionbox";
    set_flags(FLAG_FOCUS_HOLDER | FLAG_TAB_STOP);
}

c_ctrl_selectionbox::~c_ctrl_selectionbox()
{
    release(false);
    if (!m_text_adopted)
        delete m_text;
}

// ---- life cycle

int c_ctrl_selectionbox::init(c_control* parent, int x, int y, int width, int height, int id)
{
    const int result = c_ctrl_panel::init(parent, x, y, width, height, id);
    m_text->init(this, 0, 0, width, height, id);
    m_text->set_layer(m_layer - 1);
    m_text_adopted = 1;
    m_buttons.init(*this);
    m_text->set_align(c_ctrl_text::ALIGN_CENTER, 0, 0);
    place_buttons();
    return result;
}

int c_ctrl_selectionbox::init(c_control* parent)
{
    const int result = c_ctrl_panel::init(parent);
    m_text->init(this);
    m_text->set_layer(m_layer - 1);
    m_text_adopted = 1;
    m_buttons.init_children(*this);
    m_text->set_align(c_ctrl_text::ALIGN_CENTER, 0, 0);
    return result;
}

bool c_ctrl_selectionbox::release(bool force)
{
    if (!c_ctrl_panel::release(force))
        return false;
    if (m_text_adopted)
        m_text = nullptr; // freed with the children
    m_buttons.forget();
    return true;
}

bool c_ctrl_selectionbox::load(QNVMLElement* element, c_sound_manager* sound, c_settings_manager* settings)
{
    if (!element || !m_text || !m_buttons.back() || !m_buttons.forward())
        return false;
    m_buttons.load(element, sound, settings);
    m_text->load(element, sound, settings);
    m_text->set_position(0, 0);
    m_text->set_layer(m_layer - 1);
    if (!c_ctrl_panel::load(element, sound, settings))
        return false;
    if (const QNVMLElement* text = element->FindChild("text"))
        set_text_colors(parse_rgba_color(text->AttributeValue("color", "FFFFFFBF")),
                        parse_rgba_color(text->AttributeValue("focuscolor", "FFFFFFFF")));
    ctrl_load_frame_colors(*this, *element);
    if (const QNVMLElement* textures = element->FindChild("buttons"))
        m_buttons.set_textures(textures->AttributeValue("left", QNVString()),
                               textures->AttributeValue("right", QNVString()));
    return true;
}

// ---- choices

void c_ctrl_selectionbox::show_choice(int index)
{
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
    m_choices.Add(text);
    if (notify)
        on_change(this);
}

void c_ctrl_selectionbox::remove_choice(int index, bool notify)
{
    if (index < 0 || index >= m_choices.Count())
        return;
    m_choices.Delete(index);
    show_choice(-1);
    if (notify)
        on_change(this);
}

void c_ctrl_selectionbox::select_next()
{
    const int count = m_choices.Count();
    if (count == 0)
        return;
    show_choice(m_selected + 1 >= count ? 0 : m_selected + 1);
    on_select(this);
}

void c_ctrl_selectionbox::select_previous()
{
    const int count = m_choices.Count();
    if (count == 0)
        return;
    show_choice(m_selected - 1 < 0 ? count - 1 : m_selected - 1);
    on_select(this);
}

void c_ctrl_selectionbox::select_choice(int index, bool notify)
{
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
    const bool focus = m_has_focus != 0;
    if (m_text)
        m_text->set_text_color(focus ? m_text_focus_color : m_text_color);
    set_background_color(focus ? m_background_focus_color : m_background_color);
    set_border_color(focus ? m_border_focus_color : m_border_color);
}

// ---- input

void c_ctrl_selectionbox::on_click(c_control* control)
{
    switch (m_buttons.step_of(control))
    {
        case ctrl_step_buttons::STEP_BACK: select_previous(); break;
        case ctrl_step_buttons::STEP_FORWARD: select_next(); break;
        case ctrl_step_buttons::STEP_NONE: break;
    }
}

bool c_ctrl_selectionbox::on_key_down(int key)
{
    if (key == KEY_LEFT)
        select_previous();
    else if (key == KEY_RIGHT)
        select_next();
    return true;
}

c_control* c_ctrl_selectionbox::on_focus(bool gained)
{
    c_control::on_focus(gained);
    update_colors();
    on_focus_change(this);
    return this;
}

// ---- geometry

void c_ctrl_selectionbox::place_buttons()
{
    m_buttons.place(*this);
}

void c_ctrl_selectionbox::recalc_screen_rect()
{
    c_ctrl_panel::recalc_screen_rect();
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
    m_buttons.fit(*this);
    place_buttons();
}
