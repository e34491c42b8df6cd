/*
 * Runs a modal card picker whose rows are drawn on demand from lists the caller owns. The caller
 * names a kind and its candidates with set_kind before opening; open sizes that kind's list view
 * and selects its first row, on_select turns the selected row into the chosen card, and
 * on_fill_row draws from the same candidates. Confirm and cancel only set the modal result, so the
 * chosen card stays readable through the getters afterwards. Only pointers to the lists are kept,
 * so they must live as long as the dialog may draw or select a row.
 */
#include "libs/client/screens/online/c_menu_online_addcard.h"

#include "libs/client/menus/c_ctrl_image.h"
#include "libs/client/menus/c_ctrl_listview.h"
#include "libs/client/menus/c_ctrl_memobox.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/menus/c_ctrl_textbutton.h"
#include "libs/client/screens/cards/card_display.h"
#include "libs/client/screens/common/dialog_tracks.h"
#include "libs/client/screens/common/screen_colors.h"
#include "libs/client/screens/state/c_menu_state.h"
#include "libs/foundation/containers/QNVList.h"
#include "libs/gamedata/cards/BonusCardDef.h"
#include "libs/gamedata/cards/ClubCardDefs.h"
#include "libs/gamedata/cards/MoveCardDef.h"
#include "libs/gamedata/cards/PlayerCardDef.h"
#include "libs/gamedata/cards/SoccerDatabase.h"
#include "libs/gamedata/cards/StaffCardDefs.h"
#include "libs/gamedata/cards/XPPatchDef.h"
#include "libs/gamedata/settings/c_settings_manager.h"

#include <cstdint>

namespace
{
enum
{
    ID_PANEL = 100,
    ID_HEADER = 101,
    ID_MESSAGE = 107,
    ID_CONFIRM = 150,
    ID_CANCEL = 151
};

// A row's five stars from the card's average: full at 20 per star, half at 10. The row's images
// take their pictures from this dialog's textures.
void show_star_icons(c_ctrl_window& window, c_control* control, float value)
{
    if (!control)
        return;
    for (int i = 0; i < 5; ++i)
    {
        // Images are looked up by ids 0 to 4; one that is missing or of another type is skipped
        // and the others are still drawn.
        auto* star = dynamic_cast<c_ctrl_image*>(control->find_control(i, false));
        if (!star)
            continue;
        // What is left of the value for this star. A value of 50 leaves 50, 30, 10, -10 and -30,
        // which gives two full stars, one half and two empty.
        const float rest = value - 20.0f * static_cast<float>(i);
        const int kind = rest >= 20.0f ? 2 : rest >= 10.0f ? 1 : 0;
        star->set_texture(window.load_texture(QNVString("data/menus/graphics/icon_star_") +
                                              QNVString::FromInt(kind) + ".tga"),
                          0, 0, -1, -1);
    }
}

// Group 110, 210 ... 710 and list view 113, 213 ... 713 of each kind.
int group_id(int kind)
{
    return 100 * (kind + 1) + 10;
}
int list_id(int kind)
{
    return 100 * (kind + 1) + 13;
}

// The children a row of each kind needs before anything is drawn into it.
const int ROW_CHILDREN[c_menu_online_addcard::KIND_COUNT] = {5, 3, 2, 4, 4, 6, 4};

// Null when the id is missing or the control is of another type, which lets the set_row helpers
// skip a child without an error. row.cell itself must not be null; on_fill_row checks that before
// any helper runs.
template <class Control>
Control* row_child(const ctrl_row_info& row, int id)
{
    return dynamic_cast<Control*>(row.cell->find_control(id, true));
}

void set_row_text(const ctrl_row_info& row, int id, const QNVString& text)
{
    if (c_ctrl_text* label = row_child<c_ctrl_text>(row, id))
        label->set_text(text);
}

void set_row_memo(const ctrl_row_info& row, int id, const QNVString& text)
{
    if (c_ctrl_memobox* memo = row_child<c_ctrl_memobox>(row, id))
        memo->set_text(text);
}

void set_row_box(const ctrl_row_info& row, int id, const QNVString& text)
{
    if (c_ctrl_textbox* box = row_child<c_ctrl_textbox>(row, id))
        box->set_text(text, 0, 0);
}
} // namespace

c_menu_online_addcard::c_menu_online_addcard()
    : c_menu_screen("online_addcard")
{
}

bool c_menu_online_addcard::bind_controls()
{
    if (!bind(m_panel, ID_PANEL) || !bind(m_header, ID_HEADER) || !bind(m_message, ID_MESSAGE) ||
        !bind(m_confirm, ID_CONFIRM) || !bind(m_cancel, ID_CANCEL))
        return false;
    // The first control that is missing ends the binding with false, so the groups and lists are
    // used further down without null checks.
    for (int kind = 0; kind < KIND_COUNT; ++kind)
        if (!bind(m_groups[kind], group_id(kind)))
            return false;
    for (int kind = 0; kind < KIND_COUNT; ++kind)
        if (!bind(m_lists[kind], list_id(kind)))
            return false;
    // Each group starts hidden. set_kind shows one only when it runs after loading, so a caller
    // has to load the script first and then set the kind.
    for (c_control* group : m_groups)
        group->set_visible(false);
    m_message->set_style_color(1, SCREEN_ERROR_RED);
    m_message->set_style_color(2, SCREEN_SUCCESS_GREEN);
    return true;
}

void c_menu_online_addcard::set_texts(const QNVString& header, const QNVString& message,
                                      const QNVString& caption)
{
    // The control pointers are null until bind_controls has set them.
    if (!is_loaded())
        return;
    m_header->set_text(header);
    m_message->set_text(message, 0, 0);
    m_confirm->set_text(caption);
}

void c_menu_online_addcard::set_kind(int kind, const card_candidates candidates[KIND_COUNT])
{
    if (kind < 0 || kind >= KIND_COUNT)
        return;
    // Kind and candidates are stored even before the script is loaded; only the visibility below
    // needs the controls. Chosen cards are not reset here: open clears the one of the current
    // kind, and the other kinds keep theirs.
    m_kind = kind;
    // A null array clears the candidates of each kind, after which open shows an empty list.
    for (int i = 0; i < KIND_COUNT; ++i)
        m_candidates[i] = candidates ? candidates[i] : card_candidates();
    if (!is_loaded())
        return;
    for (int i = 0; i < KIND_COUNT; ++i)
        m_groups[i]->set_visible(i == kind);
}

// ---- the candidates

const BasicCardDef* c_menu_online_addcard::candidate(int kind, int index) const
{
    // A kind outside the range or a kind without a list gives null. The index goes to the list as
    // it is.
    const QNVList* cards = kind >= 0 && kind < KIND_COUNT ? m_candidates[kind].cards : nullptr;
    return cards ? static_cast<const BasicCardDef*>(cards->Get(index)) : nullptr;
}

int c_menu_online_addcard::candidate_count(int kind, int index) const
{
    const QNVList* counts = kind >= 0 && kind < KIND_COUNT ? m_candidates[kind].counts : nullptr;
    // The counts list carries the numbers themselves in its pointer slots, not addresses of
    // numbers: a count of 3 is stored as the pointer value 3. It is converted back and must not be
    // dereferenced.
    return counts ? static_cast<int>(reinterpret_cast<intptr_t>(counts->Get(index))) : 0;
}

const PlayerCardDef* c_menu_online_addcard::get_player_card() const
{
    // The cast is unchecked, here and in the getters below: it holds because m_chosen[kind] is
    // filled only from that kind's candidates, so the caller must put definitions of the matching
    // class into each list. Null when nothing was selected.
    return static_cast<const PlayerCardDef*>(m_chosen[KIND_PLAYER]);
}
const MoveCardDef* c_menu_online_addcard::get_move_card() const
{
    return static_cast<const MoveCardDef*>(m_chosen[KIND_MOVE]);
}
const BonusCardDef* c_menu_online_addcard::get_bonus_card() const
{
    return static_cast<const BonusCardDef*>(m_chosen[KIND_BONUS]);
}
const DoctorCardDef* c_menu_online_addcard::get_doctor_card() const
{
    return static_cast<const DoctorCardDef*>(m_chosen[KIND_DOCTOR]);
}
const TrainerCardDef* c_menu_online_addcard::get_trainer_card() const
{
    return static_cast<const TrainerCardDef*>(m_chosen[KIND_TRAINER]);
}
const CoachCardDef* c_menu_online_addcard::get_coach_card() const
{
    return static_cast<const CoachCardDef*>(m_chosen[KIND_COACH]);
}
const SponsorCardDef* c_menu_online_addcard::get_sponsor_card() const
{
    return static_cast<const SponsorCardDef*>(m_chosen[KIND_SPONSOR]);
}

// ---- opening and closing

void c_menu_online_addcard::open()
{
    if (!is_initialized() || !is_loaded())
        return;
    // The list view and the candidates both follow m_kind, so set_kind has to come before open.
    c_ctrl_listview* list = m_lists[m_kind];
    const QNVList* cards = m_candidates[m_kind].cards;
    list->clear(false);
    list->set_count(cards ? cards->Count() : 0);
    // The first candidate becomes the chosen card (none for an empty list).
    m_chosen[m_kind] = nullptr;
    // m_chosen receives a card only in on_select, so the choice arrives through the list's
    // selection and is cleared before it.
    list->select_and_show(0, true, true);
    list->set_focus(true);
    // Confirm stays off while the panel slides in; on_opened turns it on.
    m_confirm->set_enabled(false);
    set_start_time(0.0f);
    m_panel->start_animation(DIALOG_SLIDE_IN, nullptr, nullptr, nullptr);
    c_menu_screen::open();
}

void c_menu_online_addcard::close(bool animate)
{
    // Only the window's start-up is required here: a dialog whose script did not load still has to
    // reach the base class's close.
    if (!is_initialized())
        return;
    if (is_loaded())
    {
        // Both buttons go off first so that no click changes the result while the panel slides
        // out. on_opened turns them on again the next time.
        m_confirm->set_enabled(false);
        m_cancel->set_enabled(false);
        if (animate)
        {
            set_start_time(0.0f);
            m_panel->start_animation(DIALOG_SLIDE_OUT, nullptr, nullptr, nullptr);
        }
    }
    c_menu_screen::close(animate);
}

void c_menu_online_addcard::on_opened()
{
    if (!is_loaded())
        return;
    m_confirm->set_enabled(true);
    m_cancel->set_enabled(true);
}

void c_menu_online_addcard::on_click(c_control* control)
{
    if (!control || !is_loaded())
        return;
    // Confirm does not look at the chosen card. With an empty list the result is still 0 and the
    // getter returns null, so the caller has to check it.
    if (control->get_id() == ID_CONFIRM)
        set_modal_result(0);
    else if (control->get_id() == ID_CANCEL)
        set_modal_result(1);
}

void c_menu_online_addcard::on_select(c_control* control)
{
    if (!is_loaded() || !control)
        return;
    bool from_list = false;
    // Selection reports from controls other than the kinds' lists must not touch the chosen card.
    for (c_ctrl_listview* list : m_lists)
        from_list = from_list || control == list;
    if (!from_list)
        return;
    // Whichever list reports, the chosen card is the current kind's.
    const int selected = m_lists[m_kind]->get_selected();
    // A negative selection means no row and clears the choice, so a getter cannot return a card
    // that is no longer selected.
    m_chosen[m_kind] = selected >= 0 ? candidate(m_kind, selected) : nullptr;
}

// ---- rows

void c_menu_online_addcard::on_fill_row(c_control* list, const ctrl_row_info& row)
{
    if (!is_loaded() || !row.cell)
        return;
    int kind = -1;
    for (int i = 0; i < KIND_COUNT; ++i)
        if (list == m_lists[i])
            kind = i;
    // A list that is none of the dialog's leaves kind at -1, for which candidate returns null; the
    // check below then leaves the row alone.
    const BasicCardDef* card = candidate(kind, row.index);
    if (kind < 0 || !card)
        return;
    // A row is drawn completely or not at all. The fill methods rely on this check: they call
    // set_color on these children without testing for null. A player row needs ids 0 to 4, a bonus
    // row ids 0 and 1.
    for (int id = 0; id < ROW_CHILDREN[kind]; ++id)
        if (!row.cell->find_control(id, true))
            return;
    if (c_ctrl_image* picture = row_child<c_ctrl_image>(row, 0))
        picture->set_texture(
            load_texture(card_full_picture(card->Number)), 0,
            0, -1, -1);
    const int count = candidate_count(kind, row.index);
    // The cast follows from the kind, as in the getters.
    if (kind == KIND_PLAYER)
        fill_player_row(*static_cast<const PlayerCardDef*>(card), count, row);
    else
        fill_row_of_kind(kind, *card, count, row);
}

void c_menu_online_addcard::fill_player_row(const PlayerCardDef& card, int count, const ctrl_row_info& row)
{
    set_position_colour(dynamic_cast<c_ctrl_text*>(row.cell->find_control(1, true)), &card, card.Name);
    set_row_text(row, 2, QNVString::FromInt(count) + "x / " + card.GetPositionName());
    set_row_text(row, 3, card.GetLeagueName());
    // The stars show the average of the six values: a sum of 330 gives 55, so two full stars, one
    // half star for the remaining 15, and two empty.
    const int sum =
        card.Conditie + card.Snelheid + card.Aanval + card.Verdediging + card.Schot + card.Stealth;
    show_star_icons(*this, row.cell->find_control(4, true), static_cast<float>(sum) * (1.0f / 6.0f));
    const int values[6] = {card.Conditie,    card.Snelheid, card.Aanval,
                           card.Verdediging, card.Schot,    card.Stealth};
    // The order of the array decides the cell: the first value goes to child 10, the last to child
    // 15. These ids are not part of the check in on_fill_row.
    for (int i = 0; i < 6; ++i)
        set_child_number(row.cell->find_control(10 + i, true), values[i]);
    const float alpha = row.selected ? SCREEN_ROW_SELECTED_ALPHA : SCREEN_ROW_ALPHA;
    // Child 2, the line with count and position, is not in this list, so its colour is left alone.
    for (int id : {1, 0, 3, 4})
        row.cell->find_control(id, true)->set_color(alpha);
}

void c_menu_online_addcard::fill_row_of_kind(int kind, const BasicCardDef& card, int count,
                                             const ctrl_row_info& row)
{
    // Child 1 has the same form for each of these kinds: two owned cards read "2x - " and the
    // name.
    set_row_text(row, 1, QNVString::FromInt(count) + "x - " + card.Name);
    switch (kind)
    {
        case KIND_MOVE: set_row_memo(row, 2, static_cast<const MoveCardDef&>(card).Tekst); break;
        case KIND_BONUS:
        {
            const auto& bonus = static_cast<const BonusCardDef&>(card);
            const int values[6] = {bonus.BonusConditie,    bonus.BonusSnelheid, bonus.BonusAanval,
                                   bonus.BonusVerdediging, bonus.BonusSchot,    bonus.BonusStealth};
            // As in a player row, the values fill children 10 to 15 in array order.
            for (int i = 0; i < 6; ++i)
                set_attribute_texts(row.cell->find_control(10 + i, true), values[i]);
            break;
        }
        case KIND_DOCTOR:
        {
            const auto& doctor = static_cast<const DoctorCardDef&>(card);
            set_row_box(
                row, 2,
                effect_text(doctor.MatchEffect.EffectNaam, doctor.MatchEffect.EffectShortTekst, true));
            set_row_text(row, 3, "+10");
            break;
        }
        case KIND_TRAINER:
        {
            const auto& trainer = static_cast<const TrainerCardDef&>(card);
            c_menu_state* state = menu_state();
            c_settings_manager* settings = state ? state->get_settings() : nullptr;
            // Without a state, settings or a matching patch this is null, and the row shows the
            // title alone.
            const XPPatchDef* patch = settings ? settings->m_database.GetXPPatch(trainer.XPPatchID) : nullptr;
            // settings is used here only when patch was found, which implies that settings is not
            // null.
            const QNVString description = patch ? patch->Describe(&settings->m_main_texts) : QNVString();
            set_row_box(row, 2, effect_text(get_window_text("power_chip"), description, patch != nullptr));
            set_row_text(row, 3, "+10");
            break;
        }
        case KIND_COACH:
        {
            const auto& coach = static_cast<const CoachCardDef&>(card);
            set_row_box(row, 2,
                        effect_text(coach.MatchEffect.EffectNaam, coach.MatchEffect.EffectShortTekst, true));
            set_row_text(row, 3, coach.Taktiek + ":");
            set_row_text(row, 4, "+10");
            set_row_text(row, 5, QNVString("+") + QNVString::FromInt(coach.Wissel));
            break;
        }
        case KIND_SPONSOR:
        {
            const auto& sponsor = static_cast<const SponsorCardDef&>(card);
            set_row_memo(row, 2, sponsor.Tekst);
            set_row_text(row, 3, QNVString("+") + QNVString::FromInt(sponsor.EP));
            break;
        }
        default: break;
    }
    const float alpha = row.selected ? SCREEN_ROW_SELECTED_ALPHA : SCREEN_ROW_ALPHA;
    // Covers just the ids on_fill_row has checked. The value cells 10 to 15 of a bonus row are not
    // among them.
    for (int id = 0; id < ROW_CHILDREN[kind]; ++id)
        row.cell->find_control(id, true)->set_color(alpha);
}

QNVString c_menu_online_addcard::effect_text(const QNVString& title, const QNVString& description,
                                             bool with_description) const
{
    // Code 6 draws the title in style 5's colour, code 1 returns to style 0.
    QNVString text = QNVString("\x06") + title + "\x01";
    // The line break belongs to the description, so a title on its own does not end in an empty
    // line.
    if (with_description)
        text += QNVString("\r\n") + description;
    return text;
}
