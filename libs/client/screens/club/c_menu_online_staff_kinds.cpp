// The doctors and trainers screens: their kinds, and how a row and the detail panel show
// a doctor's or a trainer's card.
#include "libs/client/menus/c_ctrl_image.h"
#include "libs/client/menus/c_ctrl_memobox.h"
#include "libs/client/menus/c_ctrl_progress.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/screens/club/c_menu_online_staff.h"
#include "libs/client/screens/club/club_building_upgrade.h"
#include "libs/client/screens/online/c_menu_online_addcard.h"
#include "libs/gamedata/cards/SoccerDatabase.h"
#include "libs/gamedata/cards/StaffCardDefs.h"
#include "libs/gamedata/cards/XPPatchDef.h"
#include "libs/gamedata/club/c_account_data.h"
#include "libs/gamedata/club/c_staff_slots.h"
#include "libs/gamedata/settings/c_settings_manager.h"

namespace
{
// The ROW values are child ids inside a list row, the DETAIL values child ids inside the detail
// panel. c_menu_online_staff::on_fill_row uses some of the ROW ids as plain numbers for its
// shading, so renumber both together.
enum
{
    ROW_NAME = 0,
    ROW_BAR_1 = 1,
    ROW_BAR_2 = 2,
    ROW_TEXT = 4,
    ROW_SHADE = 6,
    ROW_IMAGE = 7,
    ROW_EFFECT = 8,
    ROW_USES_1 = 9,
    ROW_USES_2 = 10,
    ROW_FULL_1 = 11,
    ROW_FULL_2 = 12,
    DETAIL_TEXT = 203,
    DETAIL_EFFECT = 205,
    DETAIL_IMAGE = 206,
    DETAIL_BONUS = 208
};

// What a trainer's use adds to a player's form.
const char* const TRAINER_FORM_BONUS = "+10";

// Matched by position to staff_screen_kind: 5000 is the add request, 5001 the removal, and the
// last value makes the add button a required control.
const staff_screen_kind DOCTORS = {"online_doctors",     &CLUB_DOCTOR_PLACES, c_menu_online_addcard::KIND_DOCTOR,
                                   c_account_data::kDoctor, 5000,              5001,
                                   "doctor",             "#doctorname",       "#numdoctors",
                                   "info_header_nodocs", "info_body_nodocs",  true};
// The closing false leaves the add button unbound, so a script without it still loads.
const staff_screen_kind TRAINERS = {"online_trainers",         &CLUB_TRAINER_PLACES,
                                    c_menu_online_addcard::KIND_TRAINER, c_account_data::kTrainer,
                                    5100,                      5101,
                                    "trainer",                 "#trainername",
                                    "#numtrainers",            "info_header_notrainers",
                                    "info_body_notrainers",    false};

// The children of a row; all but the effect text are needed.
struct staff_row
{
    c_ctrl_text* name = nullptr;
    c_ctrl_progress* bars[2] = {};
    c_ctrl_memobox* text = nullptr;
    c_control* shade = nullptr;
    c_ctrl_image* image = nullptr;
    c_ctrl_text* effect = nullptr;
    c_ctrl_text* uses[2] = {};
    c_control* full[2] = {};

    // dynamic_cast gives null for a missing child and for one of another class, so both count as
    // not found. The row's cell must not be null; on_fill_row checks that before it calls
    // fill_row.
    bool find(const ctrl_row_info& row, bool with_effect)
    {
        c_control* cell = row.cell;
        name = dynamic_cast<c_ctrl_text*>(cell->find_control(ROW_NAME, true));
        bars[0] = dynamic_cast<c_ctrl_progress*>(cell->find_control(ROW_BAR_1, true));
        bars[1] = dynamic_cast<c_ctrl_progress*>(cell->find_control(ROW_BAR_2, true));
        text = dynamic_cast<c_ctrl_memobox*>(cell->find_control(ROW_TEXT, true));
        shade = cell->find_control(ROW_SHADE, true);
        image = dynamic_cast<c_ctrl_image*>(cell->find_control(ROW_IMAGE, true));
        effect = dynamic_cast<c_ctrl_text*>(cell->find_control(ROW_EFFECT, true));
        uses[0] = dynamic_cast<c_ctrl_text*>(cell->find_control(ROW_USES_1, true));
        uses[1] = dynamic_cast<c_ctrl_text*>(cell->find_control(ROW_USES_2, true));
        full[0] = cell->find_control(ROW_FULL_1, true);
        full[1] = cell->find_control(ROW_FULL_2, true);
        // The lookup finishes before the callers write anything, so a row that fails here is left
        // as it was. The effect text matters only when with_effect is set.
        return name && bars[0] && bars[1] && text && shade && image && (effect || !with_effect) && uses[0] &&
               uses[1] && full[0] && full[1];
    }

    // Bar i counts toward the next use until the uses have reached their maximum; then the
    // full mark shows in its place.
    void show_use(int i, int time, int progress, int uses_left, int most)
    {
        // With a maximum of 3, one use left shows the bar and three show the full mark. A maximum
        // of 0 shows the full mark at once, because 0 < 0 is false.
        const bool running = uses_left < most;
        bars[i]->set_count(time);
        bars[i]->set_level(progress);
        bars[i]->set_visible(running);
        full[i]->set_visible(!running);
    }
};

QNVString times(int n)
{
    return QNVString::FromInt(n) + "x";
}

// Works for either class of text control, so the script may use a text box or a label under the
// id. If neither is there, nothing is written.
void set_box(c_control* panel, int id, const QNVString& text)
{
    if (auto* box = dynamic_cast<c_ctrl_textbox*>(panel->find_control(id, true)))
        box->set_text(text, 0, 0);
    else if (auto* label = dynamic_cast<c_ctrl_text*>(panel->find_control(id, true)))
        label->set_text(text);
}
} // namespace

// ---- doctors

c_menu_online_doctors::c_menu_online_doctors()
    : c_menu_online_staff(DOCTORS)
{
}

bool c_menu_online_doctors::fill_row(const c_staff_item& item, const ctrl_row_info& row)
{
    staff_row parts;
    // The cast is unchecked: it holds because the DOCTORS kind makes item_at read the doctors
    // list.
    const auto* card = static_cast<const DoctorCardDef*>(item.card);
    if (!parts.find(row, true))
        return false;
    parts.name->set_text(card->Name);
    // For a doctor the first bar belongs to the b counters and the second to the a counters; for a
    // trainer it is the other way round. The use texts further down must keep the same order as
    // the bars.
    parts.show_use(0, card->BlessurePatchTime, item.progress_b, item.uses_b, card->BlessurePatchMax);
    parts.show_use(1, card->BoostPatchTime, item.progress_a, item.uses_a, card->BoostPatchMax);
    parts.text->set_text(card->Tekst);
    parts.image->set_texture(load_texture("data/game/graphics/cards/" + card->MatchEffect.tgafile_normal), 0, 0, -1,
                             -1);
    // The effect's name is followed by the window's own text info_slots_2, with a space between
    // them.
    parts.effect->set_text(card->MatchEffect.EffectNaam + " " + get_window_text("info_slots_2"));
    parts.uses[0]->set_text(times(item.uses_b));
    parts.uses[1]->set_text(times(item.uses_a));
    return true;
}

void c_menu_online_doctors::show_card_detail(const c_staff_item& item, c_control* panel)
{
    const auto* card = static_cast<const DoctorCardDef*>(item.card);
    if (auto* text = dynamic_cast<c_ctrl_memobox*>(panel->find_control(DETAIL_TEXT, true)))
        text->set_text(card->Tekst);
    set_box(panel, DETAIL_EFFECT, card->MatchEffect.EffectTekst);
    if (auto* image = dynamic_cast<c_ctrl_image*>(panel->find_control(DETAIL_IMAGE, true)))
    {
        image->set_texture(load_texture("data/game/graphics/cards/" + card->MatchEffect.tgafile_normal), 0, 0, -1,
                           -1);
        // Shown after the texture is set, so an image the script starts hidden does not appear
        // without its picture.
        image->set_visible(true);
    }
}

// ---- trainers

c_menu_online_trainers::c_menu_online_trainers()
    : c_menu_online_staff(TRAINERS)
{
}

bool c_menu_online_trainers::fill_row(const c_staff_item& item, const ctrl_row_info& row)
{
    staff_row parts;
    const auto* card = static_cast<const TrainerCardDef*>(item.card);
    // Trainer rows may lack the effect text, so it is not asked for and not written. The image is
    // still required by find, although no texture is set on it here.
    if (!parts.find(row, false))
        return false;
    parts.name->set_text(card->Name);
    // The a counters drive the first bar here, with the form patch's time and maximum; the b
    // counters drive the XP patch in the second.
    parts.show_use(0, card->VormPatchTime, item.progress_a, item.uses_a, card->VormPatchMax);
    parts.show_use(1, card->XPPatchTime, item.progress_b, item.uses_b, card->XPPatchMax);
    parts.text->set_text(card->Tekst);
    parts.uses[0]->set_text(times(item.uses_a));
    parts.uses[1]->set_text(times(item.uses_b));
    return true;
}

void c_menu_online_trainers::show_card_detail(const c_staff_item& item, c_control* panel)
{
    const auto* card = static_cast<const TrainerCardDef*>(item.card);
    if (auto* text = dynamic_cast<c_ctrl_memobox*>(panel->find_control(DETAIL_TEXT, true)))
        text->set_text(card->Tekst);
    // The bonus is a fixed text and does not depend on the card.
    set_box(panel, DETAIL_BONUS, TRAINER_FORM_BONUS);
    c_settings_manager* settings = get_settings();
    // The patch is null without settings, and may be null when the database has none for the id,
    // so it is tested before use.
    const XPPatchDef* patch = settings ? settings->m_database.GetXPPatch(card->XPPatchID) : nullptr;
    QNVString effect;
    if (patch)
    {
        effect = get_window_text("info_xppatch");
        effect.Replace("#xpvars", patch->Describe(&settings->m_main_texts));
    }
    // Written even when effect is empty, so that the text of the trainer shown before does not
    // stay in the panel.
    set_box(panel, DETAIL_EFFECT, effect);
}
