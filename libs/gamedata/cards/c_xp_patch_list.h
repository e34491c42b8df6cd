// c_xp_patch_list: the item options offered when the user picks an item to use on a squad
// player: one for the doctor items, one for the trainer items and one per trainer XP patch.
#pragma once

#include "libs/foundation/containers/QNVList.h"

class XPPatchDef;
class c_doctor_item;
class c_trainer_item;

struct c_xp_patch_option
{
    enum
    {
        kTrainer = 0,
        kDoctor = 1,
        kXPPatch = 2
    };

    int kind;
    int count; // uses available
    unsigned char usable;
    const XPPatchDef* xp_patch;   // XP-patch options only
    c_trainer_item* trainer_item; // trainer and XP-patch options
    c_doctor_item* doctor_item;   // doctor options only
};

class c_xp_patch_list
{
public:
    c_xp_patch_list();
    ~c_xp_patch_list();
    c_xp_patch_list(const c_xp_patch_list&) = delete;
    c_xp_patch_list& operator=(const c_xp_patch_list&) = delete;

    void add_trainer_option(bool usable, int count, c_trainer_item* item);
    void add_doctor_option(bool usable, int count, c_doctor_item* item);
    // The option's count is the trainer item's XP uses left, given by the club record.
    void add_xp_patch_option(const XPPatchDef* patch, bool usable, c_trainer_item* item, int xp_uses_left);
    void clear();

    int count() const { return m_options.Count(); }
    const c_xp_patch_option* get(int index) const; // none outside the list

private:
    void add(int kind, int count, bool usable, const XPPatchDef* patch, c_trainer_item* trainer,
             c_doctor_item* doctor);

    QNVList m_options; // owned c_xp_patch_option
};
