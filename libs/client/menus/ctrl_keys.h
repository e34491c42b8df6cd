// The key numbers the controls act on (the system's virtual keys), and the line-editing keys
// the typing controls share over their text models.
#pragma once

enum
{
    CTRL_KEY_BACKSPACE = 8,
    CTRL_KEY_ENTER = 13,
    CTRL_KEY_SHIFT = 16,
    CTRL_KEY_ESCAPE = 27,
    CTRL_KEY_PAGE_UP = 33,
    CTRL_KEY_PAGE_DOWN = 34,
    CTRL_KEY_END = 35,
    CTRL_KEY_HOME = 36,
    CTRL_KEY_LEFT = 37,
    CTRL_KEY_UP = 38,
    CTRL_KEY_RIGHT = 39,
    CTRL_KEY_DOWN = 40,
    CTRL_KEY_DELETE = 46
};

enum ctrl_edit_key_result
{
    CTRL_EDIT_NONE,   // not a line-editing key
    CTRL_EDIT_MOVED,  // the cursor moved
    CTRL_EDIT_CHANGED // the text changed
};

// Backspace and Delete take a character out of the model; End, Home, Left and Right move
// its cursor.
template <class Model>
ctrl_edit_key_result ctrl_edit_key(Model& model, int key)
{
    switch (key)
    {
        case CTRL_KEY_BACKSPACE: model.backspace(); return CTRL_EDIT_CHANGED;
        case CTRL_KEY_DELETE: model.delete_forward(); return CTRL_EDIT_CHANGED;
        case CTRL_KEY_END: model.cursor_end(); return CTRL_EDIT_MOVED;
        case CTRL_KEY_HOME: model.cursor_home(); return CTRL_EDIT_MOVED;
        case CTRL_KEY_LEFT: model.cursor_left(); return CTRL_EDIT_MOVED;
        case CTRL_KEY_RIGHT: model.cursor_right(); return CTRL_EDIT_MOVED;
        default: return CTRL_EDIT_NONE;
    }
}
