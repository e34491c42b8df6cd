// input_error_look: the look of an input field a screen refused (the account panels, the
// friends panel's name to add): its frame turns to the error texture until the field changes
// or the screen opens again.
#pragma once

class c_control;

// The frame of an edit box (any panel kind) in the error look or the normal one; nothing
// for none or another kind of control.
void set_input_error(c_control* field, bool error);
