/*
 * Turns "tactic" elements into heap objects held by an untyped list, and looks them up by index or
 * name. A tactic joins the list only after all its positions have been checked, so readers never
 * meet a half-filled one. Pointers handed out belong to the table and end with the next clear or
 * load.
 */
#include "libs/gamedata/tactics/c_tactics_table.h"

#include "libs/foundation/markup/QNVMLElement.h"

#include <memory>

namespace
{

// The list stores void pointers, so the cast back to c_tactic is what makes delete run the right
// destructor.
void FreeTactic(void** aSlot)
{
    delete static_cast<c_tactic*>(*aSlot);
    *aSlot = nullptr;
}

} // namespace

c_tactic::c_tactic()
    : id(-1)
    , positions()
{
}

c_tactics_table::c_tactics_table()
    : m_tactics(FreeTactic)
{
}

c_tactics_table::~c_tactics_table()
{
    clear();
}

void c_tactics_table::clear()
{
    m_tactics.Clear();
}

bool c_tactics_table::load(const QNVMLElement* tactics)
{
    clear();
    if (!tactics)
        return false;
    // NextChild moves the index on with each call, and -1 makes it start before the first child.
    int index = -1;
    while (const QNVMLElement* element = tactics->NextChild("tactic", index))
    {
        if (!read_tactic(element))
            return false;
    }
    return count() > 0;
}

bool c_tactics_table::read_tactic(const QNVMLElement* element)
{
    // With exactly 11 children, and each id in 0 to 10 accepted once, all 11 places must be
    // filled. Ids 0 to 9 plus a second 9 fail at seen[9].
    if (element->CountChildren("position") != c_tactic::position_count)
        return false;
    // Frees the tactic on an early return, until release passes it to the list.
    std::unique_ptr<c_tactic> tactic(new c_tactic);
    tactic->name = element->AttributeValue("name", "ERROR");
    tactic->id = element->AttributeInt("id", -1);
    bool seen[c_tactic::position_count] = {};
    int child = -1;
    while (const QNVMLElement* position = element->NextChild("position", child))
    {
        const int at = position->AttributeInt("id", -1);
        // Each index once, so that no position is left without its values.
        if (at < 0 || at >= c_tactic::position_count || seen[at])
            return false;
        seen[at] = true;
        c_tactic_position& place = tactic->positions[at];
        place.x = position->AttributeFloat("x", 0.0f);
        place.y = position->AttributeFloat("y", 0.0f);
        place.type = position->AttributeValue("type", "D")[0];
    }
    m_tactics.Add(tactic.release());
    return true;
}

const c_tactic* c_tactics_table::get(int index) const
{
    if (index < 0 || index >= m_tactics.Count())
        return nullptr;
    return static_cast<const c_tactic*>(m_tactics.Get(index));
}

int c_tactics_table::find_by_name(const QNVString& name) const
{
    const QNVString wanted = name.ToUpper();
    for (int i = 0; i < m_tactics.Count(); ++i)
    {
        if (get(i)->name.ToUpper() == wanted)
            return i;
    }
    return -1;
}
