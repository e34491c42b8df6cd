// The controls a script links to another by id ("scrollbar:id", "button:id", ...): they are
// looked up in the control's window, so they must come earlier in the script.
#pragma once

class QNVMLElement;
class c_control;
class c_ctrl_scrollbar;

// The window's control with the id the attribute gives; none for -1, a missing attribute, an
// unknown id or a control outside a window.
c_control* ctrl_linked_control(const c_control& owner, const QNVMLElement& element, const char* attribute);
// The same through "scrollbar:id", when that control is a scroll bar.
c_ctrl_scrollbar* ctrl_linked_scrollbar(const c_control& owner, const QNVMLElement& element);

// A linked scroll bar made empty (range 0..0), reporting its moves to the listener, with no
// style flags.
void ctrl_listen_to_scrollbar(c_ctrl_scrollbar& scrollbar, c_control& listener);
// The scroll bar (when there is one) over rows 0..rows with a page of visible rows, at the
// first visible row, without a notification.
void ctrl_show_rows(c_ctrl_scrollbar* scrollbar, int rows, int visible, int first);
