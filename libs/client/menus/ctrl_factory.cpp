/*
 * Turns the type word of a menu script into a new control object. A table pairs each word with a
 * function that constructs one class, and the lookup walks it from the top until a word matches.
 * Supporting another kind takes its header and one more row.
 */
#include "libs/client/menus/ctrl_factory.h"

#include "libs/client/menus/c_ctrl_button.h"
#include "libs/client/menus/c_ctrl_checkbox.h"
#include "libs/client/menus/c_ctrl_group.h"
#include "libs/client/menus/c_ctrl_image.h"
#include "libs/client/menus/c_ctrl_line.h"
#include "libs/client/menus/c_ctrl_panel.h"
#include "libs/client/menus/c_ctrl_scrollbar.h"
#include "libs/client/menus/c_ctrl_selectionbox.h"
#include "libs/client/menus/c_ctrl_statebutton.h"
#include "libs/client/menus/c_ctrl_tabbutton.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/c_ctrl_textbutton.h"
#include "libs/client/menus/c_ctrl_editbox.h"
#include "libs/client/menus/c_ctrl_led.h"
#include "libs/client/menus/c_ctrl_progress.h"
#include "libs/client/menus/c_ctrl_stats.h"
#include "libs/client/menus/c_ctrl_memobox.h"
#include "libs/client/menus/c_ctrl_listview.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/menus/c_ctrl_rtftext.h"
#include "libs/client/menus/c_ctrl_trackbar.h"
#include "libs/client/menus/c_ctrl_wipe.h"
#include "libs/client/menus/c_ctrl_model.h"

namespace
{
// One instance per control class gives every constructor call the same signature, so that plain
// function pointers can sit in the table. Kind must derive from c_control and have a constructor
// that needs no arguments.
template <class Kind>
c_control* make()
{
    return new Kind;
}

// A row of the table: the script's word and the function that makes its control.
struct ctrl_kind
{
    const char* type;
    c_control* (*create)();
};

// In the order the types are compared.
const ctrl_kind kKinds[] = {
    {"panel", &make<c_ctrl_panel>},
    {"text", &make<c_ctrl_text>},
    {"image", &make<c_ctrl_image>},
    {"line", &make<c_ctrl_line>},
    {"group", &make<c_ctrl_group>},
    {"button", &make<c_ctrl_button>},
    {"textbutton", &make<c_ctrl_textbutton>},
    {"checkbox", &make<c_ctrl_checkbox>},
    {"statebutton", &make<c_ctrl_statebutton>},
    {"tabbutton", &make<c_ctrl_tabbutton>},
    {"scrollbar", &make<c_ctrl_scrollbar>},
    {"selectionbox", &make<c_ctrl_selectionbox>},
    {"editbox", &make<c_ctrl_editbox>},
    {"led", &make<c_ctrl_led>},
    {"progress", &make<c_ctrl_progress>},
    {"stats", &make<c_ctrl_stats>},
    {"memobox", &make<c_ctrl_memobox>},
    {"listview", &make<c_ctrl_listview>},
    {"textbox", &make<c_ctrl_textbox>},
    {"rtftext", &make<c_ctrl_rtftext>},
    {"trackbar", &make<c_ctrl_trackbar>},
    {"wipe", &make<c_ctrl_wipe>},
    {"model", &make<c_ctrl_model>},
};
} // namespace

c_control* ctrl_create_control(const QNVString& type)
{
    // The whole word is compared, so "TextBox" passes over "text" and stops at "textbox". The
    // object is only constructed here; the caller owns it and still has to init it.
    for (const ctrl_kind& kind : kKinds)
        if (type.CompareNoCase(kind.type) == 0)
            return kind.create();
    // An unknown or empty type ends here, so callers must check for null.
    return nullptr;
}
