// account_input_look: the look of an input field the account panels refused: its frame
// turns to the error texture until the field changes or the panel opens again.
#pragma once

class c_control;

// The frame of an edit box (any panel kind) in the error look or the normal one; nothing
// for none or another kind of control.
void set_input_error(c_control* field, bool error);
