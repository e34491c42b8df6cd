/*
 * Adds a text label and an icon to the push button. The label is created with the button and
 * becomes its child in init; m_label_adopted records this, because from then on the child list
 * frees it and the destructor must not. load hands the same element to the button, then to the
 * label, and then reads the text colours and the icon. Changes to the colours or the icon end in
 * refresh, and moves and resizes end in place_icon.
 */
#include "libs/client/menus/c_ctrl_labelbutton.h"

#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/ctrl_color.h"
#include "libs/client/menus/ctrl_decals.h"
#include "libs/foundation/markup/QNVMLElement.h"

c_ctrl_labelbutton::c_ctrl_labelbutton(const NiColorA& disabled_text, bool label_fills_button)
    : m_label(new c_ctrl_text)
    , m_label_fills_button(label_fills_button ? 1 : 0)
    , m_text_colors{
          {1.0f, 1.0f, 1.0f, 0.85f}, {1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, disabled_text}
{
}

c_ctrl_labelbutton::~c_ctrl_labelbutton()
{
    release(false);
    if (!m_label_adopted)
        delete m_label;
}

int c_ctrl_labelbutton::init(c_control* parent, int x, int y, int width, int height, int id)
{
    const int result = c_ctrl_button::init(parent, x, y, width, height, id);
    // Child positions are relative to the parent, so 0, 0 with the button's size covers the whole
    // button.
    m_label->init(this, 0, 0, width, height, id);
    m_label_adopted = 1;
    // The label's layer number is one less than the button's: 4 for a button on 5.
    m_label->set_layer(m_layer - 1);
    m_icon.init();
    refresh();
    return result;
}

int c_ctrl_labelbutton::init(c_control* parent)
{
    const int result = c_ctrl_button::init(parent);
    m_label->init(this);
    m_label_adopted = 1;
    m_label->set_layer(m_layer - 1);
    m_icon.init();
    refresh();
    return result;
}

bool c_ctrl_labelbutton::release(bool force)
{
    // If the base refuses, the label and the icon are still in use and must stay as they are.
    if (!c_ctrl_button::release(force))
        return false;
    if (m_label_adopted)
        m_label = nullptr; // freed with the children
    m_icon.release(*this);
    return true;
}

bool c_ctrl_labelbutton::load(QNVMLElement* element, c_sound_manager* sound, c_settings_manager* settings)
{
    if (!c_ctrl_button::load(element, sound, settings))
        return false;
    if (m_label)
    {
        // The label reads the button's own element, so any position or layer it takes from there
        // is overwritten below.
        m_label->load(element, sound, settings);
        m_label->set_position(0, 0);
        if (m_label_fills_button)
            m_label->set_size(m_width, m_height);
        m_label->set_layer(m_layer - 1);
    }
    // An element that gives only some of the colours sets the others to the defaults here, not to
    // their current values. Without the element the colours stay as they are.
    if (const QNVMLElement* colors = element->FindChild("textcolors"))
        set_text_colors(parse_rgba_color(colors->AttributeValue("normal", "000000D7")),
                        parse_rgba_color(colors->AttributeValue("highlight", "000000FF")),
                        parse_rgba_color(colors->AttributeValue("pressed", "000000FF")),
                        parse_rgba_color(colors->AttributeValue("disabled", "000000FF")));
    if (const QNVMLElement* icon = element->FindChild("icon"))
        set_icon(ctrl_pooled_texture(get_services(), icon->AttributeValue("file", QNVString())),
                 icon->AttributeInt("left", 0), icon->AttributeInt("top", 0), icon->AttributeInt("width", 0),
                 icon->AttributeInt("height", 0));
    refresh();
    return true;
}

void c_ctrl_labelbutton::set_icon(c_xni_texture* texture, int left, int top, int width, int height)
{
    m_icon.set(*this, texture, left, top, width, height);
    refresh();
}

void c_ctrl_labelbutton::set_text_colors(const NiColorA& normal, const NiColorA& highlight,
                                         const NiColorA& pressed, const NiColorA& disabled)
{
    m_text_colors[BUTTON_NORMAL] = normal;
    m_text_colors[BUTTON_PRESSED] = pressed;
    m_text_colors[BUTTON_HIGHLIGHT] = highlight;
    m_text_colors[BUTTON_DISABLED] = disabled;
    refresh();
}

void c_ctrl_labelbutton::place_icon()
{
    m_icon.place(*this);
}

void c_ctrl_labelbutton::hide()
{
    // m_shown is read before the base hide gets to change it.
    if (m_shown)
        m_icon.hide(*this);
    c_ctrl_button::hide();
}

void c_ctrl_labelbutton::on_moved()
{
    c_ctrl_button::on_moved();
    // The icon is a member and not a child control, so it has to be placed again after the button.
    place_icon();
}

void c_ctrl_labelbutton::on_resized()
{
    c_ctrl_button::on_resized();
    place_icon();
}
