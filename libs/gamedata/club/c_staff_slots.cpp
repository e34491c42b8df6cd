/*
 * Turns the club's slot codes and staff item texts into card entries, and writes the coach slots
 * back as a code. Slots read one pair of hexadecimal digits each, look up a non-zero ID in the
 * card database and own the entry they allocate. Coach slots also keep the last stored code: a
 * swap changes the order without storing it, and until store_code runs or the order is swapped
 * back, set_slot and clear_slot refuse to work. Doctors and trainers share one list class, whose
 * kind picks both the database lookup and the item type it creates.
 */
#include "libs/gamedata/club/c_staff_slots.h"

#include "libs/gamedata/cards/ClubCardDefs.h"
#include "libs/gamedata/cards/SoccerDatabase.h"
#include "libs/gamedata/cards/StaffCardDefs.h"
#include "libs/gamedata/cards/find_key_value.h"
#include "libs/gamedata/club/club_card_codes.h"

#include "libs/foundation/text/QNVStringList.h"

namespace
{

// Handed to QNVList as its free function. Empty slots are stored as null, which delete accepts.
void FreeEntry(void** aSlot)
{
    delete static_cast<c_card_slot_entry*>(*aSlot);
    *aSlot = nullptr;
}

// The cast must name the pointer type that c_staff_list adds to its list, as the list itself only
// knows void pointers.
void FreeItem(void** aSlot)
{
    delete static_cast<c_staff_item*>(*aSlot);
    *aSlot = nullptr;
}

} // namespace

// ---- coach slots ----

c_coach_slots::c_coach_slots()
    : m_slots{nullptr, nullptr, nullptr}
{
    // Three empty slots give "000000". Without this the new object would count as changed and
    // set_slot would refuse the first card.
    m_stored_code = build_code();
}

c_coach_slots::~c_coach_slots()
{
    for (c_card_slot_entry*& slot : m_slots)
    {
        delete slot;
        slot = nullptr;
    }
}

bool c_coach_slots::parse_code(const QNVString& code, const SoccerDatabase* database)
{
    clear_all();
    // A short code is filled up, so "0A" becomes "0A0000" and reads as the IDs 10, 0 and 0.
    const QNVString padded = club_code_padded(code, kSlots);
    for (int i = 0; i < kSlots; ++i)
    {
        const int id = club_code_pair(padded, i);
        const CoachCardDef* card = (id != 0 && database) ? database->GetCoachCard(id) : nullptr;
        if (card)
        {
            delete m_slots[i];
            m_slots[i] = new c_card_slot_entry{card, card->ID, i};
        }
    }
    // The saved code is rebuilt from the slots, not copied from the text, so is_changed is false
    // on return even where an ID had no card.
    store_code();
    return true;
}

// The position in the code is the slot index, so empty slots must be written too: card 10, no card
// and card 31 give "0A001F".
void club_code_append_slots(QNVString& code, const c_card_slot_entry* const* slots, int count)
{
    for (int i = 0; i < count; ++i)
        club_code_append(code, slots[i] ? slots[i]->card_id : 0);
}

QNVString c_coach_slots::build_code() const
{
    QNVString code;
    club_code_append_slots(code, m_slots, kSlots);
    return code;
}

// An index out of range gives null, just like an empty slot. The entry stays owned by this object
// and is deleted when its slot is set or cleared.
const c_card_slot_entry* c_coach_slots::get_slot(int i) const
{
    return (i >= 0 && i < kSlots) ? m_slots[i] : nullptr;
}

// Refused while a swap is unsaved, because the store_code at the end would save the swapped order
// along with the new card.
bool c_coach_slots::set_slot(int i, const CoachCardDef* card)
{
    if (i < 0 || i >= kSlots || !card || is_changed())
        return false;
    // Checked before the old entry is deleted, so a refused card leaves the slot as it was.
    if (!club_code_accepts(card->ID, "c_coach_slots::set_slot"))
        return false;
    delete m_slots[i];
    m_slots[i] = new c_card_slot_entry{card, card->ID, i};
    store_code();
    return true;
}

// Follows the same rule as set_slot for an unsaved swap. Clearing a slot that is already empty
// succeeds.
bool c_coach_slots::clear_slot(int i)
{
    if (i < 0 || i >= kSlots || is_changed())
        return false;
    delete m_slots[i];
    m_slots[i] = nullptr;
    store_code();
    return true;
}

// Exchanges the entries but leaves the stored code alone, which is what makes is_changed true.
// With "0A001F" stored, swapping slots 0 and 2 builds "1F000A"; swapping them again restores the
// match. Exchanging two empty slots changes nothing.
void c_coach_slots::swap_slots(int a, int b)
{
    if (a < 0 || a >= kSlots || b < 0 || b >= kSlots)
        return;
    c_card_slot_entry* held = m_slots[a];
    m_slots[a] = m_slots[b];
    m_slots[b] = held;
}

void c_coach_slots::clear_all()
{
    for (int i = 0; i < kSlots; ++i)
        clear_slot(i);
    store_code();
}

// While a swap is unsaved no card counts as free. Otherwise cards are compared by address, so the
// caller must pass the definition object the slots were filled with, not a copy.
bool c_coach_slots::is_free(const CoachCardDef* card) const
{
    if (is_changed())
        return false;
    for (const c_card_slot_entry* slot : m_slots)
    {
        if (slot && slot->card == card)
            return false;
    }
    return true;
}

// ---- food-and-drinks, fan-shop and sponsor slots ----

c_card_slots::c_card_slots(int slots)
    : m_slot_total(slots)
    , m_slots(FreeEntry)
{
    // One null per slot makes the count equal the number of slots from the start, so set_sponsor
    // can put an entry at its index before any code was parsed.
    for (int i = 0; i < slots; ++i)
        m_slots.Add(nullptr);
}

c_card_slots::~c_card_slots()
{
    m_slots.Clear();
}

// Adds exactly one element per slot, null where the pair is 0 or the card is unknown, so that the
// list position remains the slot number. The slot index is recorded only when indexed is set, and
// is 0 otherwise.
void c_card_slots::parse(const QNVString& code, const SoccerDatabase* database, int kind, bool indexed)
{
    m_slots.Clear();
    const QNVString padded = club_code_padded(code, m_slot_total);
    for (int i = 0; i < m_slot_total; ++i)
    {
        const int id = club_code_pair(padded, i);
        const BasicCardDef* card = (id != 0 && database) ? database->GetCard(kind, id) : nullptr;
        m_slots.Add(card ? new c_card_slot_entry{card, card->ID, indexed ? i : 0} : nullptr);
    }
}

bool c_card_slots::parse_fooddrinks(const QNVString& code, const SoccerDatabase* database)
{
    parse(code, database, SoccerDatabase::kFoodDrinks, false);
    return true;
}

bool c_card_slots::parse_fanshops(const QNVString& code, const SoccerDatabase* database)
{
    parse(code, database, SoccerDatabase::kFanshop, false);
    return true;
}

bool c_card_slots::parse_sponsors(const QNVString& code, const SoccerDatabase* database)
{
    parse(code, database, SoccerDatabase::kSponsor, true);
    return true;
}

// The element is set to null, not removed, so the later slots keep their positions and the count
// stays the same.
void c_card_slots::clear_slot(int i)
{
    if (i < 0 || i >= m_slots.Count())
        return;
    m_slots.Put(i, nullptr); // frees the entry
}

void c_card_slots::clear_all()
{
    for (int i = 0; i < m_slots.Count(); ++i)
        clear_slot(i);
}

// Both limits apply: the fixed four sponsor slots and the size this object was built with. The ID
// is checked before the old entry is freed, so a refusal changes nothing.
bool c_card_slots::set_sponsor(int i, const SponsorCardDef* card)
{
    if (i < 0 || i >= 4 || i >= m_slots.Count() || !card)
        return false;
    if (!club_code_accepts(card->ID, "c_card_slots::set_sponsor"))
        return false;
    clear_slot(i);
    m_slots.Put(i, new c_card_slot_entry{card, card->ID, i});
    return true;
}

bool c_card_slots::holds_no_card(const BasicCardDef* card) const
{
    for (int i = 0; i < m_slots.Count(); ++i)
    {
        const c_card_slot_entry* entry = get(i);
        if (entry && entry->card == card)
            return false;
    }
    return true;
}

// ---- doctor and trainer items ----

const DoctorCardDef* c_doctor_item::doctor_card() const
{
    // The header only forward-declares the card types, so the cast needs their definitions from
    // here. It holds only if the item was given a doctor card.
    return static_cast<const DoctorCardDef*>(card);
}

const TrainerCardDef* c_trainer_item::trainer_card() const
{
    return static_cast<const TrainerCardDef*>(card);
}

c_staff_list::c_staff_list(int kind)
    : m_kind(kind)
    , m_items(FreeItem)
{
}

c_staff_list::~c_staff_list()
{
    clear();
}

// The type made here must match the casts in c_doctor_list and c_trainer_list. Every kind other
// than doctor yields a trainer item.
c_staff_item* c_staff_list::new_item() const
{
    if (m_kind == SoccerDatabase::kDoctor)
        return new c_doctor_item();
    return new c_trainer_item();
}

// An empty text is a valid empty list. For doctors, "12:5:1:0:3:2" makes item 12 with doctor card
// 5, progress 1 and 0, and 3 and 2 uses.
bool c_staff_list::parse(const QNVString& text, const SoccerDatabase* database)
{
    clear();
    if (text.IsEmpty())
        return true;
    QNVStringList entries;
    entries.Split(text, ',');
    for (int e = 0; e < entries.Count(); ++e)
    {
        QNVStringList fields;
        fields.Split(entries.Key(e), ':');
        if (fields.Count() != 6)
            return false;
        const int item_id = fields.Key(0).ToInt(0);
        const int card_id = fields.Key(1).ToInt(0);
        const BasicCardDef* card = (database && card_id != 0) ? database->GetCard(m_kind, card_id) : nullptr;
        // Checked before the item is allocated, so an early return leaves nothing to free.
        if (item_id == 0 || !card)
            return false;
        c_staff_item* item = new_item();
        item->card = card;
        item->card_id = card->ID;
        item->item_id = item_id;
        item->progress_a = fields.Key(2).ToInt(0);
        item->progress_b = fields.Key(3).ToInt(0);
        item->uses_a = fields.Key(4).ToInt(0);
        item->uses_b = fields.Key(5).ToInt(0);
        m_items.Add(item);
    }
    return true;
}

// The card must be of this list's kind, since it is stored without a check and later cast to that
// kind's card type.
bool c_staff_list::add_item(const BasicCardDef* card, const QNVString& reply)
{
    if (!card)
        return false;
    QNVStringList lines;
    lines.Split(reply, ';');
    // The default of 1 makes a reply without a readable error value count as failed.
    if (find_key_value(lines, "error").ToInt(1) != 0)
        return false;
    const int id = find_key_value(lines, "id").ToInt(0);
    if (id <= 0)
        return false;
    c_staff_item* item = new_item();
    item->card = card;
    item->card_id = card->ID;
    item->item_id = id;
    item->progress_a = item->progress_b = item->uses_a = item->uses_b = 0;
    m_items.Add(item);
    return true;
}

// Returns the first match. The list keeps ownership, so the pointer must not be used after the
// item is removed or the list is cleared or parsed again.
c_staff_item* c_staff_list::find_by_number(int item_id) const
{
    for (int i = 0; i < m_items.Count(); ++i)
    {
        if (item_at(i)->item_id == item_id)
            return item_at(i);
    }
    return nullptr;
}

void c_staff_list::remove_at(int i)
{
    if (i >= 0 && i < m_items.Count())
        m_items.Delete(i);
}

bool c_staff_list::holds_no_card(const BasicCardDef* card) const
{
    for (int i = 0; i < m_items.Count(); ++i)
    {
        if (item_at(i)->card == card)
            return false;
    }
    return true;
}

void c_staff_list::clear()
{
    m_items.Clear();
}

c_doctor_list::c_doctor_list()
    : c_staff_list(SoccerDatabase::kDoctor)
{
}

c_trainer_list::c_trainer_list()
    : c_staff_list(SoccerDatabase::kTrainer)
{
}
