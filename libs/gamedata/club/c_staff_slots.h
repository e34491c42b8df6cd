// The club's staff and building slots: three coach slots (with an accept/undo state),
// the food-and-drinks, fan-shop and sponsor slots, and the doctor and trainer items with
// their running counters.
#pragma once

#include "libs/foundation/containers/QNVList.h"
#include "libs/foundation/text/QNVString.h"

class BasicCardDef;
class CoachCardDef;
class DoctorCardDef;
class SoccerDatabase;
class SponsorCardDef;
class TrainerCardDef;

// A filled slot: the card, its ID and (sponsor slots) the slot index.
struct c_card_slot_entry
{
    const BasicCardDef* card;
    int card_id;
    int slot_index;
};

// Appends one code pair per slot: its card ID, 0 for an empty slot.
void club_code_append_slots(QNVString& code, const c_card_slot_entry* const* slots, int count);

class c_coach_slots
{
public:
    static const int kSlots = 3;

    c_coach_slots();
    ~c_coach_slots();
    c_coach_slots(const c_coach_slots&) = delete;
    c_coach_slots& operator=(const c_coach_slots&) = delete;

    bool parse_code(const QNVString& code, const SoccerDatabase* database);
    bool reparse(const QNVString& code, const SoccerDatabase* database) { return parse_code(code, database); }
    QNVString build_code() const;
    QNVString get_code() const { return build_code(); }

    const c_card_slot_entry* get_slot(int i) const;
    int slot_count() const { return kSlots; }
    bool set_slot(int i, const CoachCardDef* card);
    bool clear_slot(int i);
    void swap_slots(int a, int b);

    bool is_changed() const { return m_stored_code != build_code(); }
    // The code last read or stored: the order the server holds.
    const QNVString& saved_code() const { return m_stored_code; }
    void store_code() { m_stored_code = build_code(); }
    void clear_all();
    bool is_free(const CoachCardDef* card) const;

private:
    QNVString m_stored_code;
    c_card_slot_entry* m_slots[kSlots];
};

// Food-and-drinks (3), fan-shop (3) or sponsor (4) slots.
class c_card_slots
{
public:
    explicit c_card_slots(int slots);
    ~c_card_slots();
    c_card_slots(const c_card_slots&) = delete;
    c_card_slots& operator=(const c_card_slots&) = delete;

    bool parse_fooddrinks(const QNVString& code, const SoccerDatabase* database);
    bool parse_fanshops(const QNVString& code, const SoccerDatabase* database);
    bool parse_sponsors(const QNVString& code, const SoccerDatabase* database);

    void clear_slot(int i);
    void clear_all();
    bool set_sponsor(int i, const SponsorCardDef* card);
    bool holds_no_card(const BasicCardDef* card) const;

    int count() const { return m_slots.Count(); }
    const c_card_slot_entry* get(int i) const
    {
        return static_cast<const c_card_slot_entry*>(m_slots.Get(i));
    }

private:
    // Empties the list and appends the slots read from the code.
    void parse(const QNVString& code, const SoccerDatabase* database, int kind, bool indexed);

    int m_slot_total;
    QNVList m_slots; // owned c_card_slot_entry or none per slot
};

// A doctor or trainer item. Doctor: A boost, B injury; trainer: A form, B XP.
class c_staff_item
{
public:
    const BasicCardDef* card;
    int card_id;
    int item_id;
    int progress_a;
    int progress_b;
    int uses_a;
    int uses_b;
};

class c_doctor_item : public c_staff_item
{
public:
    const DoctorCardDef* doctor_card() const;
    int& boost_progress() { return progress_a; }
    int& injury_progress() { return progress_b; }
    int& boost_uses_left() { return uses_a; }
    int& injury_uses_left() { return uses_b; }
};

class c_trainer_item : public c_staff_item
{
public:
    const TrainerCardDef* trainer_card() const;
    int& form_progress() { return progress_a; }
    int& xp_progress() { return progress_b; }
    int& form_uses_left() { return uses_a; }
    int& xp_uses_left() { return uses_b; }
};

// The items of one staff kind (doctors or trainers), owned.
class c_staff_list
{
public:
    explicit c_staff_list(int kind);
    ~c_staff_list();
    c_staff_list(const c_staff_list&) = delete;
    c_staff_list& operator=(const c_staff_list&) = delete;

    // Entries "id:card:progressA:progressB:usesA:usesB" separated by ","; the first
    // rejected entry ends with false, the items before it stay.
    bool parse(const QNVString& text, const SoccerDatabase* database);
    // A bought item from a request reply ("error=0;id=<n>").
    bool add_item(const BasicCardDef* card, const QNVString& reply);
    c_staff_item* find_by_number(int item_id) const;
    void remove_at(int i);
    bool holds_no_card(const BasicCardDef* card) const;
    void clear();

    int count() const { return m_items.Count(); }

protected:
    c_staff_item* item_at(int i) const { return static_cast<c_staff_item*>(m_items.Get(i)); }

private:
    c_staff_item* new_item() const;

    int m_kind;
    QNVList m_items;
};

class c_doctor_list : public c_staff_list
{
public:
    c_doctor_list();
    c_doctor_item* get(int i) const { return static_cast<c_doctor_item*>(item_at(i)); }
    c_doctor_item* find(int item_id) const { return static_cast<c_doctor_item*>(find_by_number(item_id)); }
};

class c_trainer_list : public c_staff_list
{
public:
    c_trainer_list();
    c_trainer_item* get(int i) const { return static_cast<c_trainer_item*>(item_at(i)); }
    c_trainer_item* find(int item_id) const { return static_cast<c_trainer_item*>(find_by_number(item_id)); }
};
