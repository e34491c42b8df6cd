/*
 * Holds the fixed table that pairs each card data file with the SoccerDatabase member function
 * that reads it, and hands it out as a pointer and a row count. The rows are walked in array
 * order, so moving one changes the load order for whoever uses the list.
 */
#include "libs/gamedata/cards/card_tables.h"

namespace
{
const card_table k_tables[] = {
    {"movecards.dat", &SoccerDatabase::LoadMoveCards},
    {"bonuscards.dat", &SoccerDatabase::LoadBonusCards},
    {"playercards.dat", &SoccerDatabase::LoadPlayerCards},
    {"cardeffects.dat", &SoccerDatabase::LoadCardEffects},
    {"shirttextures.dat", &SoccerDatabase::LoadShirtTextures},
    {"cardcombos.dat", &SoccerDatabase::LoadCardCombos},
    {"doctorcards.dat", &SoccerDatabase::LoadDoctorCards},
    {"trainercards.dat", &SoccerDatabase::LoadTrainerCards},
    {"coachcards.dat", &SoccerDatabase::LoadCoachCards},
    {"buildcards.dat", &SoccerDatabase::LoadBuildCards},
    {"sponsorcards.dat", &SoccerDatabase::LoadSponsorCards},
    {"slotcosts.dat", &SoccerDatabase::LoadSlotCosts},
    {"xppatches.dat", &SoccerDatabase::LoadXPPatches},
};
} // namespace

const card_table* card_tables(int& count)
{
    // Worked out from the array, so a new row needs no change here.
    count = static_cast<int>(sizeof k_tables / sizeof k_tables[0]);
    return k_tables;
}
