/*
 * Builds the list of options a player can be offered when using an item, and owns every entry in
 * it. The three public add functions pass through add(), which puts one new option on the heap
 * with the pointers its kind does not use left null. The list frees its entries through
 * FreeOption, so a pointer from get() must not be kept past clear() or the list's end.
 */
#include "libs/gamedata/cards/c_xp_patch_list.h"

namespace
{

void FreeOption(void** aSlot)
{
    // The cast back to the real type is needed because deleting through a void pointer is
    // undefined.
    delete static_cast<c_xp_patch_option*>(*aSlot);
    *aSlot = nullptr;
}

} // namespace

c_xp_patch_list::c_xp_patch_list()
    : m_options(FreeOption)
{
}

c_xp_patch_list::~c_xp_patch_list()
{
    clear();
}

void c_xp_patch_list::add(int kind, int count, bool usable, const XPPatchDef* patch, c_trainer_item* trainer,
                          c_doctor_item* doctor)
{
    m_options.Add(new c_xp_patch_option{kind, count, static_cast<unsigned char>(usable ? 1 : 0), patch,
                                        trainer, doctor});
}

void c_xp_patch_list::add_trainer_option(bool usable, int count, c_trainer_item* item)
{
    add(c_xp_patch_option::kTrainer, count, usable, nullptr, item, nullptr);
}

void c_xp_patch_list::add_doctor_option(bool usable, int count, c_doctor_item* item)
{
    add(c_xp_patch_option::kDoctor, count, usable, nullptr, nullptr, item);
}

void c_xp_patch_list::add_xp_patch_option(const XPPatchDef* patch, bool usable, c_trainer_item* item,
                                          int xp_uses_left)
{
    add(c_xp_patch_option::kXPPatch, xp_uses_left, usable, patch, item, nullptr);
}

void c_xp_patch_list::clear()
{
    m_options.Clear();
}

const c_xp_patch_option* c_xp_patch_list::get(int index) const
{
    if (index < 0 || index >= m_options.Count())
        return nullptr;
    return static_cast<const c_xp_patch_option*>(m_options.Get(index));
}
