/*
 * Turns the base button into a tab by adding a label, an icon and a selected flag. The setters and
 * load store textures, colours and flags; refresh then derives label colour, face colour, trim and
 * texture from the button state and the selected flag. refresh may run before init, because it
 * stops early while the face is not initialized. init makes the label a child of the button, and
 * that decides who deletes it.
 */
#include "Sources/Client/Engines/Menus/c_ctrl_tabbutton.h"

#include "Sources/Client/Engines/Menus/c_ctrl_text.h"
#include "Sources/Client/Engines/Menus/ctrl_color.h"
#include "Sources/Client/Engines/Menus/ctrl_decals.h"
#include "foundation/markup/QNVMLElement.h"

c_ctrl_tabbutton::c_ctrl_tabbutton()
    : m_label(new c_ctrl_text)
    , m_text_colors{{1.0f, 1.0f, 1.0f, 0.85f},
                    {1.0f, 1.0f, 1.0f, 1.0f},
                    {1.0f, 1.0f, 1.0f, 1.0f},
                    {1.0f, 1.0f, 1.0f, 1.0f}}
{
    name = "c_ctrl_tabbutton";
}

c_ctrl_tabbutton::~c_ctrl_tabbutton()
{
    release(false);
    // Until init the label belongs to this object alone. Afterwards it goes with the children, and
    // deleting it here too would free it twice.
    if (!m_label_adopted)
        delete m_label;
}

int c_ctrl_tabbutton::init(c_control* parent, int x, int y, int width, int height, int id)
{
    const int result = c_ctrl_button::init(parent, x, y, width, height, id);
    m_label->init(this, 0, 0, width, height, id);
    m_label_adopted = 1;
    m_label->set_layer(m_layer - 1);
    m_icon.init();
    refresh();
    return result;
}

int c_ctrl_tabbutton::init(c_control* parent)
{
    const int result = c_ctrl_button::init(parent);
    m_label->init(this);
    m_label_adopted = 1;
    m_label->set_layer(m_layer - 1);
    m_icon.init();
    refresh();
    return result;
}

bool c_ctrl_tabbutton::release(bool force)
{
    // When the base class refuses, label and icon are left as they are.
    if (!c_ctrl_button::release(force))
        return false;
    if (m_label_adopted)
        m_label = nullptr; // freed with the children
    m_icon.release(*this);
    return true;
}

bool c_ctrl_tabbutton::load(QNVMLElement* element, c_sound_manager* sound, c_settings_manager* settings)
{
    if (!c_ctrl_button::load(element, sound, settings))
        return false;
    // The label is null once a release has freed it with the children.
    if (m_label)
    {
        m_label->load(element, sound, settings);
        // The label has just read the button's own element, so its place, size and layer are set
        // again to cover the button from its corner.
        m_label->set_position(0, 0);
        m_label->set_size(m_width, m_height);
        m_label->set_layer(m_layer - 1);
    }
    set_place(element->AttributeValue("place", "TOP"));
    if (const QNVMLElement* textures = element->FindChild("textures"))
        set_textures(textures->AttributeValue("normal", QNVString()),
                     textures->AttributeValue("pressed", QNVString()),
                     textures->AttributeValue("disabled", QNVString()));
    if (const QNVMLElement* colors = element->FindChild("textcolors"))
        set_text_colors(parse_rgba_color(colors->AttributeValue("normal", "000000D7")),
                        parse_rgba_color(colors->AttributeValue("highlight", "000000FF")),
                        parse_rgba_color(colors->AttributeValue("pressed", "000000FF")),
                        parse_rgba_color(colors->AttributeValue("disabled", "000000FF")));
    if (const QNVMLElement* icon = element->FindChild("icon"))
        set_icon(ctrl_pooled_texture(icon->AttributeValue("file", QNVString())),
                 icon->AttributeInt("left", 0), icon->AttributeInt("top", 0), icon->AttributeInt("width", 0),
                 icon->AttributeInt("height", 0));
    if (const QNVMLElement* states = element->FindChild("states"))
        set_selected(states->AttributeInt("selected", 0) != 0);
    // Still needed after the setters: set_place does not refresh, and an element without child
    // elements calls none of the optional ones.
    refresh();
    return true;
}

void c_ctrl_tabbutton::set_textures(const QNVString& normal, const QNVString& pressed,
                                    const QNVString& disabled)
{
    // An empty name keeps the texture already set, so one picture can be changed without naming
    // the others.
    if (!normal.IsEmpty())
        m_texture = ctrl_pooled_texture(normal);
    if (!pressed.IsEmpty())
        m_pressed_texture = ctrl_pooled_texture(pressed);
    if (!disabled.IsEmpty())
        m_disabled_texture = ctrl_pooled_texture(disabled);
    refresh();
}

void c_ctrl_tabbutton::set_icon(c_xni_texture* texture, int left, int top, int width, int height)
{
    m_icon.set(*this, texture, left, top, width, height);
    refresh();
}

void c_ctrl_tabbutton::set_text_colors(const NiColorA& normal, const NiColorA& highlight,
                                       const NiColorA& pressed, const NiColorA& disabled)
{
    // The slots follow the button state constants, not the parameter order, because refresh uses
    // m_button_state as the index.
    m_text_colors[BUTTON_NORMAL] = normal;
    m_text_colors[BUTTON_PRESSED] = pressed;
    m_text_colors[BUTTON_HIGHLIGHT] = highlight;
    m_text_colors[BUTTON_DISABLED] = disabled;
    refresh();
}

void c_ctrl_tabbutton::set_selected(bool selected)
{
    m_selected = selected ? 1 : 0;
    // Deselecting switches the sounds on again, whatever they were set to before.
    m_sounds_on = selected ? 0 : 1;
    refresh();
}

void c_ctrl_tabbutton::set_place(const QNVString& place)
{
    // There is no refresh here, so a new place changes the trim only when refresh next runs.
    m_place = place == "TOP" ? PLACE_TOP : PLACE_OTHER;
}

void c_ctrl_tabbutton::place_icon()
{
    m_icon.place(*this);
}

// ---- look

void c_ctrl_tabbutton::refresh()
{
    c_xni_texture* texture = m_texture;
    int trim = 3;
    int text_index = m_button_state;
    int face_index = BUTTON_NORMAL;
    // Disabled wins over selected, and selected wins over highlight and press. An unselected tab
    // under the mouse changes only its text and icon colour; face colour, texture and trim stay
    // those of the normal state.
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
        // Cuts the same count from the texture, taken as 64 rows, and from the pixel height, so
        // the picture is not squeezed. Trim 3 ends at 61/64 = 0.953125; the selected tab's trim 1
        // ends at 63/64 and leaves it two pixels taller than a normal one.
        m_face.set_texture_rect(0.0f, 0.0f, 1.0f, 1.0f - static_cast<float>(trim) / 64.0f);
        m_face.set_size(m_pixel_width, m_pixel_height - trim);
    }
    else
    {
        // The trim is ignored here: the values are 1/64 and 63/64, and the height loses two pixels
        // in every state.
        m_face.set_texture_rect(0.0f, 0.015625f, 1.0f, 0.984375f);
        m_face.set_size(m_pixel_width, m_pixel_height - 2);
    }
    show_face_texture(texture);
    m_icon.color(m_text_colors[text_index]);
    m_face.upload();
}

void c_ctrl_tabbutton::show()
{
    // Without this test a repeated call would show the icon again, and an invisible tab would show
    // its icon alone.
    if (m_shown || !m_visible)
        return;
    c_ctrl_button::show();
    m_icon.show(*this, m_layer);
}

void c_ctrl_tabbutton::hide()
{
    // The flag is read before the base class hides the button, while it still tells whether the
    // icon is up.
    if (m_shown)
        m_icon.hide(*this);
    c_ctrl_button::hide();
}

// ---- input and geometry

void c_ctrl_tabbutton::on_mouse_leave(c_control* control, int x, int y)
{
    // A disabled tab returns here, so the mouse leaving cannot set its state back to normal.
    if (!m_enabled || m_button_state == BUTTON_NORMAL)
        return;
    c_ctrl_button::on_mouse_leave(control, x, y);
    m_button_state = BUTTON_NORMAL;
    refresh();
}

void c_ctrl_tabbutton::on_moved()
{
    c_ctrl_button::on_moved();
    place_icon();
}

void c_ctrl_tabbutton::on_resized()
{
    c_ctrl_button::on_resized();
    place_icon();
}
