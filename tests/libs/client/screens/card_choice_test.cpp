// The card choice dialog: the logged-in club's own player cards listed with their counts and
// values, the first chosen at opening and a click choosing another, an empty list confirmed
// with no card, kinds out of range ignored, and the trainer row without a known XP patch.
#include "libs/client/menus/c_ctrl_listview.h"
#include "libs/client/menus/c_ctrl_textbutton.h"
#include "libs/client/screens/online/c_menu_online_addcard.h"
#include "libs/foundation/containers/QNVList.h"
#include "libs/gamedata/cards/PlayerCardDef.h"
#include "libs/gamedata/cards/StaffCardDefs.h"
#include "tests/libs/client/screens/account_fixture.h"
#include "tests/libs/client/screens/screen_reading.h"

#include <doctest/doctest.h>

#include <cstdint>
#include <string>

namespace
{
// Stands in for the screen that opens the dialog and keeps the code it gets back. -2 means no
// answer yet; it differs from the 0 and 1 that the tests expect from the buttons.
struct choice_caller : c_ctrl_window
{
    int result = -2;
    void on_modal_result(int code) override { result = code; }
};

// Shows the dialog for the caller and waits until its buttons take input.
void show(AccountFixture& f, c_menu_online_addcard& dialog, choice_caller& caller)
{
    // Clears an earlier answer, as press would otherwise take the old one for the new.
    caller.result = -2;
    dialog.show_modal(&caller);
    REQUIRE(f.run_until([&] { return f.control(MENU_ONLINE_ADDCARD, 150)->is_enabled(); }, 5000));
}

void press(AccountFixture& f, choice_caller& caller, int button)
{
    f.click_control(MENU_ONLINE_ADDCARD, button);
    // Both conditions count: the answer may be there before the dialog has finished closing.
    REQUIRE(f.run_until([&] { return caller.result != -2 && !f.is_open(MENU_ONLINE_ADDCARD); }, 5000));
}

// Each kind has its own group of controls, with the group's id at 100 * (kind + 1) + 10: kind 0 is
// 110, kind 3 is 410 and kind 6 is 710. Two visible groups end the test, and -1 means that none is
// visible.
int group_shown(AccountFixture& f)
{
    int shown = -1;
    for (int kind = 0; kind < 7; ++kind)
        if (f.control(MENU_ONLINE_ADDCARD, 100 * (kind + 1) + 10)->is_visible())
        {
            REQUIRE(shown == -1);
            shown = kind;
        }
    return shown;
}
} // namespace

TEST_CASE(
    "card choice: the club's free player cards, the first chosen, a click chooses another, cancel gives 1")
{
    AccountFixture f;
    f.enter_club("Alder", "alder1");
    auto* dialog = f.state.screen<c_menu_online_addcard>(MENU_ONLINE_ADDCARD);
    REQUIRE(dialog->is_loaded());

    // The club's owned player cards with their counts, as a club screen collects them.
    QNVList cards;
    // Runs parallel to the cards: entry i is the count of card i, so both lists must be added to
    // together.
    QNVList counts;
    const c_account_data& club = f.settings().m_own_club;
    const c_card_count_list& owned = club.cards[c_account_data::kPlayer];
    for (int i = 0; i < owned.size(); ++i)
    {
        const int id = owned.get_at(i);
        // An owned id without a card definition is left out of both lists, which keeps them in
        // step.
        if (const BasicCardDef* card = club.club_card(c_account_data::kPlayer, id))
        {
            cards.Add(const_cast<BasicCardDef*>(card));
            // The list holds plain pointers, so the number itself is stored in the pointer's
            // value. It must be cast back the same way and not followed as an address.
            counts.Add(reinterpret_cast<void*>(static_cast<intptr_t>(owned.get_count(id))));
        }
    }
    // The test looks at a second row and clicks it, so one card would not do.
    REQUIRE(cards.Count() >= 2);
    // One slot for each kind, with the kind as index; only the slot of the kind in use is filled.
    card_candidates candidates[7];
    candidates[0] = {&cards, &counts};
    dialog->set_texts("Add a player", "Choose a card.", "Add");
    dialog->set_kind(0, candidates);
    CHECK(group_shown(f) == 0);
    CHECK(shown_text(dynamic_cast<c_ctrl_textbutton*>(f.control(MENU_ONLINE_ADDCARD, 150))->get_label()) ==
          "Add");

    choice_caller caller;
    show(f, *dialog, caller);
    c_control* list = f.control(MENU_ONLINE_ADDCARD, 113);
    CHECK(dynamic_cast<c_ctrl_listview*>(list)->get_count() == cards.Count());
    const auto* first = static_cast<const PlayerCardDef*>(cards.Get(0));
    // Nothing has been clicked yet, so this is the choice the dialog made by itself at opening.
    CHECK(dialog->get_player_card() == first);
    // The first row: name, count and position, league.
    const int count = static_cast<int>(reinterpret_cast<intptr_t>(counts.Get(0)));
    CHECK(shown_text(row_cell(list, 0, 1)) == first->Name.c_str());
    CHECK(shown_text(row_cell(list, 0, 2)) ==
          one_spaced(std::to_string(count) + "x / " + first->GetPositionName().c_str()));
    CHECK(shown_text(row_cell(list, 0, 3)) == first->GetLeagueName().c_str());
    CHECK(shown_text(row_cell(list, 0, 10)->find_control(0, false)) == std::to_string(first->Conditie));
    // The selected row is drawn fully, the others dimmed.
    CHECK(dynamic_cast<c_ctrl_text*>(row_cell(list, 0, 1))->get_text_color().a == doctest::Approx(1.0f));
    // The opacity tells the rows apart: 1.0 for the chosen one, 0.8 for another.
    CHECK(dynamic_cast<c_ctrl_text*>(row_cell(list, 1, 1))->get_text_color().a == doctest::Approx(0.8f));

    c_control* second = row_cell(list, 1, 1);
    REQUIRE(second);
    // Two pixels in from the corner, so the click lands inside the cell and not on its edge.
    f.click(second->get_pixel_x() + 2, second->get_pixel_y() + 2);
    f.frame();
    CHECK(dialog->get_player_card() == cards.Get(1));
    // Button 151 answers 1 even though a card is chosen; 150 answers 0, as the next test shows.
    press(f, caller, 151);
    CHECK(caller.result == 1);
}

TEST_CASE("card choice: an empty list confirms with no card; a kind out of range changes nothing")
{
    AccountFixture f;
    f.enter_club("Alder", "alder1");
    auto* dialog = f.state.screen<c_menu_online_addcard>(MENU_ONLINE_ADDCARD);
    QNVList none;
    QNVList none_counts;
    card_candidates candidates[7];
    // The lists are there but empty, which is a different case from having no lists at all.
    candidates[3] = {&none, &none_counts};
    dialog->set_kind(3, candidates);
    CHECK(group_shown(f) == 3);
    // The two values just outside the valid range of 0 to 6. No candidates are passed with them,
    // and both the kind and the visible group must stay at 3.
    for (int kind : {7, -1})
    {
        dialog->set_kind(kind, nullptr);
        CHECK(dialog->get_kind() == 3);
        CHECK(group_shown(f) == 3);
    }
    choice_caller caller;
    show(f, *dialog, caller);
    // With no row to choose, the chosen card is null, and confirming still answers 0. A caller
    // therefore has to look at the card as well as the result.
    CHECK(dialog->get_doctor_card() == nullptr);
    press(f, caller, 150);
    CHECK(caller.result == 0);
}

TEST_CASE("card choice: a trainer without a known XP patch shows only its coloured title")
{
    AccountFixture f;
    f.enter_club("Alder", "alder1");
    auto* dialog = f.state.screen<c_menu_online_addcard>(MENU_ONLINE_ADDCARD);
    TrainerCardDef trainer;
    trainer.Name = "Coach Rowan";
    trainer.Number = 1;
    trainer.XPPatchID = 987654;
    QNVList cards;
    QNVList counts;
    // The list keeps the address of the local trainer, so the same object is expected back from
    // the dialog below.
    cards.Add(&trainer);
    counts.Add(reinterpret_cast<void*>(static_cast<intptr_t>(2)));
    card_candidates candidates[7];
    candidates[4] = {&cards, &counts};
    dialog->set_kind(4, candidates);
    choice_caller caller;
    show(f, *dialog, caller);
    CHECK(dialog->get_trainer_card() == &trainer);
    // The list's id follows its group: 113 for kind 0 in the first test, 513 for kind 4 here.
    c_control* list = f.control(MENU_ONLINE_ADDCARD, 513);
    CHECK(shown_text(row_cell(list, 0, 1)) == "2x - Coach Rowan");
    auto* effect = dynamic_cast<c_ctrl_textbox*>(row_cell(list, 0, 2));
    REQUIRE(effect);
    // A single line means that no text about an effect follows the title.
    REQUIRE(effect->get_store().line_count() == 1);
    CHECK(std::string(effect->get_store().line_text(0).c_str()) ==
          "\x06" + f.text("online_addcard", "power_chip") + "\x01");
    CHECK(shown_text(row_cell(list, 0, 3)) == "+10");
    press(f, caller, 150);
    CHECK(caller.result == 0);
}
